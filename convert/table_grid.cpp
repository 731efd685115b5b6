// Lays a table's cells out on columns 1 to 8 by their colspan and rowspan, and writes each row
// as a CSV line.
#include "convert/table_grid.h"

#include <algorithm>
#include <cstring>

TableGrid::TableGrid(const ColumnFlags& ColumnSelected, ByteBuffer& lines)
    : selectedBits_(ColumnBits(ColumnSelected)), lines_(lines) {}

void TableGrid::StartRow() {
  rowOpen_ = true;
  rowHasCell_ = false;
  next_ = 0;
  written_ = 0;
  rowStart_ = lines_.size();
  straight_ = reachingBelow_ == 0;
  if (straight_) return;
  for (std::uint32_t k = 0; k < kColumns; ++k) {
    Column& column = columns_[k];
    column.covered = column.rowsBelow > 0;
    if (!column.covered) continue;
    rowHasCell_ = true;
    column.text = column.below;
    if (column.rowsBelow != kToGroupEnd && --column.rowsBelow == 0) reachingBelow_ &= ~(1u << k);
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
  text_.clear();
  if (straight_) return place;
  for (std::uint32_t k = place.first; k < place.last; ++k) {
    columns_[k].covered = true;
    columns_[k].text.clear();
  }
  return place;
}

void TableGrid::EndCell() {
  const Place& place = place_;
  const std::string_view text = text_;
  for (std::uint32_t k = place.first; k < place.last; ++k) {
    Column& column = columns_[k];
    if (straight_) {
      written_ = k;
      if (Selected(k)) WriteField(text);
    } else if (Selected(k)) {
      column.text.assign(text);
    }
    if (place.rows == 1) continue;
    const std::uint32_t below = place.rows == 0 ? kToGroupEnd : place.rows - 1;
    column.rowsBelow = std::max(column.rowsBelow, below);
    reachingBelow_ |= 1u << k;
    if (Selected(k)) column.below.assign(text);
  }
  if (straight_) written_ = place.last;
}

// The row stays open until its line is whole: where memory runs out on the way, what was
// written of it is no line, and the lines before it stand.
void TableGrid::EndRow() {
  if (!rowOpen_) return;
  if (!rowHasCell_ || selectedBits_ == 0) {
    rowOpen_ = false;
    lines_.Truncate(rowStart_);
    return;
  }
  if (straight_) {
    for (std::uint32_t k = written_; k < kColumns; ++k) {
      written_ = k;
      if (Selected(k)) WriteField("");
    }
    lines_.Push('\n');
    rowOpen_ = false;
    return;
  }
  std::size_t length = 0;
  for (const Column& column : columns_) length += column.covered ? column.text.size() : 0;
  if (length > kLongestRow) throw OutOfMemoryError();
  bool first = true;
  for (std::uint32_t k = 0; k < kColumns; ++k) {
    if (!Selected(k)) continue;
    if (!first) lines_.Push(',');
    first = false;
    lines_.Push('"');
    if (columns_[k].covered) lines_.Append(columns_[k].text);
    lines_.Push('"');
  }
  lines_.Push('\n');
  rowOpen_ = false;
}

void TableGrid::EndGroup() {
  for (Column& column : columns_) column.rowsBelow = 0;
  reachingBelow_ = 0;
}
