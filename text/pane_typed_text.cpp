// Text typed, dropped or pasted into the result pane, as the pane keeps it.
#include "text/pane_typed_text.h"

std::u16string PaneTextOf(std::u16string_view typed) {
  std::u16string text;
  text.reserve(typed.size());
  for (std::size_t k = 0; k < typed.size(); ++k) {
    const char16_t c = typed[k];
    if (c == u'\r' && k + 1 < typed.size() && typed[k + 1] == u'\n') continue;
    text += c == u'\r' || c == u'\u2029' ? u'\n' : c;
  }
  return text;
}
