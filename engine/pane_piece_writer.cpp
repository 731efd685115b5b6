// Turns a conversion's lines into pieces of the result pane's text, on the thread that converts.
#include "engine/pane_piece_writer.h"

#include <utility>

#include "text/pane_text.h"

PanePieceWriter::PanePieceWriter(bool paneEndsWithLineBreak, PaneEncoding encoding, bool paneIsEmpty,
                                 std::size_t pieceBytes, Deliver deliver)
    : lines_(paneEndsWithLineBreak),
      encoding_(encoding, paneIsEmpty),
      pieceBytes_(pieceBytes),
      deliver_(std::move(deliver)) {}

void PanePieceWriter::AppendLines(std::string_view lines) {
  lines_.AppendLines(lines);
  if (lines_.Text().size() >= pieceBytes_) DeliverGathered();
}

void PanePieceWriter::Finish() { DeliverGathered(); }

void PanePieceWriter::DeliverGathered() {
  if (lines_.Text().empty()) return;
  const std::string& bytes = lines_.Text();
  const PaneEncoding encoding = encoding_.ForPiece(bytes);
  // A byte never makes more than one unit of text.
  std::u16string text(bytes.size(), u'\0');
  text.resize(BytesToPaneText(bytes, encoding, text.data()));
  lines_.ClearText();
  deliver_(std::move(text));
}
