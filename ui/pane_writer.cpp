// Puts a conversion's pieces of text into the result pane, and reads its text back.
#include "ui/pane_writer.h"

#include <algorithm>
#include <string_view>

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include "text/pane_cut.h"

namespace {

constexpr int kJoinsPreviousProperty = QTextFormat::UserProperty;

QTextBlockFormat PlainFormat(QTextBlockFormat format) {
  format.clearProperty(kJoinsPreviousProperty);
  return format;
}

QTextBlockFormat JoinedFormat(QTextBlockFormat format) {
  format.setProperty(kJoinsPreviousProperty, true);
  return format;
}

// Enter would give its new block the format of the block it splits, mark included.
class LineBreakKeys : public QObject {
 public:
  explicit LineBreakKeys(QPlainTextEdit* pane) : QObject(pane), pane_(pane) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || pane_->isReadOnly()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool plainEnter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!plainEnter || watched != pane_) return false;
    QTextCursor cursor = pane_->textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertBlock(PlainFormat(cursor.blockFormat()));
    cursor.endEditBlock();
    pane_->setTextCursor(cursor);
    pane_->ensureCursorVisible();
    return true;
  }

 private:
  QPlainTextEdit* pane_;
};

}  // namespace

bool JoinsPreviousBlock(const QTextBlock& block) {
  return block.blockFormat().boolProperty(kJoinsPreviousProperty);
}

QString PaneRawText(const QTextDocument* document) {
  QString text;
  for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
    if (block != document->firstBlock() && !JoinsPreviousBlock(block)) text += QChar(QChar::ParagraphSeparator);
    text += block.text();
  }
  return text;
}

void KeepEnterALineBreak(QPlainTextEdit* pane) { pane->installEventFilter(new LineBreakKeys(pane)); }

PaneInsertion::PaneInsertion(QPlainTextEdit* pane) : cursor_(pane->document()) {
  cursor_.movePosition(QTextCursor::End);
}

// An empty last block that follows a line break: the pane is empty or its text ends in one.
bool PaneInsertion::EndsWithLineBreak(const QPlainTextEdit* pane) {
  QTextBlock block = pane->document()->lastBlock();
  while (block.length() <= 1 && JoinsPreviousBlock(block)) block = block.previous();
  return block.length() <= 1;
}

void PaneInsertion::Insert(const QString& piece) {
  // The document tells its layout and its view of a change only when the edit block ends:
  // each piece ends its block, so the pane shows the lines as they come, and joins the block
  // of the piece before, so the conversion stays one undo step.
  if (inserted_) {
    cursor_.joinPreviousEditBlock();
  } else {
    cursor_.beginEditBlock();
  }
  inserted_ = true;
  try {
    InsertLines(piece);
  } catch (...) {
    // Memory ran out midway: what went in is one undo step still, for the run to take back.
    cursor_.endEditBlock();
    throw;
  }
  cursor_.endEditBlock();
}

void PaneInsertion::InsertLines(const QString& piece) {
  const QStringView text(piece);
  qsizetype pos = 0;
  while (pos < text.size()) {
    // Lines that fit in a block go in together, as one insertion of their text.
    qsizetype runEnd = pos;
    // A new block would take the joined mark of the one it follows: such a line goes alone.
    qsizetype used = JoinsPreviousBlock(cursor_.block()) ? kPaneBlockUnits + 1 : cursor_.block().length() - 1;
    while (runEnd < text.size()) {
      const qsizetype lineFeed = text.indexOf(u'\n', runEnd);
      const qsizetype lineEnd = lineFeed < 0 ? text.size() : lineFeed;
      if (used + (lineEnd - runEnd) > kPaneBlockUnits) break;
      runEnd = lineFeed < 0 ? text.size() : lineFeed + 1;
      used = 0;
    }
    if (runEnd > pos) {
      cursor_.insertText(pos == 0 && runEnd == text.size() ? piece : text.sliced(pos, runEnd - pos).toString());
      pos = runEnd;
      continue;
    }
    const qsizetype lineFeed = text.indexOf(u'\n', pos);
    const qsizetype lineEnd = lineFeed < 0 ? text.size() : lineFeed;
    InsertLongLine(text.sliced(pos, lineEnd - pos));
    if (lineFeed >= 0) cursor_.insertBlock(PlainFormat(cursor_.blockFormat()));
    pos = lineFeed < 0 ? text.size() : lineFeed + 1;
  }
}

void PaneInsertion::InsertLongLine(QStringView line) {
  while (!line.isEmpty()) {
    const qsizetype room = kPaneBlockUnits - (cursor_.block().length() - 1);
    if (room <= 0) {
      cursor_.insertBlock(JoinedFormat(cursor_.blockFormat()));
      continue;
    }
    const std::u16string_view text(reinterpret_cast<const char16_t*>(line.utf16()), static_cast<std::size_t>(line.size()));
    // A character stays in one block with its surrogate partner and its code mark.
    const auto take = static_cast<qsizetype>(TextCut(text, static_cast<std::size_t>(std::min(room, line.size()))));
    cursor_.insertText(line.first(take).toString());
    line = line.sliced(take);
  }
}

void PaneInsertion::TakeBack() {
  if (!inserted_) return;
  QTextDocument* document = cursor_.document();
  document->undo();
  // What was taken back cannot be redone: it never counted.
  document->clearUndoRedoStacks(QTextDocument::RedoStack);
}
