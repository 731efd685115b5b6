// The result pane: a view over the pane's text that lays out and draws only the lines shown.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include <QAbstractScrollArea>
#include <QBasicTimer>
// The form gives the pane a memo's wrap mode, QPlainTextEdit's enumeration.
#include <QPlainTextEdit>

#include "text/pane_encoding.h"
#include "text/pane_model.h"
#include "ui/pane_layout.h"

class QMenu;

// The text, the edits, undo and the caret's steps are the model's; the pane draws the rows in
// view, takes keys, the mouse, the input method and the clipboard, and forwards them. A byte
// that shows as no character travels through the pane as a private-use stand-in, and a
// character read from another of its codes carries an invisible code mark; the clipboard gives
// other programs readable text and another pane every byte (ui/pane_clipboard.h).
class PaneWidget : public QAbstractScrollArea, private PaneModelObserver {
  Q_OBJECT

 public:
  explicit PaneWidget(QWidget* parent = nullptr);
  ~PaneWidget() override;

  // The pane's encoding, which decides whether marks are codes or text; it is read on every
  // copy and every step of the caret, so it must outlive the pane. UTF-8 until this is called.
  void ReadEncodingFrom(const PaneEncoding& encoding) { encoding_ = &encoding; }

  PaneModel& Model() { return model_; }
  const PaneModel& Model() const { return model_; }
  // The text, each line break a u'\n'.
  QString Text() const;
  std::size_t CursorPosition() const { return model_.Caret(); }
  // Moves the caret, the anchor with it unless the selection is to grow, and shows it.
  void SetCursorPosition(std::size_t position, bool keepAnchor = false);
  void Clear();

  // The form's properties of a memo.
  void setReadOnly(bool readOnly);
  bool isReadOnly() const { return readOnly_; }
  void setTabChangesFocus(bool changes) { tabChangesFocus_ = changes; }
  // Lines wrap at the pane's width, or not at all; while they wrap there is no horizontal bar.
  void setLineWrapMode(QPlainTextEdit::LineWrapMode mode);
  // Undo, redo, cut, copy, paste, delete and select all, as a text box offers them.
  QMenu* createStandardContextMenu(const QPoint& position);

  void Copy() const;
  void Cut();
  void Paste();
  void SelectAll();
  void Undo();
  void Redo();
  // Called after Undo or Redo took a step.
  void OnUndoStep(std::function<void()> taken) { undoStepTaken_ = std::move(taken); }

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 protected:
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  std::function<void()> undoStepTaken_;
  friend class PaneAccessible;

  void TextChanged(const PaneChange& change) override;
  PaneEncoding Encoding() const { return encoding_ ? *encoding_ : PaneEncoding::kUtf8; }
  // The model's caret steps join code marks only where they are codes.
  void FollowEncoding() const { model_.SetCodeMarksJoin(Encoding() != PaneEncoding::kUtf8); }

  // Keys (ui/pane_keys.cpp).
  bool CommandKey(QKeyEvent* event);
  bool MoveKey(QKeyEvent* event);
  bool EditKey(QKeyEvent* event);
  void Delete(bool forwards, bool word);

  // The caret moved by rows, keeping the column it had on the row it came from.
  std::size_t PositionRowsAway(std::size_t position, long long rows);
  std::size_t RowEdge(std::size_t position, bool end);
  std::size_t WordEdge(std::size_t position, bool forwards) const;
  std::size_t PositionAt(QPoint point);
  // The caret's place in its segment's layout, behind the preedit's own caret.
  int CaretLayoutPosition(PaneSegment segment) const;
  // The rectangle in the viewport of the text between two positions of one row, at least as
  // wide as a caret; empty when it is not in view.
  QRect PositionRect(std::size_t position, std::size_t to) const;
  QRect CaretRect() const { return PositionRect(model_.Caret(), model_.Caret()); }
  // Scrolls as little as shows the row of the position.
  void EnsureVisible(std::size_t position);
  void EnsureCaretVisible() { EnsureVisible(model_.Caret()); }
  int TextLeft() const;
  int TextWidth() const;
  int VisibleRows() const;
  void ScrollRows(long long rows);
  void UpdateScrollBars();
  void ShowTop();
  void RestartBlink();
  void ReplaceWith(const std::u16string& text, PaneEdit kind);
  void SetCaret(std::size_t position, bool keepAnchor);
  void CopyToSelection() const;
  void TellInputMethod();

  // Mutable for the caret's steps, which follow the encoding the pane reads, and for the
  // layouts made when a position is first asked for.
  mutable PaneModel model_;
  mutable PaneLayout layout_{model_};
  const PaneEncoding* encoding_ = nullptr;
  bool readOnly_ = false;
  bool tabChangesFocus_ = false;
  bool wraps_ = true;
  // The top row in view: its segment, and its row in the segment's layout.
  PaneRow top_;
  std::size_t topPosition_ = 0;  // the start of top_'s segment, which edits move
  bool settingScrollBar_ = false;  // while the pane moves its bar itself
  int goalX_ = -1;  // the column Up and Down keep, in pixels; -1: the caret's own
  bool caretShown_ = true;
  QBasicTimer blink_;
  QBasicTimer dragScroll_;
  QBasicTimer tripleClick_;  // while a third click selects the line
  int preeditCursor_ = 0;  // the input method's caret in its preedit
  bool selecting_ = false;
  QPoint lastMouse_;
};
