// The life of a command in the background: its worker thread, the steps it posts to the
// window's thread, and its one end.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <thread>

#include "convert/run_control.h"
#include "engine/run_host.h"

// A step posted by the worker may reach the window after the run has ended or is gone; it
// is dropped then.
class RunLife {
 public:
  explicit RunLife(RunHost& host) : host_(host) {}
  // The owner stops the worker before it goes: this only waits for it.
  ~RunLife() { Join(); }
  RunLife(const RunLife&) = delete;
  RunLife& operator=(const RunLife&) = delete;

  void StartWorker(std::function<void()> work) { worker_ = std::thread(std::move(work)); }
  void Join() {
    if (worker_.joinable()) worker_.join();
  }

  // From the worker: runs step on the window's thread while the run lives and has not ended.
  void Post(std::function<void()> step) {
    host_.Post([this, alive = std::weak_ptr<const bool>(alive_), step = std::move(step)] {
      const auto held = alive.lock();
      if (held && !ended_) step();
    });
  }

  // From the worker, as the last thing it does: posts step even when memory has run out, by
  // trying again as the window frees some, until control asks the run to stop (whose stop
  // then ends it).
  void PostLast(const std::function<void()>& step, const RunControl& control) {
    while (!control.StopRequested()) {
      try {
        Post(step);
        return;
      } catch (const std::bad_alloc&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  }

  bool HasEnded() const { return ended_; }
  // Tells the host, once; the run must do nothing after it.
  void End() {
    ended_ = true;
    host_.Ended();
  }

 private:
  RunHost& host_;
  std::thread worker_;
  const std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
  bool ended_ = false;  // window thread only
};
