// What a command running in the background asks of the window it works for.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "text/pane_model.h"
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

// The pane the encoding menu shows anew: its text is read out, then set aside while the new
// text goes in, and brought back when the run does not finish.
class RecodeHost : public RunHost {
 public:
  // The pane's text a stretch at a time, from its start, lines separated by u'\n' or U+2029; a
  // stretch may end anywhere, even inside a character; nothing once the whole text has been
  // given.
  virtual std::optional<std::u16string> NextPaneStretch() = 0;
  // The text goes (the run keeps a copy), its undo steps and the selection aside; the pane is
  // empty.
  virtual void SetTextAside() = 0;
  // Puts a piece of the new text at the end of the pane; its lines are separated by u'\n'.
  virtual void InsertPiece(const std::u16string& piece) = 0;
  // Leaves the pane as it was before SetTextAside, whatever was inserted since, its text taken
  // from oldText.
  virtual void BringTextBack(const PaneStretches& oldText) = 0;
  // The new text is whole: what was set aside goes.
  virtual void DropTextAside() = 0;

 protected:
  ~RecodeHost() = default;
};
