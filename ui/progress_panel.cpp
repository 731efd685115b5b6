// How far a long command has come, shown in the window after half a second, with its stop.
#include "ui/progress_panel.h"

#include <algorithm>

#include <QProgressBar>
#include <QPushButton>

#include "convert/run_control.h"

namespace {

constexpr int kShowAfterMs = 500;
constexpr int kTickMs = 100;
constexpr int kBarSteps = 1000;

}  // namespace

ProgressPanel::ProgressPanel(QWidget* parent)
    : QWidget(parent), bar_(new QProgressBar(this)), cancelButton_(new QPushButton("中止", this)) {
  setObjectName("ProgressPanel");
  bar_->setObjectName("ProgressBar");
  cancelButton_->setObjectName("CancelButton");
  // It takes the place of Save and Clear, which wait while a command runs.
  setGeometry(16, 168, 113, 17);
  bar_->setGeometry(0, 0, 60, 17);
  bar_->setTextVisible(false);
  cancelButton_->setGeometry(64, 0, 49, 17);
  setAutoFillBackground(true);
  hide();
  connect(cancelButton_, &QPushButton::clicked, this, &ProgressPanel::cancelClicked);
  connect(&ticker_, &QTimer::timeout, this, &ProgressPanel::Update);
}

void ProgressPanel::Watch(const RunControl* control) {
  control_ = control;
  sinceStart_.start();
  ticker_.start(kTickMs);
}

void ProgressPanel::StopWatching() {
  ticker_.stop();
  control_ = nullptr;
  hide();
}

void ProgressPanel::Update() {
  if (control_ == nullptr || sinceStart_.elapsed() < kShowAfterMs) return;
  const std::int64_t size = control_->InputSize();
  if (size <= 0) {
    bar_->setRange(0, 0);
  } else {
    bar_->setRange(0, kBarSteps);
    const auto done = static_cast<std::int64_t>(control_->BytesRead());
    bar_->setValue(static_cast<int>(std::min(done, size) * kBarSteps / size));
  }
  if (isHidden()) {
    show();
    raise();
  }
}
