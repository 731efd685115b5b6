// The system's own words for why a file could not be opened, read or written.
#pragma once

#include <string>

// The reason for the C library's error number, in the language of the user's locale, without
// a closing full stop (the error box adds its own).
std::string SystemReason(int errorNumber);

#ifdef _WIN32
// The reason for a Windows error code (GetLastError), as UTF-8; falls back on the C
// library's words for errorNumber when Windows has none.
std::string WindowsReason(unsigned long code, int errorNumber = 0);
#endif

// "message: reason", the one shape in which every failure of a file gives its cause.
std::string WithReason(const std::string& message, const std::string& reason);
