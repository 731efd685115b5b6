// Which characters show nothing where they stand, on Windows: no system API gives Unicode's
// general category on every Windows the program runs on (icu.dll came with Windows 10), so the
// format characters (Cf, Unicode 15) are listed here; the controls are the system's.
#include "text/invisible_character.h"

#include <algorithm>
#include <iterator>

#include <windows.h>

namespace {

struct Range {
  char32_t first;
  char32_t last;
};

constexpr Range kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool IsControl(char32_t character) {
  if (character > 0xFFFF) return false;
  const wchar_t unit = static_cast<wchar_t>(character);
  WORD type = 0;
  return ::GetStringTypeW(CT_CTYPE1, &unit, 1, &type) && (type & C1_CNTRL) != 0;
}

}  // namespace

bool IsInvisible(char32_t character) {
  const auto* const range = std::lower_bound(std::begin(kFormatCharacters), std::end(kFormatCharacters), character,
                                             [](const Range& r, char32_t c) { return r.last < c; });
  return IsControl(character) || (range != std::end(kFormatCharacters) && range->first <= character);
}
