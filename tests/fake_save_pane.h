// A stand-in for a window whose pane a Save run writes out.
#pragma once

#include <cstddef>
#include <functional>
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

  void Post(std::function<void()> task) override { PostTask(std::move(task)); }
  std::optional<std::u16string> NextPaneStretch() override {
    if (next_ == stretches_.size()) return std::nullopt;
    Record("stretch");
    return stretches_[next_++];
  }
  void ReadPaneFromStart() override {
    Record("from start");
    next_ = 0;
  }
  void Ended() override { Record("ended"); }

 private:
  const std::vector<std::u16string> stretches_;
  std::size_t next_ = 0;
};
