// One Save run for the Qt window: the engine's host over the result pane's text.
#include "ui/save_job.h"

#include <utility>

#include <QTextDocument>

SaveJob::SaveJob(const QTextDocument* document, PaneEncoding encoding, SaveEncoding target, std::string path,
                 QObject* parent)
    : QObject(parent),
      document_(document),
      text_(document),
      run_(*this, encoding, target, std::move(path), document->characterCount()) {}

void SaveJob::Post(std::function<void()> task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

std::optional<std::u16string> SaveJob::NextPaneStretch() {
  if (text_.AtEnd()) return std::nullopt;
  return text_.Next().toStdU16String();
}
