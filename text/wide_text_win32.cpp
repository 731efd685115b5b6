// Text between the program's UTF-8 strings and the UTF-16 that Windows takes and gives.
#include "text/wide_text.h"

// Both conversions call Windows twice, first without an output buffer to learn the length, then to
// fill a string of exactly that size.
std::wstring Wide(std::string_view bytes, UINT codePage) {
  if (bytes.empty()) return {};
  // An explicit length keeps embedded NULs and leaves no terminator in the result.
  const int size = static_cast<int>(bytes.size());
  std::wstring text(static_cast<std::size_t>(::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0)),
                    L'\0');
  ::MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), static_cast<int>(text.size()));
  return text;
}

std::string Narrow(std::wstring_view text, UINT codePage) {
  // Windows rejects a zero length, so empty text returns first.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  std::string bytes(
      static_cast<std::size_t>(::WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr)),
      '\0');
  ::WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                        nullptr);
  return bytes;
}
