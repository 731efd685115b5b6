// The rows of the table list as the presenter holds them: compact, a million of them in a few
// tens of megabytes, their text shown in the encoding the file's bytes call for.
#include "form/table_list_rows.h"

#include <algorithm>

#include "text/pane_text.h"

namespace {

bool HasNonAscii(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) > 0x7F; });
}

// The longest character of the three encodings, for what a cut can leave unfinished.
constexpr std::size_t kLongestCharacter = 4;

}  // namespace

// What a cut leaves of a character is its first bytes, each above 0x7F in the three
// encodings (a Shift-JIS trail byte may be ASCII, but then the lead byte alone is left).
std::string ShownText(std::string_view bytes, PaneEncoding encoding) {
  if (!HasNonAscii(bytes)) return std::string(bytes);
  if (!IsWellFormed(bytes, encoding))
    for (std::size_t cut = 1; cut < kLongestCharacter && cut < bytes.size(); ++cut) {
      if (static_cast<unsigned char>(bytes[bytes.size() - cut]) <= 0x7F) break;
      if (IsWellFormed(bytes.substr(0, bytes.size() - cut), encoding)) {
        bytes.remove_suffix(cut);
        break;
      }
    }
  return PaneTextToBytes(ReadableText(BytesToPaneText(bytes, encoding), encoding), PaneEncoding::kUtf8, LineBreak::kLf);
}

// A cell cut at ListedTable::kPreviewBytes may end inside a character and is not weighed; a
// text cut at its characters may too, so it is weighed only when a preview holds nothing.
void ListEncoding::See(const std::vector<ListedTable>& tables) {
  if (decided_) return;
  EncodingWeights weights;
  for (const ListedTable& table : tables) {
    for (const std::vector<std::string>& row : table.preview)
      for (const std::string& cell : row)
        if (cell.size() < ListedTable::kPreviewBytes) weights.Add(cell);
    if (table.preview.empty() && table.text.size() < ListedTable::kTextCharacters) weights.Add(table.text);
  }
  if (!weights.nonAscii) return;
  decided_ = true;
  if (const std::optional<PaneEncoding> chosen = PaneEncodingOf(weights)) encoding_ = *chosen;
}

TableListRow ListedRows::Row(std::size_t index) const {
  const Entry& entry = entries_[index];
  TableListRow row{.number = entry.number,
                   .listed = entry.listed,
                   .rows = entry.rows,
                   .columns = entry.columns,
                   .depth = entry.depth,
                   .text = {}};
  // A row not yet filled has no text, and there may be no block of text yet.
  if (entry.listed)
    row.text = ShownText(
        std::string_view(texts_[entry.textStart / kTextBlock]).substr(entry.textStart % kTextBlock, entry.textLength),
        encoding_.Current());
  return row;
}

void ListedRows::Open(const OpenedTable& table) {
  entries_.push_back({.number = table.number,
                      .offset = table.offset,
                      .depth = static_cast<std::uint32_t>(std::min<std::int64_t>(table.depth, UINT32_MAX))});
}

// The rows are opened in the order of their numbers, from 1.
bool ListedRows::Fill(const ListedTable& table) {
  if (table.number < 1 || static_cast<std::uint64_t>(table.number) > entries_.size()) return false;
  Entry& entry = entries_[static_cast<std::size_t>(table.number - 1)];
  // A text is cut at its characters, far inside a block; one that reaches past the block's end
  // starts the next, and a block is never full.
  const std::size_t length = std::min(table.text.size(), kTextBlock);
  if (texts_.empty() || texts_.back().size() + length >= kTextBlock) texts_.emplace_back().reserve(kTextBlock);
  entry.rows = table.rows;
  entry.columns = table.columns;
  entry.textStart = (texts_.size() - 1) * kTextBlock + texts_.back().size();
  entry.textLength = static_cast<std::uint32_t>(length);
  entry.listed = true;
  texts_.back().append(table.text, 0, length);
  return true;
}

void ListedRows::Clear() {
  entries_ = {};
  texts_ = {};
}

// The rows are opened in the order of their numbers, which is the order of their start tags.
std::optional<std::size_t> ListedRows::IndexAt(std::int64_t offset) const {
  const auto found = std::lower_bound(entries_.begin(), entries_.end(), offset,
                                      [](const Entry& entry, std::int64_t at) { return entry.offset < at; });
  if (found == entries_.end() || found->offset != offset) return std::nullopt;
  return static_cast<std::size_t>(found - entries_.begin());
}
