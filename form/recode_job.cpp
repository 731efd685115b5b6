// One run of the pane's encoding menu for the window: the engine's host over the result pane.
#include "form/recode_job.h"

#include <utility>

RecodeJob::RecodeJob(PaneView& pane, FormTasks& tasks, PaneEncoding from, PaneEncoding to,
                     std::function<void()> ended)
    : pane_(pane),
      tasks_(tasks),
      text_(pane.ReadText()),
      ended_(std::move(ended)),
      run_(*this, from, to, pane.Length(), pane.PieceBytes()) {}

void RecodeJob::SetTextAside() {
  // The old text is read whole: its reader goes before the pane changes.
  text_.reset();
  pane_.SetTextAside();
  pane_.BeginInsertion();
}

void RecodeJob::DropTextAside() {
  pane_.DropTextAside();
  // The text is new: the steps of its insertion are nothing to undo either.
  pane_.ForgetUndo();
}
