// The result pane as the presenter sees it, over the Win32 window's pane control.
#pragma once

#include <cstddef>

#include <windows.h>

#include "form/pane_view.h"

// Forwards the presenter's calls to the pane's window, which holds the text, selection and undo
// steps; the object itself remembers just the length at which an insertion began.
class FormPane : public PaneView {
 public:
  explicit FormPane(HWND pane) : pane_(pane) {}

  bool IsEmpty() const override;
  bool EndsWithLineBreak() const override;
  std::int64_t Length() const override;
  std::size_t PieceBytes() const override;
  // Must come before a run's first Insert, since TakeBack cuts the text at the length noted here.
  void BeginInsertion() override;
  void Insert(const std::u16string& piece) override;
  void TakeBack() override;
  std::unique_ptr<PaneTextReader> ReadText() const override;
  void SetTextAside() override;
  void BringTextBack(const PaneStretches& oldText) override;
  void DropTextAside() override;
  void Clear() override;
  PaneRange Selection() const override;
  // The range counts a line break as one unit but EM_SETSEL as two, so after "a" and a break, 2 is
  // sent as 3.
  void Select(PaneRange range) override;
  std::optional<PaneRange> Find(std::u16string_view needle, std::size_t from, PaneFindOptions options) const override;
  bool Modified() const override;
  void SetModified(bool modified) override;
  void ForgetUndo() override;
  void SetReadOnly(bool readOnly) override;

 private:
  const HWND pane_;
  std::size_t lengthBefore_ = 0;  // where the last run's pieces begin
};
