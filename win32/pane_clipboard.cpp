// The result pane's clipboard: readable text for other programs, every byte kept within the pane.
#include "win32/pane_clipboard.h"

#include <cstring>
#include <string>
#include <string_view>

#include "text/pane_text.h"
#include "win32/pane_control.h"
#include "win32/wide_text.h"

namespace {

UINT PaneTextFormat() {
  static const UINT format = ::RegisterClipboardFormatW(L"Tabuvex pane text");
  return format;
}

// A zero-terminated copy of `text` in memory the clipboard can own.
HGLOBAL GlobalText(std::wstring_view text) {
  const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (!memory) return nullptr;
  auto* characters = static_cast<wchar_t*>(::GlobalLock(memory));
  std::memcpy(characters, text.data(), text.size() * sizeof(wchar_t));
  characters[text.size()] = L'\0';
  ::GlobalUnlock(memory);
  return memory;
}

// Hands `text` to the open clipboard in `format`; the clipboard owns the memory once it took it.
void Put(UINT format, std::wstring_view text) {
  const HGLOBAL memory = GlobalText(text);
  if (memory && !::SetClipboardData(format, memory)) ::GlobalFree(memory);
}

}  // namespace

bool CopyPaneSelection(HWND pane, PaneEncoding encoding) {
  const PaneModel& text = PaneTextOf(pane);
  const PaneRange selection = text.Selection();
  if (selection.from >= selection.to) return false;
  const std::u16string selected = text.Text(selection.from, selection.to - selection.from);
  if (!::OpenClipboard(pane)) return false;
  ::EmptyClipboard();
  Put(CF_UNICODETEXT, WithCrLf(ReadableText(selected, encoding)));
  Put(PaneTextFormat(), WithCrLf(selected));
  ::CloseClipboard();
  return true;
}

bool PastePaneText(HWND pane) {
  if (!::IsClipboardFormatAvailable(PaneTextFormat()) || !::OpenClipboard(pane)) return false;
  std::wstring text;
  bool found = false;
  if (const HANDLE memory = ::GetClipboardData(PaneTextFormat())) {
    if (const auto* characters = static_cast<const wchar_t*>(::GlobalLock(memory))) {
      text = characters;
      found = true;
      ::GlobalUnlock(memory);
    }
  }
  ::CloseClipboard();
  // Replacing the selection the way typing does keeps the paste one undo step.
  if (found) ::SendMessageW(pane, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
  return found;
}
