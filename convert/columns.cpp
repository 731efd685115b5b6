// Which columns a conversion takes out: the eight check boxes, any column numbers, or all.
#include "convert/columns.h"

#include <algorithm>

ColumnChoice::ColumnChoice(const ColumnFlags& boxes) {
  for (std::uint32_t k = 0; k < boxes.size(); ++k)
    if (boxes[k]) Set(k + 1);
}

ColumnChoice ColumnChoice::All() {
  ColumnChoice choice;
  choice.all_ = true;
  // words_ stays empty here: Takes and FirstBits test all_ before looking at it, and TakesAny goes
  // by last_ alone.
  choice.last_ = UINT32_MAX;
  return choice;
}

ColumnChoice ColumnChoice::Of(const std::vector<std::uint32_t>& columns) {
  ColumnChoice choice;
  for (const std::uint32_t column : columns)
    if (column != 0) choice.Set(column);
  return choice;
}

// The column must be 1 or more, as 0 would wrap around; column 65 sets bit 0 of word 1, and words
// added by the resize start at zero.
void ColumnChoice::Set(std::uint32_t column) {
  const std::size_t word = (column - 1) / 64;
  if (word >= words_.size()) words_.resize(word + 1);
  words_[word] |= std::uint64_t{1} << ((column - 1) % 64);
  last_ = std::max(last_, column);
}
