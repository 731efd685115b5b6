// One run of the pane's encoding menu for the window: the engine's host over the result pane.
#include "form/recode_job.h"

#include <cstddef>
#include <string_view>
#include <utility>

RecodeJob::RecodeJob(PaneView& pane, FormTasks& tasks, PaneEncoding from, PaneEncoding to,
                     std::function<void()> ended)
    : pane_(pane),
      tasks_(tasks),
      text_(pane.ReadText()),
      ended_(std::move(ended)),
      run_(*this, from, to, pane.Length(), pane.PieceBytes()) {}

// The reader gives the model's blocks, some tens of thousands of units: a stretch gathers them
// up to a mebibyte of units, so that the hand-offs between the threads are few.
std::optional<std::u16string> RecodeJob::NextPaneStretch() {
  constexpr std::size_t kStretchUnits = std::size_t{1} << 20;
  std::optional<std::u16string> stretch;
  while (!stretch || stretch->size() < kStretchUnits) {
    const std::optional<std::u16string_view> piece = text_->Next();
    if (!piece) break;
    if (!stretch) stretch.emplace();
    stretch->append(*piece);
  }
  return stretch;
}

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
