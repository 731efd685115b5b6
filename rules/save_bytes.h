// Writes the pane's bytes to a file without ever leaving a half-written file behind.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "convert/run_control.h"

// Thrown by SaveBytes; what() is the message to show the user.
class SaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The two ways a save fails, worded once for every platform: the file cannot be created (or
// replaced), or not all of the text could be written.
[[noreturn]] void ThrowCannotCreate(const std::string& path);
[[noreturn]] void ThrowWriteFailed();

// Saves a text piece by piece at path, so that no more than a piece is held at once.
// Nothing of the old file changes until Commit(): a stream destroyed before it (a failure,
// a stop) leaves the old file whole and no temporary file behind. A device or FIFO gets
// the pieces as they come (on Linux). Throws SaveError, and RunStopped once control asks to
// stop.
class SaveStream {
 public:
  // control may be null: the save then cannot be stopped.
  explicit SaveStream(const std::string& path, const RunControl* control = nullptr);
  ~SaveStream();
  SaveStream(const SaveStream&) = delete;
  SaveStream& operator=(const SaveStream&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  struct Target;
  std::unique_ptr<Target> target_;
};

// Saves bytes at path. A regular file (new or existing, also behind a
// symbolic link) is replaced atomically through a temporary file in its
// folder and keeps its permissions; a device or FIFO is written in place.
// A write-protected file is refused even for root. On Windows the path is
// UTF-8, and a file is replaced the same way, keeping its attributes.
void SaveBytes(const std::string& path, std::string_view bytes);
