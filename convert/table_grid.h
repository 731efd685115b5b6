// Lays a table's cells out on columns 1 to 8 by their colspan and rowspan, and writes each row
// as a CSV line.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "convert/columns.h"

// As the HTML table model does, for the columns that can be output: a cell takes the first
// column of its row not covered from above and spans to the right and down. Memory stays
// bounded: each column keeps one cell reaching down from the rows above. Where two cells cover
// one position the later one's text stands, and it goes on down the column as far as either
// reaches.
//
// A row that nothing from above reaches into, as most rows are, is written as its cells come:
// each cell's text goes straight into the line.
class TableGrid {
 public:
  static constexpr std::uint32_t kColumns = 8;

  explicit TableGrid(const ColumnFlags& ColumnSelected);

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
  std::string& CellText() { return *text_; }
  void EndCell();
  // A cell of one column and one row with its text, in a row written straight; false, with
  // nothing done, in any other row. Here, as it runs for nearly every cell of a table.
  bool WholeCell(std::string_view text) {
    if (!straight_) return false;
    rowHasCell_ = true;
    if (next_ < kColumns && Selected(next_)) {
      written_ = next_;
      WriteField(text);
    }
    next_ = std::min(next_ + 1, kColumns + 1);
    written_ = std::min(next_, kColumns);
    return true;
  }
  // Appends the row's line to lines when the row holds a cell and a column is selected.
  void EndRow(std::string& lines);
  // No cell reaches below the last row of its group.
  void EndGroup();

 private:
  struct Column {
    std::string text;        // of the cell covering it in the current row
    bool covered = false;    // in the current row
    std::string below;       // of the cell reaching down from this row or above
    std::uint32_t rowsBelow = 0;  // rows that cell still covers under the current one
  };
  static constexpr std::uint32_t kToGroupEnd = UINT32_MAX;

  bool Selected(std::uint32_t column) const { return (selectedBits_ >> column) & 1; }
  // Adds the field of a selected column to the row written straight, growing it once.
  void WriteField(std::string_view text) {
    // The first selected column has no comma before it.
    const bool comma = (selectedBits_ & ((1u << written_) - 1)) != 0;
    const std::size_t at = row_.size();
    row_.resize(at + comma + text.size() + 2);
    char* out = row_.data() + at;
    if (comma) *out++ = ',';
    *out++ = '"';
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '"';
  }

  const unsigned selectedBits_;
  std::array<Column, kColumns> columns_;
  bool rowOpen_ = false;
  bool rowHasCell_ = false;
  bool straight_ = false;     // the row is written as its cells come
  std::uint32_t next_ = 0;    // where the next cell of the row may start
  std::uint32_t written_ = 0; // columns of a straight row accounted for
  Place place_;
  std::string row_;           // a straight row's line so far
  std::size_t textStart_ = 0; // where the placed cell's text starts in row_
  std::string scratch_;       // a cell's text that does not go straight into row_
  std::string* text_ = &scratch_;
};
