// What the window remembers between runs: the one list of its entries, how each is written,
// and how each is read back and checked.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/columns.h"
#include "text/save_encoding.h"

struct WindowPosition {
  int left = 0;
  int top = 0;

  bool operator==(const WindowPosition&) const = default;
};

// The window's client size, in the pixels of its design (at 96 DPI on Windows).
struct WindowSize {
  int width = 0;
  int height = 0;

  bool operator==(const WindowSize&) const = default;
};

// The user's last choices. Each starts as a first start has it, so that a run with nothing
// remembered looks exactly like one before anything was.
struct RememberedChoices {
  std::string inputFolder;  // the folder of the last input, as the window keeps paths
  std::string saveFolder;   // the folder of the last save
  std::optional<std::string> tableText;  // the table box's text for an HTML file
  ColumnFlags columns{};
  bool allColumns = false;  // every column, the eight boxes aside
  bool standardReading = false;  // the standard reading choice of the window
  SaveEncoding saveEncoding = SaveEncoding::kAsIs;
  std::optional<WindowPosition> windowPosition;  // checked against the screens by the window
  std::optional<WindowSize> windowSize;  // not maximised; never below the designed size

  bool operator==(const RememberedChoices&) const = default;
};

// Where the entries are kept, as text by key: a settings file, one per user.
class ChoiceStore {
 public:
  using Entries = std::vector<std::pair<std::string, std::string>>;

  virtual ~ChoiceStore() = default;
  // The text of an entry; nothing when there is none or the store cannot be read.
  virtual std::optional<std::string> Read(const std::string& key) = 0;
  // Replaces what the store holds with these entries, whole or not at all; a failure is
  // silent, as nothing the user asked for depends on it.
  virtual void Write(const Entries& entries) = 0;
};

// One remembered entry: its key, its text, and the check its text must pass to be taken.
struct RememberedEntry {
  std::string_view key;
  std::string (*write)(const RememberedChoices& choices);
  // Takes the text into choices; false, changing nothing, when it does not pass.
  bool (*read)(std::string_view text, RememberedChoices& choices);
};

std::span<const RememberedEntry> RememberedEntries();

// Every entry the store holds that passes its check; a missing or broken one keeps what a
// first start has, the others are taken all the same.
RememberedChoices ReadChoices(ChoiceStore& store);
ChoiceStore::Entries ChoiceEntries(const RememberedChoices& choices);
void WriteChoices(ChoiceStore& store, const RememberedChoices& choices);
