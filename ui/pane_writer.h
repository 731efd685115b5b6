// Puts a conversion's lines into the result pane as they come, in a few large insertions.
#pragma once

#include <string_view>

#include <QString>
#include <QTextCursor>

#include "convert/output_sink.h"
#include "rules/pane_append.h"
#include "rules/pane_encoding.h"

class QPlainTextEdit;

// Lines are gathered by the pane's append rule and inserted a large piece at a time, so that
// a million lines cost about what one insertion of their text costs, and the gathered bytes
// never grow past a piece. One conversion is one step for undo. Into an empty pane, the first
// piece that is not all ASCII chooses the pane's encoding; the text before it reads the same in
// every encoding.
class PaneWriter : public OutputSink {
 public:
  // encoding: the pane's, which the lines are shown in and which an empty pane's lines choose.
  PaneWriter(QPlainTextEdit* pane, PaneEncoding& encoding);

  void AppendLines(std::string_view lines) override;
  void EnableSave() override { lines_.EnableSave(); }

  // Inserts what is still gathered; call once, after the conversion, also when it failed.
  void Finish();
  bool SaveEnabled() const { return lines_.SaveEnabled(); }

 private:
  void InsertGathered();

  QTextCursor cursor_;
  PaneEncoding& encoding_;
  bool choosingEncoding_;
  PaneAppendBuffer lines_;
  QString text_;  // the gathered lines as text, kept so that its memory serves every piece
};
