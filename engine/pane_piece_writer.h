// Turns a conversion's lines into pieces of the result pane's text, on the thread that converts.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "convert/output_sink.h"
#include "text/pane_append.h"
#include "text/pane_encoding.h"

// Lines are gathered by the pane's append rule and handed on as text a large piece at a
// time, so that a million lines cost about what one insertion of their text costs, and the
// gathered bytes never grow past a piece. Into an empty pane, the first piece that is not all
// ASCII chooses the pane's encoding; the text before it reads the same in every encoding.
class PanePieceWriter : public OutputSink {
 public:
  using Deliver = std::function<void(std::u16string&& piece)>;
  // pieceBytes: how many bytes of lines make a piece.
  PanePieceWriter(bool paneEndsWithLineBreak, PaneEncoding encoding, bool paneIsEmpty, std::size_t pieceBytes,
                  Deliver deliver);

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
  const std::size_t pieceBytes_;
  Deliver deliver_;
};
