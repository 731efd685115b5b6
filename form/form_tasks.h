// What the presenter asks of the window's thread: tasks handed over from a worker, a ticker
// and a clock, so that it runs the same under any toolkit and under a test.
#pragma once

#include <chrono>
#include <functional>

class FormTasks {
 public:
  using Clock = std::chrono::steady_clock;

  // From any thread: runs task on the window's thread, after the tasks posted before it. A
  // task that comes after the window is gone may be dropped.
  virtual void Post(std::function<void()> task) = 0;
  // Calls tick on the window's thread every period until StopTicker(); a second start
  // replaces the first.
  virtual void StartTicker(std::chrono::milliseconds period, std::function<void()> tick) = 0;
  virtual void StopTicker() = 0;
  virtual Clock::time_point Now() const = 0;

 protected:
  ~FormTasks() = default;
};
