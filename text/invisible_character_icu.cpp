// Which characters show nothing where they stand: ICU's general category.
#include "text/invisible_character.h"

#include <unicode/uchar.h>

bool IsInvisible(char32_t character) {
  const auto category = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(character)));
  return category == U_CONTROL_CHAR || category == U_FORMAT_CHAR;
}
