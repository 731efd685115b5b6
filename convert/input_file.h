// The input file as raw bytes: opening it and reading it block by block, never waiting
// beyond a stop request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "convert/run_control.h"

// Opening never waits for a FIFO's writer, and a read waits for data in short slices, so a
// FIFO or a pipe nobody writes to, or a device that never answers, can always be stopped.
class InputFile {
 public:
  // Opens path (spelled as OpenInputFile takes it) for reading; false from IsOpen() when it
  // cannot be opened. control may be null: the read then cannot be stopped and reports no
  // progress.
  InputFile(const std::string& path, RunControl* control);
  // Reads from a stream that is already open (tests hand in streams of memory).
  explicit InputFile(std::FILE* stream);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool IsOpen() const { return fd_ >= 0 || handle_ != nullptr || stream_ != nullptr; }

  // Fills buffer with up to size bytes; fewer only at the end of the input or on a read
  // error (then Failed() is set). Throws RunStopped when the control asks to stop.
  std::size_t Read(char* buffer, std::size_t size);
  bool Failed() const { return failed_; }

 private:
  bool WaitForData();
#ifdef _WIN32
  std::size_t ReadHandle(char* buffer, std::size_t size);
#endif

  int fd_ = -1;
  // Windows: the file opened for overlapped reads, the event its reads signal, and where
  // the next read starts.
  void* handle_ = nullptr;
  void* readDone_ = nullptr;
  std::uint64_t offset_ = 0;
  std::FILE* stream_ = nullptr;
  RunControl* control_ = nullptr;
  bool failed_ = false;
};
