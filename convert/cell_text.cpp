// The text of the open cell as the standard reading writes it: blanks folded, quotes doubled.
#include "convert/cell_text.h"

namespace {

// Bytes that go into a cell's text as they are.
bool IsPlain(char c) { return c != '<' && c != '&' && c != '"' && !IsHtmlBlank(c); }

}  // namespace

const char* CellText::Take(const char* p, const char* end, char stop) {
  while (p < end) {
    const char c = *p;
    if (c == stop || c == '&') return p;
    if (IsHtmlBlank(c)) {
      Blank();
      ++p;
    } else if (c == '"' || c == '<') {
      AppendByte(c);
      ++p;
    } else {
      const char* run = p;
      while (p < end && IsPlain(*p)) ++p;
      AppendPlain({run, static_cast<std::size_t>(p - run)});
    }
  }
  return p;
}
