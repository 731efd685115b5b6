// How far a long run has come, shown on the form's progress panel after half a second.
#include "form/run_progress.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "convert/run_control.h"

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kShowAfter{500};
constexpr milliseconds kTick{100};
// About as long as a hand takes to stop a click it has begun.
constexpr milliseconds kLingerAfterEnd{500};

}  // namespace

void RunProgress::Watch(const RunControl* control) {
  // A run started while the last one's panel lingers shows its own panel in its own time.
  if (lingersUntil_) Hide();
  control_ = control;
  startedAt_ = tasks_.Now();
  tasks_.StartTicker(kTick, [this] { Tick(); });
}

void RunProgress::StopWatching() {
  control_ = nullptr;
  if (!shown_) {
    tasks_.StopTicker();
    return;
  }
  view_.Enable(FormRole::kCancel, false);
  lingersUntil_ = tasks_.Now() + kLingerAfterEnd;
}

void RunProgress::Dismiss() {
  if (lingersUntil_) Hide();
}

void RunProgress::Tick() {
  if (lingersUntil_) {
    if (tasks_.Now() >= *lingersUntil_) Hide();
    return;
  }
  if (control_ != nullptr && tasks_.Now() - startedAt_ >= kShowAfter) Show();
}

void RunProgress::Show() {
  const std::int64_t size = control_->InputSize();
  if (size <= 0) {
    view_.ShowProgress(std::nullopt);
  } else {
    const auto done = static_cast<std::int64_t>(control_->BytesRead());
    view_.ShowProgress(static_cast<int>(std::min(done, size) * kProgressSteps / size));
  }
  if (shown_) return;
  shown_ = true;
  view_.ShowProgressPanel(true);
}

void RunProgress::Hide() {
  tasks_.StopTicker();
  lingersUntil_.reset();
  shown_ = false;
  view_.ShowProgressPanel(false);
  view_.Enable(FormRole::kCancel, true);
}
