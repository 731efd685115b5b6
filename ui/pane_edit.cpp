// The result pane's edit box: copies readable text, and keeps every byte within the pane.
#include "ui/pane_edit.h"

#include <QMimeData>
#include <QTextCursor>

#include "rules/pane_text.h"

namespace {

const QString kPaneTextFormat = QStringLiteral("application/x-tabuvex-pane-text");

}  // namespace

QMimeData* PaneEdit::createMimeDataFromSelection() const {
  // selectedText() keeps the pane's own characters: stand-ins, no-break spaces, and U+2029
  // for each line break.
  const QString selected = textCursor().selectedText();
  QString readable = QString::fromStdU16String(ReadableText(selected.toStdU16String()));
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
