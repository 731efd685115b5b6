// Case-blind units from the system's invariant lower-case mapping.
#include "text/case_fold.h"

#include <array>

#include <windows.h>

// The first call asks the system about each unit outside the surrogates and keeps the answers in a
// table; later calls only index it.
char16_t FoldedCase(char16_t unit) {
  static const std::array<char16_t, 0x10000> folded = [] {
    std::array<char16_t, 0x10000> table{};
    for (unsigned c = 0; c < 0x10000; ++c) {
      auto from = static_cast<wchar_t>(c);
      wchar_t to = from;
      const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
      // A failed call returns 0, and the unit then stands for itself.
      if (surrogate || ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, &from, 1, &to, 1, nullptr, nullptr, 0) != 1)
        to = from;
      table[c] = static_cast<char16_t>(to);
    }
    return table;
  }();
  return folded[unit];
}
