// The remembered choices in QSettings: an INI file in the user's configuration folder.
#pragma once

#include <memory>

#include <QString>

#include "settings/remembered_choices.h"

class QSettings;
class QTemporaryFile;

// Only the first mebibyte of the file is read: a longer file is no file of ours, and its first
// entries are taken, as the Windows program takes them.
class SettingsStore : public ChoiceStore {
 public:
  // path: the file; empty for the user's own, Tabuvex/tabuvex.ini in the configuration folder.
  explicit SettingsStore(const QString& path);
  ~SettingsStore() override;

  std::optional<std::string> Read(const std::string& key) override;
  // QSettings replaces the file through a temporary one, whole or not at all.
  void Write(const Entries& entries) override;

 private:
  // Writes a new file beside the long one and puts it in its place.
  void ReplaceLongFile(const Entries& entries);

  const QString path_;
  std::unique_ptr<QTemporaryFile> firstPart_;  // a copy of a long file's first mebibyte
  std::unique_ptr<QSettings> settings_;        // over the file, or over that copy
};
