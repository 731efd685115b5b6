// Where a conversion's bytes and the pane's text may be cut, so that no part ends inside a character.
#include "text/pane_cut.h"

#include <utility>

#include "text/pane_code_mark.h"

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::size_t LineCut(std::string_view bytes, std::size_t at) {
  if (at == 0) return 0;
  const std::size_t lineFeed = bytes.find('\n', at - 1);
  return lineFeed == std::string_view::npos ? bytes.size() : lineFeed + 1;
}

bool MayCutBefore(std::u16string_view text, std::size_t at) {
  const char16_t before = text[at - 1];
  const char16_t after = text[at];
  if (IsHighSurrogate(before) && IsLowSurrogate(after)) return false;
  if (before == u'\r' && after == u'\n') return false;
  return !IsCodeMark(after) || IsCodeMark(before);
}

std::size_t TextCut(std::u16string_view text, std::size_t at) {
  for (std::size_t cut = at; cut > 0; --cut)
    if (cut == text.size() || MayCutBefore(text, cut)) return cut;
  for (std::size_t cut = at + 1; cut < text.size(); ++cut)
    if (MayCutBefore(text, cut)) return cut;
  return text.size();
}

std::u16string PaneTextCutter::Take(std::u16string_view stretch) {
  std::u16string text = std::exchange(waiting_, std::u16string());
  text += stretch;
  // The end is no cut yet: what comes next may belong to the last character.
  std::size_t cut = text.empty() ? 0 : text.size() - 1;
  while (cut > 0 && !MayCutBefore(text, cut)) --cut;
  waiting_ = text.substr(cut);
  text.resize(cut);
  return text;
}

std::u16string PaneTextCutter::Rest() { return std::exchange(waiting_, std::u16string()); }
