// Lays a table's cells out on columns 1 to 8 by their colspan and rowspan, and writes each row
// as a CSV line.
#include "convert/table_grid.h"

#include <algorithm>

TableGrid::TableGrid(const ColumnFlags& ColumnSelected) : selectedBits_(ColumnBits(ColumnSelected)) {}

void TableGrid::StartRow() {
  rowOpen_ = true;
  rowHasCell_ = false;
  next_ = 0;
  for (Column& column : columns_) {
    column.covered = column.rowsBelow > 0;
    if (!column.covered) continue;
    rowHasCell_ = true;
    column.text = column.below;
    if (column.rowsBelow != kToGroupEnd) --column.rowsBelow;
  }
}

TableGrid::Place TableGrid::PlaceCell(std::uint32_t colspan, std::uint32_t rowspan) {
  rowHasCell_ = true;
  while (next_ < kColumns && columns_[next_].covered) ++next_;
  Place place;
  place.first = std::min(next_, kColumns);
  place.last = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{next_} + colspan, kColumns));
  place.rows = rowspan;
  const unsigned span = place.last > place.first ? ((1u << place.last) - 1) & ~((1u << place.first) - 1) : 0;
  place.selected = (span & selectedBits_) != 0;
  for (std::uint32_t k = place.first; k < place.last; ++k) {
    columns_[k].covered = true;
    columns_[k].text.clear();
  }
  next_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{next_} + colspan, kColumns + 1));
  return place;
}

void TableGrid::FillCell(const Place& place, std::string_view text) {
  for (std::uint32_t k = place.first; k < place.last; ++k) {
    Column& column = columns_[k];
    const bool wanted = (selectedBits_ >> k) & 1;
    if (wanted) column.text.assign(text);
    if (place.rows == 1) continue;
    const std::uint32_t below = place.rows == 0 ? kToGroupEnd : place.rows - 1;
    column.rowsBelow = std::max(column.rowsBelow, below);
    if (wanted) column.below.assign(text);
  }
}

bool TableGrid::EndRow(std::string& lines) {
  if (!rowOpen_) return false;
  rowOpen_ = false;
  if (!rowHasCell_ || selectedBits_ == 0) return false;
  bool first = true;
  for (std::uint32_t k = 0; k < kColumns; ++k) {
    if (((selectedBits_ >> k) & 1) == 0) continue;
    if (!first) lines += ',';
    first = false;
    lines += '"';
    if (columns_[k].covered) lines += columns_[k].text;
    lines += '"';
  }
  lines += '\n';
  return true;
}

void TableGrid::EndGroup() {
  for (Column& column : columns_) column.rowsBelow = 0;
}
