// What the window remembers between runs: the one list of its entries, how each is written,
// and how each is read back and checked.
#include "settings/remembered_choices.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace {

// Longer than any path Windows can name; a longer text is no path of ours.
constexpr std::size_t kLongestPath = 32767;
// The table box is a few digits wide; a longer text is junk, not a number someone typed.
constexpr std::size_t kLongestTableText = 64;
// Windows' and X11's coordinates fit in 16 bits.
constexpr int kFarthestCoordinate = 32767;

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// A path as the window keeps it (UTF-8 on Windows, the bytes of the name elsewhere) names a
// folder that is still there.
bool IsFolder(std::string_view path) {
  std::error_code error;
  return std::filesystem::is_directory(std::filesystem::path(std::u8string(path.begin(), path.end())), error);
}

bool ReadFolder(std::string_view text, std::string& folder) {
  if (text.empty() || text.size() > kLongestPath || HasControlCharacter(text) || !IsFolder(text)) return false;
  folder = text;
  return true;
}

std::optional<int> ReadInteger(std::string_view text, int lowest, int highest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
    return std::nullopt;
  return value;
}

std::optional<bool> ReadFlag(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

std::string FlagText(bool flag) { return flag ? "true" : "false"; }

// "left,top", both within the screen coordinates.
bool ReadPosition(std::string_view text, RememberedChoices& choices) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  const auto left = ReadInteger(text.substr(0, comma), -kFarthestCoordinate, kFarthestCoordinate);
  const auto top = ReadInteger(text.substr(comma + 1), -kFarthestCoordinate, kFarthestCoordinate);
  if (!left || !top) return false;
  choices.windowPosition = WindowPosition{*left, *top};
  return true;
}

// "width,height", each a size some screen can show.
bool ReadSize(std::string_view text, RememberedChoices& choices) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  const auto width = ReadInteger(text.substr(0, comma), 1, kFarthestCoordinate);
  const auto height = ReadInteger(text.substr(comma + 1), 1, kFarthestCoordinate);
  if (!width || !height) return false;
  choices.windowSize = WindowSize{*width, *height};
  return true;
}

constexpr RememberedEntry kEntries[] = {
    {"InputFolder", [](const RememberedChoices& c) { return c.inputFolder; },
     [](std::string_view text, RememberedChoices& c) { return ReadFolder(text, c.inputFolder); }},
    {"SaveFolder", [](const RememberedChoices& c) { return c.saveFolder; },
     [](std::string_view text, RememberedChoices& c) { return ReadFolder(text, c.saveFolder); }},
    {"TableNumber", [](const RememberedChoices& c) { return c.tableText.value_or(""); },
     [](std::string_view text, RememberedChoices& c) {
       if (text.empty() || text.size() > kLongestTableText || HasControlCharacter(text)) return false;
       c.tableText = std::string(text);
       return true;
     }},
    {"Columns",
     [](const RememberedChoices& c) {
       std::string text;
       for (const bool ticked : c.columns) text += ticked ? '1' : '0';
       return text;
     },
     [](std::string_view text, RememberedChoices& c) {
       if (text.size() != c.columns.size() || text.find_first_not_of("01") != std::string_view::npos) return false;
       for (std::size_t k = 0; k < c.columns.size(); ++k) c.columns[k] = text[k] == '1';
       return true;
     }},
    {"StandardReading", [](const RememberedChoices& c) { return FlagText(c.standardReading); },
     [](std::string_view text, RememberedChoices& c) {
       const auto flag = ReadFlag(text);
       if (flag) c.standardReading = *flag;
       return flag.has_value();
     }},
    {"SaveEncoding", [](const RememberedChoices& c) { return std::string(SaveEncodingKey(c.saveEncoding)); },
     [](std::string_view text, RememberedChoices& c) {
       const auto encoding = SaveEncodingOfKey(text);
       if (encoding) c.saveEncoding = *encoding;
       return encoding.has_value();
     }},
    {"WindowPosition",
     [](const RememberedChoices& c) {
       return c.windowPosition ? std::to_string(c.windowPosition->left) + "," + std::to_string(c.windowPosition->top)
                               : std::string();
     },
     ReadPosition},
    {"WindowSize",
     [](const RememberedChoices& c) {
       return c.windowSize ? std::to_string(c.windowSize->width) + "," + std::to_string(c.windowSize->height)
                           : std::string();
     },
     ReadSize},
    {"AllColumns", [](const RememberedChoices& c) { return FlagText(c.allColumns); },
     [](std::string_view text, RememberedChoices& c) {
       const auto flag = ReadFlag(text);
       if (flag) c.allColumns = *flag;
       return flag.has_value();
     }},
};

}  // namespace

std::span<const RememberedEntry> RememberedEntries() { return kEntries; }

RememberedChoices ReadChoices(ChoiceStore& store) {
  RememberedChoices choices;
  for (const RememberedEntry& entry : kEntries)
    if (const std::optional<std::string> text = store.Read(std::string(entry.key))) entry.read(*text, choices);
  return choices;
}

ChoiceStore::Entries ChoiceEntries(const RememberedChoices& choices) {
  ChoiceStore::Entries entries;
  for (const RememberedEntry& entry : kEntries) {
    std::string text = entry.write(choices);
    // An entry with nothing to remember is left out, and so read back as a first start has it.
    if (!text.empty()) entries.emplace_back(entry.key, std::move(text));
  }
  return entries;
}

void WriteChoices(ChoiceStore& store, const RememberedChoices& choices) { store.Write(ChoiceEntries(choices)); }
