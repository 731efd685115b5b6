// A settings file of the program's own: the remembered choices as "Key=Value" lines.
#include "settings/choice_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "io/save_bytes.h"

namespace {

constexpr std::string_view kSection = "[Tabuvex]";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kLargestFile = 1 << 20;

// A blank text returns early, because substr at npos would throw.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The u8string makes the path take its bytes as UTF-8; on Windows a plain std::string would go
// through the ANSI code page.
std::filesystem::path FilePath(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

}  // namespace

std::string FormatChoiceFile(const ChoiceStore::Entries& entries) {
  std::string text = std::string(kSection) + "\r\n";
  for (const auto& [key, value] : entries)
    if (value.find_first_of("\r\n") == std::string::npos) text += key + "=" + value + "\r\n";
  return text;
}

std::map<std::string, std::string, std::less<>> ParseChoiceFile(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::map<std::string, std::string, std::less<>> entries;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a line feed: end is then npos, and end + 1 would wrap to 0, take
    // nothing off and loop for ever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = Trimmed(line.substr(0, equals));
    if (key.empty() || key.front() == ';' || key.front() == '#' || key.front() == '[') continue;
    // The cut is at the first equals sign, so "A= b=c" gives the key "A" and the value " b=c", its
    // blank kept. emplace leaves an earlier entry of the same key alone.
    entries.emplace(std::string(key), std::string(line.substr(equals + 1)));
  }
  return entries;
}

std::optional<std::string> ChoiceFile::Read(const std::string& key) {
  // A missing file gives no bytes and so an empty map, which still counts as read: later calls
  // look in the map and do not open the file again.
  if (!entries_) {
    std::string text(kLargestFile, '\0');
    std::ifstream file(FilePath(path_), std::ios::binary);
    // A file shorter than the buffer sets the stream's fail bit, so gcount, not the stream's
    // state, tells how much was read.
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    entries_ = ParseChoiceFile(text);
  }
  const auto found = entries_->find(key);
  if (found == entries_->end()) return std::nullopt;
  return found->second;
}

void ChoiceFile::Write(const Entries& entries) {
  try {
    std::error_code ignored;
    std::filesystem::create_directories(FilePath(path_).parent_path(), ignored);
    SaveBytes(path_, FormatChoiceFile(entries));
  } catch (const std::exception&) {
    // Nothing the user asked for is lost: the next start has the defaults.
  }
}
