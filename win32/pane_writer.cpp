// Puts a conversion's lines into the result pane and reads its bytes back.
#include "win32/pane_writer.h"

#include <algorithm>

#include "rules/pane_stand_in.h"
#include "win32/pane_control.h"
#include "win32/wide_text.h"

namespace {

constexpr std::size_t kInsertSize = 1 << 20;

// The pane ends its lines in CR LF.
bool EndsWithLineBreak(HWND pane) {
  const std::size_t length = PaneLength(pane);
  return length == 0 || PaneTextRange(pane, length - std::min<std::size_t>(length, 2), 2) == L"\r\n";
}

// Bytes as the edit control's text. A line feed becomes the control's CR LF; a carriage
// return of the bytes has its own stand-in, so no CR LF is made that the bytes did not hold
// as a line feed. The control's text ends at a zero, so a zero byte is shown by its stand-in
// too. out keeps its memory from one call to the next.
void ControlText(std::string_view bytes, PaneEncoding encoding, std::wstring& out) {
  const std::u16string decoded = BytesToPaneText(bytes, encoding);
  out.clear();
  for (const char16_t unit : decoded) {
    if (unit == u'\n') out += L'\r';
    out += static_cast<wchar_t>(unit == 0 ? StandInFor(0) : unit);
  }
}

}  // namespace

PaneWriter::PaneWriter(HWND pane, PaneEncoding& encoding)
    : pane_(pane),
      paneEncoding_(encoding),
      encoding_(encoding, PaneLength(pane) == 0),
      lines_(EndsWithLineBreak(pane)) {}

void PaneWriter::AppendLines(std::string_view lines) {
  lines_.AppendLines(lines);
  if (lines_.Text().size() >= kInsertSize) InsertGathered();
}

void PaneWriter::Finish() { InsertGathered(); }

void PaneWriter::InsertGathered() {
  if (lines_.Text().empty()) return;
  paneEncoding_ = encoding_.ForPiece(lines_.Text());
  ControlText(lines_.Text(), paneEncoding_, text_);
  AppendPaneText(pane_, text_);
  lines_.ClearText();
}

namespace {

// The control's text with each of its CR LF a line feed, as the codec takes line breaks.
std::u16string PaneLines(HWND pane) {
  const std::wstring text = WindowText(pane);
  std::u16string lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')) lines += static_cast<char16_t>(text[i]);
  return lines;
}

}  // namespace

std::string PaneBytes(HWND pane, PaneEncoding encoding, LineBreak lineBreak) {
  const std::u16string lines = PaneLines(pane);
  if (const auto unencodable = FindUnencodable(lines, encoding))
    throw UnencodableText(UnencodableMessage(*unencodable, encoding));
  return PaneTextToBytes(lines, encoding, lineBreak);
}

std::string PaneSavedBytes(HWND pane, PaneEncoding encoding, SaveEncoding target) {
  return SaveEncoder(encoding, target).Encode(PaneLines(pane));
}

void ShowPaneBytes(HWND pane, std::string_view bytes, PaneEncoding encoding) {
  std::wstring text;
  ControlText(bytes, encoding, text);
  SetPaneText(pane, text);
}
