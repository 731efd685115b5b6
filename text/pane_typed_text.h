// Text typed, dropped or pasted into the result pane, as the pane keeps it.
#pragma once

#include <string>
#include <string_view>

// Each line break of another program's text, CR LF, CR or U+2029 PARAGRAPH SEPARATOR, becomes
// the pane's one u'\n': a CR in the pane is the stand-in of a byte, and saving writes each
// u'\n' as the line break of the code chosen. Every other character stays as it is.
std::u16string PaneTextOf(std::u16string_view typed);
