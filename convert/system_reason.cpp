// The system's own words for why a file could not be opened, read or written: what every
// system shares. SystemReason and WindowsReason are the platform's (system_reason_posix.cpp,
// system_reason_win32.cpp).
#include "convert/system_reason.h"

std::string TrimmedReason(std::string_view text) {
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

std::string WithReason(const std::string& message, const std::string& reason) {
  return reason.empty() ? message : message + ": " + reason;
}
