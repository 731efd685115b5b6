// The result pane: a conversion's pieces go in, its text comes out a stretch at a time.
#include "win32/pane_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "convert/system_reason.h"
#include "text/pane_stand_in.h"
#include "io/save_bytes.h"
#include "win32/pane_control.h"

namespace {

// A stretch gathers pieces of the model up to this many units: few enough hand-offs to the
// worker of a Save.
constexpr std::size_t kStretchUnits = 512 * 1024;
constexpr std::size_t kReadBackBytes = 1 << 20;

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

// A file in the temporary folder that goes when it is closed.
File ScratchFile() {
  wchar_t folder[MAX_PATH + 1] = {};
  wchar_t name[MAX_PATH + 1] = {};
  if (::GetTempPathW(MAX_PATH + 1, folder) == 0 || ::GetTempFileNameW(folder, L"tbx", 0, name) == 0)
    ThrowCannotCreate("%TEMP%", WindowsReason(::GetLastError()));
  File file(::_wfopen(name, L"w+bD"));
  if (!file) {
    const int error = errno;
    ::DeleteFileW(name);
    ThrowCannotCreate("%TEMP%", SystemReason(error));
  }
  return file;
}

}  // namespace

bool PaneEndsWithLineBreak(HWND pane) { return PaneTextOf(pane).EndsWithLineBreak(); }

void AppendToPane(HWND pane, std::u16string_view piece) { AppendPaneText(pane, piece); }

void CutPaneAt(HWND pane, std::size_t length) { TruncatePaneText(pane, length); }

std::u16string PaneTextStretches::Next() {
  untouched_ = false;
  std::u16string stretch;
  for (PaneModel::Pieces pieces = text_->Read(position_); !pieces.AtEnd() && stretch.size() < kStretchUnits;)
    stretch += pieces.Next();
  position_ += stretch.size();
  return stretch;
}

namespace {

// Calls use with the pane's text in parts cut where a character stays whole (the model's own
// pieces), and the count of line breaks before each.
template <typename Use>
void ReadPaneInParts(HWND pane, Use use) {
  std::size_t linesBefore = 0;
  for (PaneModel::Pieces pieces = PaneTextOf(pane).Read(); !pieces.AtEnd();) {
    const std::u16string_view part = pieces.Next();
    use(part, linesBefore);
    linesBefore += static_cast<std::size_t>(std::count(part.begin(), part.end(), u'\n'));
  }
}

}  // namespace

void ShowPaneIn(HWND pane, PaneEncoding from, PaneEncoding to) {
  const File bytes = ScratchFile();
  try {
    ReadPaneInParts(pane, [&bytes, from](std::u16string_view part, std::size_t) {
      const std::string written = PaneTextToBytes(part, from, LineBreak::kLf);
      if (std::fwrite(written.data(), 1, written.size(), bytes.get()) != written.size())
        ThrowWriteFailed("%TEMP%", SystemReason(errno));
    });
  } catch (const UnencodableText&) {
    // The pane is as it was; the message names the line, which only a refusal looks for.
    ReadPaneInParts(pane, [from](std::u16string_view part, std::size_t linesBefore) {
      if (auto found = FindUnencodable(part, from)) {
        found->line += linesBefore;
        throw UnencodableText(UnencodableMessage(*found, from));
      }
    });
    throw;
  }
  std::rewind(bytes.get());
  SetPaneText(pane, u"");
  // Read back in pieces cut after a line feed, which no character of the three encodings
  // holds as one of its bytes: each piece decodes as the whole would.
  std::string lines;
  std::string block(kReadBackBytes, '\0');
  for (;;) {
    const std::size_t count = std::fread(block.data(), 1, block.size(), bytes.get());
    lines.append(block.data(), count);
    // No line feed gives npos + 1, which is 0: the line waits for its end.
    const std::size_t cut = count == 0 ? lines.size() : lines.rfind('\n') + 1;
    if (cut > 0) {
      AppendToPane(pane, BytesToPaneText(std::string_view(lines).substr(0, cut), to));
      lines.erase(0, cut);
    }
    if (count == 0) break;
  }
  EndPaneAppending(pane);
  ::SendMessageW(pane, EM_EMPTYUNDOBUFFER, 0, 0);
}
