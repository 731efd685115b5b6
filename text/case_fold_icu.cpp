// Case-blind units from ICU's simple case folding.
#include "text/case_fold.h"

#include <array>

#include <unicode/uchar.h>

// The first call fills a table for all 65,536 units; later calls only read it.
char16_t FoldedCase(char16_t unit) {
  static const std::array<char16_t, 0x10000> folded = [] {
    std::array<char16_t, 0x10000> table{};
    for (UChar32 c = 0; c < 0x10000; ++c) {
      const UChar32 f = (c >= 0xD800 && c <= 0xDFFF) ? c : u_foldCase(c, U_FOLD_CASE_DEFAULT);
      // A folding above U+FFFF would be cut by the cast.
      table[static_cast<std::size_t>(c)] = static_cast<char16_t>(f < 0x10000 ? f : c);
    }
    return table;
  }();
  return folded[unit];
}
