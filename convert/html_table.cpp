// Takes one table out of an HTML text and writes its rows as CSV lines.
#include "html_table.h"

#include <algorithm>
#include <cstring>

#include "trim.h"

namespace {

bool IsEither(char c, char lower) { return c == lower || c == lower - ('a' - 'A'); }

// The end of a tag: the first ">" outside quotes, or npos when the tag runs past the line.
std::size_t TagEnd(std::string_view line, std::size_t pos) {
  while (pos < line.size()) {
    pos = line.find_first_of(">\"'", pos);
    if (pos == std::string_view::npos || line[pos] == '>') return pos;
    pos = line.find(line[pos], pos + 1);
    if (pos == std::string_view::npos) return pos;
    ++pos;
  }
  return std::string_view::npos;
}

}  // namespace

HtmlTableExtractor::HtmlTableExtractor(std::int32_t tableNumber, const ColumnFlags& columnSelected,
                                       OutputSink& sink)
    : TableNumber(tableNumber), ColumnSelected(columnSelected), sink_(sink) {}

void HtmlTableExtractor::ProcessLine(std::string_view line) {
  const std::size_t n = line.size();
  std::size_t pos = 0;
  // The last three bytes of a line never start a tag: every known tag is at least four long.
  while (n - pos > 3) {
    const void* lt = std::memchr(line.data() + pos, '<', n - 3 - pos);
    if (lt == nullptr) return;
    pos = static_cast<std::size_t>(static_cast<const char*>(lt) - line.data());

    // Blanks right after "<" are read as if they were not there.
    std::size_t name = pos + 1;
    while (name < n && line[name] == ' ') ++name;
    // Byte k of the tag, "<" being byte 1; past the line it matches nothing.
    auto byte = [&](std::size_t k) { return name + k - 2 < n ? line[name + k - 2] : '\0'; };
    auto skip = [&](std::size_t count) { pos = std::min(n, name + count - 1); };
    auto ble = [&](std::size_t k) {
      return (byte(k) == 'b' && byte(k + 1) == 'l' && byte(k + 2) == 'e') ||
             (byte(k) == 'B' && byte(k + 1) == 'L' && byte(k + 2) == 'E');
    };

    if (byte(2) == '/') {
      if (!IsEither(byte(3), 't')) {
        skip(3);
      } else if (IsEither(byte(4), 'a')) {
        if (ble(5)) {
          TableClosing();
          skip(8);
        } else {
          skip(4);
        }
      } else if (IsEither(byte(4), 'd') || IsEither(byte(4), 'h')) {
        skip(5);
      } else if (IsEither(byte(4), 'r')) {
        RowClosing();
        skip(5);
      } else {
        skip(4);
      }
    } else if (IsEither(byte(2), 't')) {
      if (IsEither(byte(3), 'a')) {
        if (ble(4)) {
          TableOpening();
          skip(7);
        } else {
          skip(3);
        }
      } else if (IsEither(byte(3), 'd') || IsEither(byte(3), 'h')) {
        skip(4);
        pos = CellOpening(line, pos, byte(4) == '>');
      } else if (IsEither(byte(3), 'r')) {
        skip(4);
        RowOpening();
      } else {
        skip(3);
      }
    } else {
      skip(2);
    }
  }
}

std::size_t HtmlTableExtractor::CellOpening(std::string_view line, std::size_t pos, bool tagEnded) {
  // Attributes are not cell text: skip the rest of the tag, and the rest of the line
  // when the tag does not end on it.
  if (!tagEnded) {
    const std::size_t end = TagEnd(line, pos);
    pos = end == std::string_view::npos ? line.size() : end + 1;
  }
  if (!InWantedTable()) return pos;
  ++CellIndex;
  if (!IsColumnSelected(ColumnSelected, CellIndex)) return pos;

  const std::size_t lt = std::min(line.find('<', pos), line.size());
  RowText += '"';
  RowText += TrimControls(line.substr(pos, lt - pos));
  RowText += "\",";
  return lt;
}

void HtmlTableExtractor::TableOpening() {
  // A flag, not a depth: an open row stays open.
  InTable = true;
  ++TableCount;
}

void HtmlTableExtractor::TableClosing() {
  InTable = false;
  if (RowOpen) {
    EmitRow();
    RowOpen = false;
  }
  RowText.clear();
}

void HtmlTableExtractor::RowOpening() {
  if (RowOpen) EmitRow();
  RowText.clear();
  CellIndex = 0;
  RowOpen = true;
}

void HtmlTableExtractor::RowClosing() {
  EmitRow();
  RowText.clear();
  RowOpen = false;
}

void HtmlTableExtractor::Finish() {
  if (RowOpen) EmitRow();
}

void HtmlTableExtractor::EmitRow() {
  if (RowText.empty()) return;
  RowText.pop_back();  // the comma behind the last cell
  // Checked when the row ends, not when its cells were taken.
  if (TableCount == TableNumber) {
    sink_.AppendLine(RowText);
    sink_.EnableSave();
  }
}
