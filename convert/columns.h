// Which columns a conversion takes out: the eight check boxes, any column numbers, or all.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// ColumnSelected[k - 1] is set when column k is to be taken out: the window's eight boxes.
using ColumnFlags = std::array<bool, 8>;

// What a conversion is asked to take: column numbers from 1 up, or every column a row has.
// Made from the eight boxes it takes just what they say, so a run over them is unchanged.
class ColumnChoice {
 public:
  ColumnChoice() = default;
  ColumnChoice(const ColumnFlags& boxes);  // NOLINT(google-explicit-constructor): the boxes are a choice
  static ColumnChoice All();
  // Columns numbered from 1; 0 is no column and is ignored.
  static ColumnChoice Of(const std::vector<std::uint32_t>& columns);

  bool TakesAll() const { return all_; }
  bool Takes(std::int64_t column) const {
    if (column < 1) return false;
    if (column <= 64) return (low_ >> (column - 1)) & 1;
    return all_ || TakesBeyond(column);
  }
  // Bit k - 1 for column k, for columns 1 to 64.
  std::uint64_t FirstBits() const { return low_; }
  // The highest column taken; UINT32_MAX when every column is.
  std::uint32_t Last() const { return last_; }
  bool TakesAny() const { return last_ != 0; }

 private:
  bool TakesBeyond(std::int64_t column) const;

  bool all_ = false;
  std::uint64_t low_ = 0;
  std::vector<std::uint32_t> beyond_;  // above 64, in order
  std::uint32_t last_ = 0;
};

// Columns are numbered from 1; a column past the eighth has no box and is never selected.
inline bool IsColumnSelected(const ColumnFlags& ColumnSelected, std::int64_t column) {
  return column >= 1 && column <= static_cast<std::int64_t>(ColumnSelected.size()) &&
         ColumnSelected[static_cast<std::size_t>(column - 1)];
}
