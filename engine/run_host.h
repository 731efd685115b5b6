// What a command running in the background asks of the window it works for.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "text/pane_reader.h"

// Every call but Post comes on the window's thread.
class RunHost {
 public:
  // Called from the run's worker thread: runs task on the window's thread, after the tasks
  // posted before it. A task that comes after the window is gone may be dropped.
  virtual void Post(std::function<void()> task) = 0;
  // The run has ended: done, failed or stopped. Called once, as the last thing the run
  // does, so the host may destroy the run here.
  virtual void Ended() = 0;

 protected:
  ~RunHost() = default;
};

// The pane a Convert fills.
class ConvertHost : public RunHost {
 public:
  // Puts a piece of text at the end of the pane; its lines are separated by u'\n'.
  virtual void InsertPiece(const std::u16string& piece) = 0;
  // Leaves the pane as it was before the first piece of this run.
  virtual void TakeBackPieces() = 0;

 protected:
  ~ConvertHost() = default;
};

// The pane a Save writes out.
class SaveHost : public RunHost {
 public:
  // A reader of the pane's text from its start, which the run's worker thread then uses alone;
  // the pane does not change until the run has ended. A save reads the text once or twice
  // (to check it, then to write it), a reader each time.
  virtual std::unique_ptr<PaneTextReader> ReadPane() = 0;

 protected:
  ~SaveHost() = default;
};
