// Lays a table's cells out on columns 1 to 8 by their colspan and rowspan, and writes each row
// as a CSV line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/columns.h"

// As the HTML table model does, for the columns that can be output: a cell takes the first
// column of its row not covered from above and spans to the right and down. Memory stays
// bounded: each column keeps one cell reaching down from the rows above. Where two cells cover
// one position the later one's text stands, and it goes on down the column as far as either
// reaches.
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
  // colspan 1 to 1000, rowspan 0 to 65534.
  Place PlaceCell(std::uint32_t colspan, std::uint32_t rowspan);
  // The text of a placed cell, its double quotes already doubled.
  void FillCell(const Place& place, std::string_view text);
  // Appends the row's line to lines when the row holds a cell and a column is selected;
  // returns whether it did.
  bool EndRow(std::string& lines);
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

  const unsigned selectedBits_;
  std::array<Column, kColumns> columns_;
  bool rowOpen_ = false;
  bool rowHasCell_ = false;
  std::uint32_t next_ = 0;  // where the next cell of the row may start
};
