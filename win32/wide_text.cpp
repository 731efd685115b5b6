// A window's text in the program's UTF-8 strings.
#include "win32/wide_text.h"

// Converts text on its way to and from windows; reading allots one extra unit for the terminating
// null, which the resize cuts off.
std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void SetWindowUtf8(HWND window, std::string_view text) { ::SetWindowTextW(window, Wide(text).c_str()); }

std::wstring WithCrLf(std::u16string_view text) {
  std::wstring units;
  // Leaves room for one added CR per 16 units; shorter lines may reallocate.
  units.reserve(text.size() + text.size() / 16);
  for (const char16_t unit : text) {
    if (unit == u'\n') units += L'\r';
    units += static_cast<wchar_t>(unit);
  }
  return units;
}
