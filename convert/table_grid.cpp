// Lays a table's cells out on its columns by their colspan and rowspan, and writes each row as
// a CSV line.
#include "convert/table_grid.h"

#include <algorithm>
#include <cstring>

#include "convert/convert_error.h"

namespace {

std::uint32_t FirstSelected(const ColumnChoice& choice) {
  if (!choice.TakesAny()) return UINT32_MAX;
  std::uint32_t column = 0;
  while (!choice.Takes(std::int64_t{column} + 1)) ++column;
  return column;
}

// The eight columns the boxes name are laid out whatever is selected, so that a row that only
// cells from above reach still counts as a row.
std::uint32_t WidthFor(const ColumnChoice& choice) {
  if (choice.TakesAll()) return TableGrid::kWidest;
  return std::min(std::max<std::uint32_t>(choice.Last(), 8), TableGrid::kWidest);
}

}  // namespace

TableGrid::TableGrid(const ColumnChoice& ColumnSelected, ByteBuffer& lines)
    : choice_(ColumnSelected),
      firstBits_(ColumnSelected.FirstBits()),
      firstSelected_(FirstSelected(ColumnSelected)),
      width_(WidthFor(ColumnSelected)),
      lines_(lines) {}

bool TableGrid::AnySelectedIn(std::uint32_t first, std::uint32_t last) const {
  if (first >= last) return false;
  if (choice_.TakesAll()) return true;
  if (last <= 64) {
    const std::uint64_t upTo = last == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << last) - 1;
    return (firstBits_ & upTo & ~((std::uint64_t{1} << first) - 1)) != 0;
  }
  for (std::uint32_t k = first; k < last; ++k)
    if (Selected(k)) return true;
  return false;
}

// Columns are made as far as cells that are not written straight reach.
TableGrid::Column& TableGrid::ColumnAt(std::uint32_t column) {
  if (column >= columns_.size()) columns_.resize(column + 1);
  return columns_[column];
}

void TableGrid::StartRow() {
  rowOpen_ = true;
  rowHasCell_ = false;
  next_ = 0;
  written_ = 0;
  extent_ = 0;
  rowStart_ = lines_.size();
  straight_ = reachingBelow_ == 0;
  if (straight_) return;
  for (std::uint32_t k = 0; k < columns_.size(); ++k) {
    Column& column = columns_[k];
    column.covered = column.rowsBelow > 0;
    if (!column.covered) continue;
    rowHasCell_ = true;
    extent_ = k + 1;
    column.text = column.below;
    if (column.rowsBelow != kToGroupEnd && --column.rowsBelow == 0) --reachingBelow_;
  }
}

TableGrid::Place TableGrid::PlaceCell(std::uint32_t colspan, std::uint32_t rowspan) {
  rowHasCell_ = true;
  if (!straight_)
    while (next_ < width_ && next_ < columns_.size() && columns_[next_].covered) ++next_;
  Place& place = place_;
  place.first = std::min(next_, width_);
  place.last = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{next_} + colspan, width_));
  place.rows = rowspan;
  place.selected = AnySelectedIn(place.first, place.last);
  next_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{next_} + colspan, width_ + 1));
  extent_ = std::max(extent_, place.last);
  text_.clear();
  if (straight_) return place;
  for (std::uint32_t k = place.first; k < place.last; ++k) {
    Column& column = ColumnAt(k);
    column.covered = true;
    column.text.clear();
  }
  return place;
}

void TableGrid::EndCell() {
  const Place& place = place_;
  const std::string_view text = text_;
  for (std::uint32_t k = place.first; k < place.last; ++k) {
    if (straight_) {
      written_ = k;
      if (Selected(k)) WriteField(text);
    } else if (Selected(k)) {
      ColumnAt(k).text.assign(text);
    }
    if (place.rows == 1) continue;
    Column& column = ColumnAt(k);
    const std::uint32_t below = place.rows == 0 ? kToGroupEnd : place.rows - 1;
    if (column.rowsBelow == 0) ++reachingBelow_;
    column.rowsBelow = std::max(column.rowsBelow, below);
    if (Selected(k)) column.below.assign(text);
  }
  if (straight_) written_ = place.last;
}

// The row stays open until its line is whole: where memory runs out on the way, what was
// written of it is no line, and the lines before it stand.
void TableGrid::EndAnyRow() {
  if (!rowOpen_) return;
  if (!rowHasCell_ || !choice_.TakesAny()) {
    rowOpen_ = false;
    lines_.Truncate(rowStart_);
    return;
  }
  // With every column taken a row ends at its last cell; otherwise each selected column of
  // the row's width gives a field.
  const std::uint32_t reached = straight_ ? std::min(next_, width_) : extent_;
  const std::uint32_t end = choice_.TakesAll() ? reached : width_;
  ++rowsWritten_;
  widestRow_ = std::max(widestRow_, end);
  if (straight_) {
    for (std::uint32_t k = written_; k < end; ++k) {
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
  for (std::uint32_t k = 0; k < end; ++k) {
    if (!Selected(k)) continue;
    if (!first) lines_.Push(',');
    first = false;
    lines_.Push('"');
    if (k < columns_.size() && columns_[k].covered) lines_.Append(columns_[k].text);
    lines_.Push('"');
  }
  lines_.Push('\n');
  rowOpen_ = false;
}

void TableGrid::EndGroup() {
  // The old text stays in below, which StartRow takes only while rowsBelow is above 0.
  for (Column& column : columns_) column.rowsBelow = 0;
  reachingBelow_ = 0;
}
