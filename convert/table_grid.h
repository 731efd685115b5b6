// Lays a table's cells out on its columns by their colspan and rowspan, and writes each row as
// a CSV line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "convert/byte_buffer.h"
#include "convert/columns.h"
#include "convert/convert_error.h"

// As the HTML table model does, for the columns that can be output (the first eight, or as far
// as the last selected one; with every column taken, as far as each row reaches, up to
// kWidest): a cell takes the first
// column of its row not covered from above and spans to the right and down. Memory stays
// bounded: each column keeps one cell reaching down from the rows above. Where two cells cover
// one position the later one's text stands, and it goes on down the column as far as either
// reaches.
//
// A row that nothing from above reaches into, as most rows are, is written as its cells come:
// each cell's field goes straight into its line at the end of the lines.
class TableGrid {
 public:
  static constexpr std::uint32_t kWidest = std::uint32_t{1} << 20;

  // Rows are written as CSV lines to the end of lines.
  TableGrid(const ColumnChoice& ColumnSelected, ByteBuffer& lines);

  // Where a cell lies: columns [first, last) counted from 0, and how many rows it covers
  // (0: to the end of its row group).
  struct Place {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint32_t rows = 1;
    bool selected = false;  // its text reaches a selected column
  };

  void StartRow();
  bool RowOpen() const { return rowOpen_; }
  // colspan 1 to 1000, rowspan 0 to 65534. The cell's text goes into CellText() until EndCell.
  Place PlaceCell(std::uint32_t colspan, std::uint32_t rowspan);
  // The text of the cell placed last, its double quotes to be doubled by the writer.
  std::string& CellText() { return text_; }
  void EndCell();
  // Bytes that may be read past the end of a cell's text handed to WholeCell.
  static constexpr std::size_t kReadPast = 16;
  // A cell of one column and one row with its text, in a row written straight; false, with
  // nothing done, in any other row. Here, as it runs for nearly every cell of a table: the
  // text is copied sixteen bytes at a time, and kReadPast bytes behind it must be readable.
  bool WholeCell(std::string_view text) {
    if (!straight_) return false;
    rowHasCell_ = true;
    if (next_ < width_ && Selected(next_)) {
      written_ = next_;
      char* out = OpenField(text.size());
      for (std::size_t done = 0; done < text.size(); done += 16) std::memcpy(out + done, text.data() + done, 16);
      out += text.size();
      *out++ = '"';
      lines_.Commit(out);
    }
    next_ = std::min(next_ + 1, width_ + 1);
    written_ = std::min(next_, width_);
    return true;
  }
  // Ends the row's line when the row holds a cell and a column is selected, and drops it
  // otherwise. Throws OutOfMemoryError, the row left open, for a line longer than kLongestRow.
  void EndRow();
  static constexpr std::size_t kLongestRow = std::size_t{256} << 20;
  // How many bytes at the start of the lines are whole lines: an open row may be written in
  // part behind them.
  std::size_t FinishedLength() const { return rowOpen_ ? rowStart_ : lines_.size(); }
  // Removes the first `length` bytes of the whole lines, once the caller has taken them.
  void DropLines(std::size_t length) {
    lines_.DropFront(length);
    if (rowOpen_) rowStart_ -= length;
  }
  // No cell reaches below the last row of its group.
  void EndGroup();
  // The rows written as lines so far, and the most columns one of them reached (with every
  // column taken, its fields).
  std::int64_t RowsWritten() const { return rowsWritten_; }
  std::uint32_t WidestRow() const { return widestRow_; }

 private:
  struct Column {
    std::string text;        // of the cell covering it in the current row
    bool covered = false;    // in the current row
    std::string below;       // of the cell reaching down from this row or above
    std::uint32_t rowsBelow = 0;  // rows that cell still covers under the current one
  };
  static constexpr std::uint32_t kToGroupEnd = UINT32_MAX;

  bool Selected(std::uint32_t column) const {
    return column < 64 ? (firstBits_ >> column) & 1 : choice_.Takes(std::int64_t{column} + 1);
  }
  bool AnySelectedIn(std::uint32_t first, std::uint32_t last) const;
  Column& ColumnAt(std::uint32_t column);
  // Makes room for a field of a selected column of the row written straight, with its text
  // of `length` bytes and sixteen more, and writes its start; returns where the text goes.
  char* OpenField(std::size_t length) {
    char* out = lines_.Room(length + 3 + 16);
    // The first selected column has no comma before it.
    *out = ',';
    out += firstSelected_ < written_;
    *out++ = '"';
    return out;
  }
  void WriteField(std::string_view text) {
    if (lines_.size() - rowStart_ + text.size() > kLongestRow) throw OutOfMemoryError();
    char* out = OpenField(text.size());
    std::memcpy(out, text.data(), text.size());
    out += text.size();
    *out++ = '"';
    lines_.Commit(out);
  }

  const ColumnChoice choice_;
  const std::uint64_t firstBits_;    // of columns 1 to 64
  const std::uint32_t firstSelected_;  // counted from 0; UINT32_MAX for none
  const std::uint32_t width_;          // columns laid out
  ByteBuffer& lines_;
  std::vector<Column> columns_;       // as far as a cell not written straight reached
  std::uint32_t reachingBelow_ = 0;   // the columns whose rowsBelow is not 0
  std::uint32_t extent_ = 0;          // of the open row, cells from above included
  bool rowOpen_ = false;
  bool rowHasCell_ = false;
  bool straight_ = false;     // the row is written as its cells come
  std::uint32_t next_ = 0;    // where the next cell of the row may start
  std::uint32_t written_ = 0; // columns of a straight row accounted for
  Place place_;
  std::size_t rowStart_ = 0;  // where the open row's line starts in lines_
  std::int64_t rowsWritten_ = 0;
  std::uint32_t widestRow_ = 0;
  std::string text_;          // of the cell placed last
};
