// The result pane: a conversion's pieces go in, its text comes out a piece at a time.
#include "win32/pane_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "convert/system_reason.h"
#include "text/pane_code_mark.h"
#include "text/pane_stand_in.h"
#include "io/save_bytes.h"
#include "win32/pane_control.h"

namespace {

constexpr std::size_t kPieceUnits = 512 * 1024;
constexpr std::size_t kReadBackBytes = 1 << 20;

// A copy of units [start, start + count) of the pane's text.
std::u16string PaneRange(HWND pane, std::size_t start, std::size_t count) {
  const std::wstring range = PaneTextRange(pane, start, count);
  return std::u16string(range.begin(), range.end());
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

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

std::u16string PaneTextPieces::Next() {
  untouched_ = false;
  std::size_t count = std::min(kPieceUnits, length_ - position_);
  std::u16string units = PaneRange(pane_, position_, count);
  // A CR LF, a surrogate pair, and a character with the code mark after it stay in one piece.
  if (position_ + count < length_ && count > 1 && (units.back() == u'\r' || IsHighSurrogate(units.back()))) {
    units.pop_back();
    --count;
  }
  if (position_ + count < length_ && count > 2 && IsCodeMark(PaneRange(pane_, position_ + count, 1).front())) {
    units.pop_back();
    --count;
    if (IsHighSurrogate(units.back())) {
      units.pop_back();
      --count;
    }
  }
  position_ += count;
  // The codec writes a line break for each line feed: the CR of the control's CR LF goes.
  std::u16string lines;
  lines.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i)
    if (!(units[i] == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n')) lines += units[i];
  return lines;
}

std::optional<Unencodable> FindUnencodableInPane(HWND pane, PaneEncoding encoding) {
  PaneTextPieces pieces(pane);
  std::size_t linesBefore = 0;
  while (!pieces.AtEnd()) {
    const std::u16string piece = pieces.Next();
    if (auto found = FindUnencodable(piece, encoding)) {
      found->line += linesBefore;
      return found;
    }
    linesBefore += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), u'\n'));
  }
  return std::nullopt;
}

void ShowPaneIn(HWND pane, PaneEncoding from, PaneEncoding to) {
  if (const auto unencodable = FindUnencodableInPane(pane, from))
    throw UnencodableText(UnencodableMessage(*unencodable, from));
  const File bytes = ScratchFile();
  for (PaneTextPieces pieces(pane); !pieces.AtEnd();) {
    const std::string piece = PaneTextToBytes(pieces.Next(), from, LineBreak::kLf);
    if (std::fwrite(piece.data(), 1, piece.size(), bytes.get()) != piece.size())
      ThrowWriteFailed("%TEMP%", SystemReason(errno));
  }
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

std::optional<std::string> SaveRefusalInPane(HWND pane, PaneEncoding encoding, SaveEncoding target) {
  SaveEncoder encoder(encoding, target);
  for (PaneTextPieces pieces(pane); !pieces.AtEnd();)
    if (const auto found = encoder.Check(pieces.Next())) return encoder.Message(*found);
  return std::nullopt;
}
