// The result pane's edit box: copies readable text, and keeps every byte within the pane.
#include "ui/pane_edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "text/pane_code_mark.h"
#include "text/pane_text.h"

namespace {

const QString kPaneTextFormat = QStringLiteral("application/x-tabuvex-pane-text");

}  // namespace

QMimeData* PaneEdit::createMimeDataFromSelection() const {
  // selectedText() keeps the pane's own characters: stand-ins, no-break spaces, and U+2029
  // for each line break.
  const QString selected = textCursor().selectedText();
  QString readable = QString::fromStdU16String(ReadableText(selected.toStdU16String(), Encoding()));
  readable.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  auto* copied = new QMimeData;
  copied->setText(readable);
  copied->setData(kPaneTextFormat, selected.toUtf8());
  return copied;
}

bool PaneEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasFormat(kPaneTextFormat) || QPlainTextEdit::canInsertFromMimeData(source);
}

void PaneEdit::insertFromMimeData(const QMimeData* source) {
  if (!source->hasFormat(kPaneTextFormat)) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  textCursor().insertText(QString::fromUtf8(source->data(kPaneTextFormat)));
  ensureCursorVisible();
}

void PaneEdit::keyPressEvent(QKeyEvent* event) {
  // Backspace takes one code point, so that an accent can be typed again; a code mark goes with
  // its character instead, or the key would seem to do nothing and change the saved code.
  QTextCursor cursor = textCursor();
  const bool backspace = event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier);
  if (backspace && !isReadOnly() && !cursor.hasSelection() && Encoding() != PaneEncoding::kUtf8 &&
      IsCodeMark(document()->characterAt(cursor.position() - 1).unicode())) {
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    ensureCursorVisible();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}
