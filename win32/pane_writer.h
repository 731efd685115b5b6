// Puts a conversion's lines into the result pane and reads its bytes back.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

#include "convert/output_sink.h"
#include "rules/pane_append.h"
#include "rules/pane_encoding.h"
#include "rules/pane_text.h"
#include "rules/save_encoding.h"

// Lines are gathered by the pane's append rule and inserted at the end of the pane a large
// piece at a time, so that a big conversion costs a few insertions. Into an empty pane, the
// first piece that is not all ASCII chooses the pane's encoding, as in the Qt pane.
class PaneWriter : public OutputSink {
 public:
  // encoding: the pane's, which the lines are shown in and which an empty pane's lines choose.
  PaneWriter(HWND pane, PaneEncoding& encoding);

  void AppendLines(std::string_view lines) override;
  void EnableSave() override { lines_.EnableSave(); }

  // Inserts what is still gathered; call once, after the conversion, also when it failed.
  void Finish();
  bool SaveEnabled() const { return lines_.SaveEnabled(); }

 private:
  void InsertGathered();

  HWND pane_;
  PaneEncoding& paneEncoding_;
  PaneEncodingChoice encoding_;
  PaneAppendBuffer lines_;
  std::wstring text_;  // the gathered lines as the pane's text, kept so that its memory serves every piece
};

// The pane's text as the bytes that Save writes: its lines separated by CR LF (or LF, to show
// the bytes again), in the pane's encoding. Throws UnencodableText, naming the line, for typed
// text the encoding cannot hold.
std::string PaneBytes(HWND pane, PaneEncoding encoding, LineBreak lineBreak = LineBreak::kCrLf);
// The pane's text as Save writes it in `target`, lines ending in CR LF. Throws
// UnencodableText, naming the line, for a character the code cannot hold.
std::string PaneSavedBytes(HWND pane, PaneEncoding encoding, SaveEncoding target);
// Replaces the pane's text with bytes shown in an encoding, as a conversion shows them.
void ShowPaneBytes(HWND pane, std::string_view bytes, PaneEncoding encoding);
