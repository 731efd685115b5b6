// The result pane as the presenter sees it, over the Qt window's pane and its model.
#pragma once

#include <optional>

#include "form/pane_view.h"
#include "ui/pane_writer.h"

// Answers the presenter's calls by passing them to the widget or its model, and holds the
// insertion that a run's pieces go through. BeginInsertion creates that insertion, so it must come
// before Insert and TakeBack.
class PaneWidget;

class FormPane : public PaneView {
 public:
  explicit FormPane(PaneWidget* pane) : pane_(pane) {}

  bool IsEmpty() const override;
  bool EndsWithLineBreak() const override;
  std::int64_t Length() const override;
  std::size_t PieceBytes() const override;
  void BeginInsertion() override;
  void Insert(const std::u16string& piece) override { insertion_->Insert(piece); }
  void TakeBack() override { insertion_->TakeBack(); }
  std::unique_ptr<PaneTextReader> ReadText() const override;
  void SetTextAside() override;
  void BringTextBack(const PaneStretches& oldText) override;
  void DropTextAside() override;
  void Clear() override;
  PaneRange Selection() const override;
  void Select(PaneRange range) override;
  std::optional<PaneRange> Find(std::u16string_view needle, std::size_t from, PaneFindOptions options) const override;
  bool Modified() const override;
  void SetModified(bool modified) override;
  void ForgetUndo() override;
  void SetReadOnly(bool readOnly) override;

 private:
  // Not deleted here: the widget must live as long as calls come in.
  PaneWidget* const pane_;
  // Empty until the first BeginInsertion; each later one destroys the old insertion.
  std::optional<PaneInsertion> insertion_;  // of the last run
};
