// Turns a conversion's lines into pieces of the result pane's text, on the thread that converts.
#include "engine/pane_piece_writer.h"

#include <utility>

#include "text/pane_cut.h"
#include "text/pane_text.h"

PanePieceWriter::PanePieceWriter(bool paneEndsWithLineBreak, PaneEncoding encoding, bool paneIsEmpty,
                                 std::size_t pieceBytes, Deliver deliver)
    : lines_(paneEndsWithLineBreak),
      encoding_(encoding, paneIsEmpty),
      pieceBytes_(pieceBytes),
      deliver_(std::move(deliver)) {}

void PanePieceWriter::AppendLines(std::string_view lines) {
  encoding_.See(lines);
  lines_.AppendLines(lines);
  if (!encoding_.Waiting() && lines_.Text().size() >= pieceBytes_) DeliverGathered();
}

void PanePieceWriter::Finish() {
  encoding_.Finish();
  DeliverGathered();
}

// What waited for the choice of encoding goes in pieces of the usual size too.
void PanePieceWriter::DeliverGathered() {
  const std::string_view bytes = lines_.Text();
  const PaneEncoding encoding = encoding_.Current();
  for (std::size_t start = 0; start < bytes.size();) {
    const std::string_view piece = bytes.substr(start, LineCut(bytes.substr(start), pieceBytes_));
    // A byte never makes more than one unit of text.
    std::u16string text(piece.size(), u'\0');
    text.resize(BytesToPaneText(piece, encoding, text.data()));
    deliver_(std::move(text));
    start += piece.size();
  }
  lines_.ClearText();
}
