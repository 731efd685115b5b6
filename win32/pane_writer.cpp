// The result pane: a conversion's pieces go in, its text comes out a stretch at a time.
#include "win32/pane_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "convert/system_reason.h"
#include "text/pane_cut.h"
#include "text/pane_stand_in.h"
#include "io/save_bytes.h"
#include "win32/pane_control.h"

namespace {

constexpr std::size_t kStretchUnits = 512 * 1024;
constexpr std::size_t kReadBackBytes = 1 << 20;

// A copy of units [start, start + count) of the pane's text.
std::u16string PaneRange(HWND pane, std::size_t start, std::size_t count) {
  const std::wstring range = PaneTextRange(pane, start, count);
  return std::u16string(range.begin(), range.end());
}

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

// The control ends its lines in CR LF and holds no lone line feed.
bool PaneEndsWithLineBreak(HWND pane) {
  const std::size_t length = PaneLength(pane);
  return length == 0 || (length >= 2 && PaneRange(pane, length - 2, 2) == u"\r\n");
}

void AppendToPane(HWND pane, std::u16string_view piece) {
  std::wstring text;
  text.reserve(piece.size() + piece.size() / 16);
  for (const char16_t unit : piece) {
    if (unit == u'\n') text += L'\r';
    text += static_cast<wchar_t>(unit == 0 ? StandInFor(0) : unit);
  }
  AppendPaneText(pane, text);
}

void CutPaneAt(HWND pane, std::size_t length) { TruncatePaneText(pane, length); }

std::u16string PaneTextStretches::Next() {
  untouched_ = false;
  std::size_t count = std::min(kStretchUnits, length_ - position_);
  std::u16string units = PaneRange(pane_, position_, count);
  // The CR of a CR LF goes below: it stays with its LF.
  if (position_ + count < length_ && count > 1 && units.back() == u'\r') {
    units.pop_back();
    --count;
  }
  position_ += count;
  // The codec writes a line break for each line feed: the CR of the control's CR LF goes.
  std::u16string lines;
  lines.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i)
    if (!(units[i] == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n')) lines += units[i];
  return lines;
}

namespace {

// Calls use with the pane's text in parts cut where a character stays whole, and the count of
// line breaks before each.
template <typename Use>
void ReadPaneInParts(HWND pane, Use use) {
  PaneTextCutter cutter;
  std::size_t linesBefore = 0;
  const auto hand = [&](const std::u16string& part) {
    use(part, linesBefore);
    linesBefore += static_cast<std::size_t>(std::count(part.begin(), part.end(), u'\n'));
  };
  for (PaneTextStretches stretches(pane); !stretches.AtEnd();) hand(cutter.Take(stretches.Next()));
  hand(cutter.Rest());
}

}  // namespace

void ShowPaneIn(HWND pane, PaneEncoding from, PaneEncoding to) {
  ReadPaneInParts(pane, [from](const std::u16string& part, std::size_t linesBefore) {
    if (auto found = FindUnencodable(part, from)) {
      found->line += linesBefore;
      throw UnencodableText(UnencodableMessage(*found, from));
    }
  });
  const File bytes = ScratchFile();
  ReadPaneInParts(pane, [&bytes, from](const std::u16string& part, std::size_t) {
    const std::string written = PaneTextToBytes(part, from, LineBreak::kLf);
    if (std::fwrite(written.data(), 1, written.size(), bytes.get()) != written.size())
      ThrowWriteFailed("%TEMP%", SystemReason(errno));
  });
  std::rewind(bytes.get());
  SetPaneText(pane, L"");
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
  ::SendMessageW(pane, EM_EMPTYUNDOBUFFER, 0, 0);
}
