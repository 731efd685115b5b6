// Puts a conversion's lines into the result pane, a multi-line edit, and reads its bytes back.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

#include "convert/output_sink.h"
#include "rules/pane_append.h"

// Lines are gathered by the pane's append rule and inserted at the end of the pane a large
// piece at a time, so that a big conversion costs a few insertions.
class PaneWriter : public OutputSink {
 public:
  explicit PaneWriter(HWND pane);

  void AppendLines(std::string_view lines) override;
  void EnableSave() override { lines_.EnableSave(); }

  // Inserts what is still gathered; call once, after the conversion, also when it failed.
  void Finish();
  bool SaveEnabled() const { return lines_.SaveEnabled(); }

 private:
  void InsertGathered();

  HWND pane_;
  PaneAppendBuffer lines_;
  std::wstring text_;  // the gathered lines as the pane's text, kept so that its memory serves every piece
};

// The pane's text as the bytes that Save writes: its lines separated by CR LF.
std::string PaneBytes(HWND pane);

// Lifts the edit control's default limit of 32767 characters, which a conversion passes quickly.
void LiftTextLimit(HWND pane);
