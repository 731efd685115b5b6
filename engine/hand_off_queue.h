// Hands items (the pane's pieces, stretches of its text) from one thread to another, a few at a time.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

// What is in flight between a producer and a consumer stays bounded by a few items, not by
// the text. The producer closes the queue after its last item; either side may cancel it,
// which wakes the other and makes every further push fail.
template <typename Item>
class HandOffQueue {
 public:
  explicit HandOffQueue(std::size_t capacity) : capacity_(capacity) {}

  // Waits for room; false, with the item dropped, once the queue is cancelled.
  bool Push(Item item) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return cancelled_ || items_.size() < capacity_; });
    if (cancelled_) return false;
    items_.push_back(std::move(item));
    changed_.notify_all();
    return true;
  }

  // How many items can be pushed now without waiting; none once cancelled.
  std::size_t Room() const {
    std::lock_guard lock(mutex_);
    return cancelled_ ? 0 : capacity_ - items_.size();
  }

  // Waits for an item; nothing once the queue is closed and empty, or cancelled.
  std::optional<Item> Pop() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return cancelled_ || closed_ || !items_.empty(); });
    return TakeFront();
  }

  // An item if one is waiting, without waiting.
  std::optional<Item> TryPop() {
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
    items_.clear();
    changed_.notify_all();
  }

  bool Cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
  }

 private:
  // Called with the lock held.
  std::optional<Item> TakeFront() {
    if (cancelled_ || items_.empty()) return std::nullopt;
    std::optional<Item> item(std::move(items_.front()));
    items_.pop_front();
    changed_.notify_all();
    return item;
  }

  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> items_;
  bool closed_ = false;
  bool cancelled_ = false;
};
