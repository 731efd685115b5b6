// Writes the pane's bytes to a file without ever leaving a half-written file behind.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Thrown by SaveBytes; what() is the message to show the user.
class SaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Saves bytes at path. A regular file (new or existing, also behind a
// symbolic link) is replaced atomically through a temporary file in its
// folder and keeps its permissions; a device or FIFO is written in place.
// A write-protected file is refused even for root. On Windows the path is
// UTF-8, and a file is replaced the same way, keeping its attributes.
void SaveBytes(const std::string& path, std::string_view bytes);
