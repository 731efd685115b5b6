// A named pipe as another program would write it, for a run that lasts as long as a test needs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <windows.h>

// A few bytes, endless rows, or nothing at all. Its end stays open until Release().
class PipeWriter {
 public:
  enum class Writes { kOnce, kForEver };

  PipeWriter(std::wstring name, std::string bytes, Writes writes);
  ~PipeWriter() { Release(); }
  PipeWriter(const PipeWriter&) = delete;
  PipeWriter& operator=(const PipeWriter&) = delete;

  // The reader has opened the pipe.
  bool Connected() const { return connected_; }

  // Closes the writing end: the reader then sees the end of the input.
  void Release();

 private:
  void Write(const std::string& bytes, Writes writes);

  const std::wstring name_;
  const HANDLE pipe_;
  std::mutex mutex_;
  std::condition_variable release_;
  std::atomic<bool> released_{false};
  std::atomic<bool> connected_{false};
  std::thread writer_;
};

// A pipe's name of this process, ending in the given name (its kind comes from the extension).
std::wstring PipeName(const wchar_t* name);
