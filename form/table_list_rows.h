// The rows of the table list as the presenter holds them: compact, a million of them in a few
// tens of megabytes, their text shown in the encoding the file's bytes call for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/table_list.h"
#include "engine/table_list_run.h"
#include "form/table_list_view.h"
#include "text/pane_encoding.h"

// Bytes of the file shown as UTF-8 in an encoding: what the pane would show, a byte it cannot
// show as U+FFFD. A character cut short at the end, as a text cut at a length leaves it, is
// left out, and so are up to three bytes above 0x7F there that end it ill-formed, which cannot
// be told from such a cut.
std::string ShownText(std::string_view bytes, PaneEncoding encoding);

// The encoding the list shows the file's bytes in, by the rule the pane follows for a
// conversion's bytes: the first tables listed (as they end) that hold a byte above 0x7F decide
// it from their text and cells, and until then the pane's own stands (the ASCII before reads
// the same in each).
class ListEncoding {
 public:
  explicit ListEncoding(PaneEncoding paneEncoding) : encoding_(paneEncoding) {}
  // Weighs the tables' text and preview, until one of them decides.
  void See(const std::vector<ListedTable>& tables);
  // The page declares its encoding, which its references are written in: it stands.
  void Follow(PaneEncoding declared) {
    encoding_ = declared;
    decided_ = true;
  }
  PaneEncoding Current() const { return encoding_; }

 private:
  PaneEncoding encoding_;
  bool decided_ = false;
};

class ListedRows : public TableListRows {
 public:
  explicit ListedRows(const ListEncoding& encoding) : encoding_(encoding) {}

  std::size_t Count() const override { return entries_.size(); }
  TableListRow Row(std::size_t index) const override;

  // A table opened: its row, blank but for its number and depth, until it is listed.
  void Open(const OpenedTable& table);
  // A table listed, opened before: its row filled; false when it was none of the rows.
  bool Fill(const ListedTable& table);
  void Clear();
  std::int64_t Number(std::size_t index) const { return entries_[index].number; }
  std::int64_t Offset(std::size_t index) const { return entries_[index].offset; }
  // The row of the table whose start tag stands at offset.
  std::optional<std::size_t> IndexAt(std::int64_t offset) const;

 private:
  struct Entry {
    std::int64_t number = 0;
    std::int64_t rows = 0;
    std::int64_t columns = 0;
    std::int64_t offset = 0;
    std::uint64_t textStart = 0;  // in texts_, kTextBlock bytes a block
    std::uint32_t depth = 0;
    std::uint32_t textLength = 0;
    bool listed = false;
  };

  // Blocks of text and a deque of entries grow without moving what they hold: no copy of the
  // whole list is ever made on the way.
  static constexpr std::size_t kTextBlock = std::size_t{1} << 20;

  const ListEncoding& encoding_;
  std::deque<Entry> entries_;
  std::vector<std::string> texts_;  // every row's text, one behind the other in blocks
};
