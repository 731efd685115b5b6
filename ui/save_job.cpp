// One Save run for the Qt window: the engine's host over the result pane's text.
#include "ui/save_job.h"

#include <utility>

namespace {

constexpr std::size_t kStretchUnits = std::size_t{1} << 20;

}  // namespace

SaveJob::SaveJob(const PaneModel& pane, PaneEncoding encoding, SaveEncoding target, std::string path,
                 QObject* parent)
    : QObject(parent),
      pane_(pane),
      text_(pane.Read()),
      run_(*this, encoding, target, std::move(path), static_cast<std::int64_t>(pane.Length())) {}

void SaveJob::Post(std::function<void()> task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

std::optional<std::u16string> SaveJob::NextPaneStretch() {
  if (text_->AtEnd()) return std::nullopt;
  // The model's pieces are its blocks, some tens of thousands of units: a stretch gathers
  // several, so that the run's hand-offs between the threads are few.
  std::u16string stretch;
  stretch.reserve(kStretchUnits);
  while (!text_->AtEnd() && stretch.size() < kStretchUnits) stretch += text_->Next();
  return stretch;
}
