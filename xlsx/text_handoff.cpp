// Batches of text handed from the thread that makes them to the one that takes them, in order.
#include "xlsx/text_handoff.h"

#include <utility>

TextHandoff::TextHandoff(std::size_t room) : room_(room) {}

bool TextHandoff::Give(std::string batch) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return batches_.size() < room_ || failure_; });
  // A failure may have ended the wait with the queue still full; the batch is then dropped.
  if (failure_) return false;
  batches_.push_back(std::move(batch));
  // Giver and taker sleep on the same condition variable for different reasons, hence notify_all
  // throughout.
  changed_.notify_all();
  return true;
}

std::optional<std::string> TextHandoff::Take() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !batches_.empty() || closed_ || cancelled_; });
  // Batches still queued at Close are taken first, while Cancel drops them at once.
  if (cancelled_ || batches_.empty()) return std::nullopt;
  std::string batch = std::move(batches_.front());
  batches_.pop_front();
  changed_.notify_all();
  return batch;
}

void TextHandoff::Close() {
  const std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

void TextHandoff::Cancel() {
  const std::lock_guard lock(mutex_);
  cancelled_ = true;
  changed_.notify_all();
}

bool TextHandoff::Cancelled() const {
  const std::lock_guard lock(mutex_);
  return cancelled_;
}

void TextHandoff::Fail(std::exception_ptr error) {
  const std::lock_guard lock(mutex_);
  failure_ = std::move(error);
  // The giver may be asleep on a full queue that the failed taker will not empty; this wakes it.
  changed_.notify_all();
}

std::exception_ptr TextHandoff::Failure() const {
  const std::lock_guard lock(mutex_);
  return failure_;
}
