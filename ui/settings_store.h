// The remembered choices in QSettings: an INI file in the user's configuration folder.
#pragma once

#include <memory>

#include <QString>

#include "settings/remembered_choices.h"

class QSettings;

class SettingsStore : public ChoiceStore {
 public:
  // path: the file; empty for the user's own, Tabuvex/tabuvex.ini in the configuration folder.
  explicit SettingsStore(const QString& path);
  ~SettingsStore() override;

  std::optional<std::string> Read(const std::string& key) override;
  // QSettings replaces the file through a temporary one, whole or not at all.
  void Write(const Entries& entries) override;

 private:
  std::unique_ptr<QSettings> settings_;
};
