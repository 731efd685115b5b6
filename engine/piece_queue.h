// Hands pieces of text from one thread to another, holding only a few at a time.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

// What is in flight between a producer and a consumer stays bounded by a few pieces, not by
// the text. The producer closes the queue after its last piece; either side may cancel it,
// which wakes the other and makes every further push fail.
template <typename Piece>
class PieceQueue {
 public:
  explicit PieceQueue(std::size_t capacity) : capacity_(capacity) {}

  // Waits for room; false, with the piece dropped, once the queue is cancelled.
  bool Push(Piece piece) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return cancelled_ || pieces_.size() < capacity_; });
    if (cancelled_) return false;
    pieces_.push_back(std::move(piece));
    changed_.notify_all();
    return true;
  }

  // How many pieces can be pushed now without waiting; none once cancelled.
  std::size_t Room() const {
    std::lock_guard lock(mutex_);
    return cancelled_ ? 0 : capacity_ - pieces_.size();
  }

  // Waits for a piece; nothing once the queue is closed and empty, or cancelled.
  std::optional<Piece> Pop() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return cancelled_ || closed_ || !pieces_.empty(); });
    return TakeFront();
  }

  // A piece if one is waiting, without waiting.
  std::optional<Piece> TryPop() {
    std::lock_guard lock(mutex_);
    return TakeFront();
  }

  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }

  void Cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    pieces_.clear();
    changed_.notify_all();
  }

  bool Cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
  }

 private:
  // Called with the lock held.
  std::optional<Piece> TakeFront() {
    if (cancelled_ || pieces_.empty()) return std::nullopt;
    std::optional<Piece> piece(std::move(pieces_.front()));
    pieces_.pop_front();
    changed_.notify_all();
    return piece;
  }

  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Piece> pieces_;
  bool closed_ = false;
  bool cancelled_ = false;
};
