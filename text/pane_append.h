// Gathers a conversion's lines as the result pane will receive them, in one piece.
#pragma once

#include <string>
#include <string_view>

#include "convert/output_sink.h"

// A line goes after the text, followed by a line break, when the text is empty or ends in a
// line break; otherwise a line break goes first and the line stays open behind it. Lines are
// joined with "\n" here; the pane turns each into a line break of its own.
class PaneAppendBuffer : public OutputSink {
 public:
  // paneEndsWithLineBreak: the pane is empty or its text ends in a line break.
  explicit PaneAppendBuffer(bool paneEndsWithLineBreak);

  void AppendLines(std::string_view lines) override;
  void EnableSave() override { saveEnabled_ = true; }

  // The bytes to insert at the end of the pane.
  const std::string& Text() const { return text_; }
  // Once the pane has what Text() held; the rule goes on from where the text ended.
  void ClearText() { text_.clear(); }
  bool SaveEnabled() const { return saveEnabled_; }

 private:
  bool endsWithLineBreak_;
  bool saveEnabled_ = false;
  std::string text_;
};
