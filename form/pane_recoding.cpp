// The pane's text checked against a code, and shown again in another encoding, a piece at a time.
#include "form/pane_recoding.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "io/scratch_file.h"
#include "text/pane_text.h"

namespace {

constexpr std::size_t kReadBackBytes = 1 << 20;

bool IsLineBreak(char16_t unit) { return unit == u'\n' || unit == 0x2029; }

// The first character of the pane's text that the encoding cannot hold, with its line.
std::optional<Unencodable> FindUnencodableInPane(const PaneView& pane, PaneEncoding encoding) {
  const std::unique_ptr<PaneTextReader> pieces = pane.ReadText();
  std::size_t linesBefore = 0;
  while (const auto piece = pieces->Next()) {
    if (auto found = FindUnencodable(*piece, encoding)) {
      found->line += linesBefore;
      return found;
    }
    linesBefore += static_cast<std::size_t>(std::count_if(piece->begin(), piece->end(), IsLineBreak));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> SaveRefusal(const PaneView& pane, PaneEncoding paneEncoding, SaveEncoding target) {
  const std::unique_ptr<PaneTextReader> pieces = pane.ReadText();
  SaveEncoder encoder(paneEncoding, target);
  while (const auto piece = pieces->Next())
    if (const auto found = encoder.Check(*piece)) return encoder.Message(*found);
  return std::nullopt;
}

void ShowPaneIn(PaneView& pane, PaneEncoding from, PaneEncoding to) {
  if (const auto unencodable = FindUnencodableInPane(pane, from))
    throw UnencodableText(UnencodableMessage(*unencodable, from));
  ScratchFile bytes;
  {
    const std::unique_ptr<PaneTextReader> pieces = pane.ReadText();
    while (const auto piece = pieces->Next()) bytes.Write(PaneTextToBytes(*piece, from, LineBreak::kLf));
  }
  bytes.Rewind();
  pane.Clear();
  pane.BeginInsertion();
  // Read back in pieces cut after a line feed, which no character of the three encodings
  // holds as one of its bytes: each piece decodes as the whole would.
  std::string lines;
  for (;;) {
    const std::size_t count = bytes.ReadAppend(lines, kReadBackBytes);
    // No line feed gives npos + 1, which is 0: the line waits for its end.
    const std::size_t cut = count == 0 ? lines.size() : lines.rfind('\n') + 1;
    if (cut > 0) {
      pane.Insert(BytesToPaneText(std::string_view(lines).substr(0, cut), to));
      lines.erase(0, cut);
    }
    if (count == 0) break;
  }
  pane.ForgetUndo();
}
