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
    if (all_) return true;
    return column <= last_ && Bit(Words(), column);
  }
  // Bit k - 1 for column k, for columns 1 to 64.
  std::uint64_t FirstBits() const { return all_ ? ~std::uint64_t{0} : words_.empty() ? 0 : words_[0]; }
  // Bit (k - 1) % 64 of word (k - 1) / 64 for column k, up to Last(); none when all are taken.
  const std::uint64_t* Words() const { return words_.data(); }
  static bool Bit(const std::uint64_t* words, std::int64_t column) {
    const auto k = static_cast<std::uint64_t>(column - 1);
    return (words[k / 64] >> (k % 64)) & 1;
  }
  // The highest column taken; UINT32_MAX when every column is.
  std::uint32_t Last() const { return last_; }
  bool TakesAny() const { return last_ != 0; }

 private:
  void Set(std::uint32_t column);

  bool all_ = false;
  std::vector<std::uint64_t> words_;
  std::uint32_t last_ = 0;
};

// Columns are numbered from 1; a column past the eighth has no box and is never selected.
inline bool IsColumnSelected(const ColumnFlags& ColumnSelected, std::int64_t column) {
  return column >= 1 && column <= static_cast<std::int64_t>(ColumnSelected.size()) &&
         ColumnSelected[static_cast<std::size_t>(column - 1)];
}
