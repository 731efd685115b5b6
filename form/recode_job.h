// One run of the pane's encoding menu for the window: the engine's host over the result pane.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/recode_run.h"
#include "form/form_tasks.h"
#include "form/pane_view.h"

// The pane's text goes out a stretch at a time and comes back in pieces, through the window's
// thread, so the window keeps repainting; the pane is read-only meanwhile. Ended well, the
// pane holds the new text with nothing to undo; otherwise it is as it was.
class RecodeJob : private RecodeHost {
 public:
  // from: the pane's encoding; to: the one its bytes are shown in; ended: called on the
  // window's thread when the run has ended.
  RecodeJob(PaneView& pane, FormTasks& tasks, PaneEncoding from, PaneEncoding to, std::function<void()> ended);

  void Start() { run_.Start(); }
  // Ends the run at once and leaves the pane as it was; ended follows.
  void Stop() { run_.Stop(); }

  const RunControl& Control() const { return run_.Control(); }
  // Valid once ended.
  const std::string& ErrorMessage() const { return run_.ErrorMessage(); }
  bool Shown() const { return run_.Shown(); }

 private:
  void Post(std::function<void()> task) override { tasks_.Post(std::move(task)); }
  std::optional<std::u16string> NextPaneStretch() override;
  void SetTextAside() override;
  void InsertPiece(const std::u16string& piece) override { pane_.Insert(piece); }
  void BringTextBack(const PaneStretches& oldText) override { pane_.BringTextBack(oldText); }
  void DropTextAside() override;
  void Ended() override { ended_(); }

  PaneView& pane_;
  FormTasks& tasks_;
  std::unique_ptr<PaneTextReader> text_;
  const std::function<void()> ended_;
  RecodeRun run_;  // last: it stops before the pane's reader goes
};
