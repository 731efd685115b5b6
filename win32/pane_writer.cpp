// The result pane: a conversion's pieces go in, its text comes out a stretch at a time.
#include "win32/pane_writer.h"

#include <algorithm>

#include "text/pane_stand_in.h"
#include "win32/pane_control.h"

namespace {

constexpr std::size_t kStretchUnits = 512 * 1024;

// A copy of units [start, start + count) of the pane's text.
std::u16string PaneRange(HWND pane, std::size_t start, std::size_t count) {
  const std::wstring range = PaneTextRange(pane, start, count);
  return std::u16string(range.begin(), range.end());
}

}  // namespace

// The control ends its lines in CR LF and holds no lone line feed.
bool PaneEndsWithLineBreak(HWND pane) {
  const std::size_t length = PaneLength(pane);
  return length == 0 || (length >= 2 && PaneRange(pane, length - 2, 2) == u"\r\n");
}

void AppendToPane(HWND pane, std::u16string_view piece) {
  std::wstring text;
  text.reserve(piece.size() + piece.size() / 16);
  for (const char16_t unit : piece) {
    if (unit == u'\n') text += L'\r';
    text += static_cast<wchar_t>(unit == 0 ? StandInFor(0) : unit);
  }
  AppendPaneText(pane, text);
}

void CutPaneAt(HWND pane, std::size_t length) { TruncatePaneText(pane, length); }

std::u16string PaneTextStretches::Next() {
  untouched_ = false;
  std::size_t count = std::min(kStretchUnits, length_ - position_);
  std::u16string units = PaneRange(pane_, position_, count);
  // The CR of a CR LF goes below: it stays with its LF.
  if (position_ + count < length_ && count > 1 && units.back() == u'\r') {
    units.pop_back();
    --count;
  }
  position_ += count;
  // The codec writes a line break for each line feed: the CR of the control's CR LF goes.
  std::u16string lines;
  lines.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i)
    if (!(units[i] == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n')) lines += units[i];
  return lines;
}
