// A settings file of the program's own: the remembered choices as "Key=Value" lines.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "settings/remembered_choices.h"

// "[Tabuvex]", then one "Key=Value" line per entry, UTF-8, lines ending in CR LF, so that the
// file reads well in any editor. A value with a line break in it could not be read back and
// is left out.
std::string FormatChoiceFile(const ChoiceStore::Entries& entries);

// The entries of such a text by key. A line that is no "Key=Value" (a section, a comment, junk)
// is skipped, of two lines with one key the first counts, and a leading byte order mark (an
// editor's) is no part of the first key.
std::map<std::string, std::string, std::less<>> ParseChoiceFile(std::string_view text);

// The choices kept in a file at a path (UTF-8 on Windows, bytes elsewhere). Only its first
// mebibyte is read: a longer file is no file of ours, and its first entries are taken. It is
// written whole through a temporary file that replaces it, its folder made first.
class ChoiceFile : public ChoiceStore {
 public:
  explicit ChoiceFile(std::string path) : path_(std::move(path)) {}

  std::optional<std::string> Read(const std::string& key) override;
  void Write(const Entries& entries) override;

 private:
  std::string path_;
  std::optional<std::map<std::string, std::string, std::less<>>> entries_;  // once read
};
