// The pane's text shown again in another encoding, a part at a time.
#include "form/pane_recoding.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "io/scratch_file.h"
#include "text/pane_cut.h"
#include "text/pane_text.h"

namespace {

constexpr std::size_t kReadBackBytes = 1 << 20;

bool IsLineBreak(char16_t unit) { return unit == u'\n' || unit == 0x2029; }

// Calls use with the pane's text in parts cut where a character stays whole, and the count of
// line breaks before each.
template <typename Use>
void ReadPaneInParts(const PaneView& pane, Use use) {
  PaneTextCutter cutter;
  std::size_t linesBefore = 0;
  const auto hand = [&](const std::u16string& part) {
    use(part, linesBefore);
    linesBefore += static_cast<std::size_t>(std::count_if(part.begin(), part.end(), IsLineBreak));
  };
  const std::unique_ptr<PaneTextReader> stretches = pane.ReadText();
  while (const auto stretch = stretches->Next()) hand(cutter.Take(*stretch));
  hand(cutter.Rest());
}

}  // namespace

void ShowPaneIn(PaneView& pane, PaneEncoding from, PaneEncoding to) {
  ScratchFile bytes;
  try {
    ReadPaneInParts(pane, [&bytes, from](const std::u16string& part, std::size_t) {
      bytes.Write(PaneTextToBytes(part, from, LineBreak::kLf));
    });
  } catch (const UnencodableText&) {
    // The pane is as it was; the message names the line, which only a refusal looks for.
    ReadPaneInParts(pane, [from](const std::u16string& part, std::size_t linesBefore) {
      if (auto found = FindUnencodable(part, from)) {
        found->line += linesBefore;
        throw UnencodableText(UnencodableMessage(*found, from));
      }
    });
    throw;
  }
  bytes.Rewind();
  pane.Clear();
  // The old text waits in the scratch file, not in the undo history beside the new one.
  pane.ForgetUndo();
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
