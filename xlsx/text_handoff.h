// Batches of text handed from the thread that makes them to the one that takes them, in order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>

// Holds at most `room` batches, so that memory stays a few batches whichever side is slower.
// The taker ends the hand-off with the error that stopped it (Fail), the giver with Close when
// all is given or Cancel when the rest is to be dropped.
class TextHandoff {
 public:
  explicit TextHandoff(std::size_t room);

  // Waits for room; false when the taker has failed, which Failure() then holds.
  bool Give(std::string batch);
  // Waits for a batch; none once the hand-off is closed and taken, or cancelled.
  std::optional<std::string> Take();
  void Close();
  void Cancel();
  bool Cancelled() const;
  void Fail(std::exception_ptr error);
  std::exception_ptr Failure() const;

 private:
  const std::size_t room_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> batches_;
  bool closed_ = false;
  bool cancelled_ = false;
  std::exception_ptr failure_;
};
