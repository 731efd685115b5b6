// The eight column check boxes as a conversion sees them.
#pragma once

#include <array>
#include <cstdint>

// ColumnSelected[k - 1] is set when column k is to be taken out.
using ColumnFlags = std::array<bool, 8>;

// Columns are numbered from 1; a column past the eighth has no box and is never selected.
inline bool IsColumnSelected(const ColumnFlags& ColumnSelected, std::int64_t column) {
  return column >= 1 && column <= static_cast<std::int64_t>(ColumnSelected.size()) &&
         ColumnSelected[static_cast<std::size_t>(column - 1)];
}

// The flags as bits, bit k - 1 for column k, for a test without a branch per column.
inline unsigned ColumnBits(const ColumnFlags& ColumnSelected) {
  unsigned bits = 0;
  for (std::size_t k = 0; k < ColumnSelected.size(); ++k)
    bits |= static_cast<unsigned>(ColumnSelected[k]) << k;
  return bits;
}
