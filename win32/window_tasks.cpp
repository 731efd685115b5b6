// Work that other threads post to the window's thread, run by the window's message loop.
#include "win32/window_tasks.h"

#include <utility>

namespace {

constexpr ULONGLONG kBreathEveryMs = 100;

}  // namespace

WindowTasks::WindowTasks(HWND window, UINT message, UINT_PTR timerId)
    : window_(window), message_(message), timerId_(timerId), lastBreath_(::GetTickCount64()) {}

void WindowTasks::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  ::PostMessageW(window_, message_, 0, 0);
}

void WindowTasks::RunPosted() {
  const bool inputWaits = HIWORD(::GetQueueStatus(QS_INPUT)) != 0;
  if (inputWaits || putOff_ > 0 || ::GetTickCount64() - lastBreath_ >= kBreathEveryMs) {
    ++putOff_;
    ::SetTimer(window_, timerId_, USER_TIMER_MINIMUM, nullptr);
    return;
  }
  RunNext();
}

void WindowTasks::RunPutOff() {
  ::KillTimer(window_, timerId_);
  lastBreath_ = ::GetTickCount64();
  // Tasks run in the order posted, whichever message runs them.
  for (int count = std::exchange(putOff_, 0); count > 0; --count) RunNext();
}

void WindowTasks::RunNext() {
  std::function<void()> task;
  {
    std::lock_guard lock(mutex_);
    if (tasks_.empty()) return;
    task = std::move(tasks_.front());
    tasks_.pop_front();
  }
  task();
}
