// Puts a conversion's pieces of text into the result pane, and reads its text back.
#pragma once

#include <QString>
#include <QTextCursor>

class QPlainTextEdit;
class QTextBlock;
class QTextDocument;

// Qt lays a block of text out whole, and wrapping at word boundaries or anywhere takes time
// that grows with the square of the block's length: 1 MiB without a break opportunity took
// minutes. So a line longer than this is shown as several blocks, each after the first
// marked as joined to the one before: the mark stands for no line break in the text.
constexpr int kPaneBlockUnits = 4096;
bool JoinsPreviousBlock(const QTextBlock& block);

// The pane's text as QTextDocument::toRawText() gives it, less the separators before joined
// blocks: one separator for each line break of the text.
QString PaneRawText(const QTextDocument* document);

// Enter in the pane starts a new line that is joined to nothing, even inside a long line.
void KeepEnterALineBreak(QPlainTextEdit* pane);

// The pieces go in at the end of the pane as one step for undo, and a conversion that is
// stopped is taken back whole.
class PaneInsertion {
 public:
  explicit PaneInsertion(QPlainTextEdit* pane);

  static bool EndsWithLineBreak(const QPlainTextEdit* pane);

  // Pieces start where the pane's text ends, and end behind a line break or at the end of
  // the conversion.
  void Insert(const QString& piece);
  // Leaves the pane as it was before the first piece, its undo steps included.
  void TakeBack();

 private:
  void InsertLines(const QString& piece);
  void InsertLongLine(QStringView line);

  QTextCursor cursor_;
  bool inserted_ = false;
};
