// The text of the open cell as the standard reading writes it: blanks folded, quotes doubled.
#include "convert/cell_text.h"

namespace {

// Bytes that go into a cell's text as they are, in runs.
bool IsPlain(char c) {
  return c != '<' && c != '&' && c != '"' && c != '\0' && c != '\xA0' && !IsHtmlBlank(c);
}

}  // namespace

const char* CellText::Take(const char* p, const char* end, Stops stops) {
  while (p < end) {
    const char c = *p;
    if ((c == '<' && stops != Stops::kNone) || (c == '&' && stops == Stops::kTagsAndReferences)) return p;
    if (IsHtmlBlank(c)) {
      Blank();
      ++p;
    } else if (c == '\0') {
      ++p;
    } else if (c == '\xA0' && !blankPending_ && !bytes_.empty() && bytes_.back() == '\xC2') {
      FoldNoBreakSpace();
      ++p;
    } else if (!IsPlain(c)) {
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

// The C2 the text ends with gives way to a blank, as if the two bytes had been a space: a
// blank folded before it was written ahead of it, and waits again.
void CellText::FoldNoBreakSpace() {
  bytes_.pop_back();
  if (!bytes_.empty() && bytes_.back() == ' ') {
    bytes_.pop_back();
    blankPending_ = true;
    boundaryAlone_ = false;
    lineStart_ = false;
    return;
  }
  blankPending_ = false;
  lineStart_ = bytes_.empty() || bytes_.back() == '\n';
  Blank();
}
