// The result pane as the presenter sees it, over the Win32 window's pane control.
#include "win32/form_pane.h"

#include "win32/pane_control.h"
#include "win32/pane_writer.h"

namespace {

// A few large insertions: each one a step of the window's thread, which repaints between them.
constexpr std::size_t kPieceBytes = 1 << 20;

}  // namespace

bool FormPane::IsEmpty() const { return PaneTextOf(pane_).Length() == 0; }

bool FormPane::EndsWithLineBreak() const { return PaneEndsWithLineBreak(pane_); }

std::int64_t FormPane::Length() const { return static_cast<std::int64_t>(PaneTextOf(pane_).Length()); }

std::size_t FormPane::PieceBytes() const { return kPieceBytes; }

void FormPane::BeginInsertion() {
  // The pieces of the insertion before are a step of their own.
  EndPaneAppending(pane_);
  lengthBefore_ = PaneTextOf(pane_).Length();
}

void FormPane::Insert(const std::u16string& piece) { AppendToPane(pane_, piece); }

void FormPane::TakeBack() { CutPaneAt(pane_, lengthBefore_); }

std::unique_ptr<PaneTextReader> FormPane::ReadText() const { return ReadPaneModel(PaneTextOf(pane_)); }

void FormPane::SetTextAside() { SetPaneTextAside(pane_); }

void FormPane::BringTextBack(const PaneStretches& oldText) { BringPaneTextBack(pane_, oldText); }

void FormPane::DropTextAside() { DropPaneTextAside(pane_); }

// One step that Undo brings back.
void FormPane::Clear() { ClearPane(pane_); }

PaneRange FormPane::Selection() const { return PaneTextOf(pane_).Selection(); }

void FormPane::Select(PaneRange range) {
  const PaneModel& model = PaneTextOf(pane_);
  ::SendMessageW(pane_, EM_SETSEL, model.CrLfPosition(range.from), static_cast<LPARAM>(model.CrLfPosition(range.to)));
  ::SendMessageW(pane_, EM_SCROLLCARET, 0, 0);
}

std::optional<PaneRange> FormPane::Find(std::u16string_view needle, std::size_t from, PaneFindOptions options) const {
  return PaneTextOf(pane_).Find(needle, from, options);
}

bool FormPane::Modified() const { return ::SendMessageW(pane_, EM_GETMODIFY, 0, 0) != 0; }

void FormPane::SetModified(bool modified) { ::SendMessageW(pane_, EM_SETMODIFY, modified, 0); }

void FormPane::ForgetUndo() { ::SendMessageW(pane_, EM_EMPTYUNDOBUFFER, 0, 0); }

void FormPane::SetReadOnly(bool readOnly) { ::SendMessageW(pane_, EM_SETREADONLY, readOnly, 0); }
