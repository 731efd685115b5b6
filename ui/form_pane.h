// The result pane as the presenter sees it, over the Qt window's edit box.
#pragma once

#include <optional>

#include "form/pane_view.h"
#include "ui/pane_writer.h"

class QPlainTextEdit;

class FormPane : public PaneView {
 public:
  explicit FormPane(QPlainTextEdit* pane) : pane_(pane) {}

  bool IsEmpty() const override;
  bool EndsWithLineBreak() const override;
  std::int64_t Length() const override;
  std::size_t PieceBytes() const override;
  void BeginInsertion() override { insertion_.emplace(pane_); }
  void Insert(const std::u16string& piece) override;
  void TakeBack() override { insertion_->TakeBack(); }
  std::unique_ptr<PaneTextReader> ReadText() const override;
  void Clear() override;
  bool Modified() const override;
  void SetModified(bool modified) override;
  void ForgetUndo() override;
  void SetReadOnly(bool readOnly) override;

 private:
  QPlainTextEdit* const pane_;
  std::optional<PaneInsertion> insertion_;  // of the last run
};
