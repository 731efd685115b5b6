// Puts a conversion's lines into the result pane: gathered and decoded into large pieces on
// the thread that converts, inserted by the window's thread.
#include "ui/pane_writer.h"

#include <utility>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include "rules/pane_text.h"

namespace {

constexpr std::size_t kInsertSize = 1 << 20;

}  // namespace

PaneWriter::PaneWriter(bool paneEndsWithLineBreak, PaneEncoding encoding, bool paneIsEmpty,
                       Deliver deliver)
    : lines_(paneEndsWithLineBreak),
      encoding_(encoding),
      choosingEncoding_(paneIsEmpty),
      deliver_(std::move(deliver)) {}

void PaneWriter::AppendLines(std::string_view lines) {
  lines_.AppendLines(lines);
  if (lines_.Text().size() >= kInsertSize) DeliverGathered();
}

void PaneWriter::Finish() { DeliverGathered(); }

void PaneWriter::DeliverGathered() {
  if (lines_.Text().empty()) return;
  const std::string& bytes = lines_.Text();
  if (choosingEncoding_) {
    if (const auto chosen = PaneEncodingOf(bytes)) {
      encoding_ = *chosen;
      choosingEncoding_ = false;
    }
  }
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  const std::size_t units = BytesToPaneText(bytes, encoding_, reinterpret_cast<char16_t*>(text.data()));
  text.truncate(static_cast<qsizetype>(units));
  lines_.ClearText();
  deliver_(std::move(text));
}

PaneInsertion::PaneInsertion(QPlainTextEdit* pane) : cursor_(pane->document()) {
  cursor_.movePosition(QTextCursor::End);
  cursor_.beginEditBlock();
}

// An empty last block: the pane is empty or its text ends in a line break.
bool PaneInsertion::EndsWithLineBreak(const QPlainTextEdit* pane) {
  return pane->document()->lastBlock().length() <= 1;
}

void PaneInsertion::Insert(const QString& piece) {
  cursor_.insertText(piece);
  inserted_ = true;
}

void PaneInsertion::Finish() { cursor_.endEditBlock(); }

void PaneInsertion::TakeBack() {
  cursor_.endEditBlock();
  if (!inserted_) return;
  QTextDocument* document = cursor_.document();
  document->undo();
  // What was taken back cannot be redone: it never counted.
  document->clearUndoRedoStacks(QTextDocument::RedoStack);
}
