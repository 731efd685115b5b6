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
// replaced), or not all of the text could be written. Both name the file as the user named
// it and end with the system's reason.
[[noreturn]] void ThrowCannotCreate(const std::string& path, const std::string& reason);
[[noreturn]] void ThrowWriteFailed(const std::string& path, const std::string& reason);

// Saves a text piece by piece at path, so that no more than a piece is held at once.
// Nothing of the old file changes until Commit(): a stream destroyed before it (a failure,
// a stop, a signal that the program turns into a stop) leaves the old file whole and no
// temporary file behind. Only a kill that gives the program no chance to clean up leaves a
// hidden ".tabuvex-" file in the target's folder. A device or FIFO gets the pieces as they
// come (on Linux). Throws SaveError, and RunStopped once control asks to stop.
class SaveStream {
 public:
  // control may be null: the save then cannot be stopped.
  explicit SaveStream(const std::string& path, const RunControl* control = nullptr);
  ~SaveStream();
  SaveStream(const SaveStream&) = delete;
  SaveStream& operator=(const SaveStream&) = delete;

  // True when the bytes reach the target as they are written (a device, a FIFO), so that
  // a save that fails midway leaves part of its text there. Otherwise they go to a temporary
  // file, whole before the target is touched, and a stream dropped early changes nothing;
  // a file with other hard links is written that way too, its new text copied over it only
  // in Commit(). Known from construction, before the first write.
  bool WritesInPlace() const;

  void Write(std::string_view bytes);
  void Commit();

 private:
  struct Target;
  std::unique_ptr<Target> target_;
};

// Saves bytes at path. A regular file (new or existing, also behind a symbolic link, which
// stays a link and may name a file not made yet) is replaced atomically through a temporary
// file in its folder and keeps its owner, mode, extended attributes and access control list;
// a file with other hard links is written in place, its old text kept beside it until the
// new one is whole, so that every name shows the new text. A device or FIFO is written in
// place. A write-protected file is refused even for root. On Windows the path is UTF-8, and
// a file is replaced the same way, keeping its attributes.
void SaveBytes(const std::string& path, std::string_view bytes);
