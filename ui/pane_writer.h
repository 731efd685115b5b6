// Puts a conversion's lines into the result pane: gathered and decoded into large pieces on
// the thread that converts, inserted by the window's thread.
#pragma once

#include <functional>
#include <string_view>

#include <QString>
#include <QTextCursor>

#include "convert/output_sink.h"
#include "rules/pane_append.h"
#include "rules/pane_encoding.h"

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

// Lines are gathered by the pane's append rule and handed on as text a large piece at a
// time, so that a million lines cost about what one insertion of their text costs, and the
// gathered bytes never grow past a piece. Into an empty pane, the first piece that is not all
// ASCII chooses the pane's encoding; the text before it reads the same in every encoding.
class PaneWriter : public OutputSink {
 public:
  using Deliver = std::function<void(QString&& piece)>;
  // paneEndsWithLineBreak: the pane is empty or its text ends in a line break. encoding: the
  // pane's, which the lines are shown in; paneIsEmpty: the lines may choose another.
  PaneWriter(bool paneEndsWithLineBreak, PaneEncoding encoding, bool paneIsEmpty, Deliver deliver);

  void AppendLines(std::string_view lines) override;
  void EnableSave() override { lines_.EnableSave(); }

  // Hands on what is still gathered; call once, after the conversion, also when it failed.
  void Finish();
  bool SaveEnabled() const { return lines_.SaveEnabled(); }
  // The pane's encoding once the pieces handed on are in it.
  PaneEncoding Encoding() const { return encoding_.Current(); }

 private:
  void DeliverGathered();

  PaneAppendBuffer lines_;
  PaneEncodingChoice encoding_;
  Deliver deliver_;
};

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
