// The remembered choices in QSettings: an INI file in the user's configuration folder.
#include "ui/settings_store.h"

#include <QSettings>
#include <QStringList>

SettingsStore::SettingsStore(const QString& path)
    : settings_(path.isEmpty() ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Tabuvex", "tabuvex")
                               : std::make_unique<QSettings>(path, QSettings::IniFormat)) {
  settings_->setAtomicSyncRequired(true);
}

SettingsStore::~SettingsStore() = default;

std::optional<std::string> SettingsStore::Read(const std::string& key) {
  const QVariant value = settings_->value(QString::fromStdString(key));
  if (!value.isValid()) return std::nullopt;
  // A value written by hand with a comma and no quotes reads as a list.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',').toStdString();
  return value.toByteArray().toStdString();
}

void SettingsStore::Write(const Entries& entries) {
  settings_->clear();
  for (const auto& [key, text] : entries) {
    const QByteArray bytes = QByteArray::fromStdString(text);
    const QString utf8 = QString::fromUtf8(bytes);
    // A folder whose name is not UTF-8 keeps its bytes.
    settings_->setValue(QString::fromStdString(key), utf8.toUtf8() == bytes ? QVariant(utf8) : QVariant(bytes));
  }
  settings_->sync();
}
