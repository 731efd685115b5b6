// What a conversion running on another thread shares with its watcher: progress and a stop.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>

// Thrown out of a conversion whose stop was requested; it ends the run like an error that
// nobody is shown.
class RunStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "stopped"; }
};

// The input file reports how far it has read; the watcher reads that and may ask the run
// to stop, which the run notices before its next read and while it waits for input.
class RunControl {
 public:
  static constexpr std::int64_t kUnknownSize = -1;

  void RequestStop() { stopRequested_.store(true); }
  bool StopRequested() const { return stopRequested_.load(); }
  void ThrowIfStopRequested() const {
    if (StopRequested()) throw RunStopped();
  }

  // The input's size in bytes, or kUnknownSize for a FIFO or a device.
  void SetInputSize(std::int64_t size) { inputSize_.store(size); }
  std::int64_t InputSize() const { return inputSize_.load(); }
  void AddBytesRead(std::uint64_t count) { bytesRead_.fetch_add(count); }
  std::uint64_t BytesRead() const { return bytesRead_.load(); }

 private:
  std::atomic<bool> stopRequested_{false};
  std::atomic<std::int64_t> inputSize_{kUnknownSize};
  std::atomic<std::uint64_t> bytesRead_{0};
};
