// The window's clipboard: the table a browser or a spreadsheet copied, and a copy for Excel.
#include "win32/form_clipboard.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "form/clipboard_html.h"
#include "text/wide_text.h"

namespace {

UINT HtmlFormat() { return ::RegisterClipboardFormatW(L"HTML Format"); }

// Closes the clipboard opened for the scope.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) : opened_(::OpenClipboard(owner) != 0) {}
  ~OpenedClipboard() {
    if (opened_) ::CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool Opened() const { return opened_; }

 private:
  bool opened_;
};

// The bytes of a clipboard format up to its first NUL, or nothing when it holds more than
// `limit` bytes: its size is read before anything is copied.
std::optional<std::string> FormatBytes(UINT format, std::size_t limit, bool& tooLarge) {
  const HANDLE handle = ::GetClipboardData(format);
  if (handle == nullptr) return std::nullopt;
  const SIZE_T size = ::GlobalSize(handle);
  if (size > limit) {
    tooLarge = true;
    return std::nullopt;
  }
  const auto* data = static_cast<const char*>(::GlobalLock(handle));
  if (data == nullptr) return std::nullopt;
  std::string bytes(data, size);
  ::GlobalUnlock(handle);
  return bytes;
}

HGLOBAL GlobalCopy(const void* data, std::size_t size) {
  const HGLOBAL global = ::GlobalAlloc(GMEM_MOVEABLE, size);
  if (global == nullptr) return nullptr;
  std::memcpy(::GlobalLock(global), data, size);
  ::GlobalUnlock(global);
  return global;
}

void SetFormat(UINT format, const void* data, std::size_t size) {
  const HGLOBAL global = GlobalCopy(data, size);
  if (global != nullptr && ::SetClipboardData(format, global) == nullptr) ::GlobalFree(global);
}

}  // namespace

ClipboardContent ReadFormClipboard(HWND owner) {
  const OpenedClipboard clipboard(owner);
  if (!clipboard.Opened()) return {};
  bool tooLarge = false;
  // The header of offsets comes before the document: a few hundred bytes more.
  if (const auto format = FormatBytes(HtmlFormat(), kClipboardLimit + 4096, tooLarge)) {
    const std::string_view held(format->c_str());
    if (const std::optional<std::string> html = HtmlOfWindowsFormat(held))
      return {ClipboardKind::kHtml, *html};
  }
  if (tooLarge) return {ClipboardKind::kTooLarge, {}};
  // A UTF-16 unit never stands for less than one byte of UTF-8.
  const auto text = FormatBytes(CF_UNICODETEXT, 2 * kClipboardLimit + 2, tooLarge);
  if (tooLarge) return {ClipboardKind::kTooLarge, {}};
  if (!text) return {};
  const std::wstring_view wide(reinterpret_cast<const wchar_t*>(text->data()), text->size() / sizeof(wchar_t));
  std::string utf8 = Narrow(wide.substr(0, wide.find(L'\0')));
  if (utf8.size() > kClipboardLimit) return {ClipboardKind::kTooLarge, {}};
  if (utf8.empty()) return {};
  return {ClipboardKind::kTabText, std::move(utf8)};
}

bool PutOnFormClipboard(HWND owner, const std::string& text, const std::string& html) {
  const OpenedClipboard clipboard(owner);
  if (!clipboard.Opened()) return false;
  ::EmptyClipboard();
  const std::wstring wide = Wide(text);
  SetFormat(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  const std::string format = WindowsHtmlFormat(html);
  SetFormat(HtmlFormat(), format.c_str(), format.size() + 1);
  return true;
}
