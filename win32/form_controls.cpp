// Makes, scales and fits the controls of a window from its generated control table.
#include "win32/form_controls.h"

#include <algorithm>
#include <stdexcept>

#include <commctrl.h>

#include "form/form_view.h"
#include "win32/caption_size.h"
#include "win32/pane_control.h"
#include "win32/wide_text.h"

namespace {

constexpr int kFormFontPixels = 12;
constexpr UINT kMarqueeStepMs = 30;

struct ControlClass {
  const wchar_t* name;
  DWORD style;
  DWORD exStyle;
};

ControlClass ClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::GroupBox: return {L"BUTTON", BS_GROUPBOX, 0};
    case ControlKind::Bevel: return {L"STATIC", SS_ETCHEDFRAME, 0};
    // A label is as wide as its text and never folds it onto a hidden second line.
    case ControlKind::Label: return {L"STATIC", SS_LEFTNOWORDWRAP, 0};
    case ControlKind::PushButton: return {L"BUTTON", BS_PUSHBUTTON, 0};
    case ControlKind::CheckBox: return {L"BUTTON", BS_AUTOCHECKBOX, 0};
    case ControlKind::LineEdit: return {L"EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::Memo: return {kPaneClass, WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::Panel: return {L"STATIC", 0, 0};
    case ControlKind::ProgressBar: return {PROGRESS_CLASSW, 0, 0};
    // A list of any length: it asks for the rows it draws, one selected at a time, and shows
    // the selection while another control has the keys.
    case ControlKind::ListView:
      return {WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE};
  }
  return {L"STATIC", 0, 0};
}

// Grows a control to a size, never shrinking it below its place in the form.
void GrowTo(HWND control, SIZE size, bool narrower) {
  RECT place{};
  ::GetWindowRect(control, &place);
  const int width = narrower ? size.cx : std::max<int>(size.cx, place.right - place.left);
  const int height = std::max<int>(size.cy, place.bottom - place.top);
  ::SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

[[noreturn]] void CreationFailed(const wchar_t* name) {
  const DWORD error = ::GetLastError();
  throw std::runtime_error(Narrow(std::wstring(L"ウィンドウ ") + name + L" を作成できません (エラー " +
                                  std::to_wstring(error) + L")"));
}

HFONT CreateFormFont(const FormWindow& window, UINT dpi) {
  return ::CreateFontW(-Scaled(kFormFontPixels, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       window.fontFace);
}

HWND CreateFormControl(HWND parent, ControlKind kind, int id, const wchar_t* name, const wchar_t* caption,
                       RECT place, bool enabled, bool visible, bool tabStop) {
  const ControlClass controlClass = ClassOf(kind);
  // Each control keeps clear of the ones stacked above it, so that a group box or the bevel
  // never paints over the controls inside. The button Enter presses looks it.
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | controlClass.style;
  if (kind == ControlKind::PushButton && id == IDOK) style |= BS_DEFPUSHBUTTON;
  if (visible) style |= WS_VISIBLE;
  if (tabStop) style |= WS_TABSTOP;
  if (!enabled) style |= WS_DISABLED;
  const HWND handle = ::CreateWindowExW(controlClass.exStyle, controlClass.name, caption, style, place.left, place.top,
                                        place.right - place.left, place.bottom - place.top, parent,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                        ::GetModuleHandleW(nullptr), nullptr);
  if (!handle) CreationFailed(name);
  return handle;
}

void FitToText(HWND label, const std::wstring& text) { GrowTo(label, CaptionSize(label, text), true); }

void FitCheckBox(HWND box, UINT dpi) {
  SIZE size = CaptionSize(box, WindowText(box));
  size.cx += MetricAt(SM_CXMENUCHECK, dpi) + Scaled(6, dpi);
  GrowTo(box, size, false);
}

void SetMarquee(HWND bar, bool on) {
  const LONG_PTR style = ::GetWindowLongPtrW(bar, GWL_STYLE);
  const LONG_PTR wanted = on ? style | PBS_MARQUEE : style & ~static_cast<LONG_PTR>(PBS_MARQUEE);
  if (wanted != style) ::SetWindowLongPtrW(bar, GWL_STYLE, wanted);
  ::SendMessageW(bar, PBM_SETMARQUEE, on, kMarqueeStepMs);
}

void ShowProgressSteps(HWND bar, std::optional<int> stepsDone) {
  SetMarquee(bar, !stepsDone);
  if (!stepsDone) return;
  ::SendMessageW(bar, PBM_SETRANGE32, 0, kProgressSteps);
  ::SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(*stepsDone), 0);
}
