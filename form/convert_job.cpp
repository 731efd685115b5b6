// One Convert run for the window: the engine's host over the result pane.
#include "form/convert_job.h"

#include <utility>

namespace {

PaneAtStart PaneNow(PaneView& pane, PaneEncoding encoding) {
  // Read before the insertion begins, which may mark the pane's end.
  const PaneAtStart now{.endsWithLineBreak = pane.EndsWithLineBreak(), .isEmpty = pane.IsEmpty(), .encoding = encoding};
  pane.BeginInsertion();
  return now;
}

}  // namespace

ConvertJob::ConvertJob(PaneView& pane, FormTasks& tasks, PaneEncoding encoding, ConvertRequest request,
                       std::function<void()> ended)
    : pane_(pane),
      tasks_(tasks),
      ended_(std::move(ended)),
      run_(*this, std::move(request), PaneNow(pane, encoding), pane.PieceBytes()) {}
