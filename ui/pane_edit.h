// The result pane's edit box: copies readable text, and keeps every byte within the pane.
#pragma once

#include <QPlainTextEdit>

#include "text/pane_encoding.h"

// A byte that shows as no character travels through the pane as a private-use stand-in, and a
// character read from another of its codes carries an invisible code mark. On the clipboard a
// stand-in becomes U+FFFD and a mark is left out, so that other programs get real text; a paste
// back into a pane restores both from a second, private copy of the text.
class PaneEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;

  // The pane's encoding, which decides whether marks are codes or text; it is read on every
  // copy, so it must outlive the pane. UTF-8 until this is called.
  void ReadEncodingFrom(const PaneEncoding& encoding) { encoding_ = &encoding; }

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  PaneEncoding Encoding() const { return encoding_ ? *encoding_ : PaneEncoding::kUtf8; }

  const PaneEncoding* encoding_ = nullptr;
};
