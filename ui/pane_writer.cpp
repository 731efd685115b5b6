// Puts a conversion's lines into the result pane as they come, in a few large insertions.
#include "ui/pane_writer.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include "rules/pane_text.h"

namespace {

constexpr std::size_t kInsertSize = 1 << 20;

// An empty last block: the pane is empty or its text ends in a line break.
bool EndsWithLineBreak(const QPlainTextEdit* pane) {
  return pane->document()->lastBlock().length() <= 1;
}

}  // namespace

PaneWriter::PaneWriter(QPlainTextEdit* pane, PaneEncoding& encoding)
    : cursor_(pane->document()),
      encoding_(encoding),
      choosingEncoding_(pane->document()->isEmpty()),
      lines_(EndsWithLineBreak(pane)) {
  cursor_.movePosition(QTextCursor::End);
  cursor_.beginEditBlock();
}

void PaneWriter::AppendLines(std::string_view lines) {
  lines_.AppendLines(lines);
  if (lines_.Text().size() >= kInsertSize) InsertGathered();
}

void PaneWriter::Finish() {
  InsertGathered();
  cursor_.endEditBlock();
}

void PaneWriter::InsertGathered() {
  if (lines_.Text().empty()) return;
  const std::string& bytes = lines_.Text();
  if (choosingEncoding_) {
    if (const auto chosen = PaneEncodingOf(bytes)) {
      encoding_ = *chosen;
      choosingEncoding_ = false;
    }
  }
  text_.resize(static_cast<qsizetype>(bytes.size()));
  const std::size_t units = BytesToPaneText(bytes, encoding_, reinterpret_cast<char16_t*>(text_.data()));
  text_.truncate(static_cast<qsizetype>(units));
  cursor_.insertText(text_);
  lines_.ClearText();
}
