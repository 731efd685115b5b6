// How much room a control's caption takes in the control's own font.
#include "win32/caption_size.h"

SIZE CaptionSize(HWND control, const std::wstring& text) {
  HDC dc = ::GetDC(control);
  const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT bounds{};
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds, DT_CALCRECT | DT_SINGLELINE);
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}
