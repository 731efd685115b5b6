// The remembered choices in QSettings: an INI file in the user's configuration folder.
#include "ui/settings_store.h"

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

namespace {

constexpr qint64 kLargestFile = 1 << 20;
constexpr char kOrganization[] = "Tabuvex";
constexpr char kApplication[] = "tabuvex";

// Where QSettings keeps the user's file, found without it: it reads the file as it opens it.
QString UserFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" + kOrganization + "/" +
         kApplication + ".ini";
}

// A file to be read whole: missing, or a plain file within the bound (a FIFO or a device has
// no size to trust).
bool ReadsWhole(const QString& path) {
  const QFileInfo info(path);
  return !info.exists() || (info.isFile() && info.size() <= kLargestFile);
}

std::unique_ptr<QSettings> OpenSettings(const QString& path, bool usersOwn) {
  return usersOwn ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kOrganization, kApplication)
                  : std::make_unique<QSettings>(path, QSettings::IniFormat);
}

void Fill(QSettings& settings, const ChoiceStore::Entries& entries) {
  settings.clear();
  for (const auto& [key, text] : entries) {
    const QByteArray bytes = QByteArray::fromStdString(text);
    const QString utf8 = QString::fromUtf8(bytes);
    // A folder whose name is not UTF-8 keeps its bytes.
    settings.setValue(QString::fromStdString(key), utf8.toUtf8() == bytes ? QVariant(utf8) : QVariant(bytes));
  }
}

}  // namespace

SettingsStore::SettingsStore(const QString& path) : path_(path.isEmpty() ? UserFilePath() : path) {
  if (ReadsWhole(path_)) {
    settings_ = OpenSettings(path_, path.isEmpty());
  } else {
    firstPart_ = std::make_unique<QTemporaryFile>();
    QFile file(path_);
    if (firstPart_->open() && file.open(QIODevice::ReadOnly)) {
      firstPart_->write(file.read(kLargestFile));
      firstPart_->flush();
    }
    settings_ = std::make_unique<QSettings>(firstPart_->fileName(), QSettings::IniFormat);
  }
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
  if (firstPart_) {
    ReplaceLongFile(entries);
    return;
  }
  Fill(*settings_, entries);
  settings_->sync();
}

void SettingsStore::ReplaceLongFile(const Entries& entries) {
  QDir().mkpath(QFileInfo(path_).absolutePath());
  QTemporaryFile fresh(path_ + ".XXXXXX");
  if (!fresh.open()) return;
  fresh.close();
  // Made private; it keeps the mode of the file it replaces.
  fresh.setPermissions(QFile::permissions(path_));
  {
    QSettings written(fresh.fileName(), QSettings::IniFormat);
    Fill(written, entries);
    written.sync();
    if (written.status() != QSettings::NoError) return;
  }
  if (std::rename(QFile::encodeName(fresh.fileName()).constData(), QFile::encodeName(path_).constData()) != 0) return;
  fresh.setAutoRemove(false);
  // The file is one of ours now, read whole and written in place from here on.
  firstPart_.reset();
  settings_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
  settings_->setAtomicSyncRequired(true);
}
