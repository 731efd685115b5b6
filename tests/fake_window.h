// A stand-in for a window's thread, where the tasks a run posts wait until the test runs them,
// and the check of the message a run ends with.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// What the window was asked to do, in order: "insert <piece>", "take back", "ended".
using HostEvents = std::vector<std::string>;

class FakeWindow {
 public:
  // From the worker.
  void PostTask(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    ++posted_;
    changed_.notify_all();
  }

  // Waits until count tasks have been posted in all; false after a few seconds.
  bool WaitForPosts(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return posted_ >= count; });
  }

  // Runs one posted task, waiting for it if none is there yet; false when none came.
  bool RunOne() {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      if (!changed_.wait_for(lock, std::chrono::seconds(20), [&] { return !tasks_.empty(); })) return false;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
    return true;
  }

  // Runs the tasks until the run has ended; false when it did not end in time.
  bool RunUntilEnded() {
    while (!ended_)
      if (!RunOne()) return false;
    return true;
  }

  // Runs whatever is still waiting, as a window's loop would after the run.
  void RunWaiting() {
    for (;;) {
      std::function<void()> task;
      {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }

  void Record(std::string event) {
    if (event == "ended") ended_ = true;
    events_.push_back(std::move(event));
  }
  const HostEvents& Events() const { return events_; }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> tasks_;
  int posted_ = 0;
  bool ended_ = false;
  HostEvents events_;
};

// A run's message against the expected one, where "%s" stands for the file's path: a failure
// of the file itself ends with the system's reason, in the system's words.
inline testing::AssertionResult MessageMatches(const std::string& expected, const std::string& path,
                                               const std::string& message) {
  std::string wanted = expected;
  const auto at = wanted.find("%s");
  if (at == std::string::npos) {
    if (message == wanted) return testing::AssertionSuccess();
  } else {
    wanted.replace(at, 2, path);
    if (message.starts_with(wanted + ": ")) return testing::AssertionSuccess();
    wanted += ": <reason>";
  }
  return testing::AssertionFailure() << "message \"" << message << "\", expected \"" << wanted << "\"";
}

