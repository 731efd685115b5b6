// One Save run for the Qt window: the engine's host over the result pane's text.
#include "ui/save_job.h"

#include <utility>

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
  return std::u16string(text_->Next());
}
