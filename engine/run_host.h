// What a command running in the background asks of the window it works for.
#pragma once

#include <functional>
#include <optional>
#include <string>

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
  // The pane's text a stretch at a time, from its start, lines separated by u'\n' or U+2029;
  // a stretch may end anywhere, even inside a character; nothing once the whole text has been
  // given. The pane does not change meanwhile.
  virtual std::optional<std::u16string> NextPaneStretch() = 0;
  // The next stretch is the first of the text again: a save reads it twice, to check it and
  // then to write it.
  virtual void ReadPaneFromStart() = 0;

 protected:
  ~SaveHost() = default;
};
