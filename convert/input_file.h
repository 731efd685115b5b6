// The input file as raw bytes: opening it and reading it block by block, never waiting
// beyond a stop request, and noticing a file that changes while it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "convert/run_control.h"

// Opening never waits for a FIFO's writer, and a read waits for data in short slices, so a
// FIFO nobody writes to, or a device that never answers, can always be stopped.
//
// A regular file is held to what it was when it was opened: a read that finds its size or
// modification time changed, or its end before the size it had, sets Changed() and ends the
// input, since what follows would mix two versions of the file. Pipes, sockets and devices
// have no such size and are read to their end.
class InputFile {
 public:
  static constexpr int kNoDescriptor = -1;

  // Opens path (UTF-8 on Windows, where file names are UTF-16, and the system's own bytes
  // elsewhere) for reading; false from IsOpen() when it cannot be opened. control may be null:
  // the read then cannot be stopped and reports no progress. With a descriptor the program was
  // handed (standard input), that is read instead, from where it stands, whatever it is; the
  // descriptor itself stays open.
  InputFile(const std::string& path, RunControl* control, int descriptor = kNoDescriptor);
  // Reads from a stream that is already open (tests hand in streams of memory).
  explicit InputFile(std::FILE* stream);
  // A second reader of the file that held (Held()) has open, from its start, through the file
  // it holds, not its name: a file renamed, deleted or put in another's place since is read as
  // it was. Its reads are not counted as progress. IsOpen() is false when the system refuses.
  struct SecondReader {};
  InputFile(const InputFile& held, SecondReader);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool IsOpen() const { return fd_ >= 0 || handle_ != nullptr || stream_ != nullptr; }

  // Fills buffer with up to size bytes; fewer only at the end of the input, on a read
  // error (then Failed() is set) or on a change (then Changed() is set). Throws RunStopped
  // when the control asks to stop.
  std::size_t Read(char* buffer, std::size_t size);
  bool Failed() const { return failed_; }
  bool Changed() const { return changed_; }
  // Whether this is a regular file held to what it was.
  bool Held() const { return watched_; }
  // The system's words for why the file could not be opened or read.
  std::string FailureReason() const;

 private:
  // The size and modification time of a regular file, as a read finds them.
  struct Look {
    std::int64_t size = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    bool operator==(const Look&) const = default;
  };

  // How long one wait for data lasts before the stop request is looked at again.
  static constexpr int kWaitSliceMs = 50;

  void RememberOpened();
  void CheckUnchanged(bool atEnd);
  // The platform's part, in input_file_posix.cpp or input_file_win32.cpp.
  bool LookAt(Look& look) const;
  // Where the first read starts, or -1 where the file is not to be held to its size.
  std::int64_t StartPosition() const;
  // Reads the descriptor or handle, as Read does.
  std::size_t ReadNative(char* buffer, std::size_t size, bool& atEnd);
  void NoteFailure();

  int fd_ = -1;
  // Windows: the file opened for overlapped reads, the event its reads signal, and where
  // the next read starts.
  void* handle_ = nullptr;
  void* readDone_ = nullptr;
  // Where the next read starts, where reads give the place (a second reader; Windows' files).
  std::uint64_t offset_ = 0;
  bool positioned_ = false;
  std::FILE* stream_ = nullptr;
  RunControl* control_ = nullptr;
  bool reportsProgress_ = true;  // a second reader's reads are no progress
  bool failed_ = false;
  bool changed_ = false;
  int errorNumber_ = 0;
  unsigned long systemError_ = 0;  // Windows' own code, where it gave one
  bool watched_ = false;  // a regular file, held to what it was
  Look opened_;
  std::int64_t bytesRead_ = 0;
  std::int64_t startOffset_ = 0;  // where the first read started
};
