// The system's own words for an error, on POSIX systems.
#include "convert/system_reason.h"

#include <cstring>

std::string SystemReason(int errorNumber) {
  // The GNU strerror_r: safe on the save's own thread, and it may return a text of its own.
  char buffer[256] = {};
  return TrimmedReason(::strerror_r(errorNumber, buffer, sizeof buffer));
}
