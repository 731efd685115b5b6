// How far a long command has come, shown in the form's progress panel after half a second.
#include "win32/progress_panel.h"

#include <algorithm>

#include <commctrl.h>

#include "convert/run_control.h"

namespace {

constexpr ULONGLONG kShowAfterMs = 500;
constexpr UINT kTickMs = 100;
constexpr int kBarSteps = 1000;
constexpr UINT kMarqueeStepMs = 30;

// The style is written only when it changes, as Update calls this on every tick.
void SetMarquee(HWND bar, bool on) {
  const LONG_PTR style = ::GetWindowLongPtrW(bar, GWL_STYLE);
  const LONG_PTR wanted = on ? style | PBS_MARQUEE : style & ~static_cast<LONG_PTR>(PBS_MARQUEE);
  if (wanted != style) ::SetWindowLongPtrW(bar, GWL_STYLE, wanted);
  ::SendMessageW(bar, PBM_SETMARQUEE, on, kMarqueeStepMs);
}

}  // namespace

RunProgress::RunProgress(HWND form, UINT_PTR timerId, HWND bar, std::initializer_list<HWND> panel,
                         std::initializer_list<HWND> replaced)
    : form_(form), timerId_(timerId), bar_(bar), panel_(panel), replaced_(replaced) {}

// The control is kept by pointer and read on each tick, so it must live until StopWatching.
void RunProgress::Watch(const RunControl* control) {
  control_ = control;
  startedAt_ = ::GetTickCount64();
  ::SetTimer(form_, timerId_, kTickMs, nullptr);
}

void RunProgress::StopWatching() {
  ::KillTimer(form_, timerId_);
  // A timer message already queued can still arrive after KillTimer; Update then finds null and
  // returns.
  control_ = nullptr;
  SetMarquee(bar_, false);
  ShowPanel(false);
}

void RunProgress::Update() {
  // Until the delay has passed nothing is drawn, so the panel appears on the first tick after it.
  if (control_ == nullptr || ::GetTickCount64() - startedAt_ < kShowAfterMs) return;
  const std::int64_t size = control_->InputSize();
  if (size <= 0) {
    SetMarquee(bar_, true);
  } else {
    SetMarquee(bar_, false);
    ::SendMessageW(bar_, PBM_SETRANGE32, 0, kBarSteps);
    // Multiplied before dividing, or whole-number division would give 0 until the end: 1,000 of
    // 4,000 bytes is step 250 of 1,000. The minimum keeps the bar in range when more is read than
    // the size told.
    const auto done = static_cast<std::int64_t>(control_->BytesRead());
    ::SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(std::min(done, size) * kBarSteps / size), 0);
  }
  ShowPanel(true);
}

void RunProgress::ShowPanel(bool shown) {
  // Ticks repeat the same state, and a short command stops without having shown the panel; neither
  // touches the windows.
  if (shown == shown_) return;
  shown_ = shown;
  for (const HWND control : replaced_) ::ShowWindow(control, shown ? SW_HIDE : SW_SHOW);
  for (const HWND control : panel_) ::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}
