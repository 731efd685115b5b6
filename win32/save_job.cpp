// One Save run for the Win32 window: the engine's host over the result pane's text.
#include "win32/save_job.h"

#include <utility>

SaveJob::SaveJob(HWND pane, WindowTasks& tasks, PaneEncoding encoding, SaveEncoding target, std::string path,
                 std::function<void()> ended)
    : pane_(pane),
      tasks_(tasks),
      text_(pane),
      ended_(std::move(ended)),
      run_(*this, encoding, target, std::move(path), static_cast<std::int64_t>(PaneTextOf(pane).Length())) {}

std::optional<std::u16string> SaveJob::NextPaneStretch() {
  if (text_.AtEnd()) return std::nullopt;
  return text_.Next();
}
