// One Save run for the window: the engine's host over the result pane's text.
#include "form/save_job.h"

#include <utility>

SaveJob::SaveJob(const PaneView& pane, FormTasks& tasks, PaneEncoding encoding, SaveEncoding target,
                 std::string path, std::function<void()> ended)
    : pane_(pane),
      tasks_(tasks),
      text_(pane.ReadText()),
      ended_(std::move(ended)),
      run_(*this, encoding, target, std::move(path), pane.Length()) {}
