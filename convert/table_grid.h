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
  // Cells of one column and one row in a row written straight, each with its text, taken whole
  // one after another (as nearly every cell of a table is) by a caller that keeps where the
  // writing stands in its own locals: held in the grid's members, they would be loaded again
  // behind every byte stored. StartWholeCells only where the row is open and Straight();
  // EndWholeCells once one or more cells were put. kReadPast bytes behind each text must be
  // readable: the text is copied sixteen bytes at a time.
  static constexpr std::size_t kReadPast = 16;
  struct WholeCells {
    char* out;   // the end of the open row's line
    char* room;  // the end of the room made behind it
    std::uint32_t next;
    std::uint32_t width;
    std::uint32_t firstSelected;
    std::uint64_t firstBits;
  };
  bool Straight() const { return straight_; }
  WholeCells StartWholeCells() {
    return {lines_.Data() + lines_.size(), lines_.RoomEnd(), next_, width_, firstSelected_, firstBits_};
  }
  void PutWholeCell(WholeCells& cells, std::string_view text) {
    const std::uint32_t column = cells.next;
    // A selected column is one laid out.
    if (column < 64 ? (cells.firstBits >> column) & 1
                    : column < cells.width && choice_.Takes(std::int64_t{column} + 1)) {
      char* out = cells.out;
      if (static_cast<std::size_t>(cells.room - out) < text.size() + 3 + kReadPast) {
        lines_.Commit(out);
        out = lines_.Room(text.size() + 3 + kReadPast);
        cells.room = lines_.RoomEnd();
      }
      // The first selected column has no comma before it.
      *out = ',';
      out += cells.firstSelected < column;
      *out++ = '"';
      std::memcpy(out, text.data(), 16);
      for (std::size_t done = 16; done < text.size(); done += 16) std::memcpy(out + done, text.data() + done, 16);
      out += text.size();
      *out++ = '"';
      cells.out = out;
    }
    cells.next = std::min(column + 1, cells.width + 1);
  }
  void EndWholeCells(const WholeCells& cells) {
    lines_.Commit(cells.out);
    rowHasCell_ = true;
    next_ = cells.next;
    written_ = std::min(next_, width_);
  }
  // Ends the row's line when the row holds a cell and a column is selected, and drops it
  // otherwise. Throws OutOfMemoryError, the row left open, for a line longer than kLongestRow.
  void EndRow() {
    // A row written straight whose every field is written, as most rows are, needs only its
    // line's end.
    const std::uint32_t end = choice_.TakesAll() ? std::min(next_, width_) : width_;
    if (rowOpen_ && rowHasCell_ && straight_ && choice_.TakesAny() && written_ >= end) {
      ++rowsWritten_;
      widestRow_ = std::max(widestRow_, end);
      lines_.Push('\n');
      rowOpen_ = false;
      return;
    }
    EndAnyRow();
  }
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

  void EndAnyRow();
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
