// How far a long command has come, shown in the form's progress panel after half a second.
#include "ui/progress_panel.h"

#include <algorithm>

#include <QProgressBar>
#include <QWidget>

#include "convert/run_control.h"

namespace {

constexpr int kShowAfterMs = 500;
constexpr int kTickMs = 100;
constexpr int kBarSteps = 1000;

}  // namespace

RunProgress::RunProgress(QWidget* panel, QProgressBar* bar, QObject* parent)
    : QObject(parent), panel_(panel), bar_(bar) {
  connect(&ticker_, &QTimer::timeout, this, &RunProgress::Update);
}

void RunProgress::Watch(const RunControl* control) {
  control_ = control;
  sinceStart_.start();
  ticker_.start(kTickMs);
}

// The control is borrowed, not owned: this must run before it is destroyed, or the next tick reads
// a dangling pointer.
void RunProgress::StopWatching() {
  ticker_.stop();
  control_ = nullptr;
  panel_->hide();
}

void RunProgress::Update() {
  if (control_ == nullptr || sinceStart_.elapsed() < kShowAfterMs) return;
  const std::int64_t size = control_->InputSize();
  // A size of zero must not reach the division below; Qt draws a range of 0 to 0 as a busy bar.
  if (size <= 0) {
    bar_->setRange(0, 0);
  } else {
    bar_->setRange(0, kBarSteps);
    const auto done = static_cast<std::int64_t>(control_->BytesRead());
    // Capped at size, so input that grows stays at 1000; multiplying before dividing keeps the
    // fraction: 300 of 400 bytes gives 750.
    bar_->setValue(static_cast<int>(std::min(done, size) * kBarSteps / size));
  }
  if (panel_->isHidden()) {
    panel_->show();
    panel_->raise();
  }
}
