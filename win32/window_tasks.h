// Work that other threads post to the window's thread, run by the window's message loop.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include <windows.h>

// Each task posts one message; the window answers each with RunPosted(). Posted messages
// come before input, paint and timers, so a worker that keeps posting would hold them all
// back: when input waits, or every tenth of a second, the task is put off to a timer,
// which comes after them.
class WindowTasks {
 public:
  WindowTasks(HWND window, UINT message, UINT_PTR timerId);
  WindowTasks(const WindowTasks&) = delete;
  WindowTasks& operator=(const WindowTasks&) = delete;

  // From any thread.
  void Post(std::function<void()> task);
  // On the window's thread: the posted message and the timer.
  void RunPosted();
  void RunPutOff();

 private:
  void RunNext();

  const HWND window_;
  const UINT message_;
  const UINT_PTR timerId_;
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  int putOff_ = 0;
  ULONGLONG lastBreath_ = 0;
};
