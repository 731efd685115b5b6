// The result pane as the presenter sees it, over the Qt window's pane and its model.
#include "ui/form_pane.h"

#include "ui/pane_widget.h"

namespace {

// A piece goes into the model in one turn of the event loop, a copy of its text: the fewer
// hand-offs between the threads, the less the window costs beside the conversion.
constexpr std::size_t kPieceBytes = 1 << 20;

}  // namespace

bool FormPane::IsEmpty() const { return pane_->Model().Length() == 0; }

bool FormPane::EndsWithLineBreak() const { return pane_->Model().EndsWithLineBreak(); }

std::int64_t FormPane::Length() const { return static_cast<std::int64_t>(pane_->Model().Length()); }

std::size_t FormPane::PieceBytes() const { return kPieceBytes; }

void FormPane::BeginInsertion() {
  // The last run's pieces are a step of their own, which this run's do not join.
  pane_->Model().EndAppending();
  insertion_.emplace(pane_->Model());
}

std::unique_ptr<PaneTextReader> FormPane::ReadText() const { return ReadPaneModel(pane_->Model()); }

void FormPane::SetTextAside() { pane_->Model().SetTextAside(); }

void FormPane::BringTextBack(const PaneStretches& oldText) { pane_->Model().BringTextBack(oldText); }

void FormPane::DropTextAside() { pane_->Model().DropTextAside(); }

void FormPane::Clear() { pane_->Clear(); }

PaneRange FormPane::Selection() const { return pane_->Model().Selection(); }

void FormPane::Select(PaneRange range) {
  pane_->SetCursorPosition(range.from);
  pane_->SetCursorPosition(range.to, true);
}

std::optional<PaneRange> FormPane::Find(std::u16string_view needle, std::size_t from, PaneFindOptions options) const {
  return pane_->Model().Find(needle, from, options);
}

bool FormPane::Modified() const { return pane_->Model().Modified(); }

void FormPane::SetModified(bool modified) { pane_->Model().SetModified(modified); }

void FormPane::ForgetUndo() { pane_->Model().ForgetUndo(); }

void FormPane::SetReadOnly(bool readOnly) { pane_->setReadOnly(readOnly); }
