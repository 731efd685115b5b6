// The result pane's edit box: copies readable text, and keeps every byte within the pane.
#pragma once

#include <QPlainTextEdit>

// A byte that shows as no character travels through the pane as a private-use stand-in. On
// the clipboard it becomes U+FFFD, so that other programs get real text; a paste back into a
// pane restores the stand-in from a second, private copy of the text.
class PaneEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};
