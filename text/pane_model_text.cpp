// The pane's text read out of its model a piece at a time and shown again in another encoding.
#include "text/pane_model_text.h"

#include <optional>
#include <string>
#include <string_view>

#include "text/pane_cut.h"
#include "text/pane_text.h"
#include "text/save_encoding.h"

namespace {

// Bytes decoded at once when the text is shown again: the text grows a piece at a time.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// Why the pane's text cannot be written in its own encoding: the message that names the first
// character it cannot hold, and its line.
std::optional<std::string> Refusal(const PaneModel& pane, PaneEncoding paneEncoding, SaveEncoding target) {
  SaveEncoder encoder(paneEncoding, target);
  for (PaneModel::Pieces pieces = pane.Read(); !pieces.AtEnd();)
    if (const auto found = encoder.Check(pieces.Next())) return encoder.Message(*found);
  return std::nullopt;
}

}  // namespace

void ShowPaneTextIn(PaneModel& pane, PaneEncoding from, PaneEncoding to) {
  // The pane's own bytes are what saving it as it is would write, but for the line breaks.
  if (const auto refusal = Refusal(pane, from, SaveEncoding::kAsIs)) throw UnencodableText(*refusal);
  std::string bytes;
  for (PaneModel::Pieces pieces = pane.Read(); !pieces.AtEnd();) bytes += PaneTextToBytes(pieces.Next(), from, LineBreak::kLf);
  pane.SetText({});
  pane.SetCodeMarksJoin(to != PaneEncoding::kUtf8);
  std::u16string piece;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = LineCut(bytes, at + kPieceBytes);
    piece.resize(end - at);
    piece.resize(BytesToPaneText(std::string_view(bytes).substr(at, end - at), to, piece.data()));
    pane.Append(piece);
    at = end;
  }
  pane.EndAppending();
  pane.ForgetUndo();
  pane.Select(0, 0);
}
