// Which columns a conversion takes out: the eight check boxes, any column numbers, or all.
#include "convert/columns.h"

#include <algorithm>

ColumnChoice::ColumnChoice(const ColumnFlags& boxes) {
  for (std::uint32_t k = 0; k < boxes.size(); ++k) {
    if (!boxes[k]) continue;
    low_ |= std::uint64_t{1} << k;
    last_ = k + 1;
  }
}

ColumnChoice ColumnChoice::All() {
  ColumnChoice choice;
  choice.all_ = true;
  choice.low_ = ~std::uint64_t{0};
  choice.last_ = UINT32_MAX;
  return choice;
}

ColumnChoice ColumnChoice::Of(const std::vector<std::uint32_t>& columns) {
  ColumnChoice choice;
  for (const std::uint32_t column : columns) {
    if (column == 0) continue;
    if (column <= 64) choice.low_ |= std::uint64_t{1} << (column - 1);
    else choice.beyond_.push_back(column);
    choice.last_ = std::max(choice.last_, column);
  }
  std::sort(choice.beyond_.begin(), choice.beyond_.end());
  choice.beyond_.erase(std::unique(choice.beyond_.begin(), choice.beyond_.end()), choice.beyond_.end());
  return choice;
}

bool ColumnChoice::TakesBeyond(std::int64_t column) const {
  return column <= UINT32_MAX && std::binary_search(beyond_.begin(), beyond_.end(), static_cast<std::uint32_t>(column));
}
