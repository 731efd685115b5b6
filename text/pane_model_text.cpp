// The pane's text read out of its model a piece at a time and shown again in another encoding.
#include "text/pane_model_text.h"

#include <string>
#include <string_view>
#include <vector>

#include "text/pane_text.h"

namespace {

// Bytes decoded at once when the text is shown again: the text grows a piece at a time.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// The pane's text as the bytes saving it as it is would write, but for the line breaks: the
// bytes of each of the model's pieces, which end between characters. Throws UnencodableText
// for a character the encoding cannot hold, naming its line in the whole text.
std::vector<std::string> PaneBytes(const PaneModel& pane, PaneEncoding encoding,
                                   const std::function<void()>& between) {
  std::vector<std::string> bytes;
  for (PaneModel::Pieces pieces = pane.Read(); !pieces.AtEnd();) {
    const std::size_t start = pieces.Position();
    const std::u16string_view piece = pieces.Next();
    try {
      bytes.push_back(PaneTextToBytes(piece, encoding, LineBreak::kLf));
    } catch (const UnencodableText&) {
      Unencodable found = *FindUnencodable(piece, encoding);
      found.line += pane.LineOf(start);
      throw UnencodableText(UnencodableMessage(found, encoding));
    }
    between();
  }
  return bytes;
}

}  // namespace

void ShowPaneTextIn(PaneModel& pane, PaneEncoding from, PaneEncoding to, const std::function<void()>& between) {
  std::vector<std::string> bytes = PaneBytes(pane, from, between);
  pane.SetText({});
  pane.SetCodeMarksJoin(to != PaneEncoding::kUtf8);
  // The pieces' bytes are read again cut behind line feeds, where a character of any of the
  // encodings may not go on; each is freed as soon as it is shown.
  std::string lines;
  std::u16string text;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    lines += bytes[k];
    std::string().swap(bytes[k]);
    const bool last = k + 1 == bytes.size();
    const std::size_t cut = last ? lines.size() : lines.rfind('\n') + 1;
    if (cut == 0 || (!last && lines.size() < kPieceBytes)) continue;
    text.resize(cut);
    text.resize(BytesToPaneText(std::string_view(lines).substr(0, cut), to, text.data()));
    pane.Append(text);
    lines.erase(0, cut);
    between();
  }
  pane.EndAppending();
  pane.ForgetUndo();
  pane.Select(0, 0);
}
