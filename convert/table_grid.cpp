// Lays a table's cells out on columns 1 to 8 by their colspan and rowspan, and writes each row
// as a CSV line.
#include "convert/table_grid.h"

#include <algorithm>
#include <cstring>

TableGrid::TableGrid(const ColumnFlags& ColumnSelected) : selectedBits_(ColumnBits(ColumnSelected)) {}

void TableGrid::StartRow() {
  rowOpen_ = true;
  rowHasCell_ = false;
  next_ = 0;
  written_ = 0;
  row_.clear();
  straight_ = true;
  for (Column& column : columns_) {
    column.covered = column.rowsBelow > 0;
    if (!column.covered) continue;
    straight_ = false;
    rowHasCell_ = true;
    column.text = column.below;
    if (column.rowsBelow != kToGroupEnd) --column.rowsBelow;
  }
}

TableGrid::Place TableGrid::PlaceCell(std::uint32_t colspan, std::uint32_t rowspan) {
  rowHasCell_ = true;
  if (!straight_)
    while (next_ < kColumns && columns_[next_].covered) ++next_;
  Place& place = place_;
  place.first = std::min(next_, kColumns);
  place.last = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{next_} + colspan, kColumns));
  place.rows = rowspan;
  const unsigned span = place.last > place.first ? ((1u << place.last) - 1) & ~((1u << place.first) - 1) : 0;
  place.selected = (span & selectedBits_) != 0;
  next_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{next_} + colspan, kColumns + 1));
  if (straight_) {
    // Cells follow each other with no gap: the field of the first column opens here.
    if (place.first < kColumns && Selected(place.first)) {
      if ((selectedBits_ & ((1u << place.first) - 1)) != 0) row_ += ',';
      row_ += '"';
      textStart_ = row_.size();
      text_ = &row_;
      return place;
    }
  }
  text_ = &scratch_;
  scratch_.clear();
  if (straight_) return place;
  for (std::uint32_t k = place.first; k < place.last; ++k) {
    columns_[k].covered = true;
    columns_[k].text.clear();
  }
  return place;
}

void TableGrid::EndCell() {
  const Place& place = place_;
  if (text_ == &row_ && place.last == place.first + 1 && place.rows == 1) {
    row_ += '"';
    written_ = place.last;
    text_ = &scratch_;
    return;
  }
  std::string_view text = scratch_;
  if (text_ == &row_) {
    scratch_.assign(row_, textStart_);
    text = scratch_;
    row_ += '"';
  }
  for (std::uint32_t k = place.first; k < place.last; ++k) {
    Column& column = columns_[k];
    if (straight_) {
      written_ = k;
      if (Selected(k) && !(k == place.first && text_ == &row_)) WriteField(text);
    } else if (Selected(k)) {
      column.text.assign(text);
    }
    if (place.rows == 1) continue;
    const std::uint32_t below = place.rows == 0 ? kToGroupEnd : place.rows - 1;
    column.rowsBelow = std::max(column.rowsBelow, below);
    if (Selected(k)) column.below.assign(text);
  }
  if (straight_) written_ = place.last;
  text_ = &scratch_;
}

void TableGrid::EndRow(std::string& lines) {
  if (!rowOpen_) return;
  rowOpen_ = false;
  if (!rowHasCell_ || selectedBits_ == 0) return;
  if (straight_) {
    for (std::uint32_t k = written_; k < kColumns; ++k) {
      written_ = k;
      if (Selected(k)) WriteField("");
    }
    lines += row_;
    lines += '\n';
    return;
  }
  bool first = true;
  for (std::uint32_t k = 0; k < kColumns; ++k) {
    if (!Selected(k)) continue;
    if (!first) lines += ',';
    first = false;
    lines += '"';
    if (columns_[k].covered) lines += columns_[k].text;
    lines += '"';
  }
  lines += '\n';
}

void TableGrid::EndGroup() {
  for (Column& column : columns_) column.rowsBelow = 0;
}
