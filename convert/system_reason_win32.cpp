// The system's own words for an error, on Windows, where a failure also has Windows' own code.
#include "convert/system_reason.h"

#include <cstring>

#include <windows.h>

std::string SystemReason(int errorNumber) { return TrimmedReason(std::strerror(errorNumber)); }

std::string WindowsReason(unsigned long code, int errorNumber) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
  // pointer, so LocalFree must release it; IGNORE_INSERTS leaves marks like %1 as written, since
  // no arguments are passed.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // Nothing was allocated here, so returning early leaks nothing; code 5 without an errorNumber
  // gives "error 5".
  if (length == 0) return errorNumber != 0 ? SystemReason(errorNumber) : "error " + std::to_string(code);
  // This call only measures; as the length passed excludes the terminator, so does size.
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), size, nullptr, nullptr);
  ::LocalFree(text);
  return TrimmedReason(utf8);
}
