// A stand-in for a window whose pane a Save run writes out.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/run_host.h"
#include "tests/fake_window.h"

// The pane of the fake window, read in the stretches given. Its readers are used on the run's
// worker, so what they count is shared.
class FakePane : public SaveHost, public FakeWindow {
 public:
  explicit FakePane(std::vector<std::u16string> stretches) : stretches_(std::move(stretches)) {}

  void Post(std::function<void()> task) override {
    if (++posts_ == failingPost_) throw std::bad_alloc();
    PostTask(std::move(task));
  }
  std::unique_ptr<PaneTextReader> ReadPane() override {
    if (++readers_ == failingReader_) throw std::bad_alloc();
    return std::make_unique<Reader>(*this);
  }
  void Ended() override { Record("ended"); }
  // Memory runs out in the n-th call (counted from 1, over every reader); 0: never.
  void FailStretch(int n) { failingStretch_ = n; }
  void FailPost(int n) { failingPost_ = n; }
  void FailReader(int n) { failingReader_ = n; }
  // The n-th call (counted from 1) waits until released() is true; HeldOnce() waits until it
  // does, false after a few seconds.
  void HoldAt(int n, std::function<bool()> released) {
    holdAt_ = n;
    released_ = std::move(released);
  }
  bool HeldOnce() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return held_; });
  }
  // The stretches given so far, by every reader.
  int StretchesRead() const { return stretchesGiven_; }

 private:
  class Reader : public PaneTextReader {
   public:
    explicit Reader(FakePane& pane) : pane_(pane) {}
    std::optional<std::u16string_view> Next() override {
      const int call = ++pane_.stretchCalls_;
      if (call == pane_.failingStretch_) throw std::bad_alloc();
      if (call == pane_.holdAt_) pane_.Hold();
      if (next_ == pane_.stretches_.size()) return std::nullopt;
      ++pane_.stretchesGiven_;
      return pane_.stretches_[next_++];
    }

   private:
    FakePane& pane_;
    std::size_t next_ = 0;
  };

  // The worker's side of HoldAt.
  void Hold() {
    {
      std::lock_guard lock(mutex_);
      held_ = true;
      changed_.notify_all();
    }
    while (!released_()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  const std::vector<std::u16string> stretches_;
  std::atomic<int> stretchCalls_ = 0;
  std::atomic<int> stretchesGiven_ = 0;
  int holdAt_ = 0;
  std::function<bool()> released_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  int failingStretch_ = 0;
  int failingPost_ = 0;
  int readers_ = 0;
  int failingReader_ = 0;
  std::atomic<int> posts_ = 0;
};
