// The result pane: a conversion's pieces go in, its text comes out a stretch at a time.
#include "win32/pane_writer.h"

#include "win32/pane_control.h"

namespace {

// A stretch gathers pieces of the model up to this many units: few enough hand-offs to the
// worker of a Save.
constexpr std::size_t kStretchUnits = 512 * 1024;

}  // namespace

bool PaneEndsWithLineBreak(HWND pane) { return PaneTextOf(pane).EndsWithLineBreak(); }

void AppendToPane(HWND pane, std::u16string_view piece) { AppendPaneText(pane, piece); }

void CutPaneAt(HWND pane, std::size_t length) { TruncatePaneText(pane, length); }

std::u16string PaneTextStretches::Next() {
  untouched_ = false;
  std::u16string stretch;
  for (PaneModel::Pieces pieces = text_->Read(position_); !pieces.AtEnd() && stretch.size() < kStretchUnits;)
    stretch += pieces.Next();
  position_ += stretch.size();
  return stretch;
}
