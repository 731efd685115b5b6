// The result pane's code marks kept with their characters by the caret, Backspace and Delete.
#include "win32/pane_marks.h"

#include "text/pane_code_mark.h"
#include "win32/pane_control.h"

namespace {

// The pane's text around a position, read a unit at a time from the pane control.
class PaneUnits {
 public:
  explicit PaneUnits(HWND pane) : pane_(pane), size_(static_cast<DWORD>(PaneLength(pane))) {}

  bool MarkAt(DWORD at) const { return at < size_ && IsCodeMark(Unit(at)); }
  // Where the character whose marks end at `at` starts: before its marks and its unit, or its
  // surrogate pair.
  DWORD CharacterStart(DWORD at) const {
    while (at > 0 && MarkAt(at - 1)) --at;
    if (at == 0) return 0;
    --at;
    if (at > 0 && IS_SURROGATE_PAIR(Unit(at - 1), Unit(at))) --at;
    return at;
  }
  // Where the marks after the character starting at `at` end; `at` when it has none.
  DWORD CharacterEnd(DWORD at) const {
    if (at >= size_) return at;
    DWORD end = at + (at + 1 < size_ && IS_SURROGATE_PAIR(Unit(at), Unit(at + 1)) ? 2 : 1);
    if (!MarkAt(end)) return at;
    while (MarkAt(end)) ++end;
    return end;
  }
  // Where an end of the selection belongs: never between a character and its mark.
  DWORD Snapped(DWORD at, bool backwards) const {
    if (at == 0 || !MarkAt(at)) return at;
    if (backwards) return CharacterStart(at);
    while (MarkAt(at)) ++at;
    return at;
  }

 private:
  wchar_t Unit(DWORD at) const {
    const std::wstring unit = PaneTextRange(pane_, at, 1);
    return unit.empty() ? L'\0' : unit.front();
  }

  HWND pane_;
  DWORD size_;
};

struct Selection {
  DWORD start = 0;
  DWORD end = 0;
};

Selection SelectionOf(HWND pane) {
  Selection selection;
  ::SendMessageW(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
                 reinterpret_cast<LPARAM>(&selection.end));
  return selection;
}

bool MovesBackwards(UINT message, WPARAM wParam) {
  return message == WM_KEYDOWN &&
         (wParam == VK_LEFT || wParam == VK_UP || wParam == VK_HOME || wParam == VK_PRIOR);
}

bool MayMoveTheCaret(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_TIMER:  // the selection grows while the mouse drags it beyond the pane
      return true;
    case WM_MOUSEMOVE:
      return (wParam & MK_LBUTTON) != 0;
    default:
      return false;
  }
}

bool ShiftDown() { return ::GetKeyState(VK_SHIFT) < 0; }

}  // namespace

void BeforePaneMessage(HWND pane, UINT message, WPARAM wParam, PaneEncoding encoding) {
  const bool backspace = message == WM_CHAR && wParam == VK_BACK;
  const bool forwardDelete = message == WM_KEYDOWN && wParam == VK_DELETE && !ShiftDown();
  if (encoding == PaneEncoding::kUtf8 || !(backspace || forwardDelete)) return;
  const Selection selection = SelectionOf(pane);
  if (selection.start != selection.end) return;
  const PaneUnits units(pane);
  const DWORD at = selection.start;
  if (backspace && at > 0 && units.MarkAt(at - 1)) {
    ::SendMessageW(pane, EM_SETSEL, units.CharacterStart(at), at);
  } else if (forwardDelete && units.CharacterEnd(at) != at) {
    ::SendMessageW(pane, EM_SETSEL, at, units.CharacterEnd(at));
  }
}

void AfterPaneMessage(HWND pane, UINT message, WPARAM wParam, PaneEncoding encoding) {
  if (encoding == PaneEncoding::kUtf8 || !MayMoveTheCaret(message, wParam)) return;
  const Selection selection = SelectionOf(pane);
  const bool backwards = MovesBackwards(message, wParam);
  const PaneUnits units(pane);
  const Selection snapped{units.Snapped(selection.start, backwards), units.Snapped(selection.end, backwards)};
  if (snapped.start == selection.start && snapped.end == selection.end) return;
  // The caret is at the end it was moved to: the anchor is the other one.
  POINT caret{};
  ::GetCaretPos(&caret);
  const LRESULT startPoint = ::SendMessageW(pane, EM_POSFROMCHAR, selection.start, 0);
  const bool caretAtStart = selection.start != selection.end &&
                            static_cast<short>(LOWORD(startPoint)) == caret.x &&
                            static_cast<short>(HIWORD(startPoint)) == caret.y;
  if (caretAtStart) {
    ::SendMessageW(pane, EM_SETSEL, snapped.end, snapped.start);
  } else {
    ::SendMessageW(pane, EM_SETSEL, snapped.start, snapped.end);
  }
}
