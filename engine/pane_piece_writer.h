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
// time, so that a million lines cost about what one insertion of their text costs. Pieces are
// cut behind a line feed once they hold pieceBytes. Into an empty pane, the conversion's bytes
// choose the pane's encoding (PaneEncodingChoice): the bytes that wait for the choice are
// gathered until it is made, so the gathered bytes stay below a piece and the choosing
// stretch, and the pane shows the same text whatever the size of its pieces.
class PanePieceWriter : public OutputSink {
 public:
  using Deliver = std::function<void(std::u16string&& piece)>;
  // pieceBytes: how many bytes of lines make a piece.
  PanePieceWriter(bool paneEndsWithLineBreak, PaneEncoding encoding, bool paneIsEmpty, std::size_t pieceBytes,
                  Deliver deliver);

  void AppendLines(std::string_view lines) override;
  void EnableSave() override { lines_.EnableSave(); }

  // The encoding the page declares, which an empty pane takes (PaneEncodingChoice::Follow).
  void FollowDeclaration(PaneEncoding declared) { encoding_.Follow(declared); }
  // Hands on what is still gathered; call once, after the conversion, also when it failed.
  void Finish();
  bool SaveEnabled() const { return lines_.SaveEnabled(); }
  // The encoding of the pieces handed on, and the pane's once they are in it.
  PaneEncoding Encoding() const { return encoding_.Current(); }

 private:
  void DeliverGathered();

  PaneAppendBuffer lines_;
  PaneEncodingChoice encoding_;
  const std::size_t pieceBytes_;
  Deliver deliver_;
};
