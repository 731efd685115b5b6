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

bool MayCutBefore(std::u16string_view text, std::size_t at) { return MayCutBetween(text[at - 1], text[at]); }

bool MayCutBetween(char16_t before, char16_t after) {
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

PaneTextCutter::Parts PaneTextCutter::Cut(std::u16string_view stretch) {
  joined_.clear();
  if (!waiting_.empty()) {
    std::size_t head = 0;
    while (head < stretch.size() && !MayCutBetween(waiting_.back(), stretch[head])) waiting_ += stretch[head++];
    stretch.remove_prefix(head);
    if (stretch.empty()) {
      // The stretch belongs to the character that waits: as Take, up to the last cut.
      joined_ = Take({});
      return {joined_, {}};
    }
    joined_.swap(waiting_);
    waiting_.clear();
  }
  // The end is no cut yet: what comes next may belong to the last character. The start is one.
  std::size_t cut = stretch.empty() ? 0 : stretch.size() - 1;
  while (cut > 0 && !MayCutBefore(stretch, cut)) --cut;
  waiting_.assign(stretch.substr(cut));
  return {joined_, stretch.substr(0, cut)};
}

std::u16string PaneTextCutter::Rest() { return std::exchange(waiting_, std::u16string()); }
