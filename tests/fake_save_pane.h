// A stand-in for a window whose pane a Save run writes out.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/run_host.h"
#include "tests/fake_window.h"

// The pane of the fake window, handed on in the stretches given.
class FakePane : public SaveHost, public FakeWindow {
 public:
  explicit FakePane(std::vector<std::u16string> stretches) : stretches_(std::move(stretches)) {}

  void Post(std::function<void()> task) override {
    if (++posts_ == failingPost_) throw std::bad_alloc();
    PostTask(std::move(task));
  }
  std::optional<std::u16string> NextPaneStretch() override {
    if (++stretchCalls_ == failingStretch_) throw std::bad_alloc();
    if (next_ == stretches_.size()) return std::nullopt;
    Record("stretch");
    return stretches_[next_++];
  }
  void ReadPaneFromStart() override {
    Record("from start");
    next_ = 0;
  }
  void Ended() override { Record("ended"); }
  // Memory runs out in the n-th call (counted from 1); 0: never.
  void FailStretch(int n) { failingStretch_ = n; }
  void FailPost(int n) { failingPost_ = n; }

 private:
  const std::vector<std::u16string> stretches_;
  std::size_t next_ = 0;
  int stretchCalls_ = 0;
  int failingStretch_ = 0;
  int failingPost_ = 0;
  std::atomic<int> posts_ = 0;
};
