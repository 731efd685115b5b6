// One Convert run for the Win32 window: the engine's host over the result pane.
#include "win32/convert_job.h"

#include <utility>

#include "win32/pane_writer.h"

namespace {

// A few large insertions: each one costs the edit control a pass over its text.
constexpr std::size_t kPieceBytes = 1 << 20;

}  // namespace

ConvertJob::ConvertJob(HWND pane, WindowTasks& tasks, PaneEncoding encoding, ConvertRequest request,
                       std::function<void()> ended)
    : pane_(pane),
      tasks_(tasks),
      lengthBefore_(PaneTextOf(pane).Length()),
      ended_(std::move(ended)),
      run_(*this, std::move(request),
           {.endsWithLineBreak = PaneEndsWithLineBreak(pane), .isEmpty = lengthBefore_ == 0, .encoding = encoding},
           kPieceBytes) {}

void ConvertJob::InsertPiece(const std::u16string& piece) { AppendToPane(pane_, piece); }

void ConvertJob::TakeBackPieces() { CutPaneAt(pane_, lengthBefore_); }

void ConvertJob::Ended() {
  // The run's pieces are one step for Undo; a next run's are another.
  EndPaneAppending(pane_);
  ended_();
}
