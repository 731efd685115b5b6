// One Convert run for the window: the engine's host over the result pane.
#pragma once

#include <functional>
#include <string>

#include "convert/convert_command.h"
#include "engine/convert_run.h"
#include "form/form_tasks.h"
#include "form/pane_view.h"

// The run converts on its own thread; its pieces come back through the window's thread, one
// per task, so the window keeps repainting.
class ConvertJob : private ConvertHost {
 public:
  // encoding: the pane's, which the lines are shown in (and an empty pane's lines choose);
  // ended: called on the window's thread when the run has ended.
  ConvertJob(PaneView& pane, FormTasks& tasks, PaneEncoding encoding, ConvertRequest request,
             std::function<void()> ended);

  void Start() { run_.Start(); }
  // Ends the run at once and leaves the pane as it was before it; ended follows.
  void Stop() { run_.Stop(); }

  const RunControl& Control() const { return run_.Control(); }
  // Valid once ended.
  const std::string& ErrorMessage() const { return run_.ErrorMessage(); }
  bool SaveEnabled() const { return run_.SaveEnabled(); }
  PaneEncoding Encoding() const { return run_.Encoding(); }

 private:
  void Post(std::function<void()> task) override { tasks_.Post(std::move(task)); }
  void InsertPiece(const std::u16string& piece) override { pane_.Insert(piece); }
  void TakeBackPieces() override { pane_.TakeBack(); }
  void Ended() override { ended_(); }

  PaneView& pane_;
  FormTasks& tasks_;
  const std::function<void()> ended_;
  ConvertRun run_;  // last: it stops before the rest goes
};
