// The result pane's keys: moving the caret, selecting, editing, and the clipboard's commands.
#include <QKeyEvent>

#include "text/pane_typed_text.h"
#include "ui/pane_widget.h"

namespace {

std::u16string ToU16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Text a key gives that is typed: not a control character, and not a key held with Ctrl.
bool IsTyped(const QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty()) return false;
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  // Ctrl together with Alt passes, because Windows reports AltGr that way and many layouts type
  // characters with it.
  if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)) return false;
  // Tab is the one control character that counts as typed; Enter and Backspace were already
  // offered to EditKey.
  for (const QChar c : text)
    if (c.category() == QChar::Other_Control && c != u'\t') return false;
  return true;
}

}  // namespace

// Commands, moves and edits are tried before typing, so a key that also carries text is not
// inserted when it has a meaning of its own. An ignored key goes on to the parent widget.
void PaneWidget::keyPressEvent(QKeyEvent* event) {
  if (CommandKey(event) || MoveKey(event) || EditKey(event)) {
    event->accept();
    return;
  }
  const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  if (readOnly_ || !IsTyped(event) || (tab && tabChangesFocus_)) {
    event->ignore();
    return;
  }
  ReplaceWith(PaneTextOf(ToU16(event->text())), PaneEdit::kTyping);
  event->accept();
}

bool PaneWidget::CommandKey(QKeyEvent* event) {
  // Platforms differ in their key for Redo, so Ctrl+Y and Ctrl+Shift+Z are both compared below as
  // exact combinations, beside the standard one.
  const QKeyCombination key = event->keyCombination();
  if (event->matches(QKeySequence::Copy)) {
    Copy();
  } else if (event->matches(QKeySequence::Cut)) {
    Cut();
  } else if (event->matches(QKeySequence::Paste)) {
    Paste();
  } else if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
  } else if (event->matches(QKeySequence::Undo)) {
    Undo();
  } else if (event->matches(QKeySequence::Redo) || key == (Qt::ControlModifier | Qt::Key_Y) ||
             key == (Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z)) {
    Redo();
  } else {
    return false;
  }
  return true;
}

// Looks the key up among pairs of a plain move and its selecting twin, works out the target from
// the caret, and moves there; the selecting twin keeps the anchor.
bool PaneWidget::MoveKey(QKeyEvent* event) {
  struct Move {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
  };
  static constexpr Move kMoves[] = {
      {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar},
      {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar},
      {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord},
      {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord},
      {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine},
      {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine},
      {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage},
      {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage},
      {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine},
      {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine},
      {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument},
      {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument},
  };
  FollowEncoding();
  const std::size_t caret = model_.Caret();
  for (const Move& move : kMoves) {
    const bool select = event->matches(move.select);
    if (!select && !event->matches(move.move)) continue;
    const bool vertical = move.move == QKeySequence::MoveToNextLine || move.move == QKeySequence::MoveToPreviousLine ||
                          move.move == QKeySequence::MoveToNextPage || move.move == QKeySequence::MoveToPreviousPage;
    std::size_t to = caret;
    switch (move.move) {
      case QKeySequence::MoveToNextChar: to = model_.NextCharacter(caret); break;
      case QKeySequence::MoveToPreviousChar: to = model_.PreviousCharacter(caret); break;
      case QKeySequence::MoveToNextWord: to = WordEdge(caret, true); break;
      case QKeySequence::MoveToPreviousWord: to = WordEdge(caret, false); break;
      case QKeySequence::MoveToNextLine: to = PositionRowsAway(caret, 1); break;
      case QKeySequence::MoveToPreviousLine: to = PositionRowsAway(caret, -1); break;
      case QKeySequence::MoveToNextPage:
        // View and caret go the same number of rows, one less than a page: with 20 rows visible
        // both move 19, so away from the ends of the text one row of the old page stays in view.
        ScrollRows(VisibleRows() - 1);
        to = PositionRowsAway(caret, VisibleRows() - 1);
        break;
      case QKeySequence::MoveToPreviousPage:
        ScrollRows(-(VisibleRows() - 1));
        to = PositionRowsAway(caret, -(VisibleRows() - 1));
        break;
      case QKeySequence::MoveToStartOfLine: to = RowEdge(caret, false); break;
      case QKeySequence::MoveToEndOfLine: to = RowEdge(caret, true); break;
      case QKeySequence::MoveToStartOfDocument: to = 0; break;
      // Stands for MoveToEndOfDocument, the one entry of the table without its own case. A new
      // entry needs a case too, or its key would jump to the end.
      default: to = model_.Length(); break;
    }
    // Read after the target is worked out and before SetCaret, so a vertical move puts back the
    // value that held while its target was found, whatever SetCaret does to it. Other moves leave
    // -1, which forgets the column.
    const int goal = goalX_;
    SetCaret(to, select);
    // Up and Down keep the column the caret had before them.
    goalX_ = vertical ? goal : -1;
    return true;
  }
  return false;
}

bool PaneWidget::EditKey(QKeyEvent* event) {
  const int key = event->key();
  // Enter on the keypad carries this extra modifier; without dropping it, the tests below for no
  // modifier but Shift would fail.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & ~Qt::ShiftModifier) == 0;
  if (event->matches(QKeySequence::DeleteStartOfWord)) {
    Delete(false, true);
  } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
    Delete(true, true);
  } else if (key == Qt::Key_Backspace && (modifiers & ~Qt::ShiftModifier) == 0) {
    Delete(false, false);
  } else if (event->matches(QKeySequence::Delete)) {
    Delete(true, false);
  } else if (enter) {
    // In a read-only pane Enter changes nothing but still counts as handled, unlike typed text,
    // which keyPressEvent ignores there.
    if (!readOnly_) ReplaceWith(u"\n", PaneEdit::kTyping);
  } else {
    return false;
  }
  return true;
}

// Backspace takes one code point, so that an accent can be typed again; a code mark goes with
// its character, or the key would seem to do nothing and change the saved code. The model's
// steps over characters say both.
void PaneWidget::Delete(bool forwards, bool word) {
  if (readOnly_) return;
  FollowEncoding();
  // With a selection, direction and word do not matter: the selection alone is removed. Without
  // one, the stretch to delete is selected first, so that ReplaceWith has one way to remove text.
  // With the caret at 5 and the word's edge at 2, units 2 to 5 go.
  if (model_.Anchor() == model_.Caret()) {
    const std::size_t caret = model_.Caret();
    const std::size_t to = word ? WordEdge(caret, forwards)
                                : (forwards ? model_.NextCharacter(caret) : model_.PreviousCharacter(caret));
    // At the start or end of the text there is nothing to take, and returning here avoids an empty
    // replacement.
    if (to == caret) return;
    model_.Select(caret, to);
  }
  ReplaceWith({}, PaneEdit::kOther);
}
