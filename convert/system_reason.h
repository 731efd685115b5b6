// The system's own words for why a file could not be opened, read or written.
#pragma once

#include <string>
#include <string_view>

// The reason for the C library's error number, in the language of the user's locale, without
// a closing full stop (the error box adds its own).
std::string SystemReason(int errorNumber);

// The reason for a Windows error code (GetLastError), as UTF-8; falls back on the C
// library's words for errorNumber when Windows has none. Windows only.
std::string WindowsReason(unsigned long code, int errorNumber = 0);

// A system's text without its closing line break and full stop, ASCII or Japanese.
std::string TrimmedReason(std::string_view text);

// "message: reason", the one shape in which every failure of a file gives its cause.
std::string WithReason(const std::string& message, const std::string& reason);
