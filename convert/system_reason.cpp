// The system's own words for why a file could not be opened, read or written.
#include "convert/system_reason.h"

#include <cstring>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// System texts end in a line break, and often a full stop, ASCII or Japanese.
std::string Trimmed(std::string_view text) {
  for (;;) {
    if (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
      text.remove_suffix(1);
    } else if (text.ends_with("\u3002")) {
      text.remove_suffix(std::string_view("\u3002").size());
    } else {
      return std::string(text);
    }
  }
}

}  // namespace

std::string SystemReason(int errorNumber) {
#ifdef _WIN32
  return Trimmed(std::strerror(errorNumber));
#else
  // The GNU strerror_r: safe on the save's own thread, and it may return a text of its own.
  char buffer[256] = {};
  return Trimmed(::strerror_r(errorNumber, buffer, sizeof buffer));
#endif
}

#ifdef _WIN32
std::string WindowsReason(unsigned long code, int errorNumber) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0) return errorNumber != 0 ? SystemReason(errorNumber) : "error " + std::to_string(code);
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), size, nullptr, nullptr);
  ::LocalFree(text);
  return Trimmed(utf8);
}
#endif

std::string WithReason(const std::string& message, const std::string& reason) {
  return reason.empty() ? message : message + ": " + reason;
}
