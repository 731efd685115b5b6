// One Save run for the window: the engine's host over the result pane's text.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/save_run.h"
#include "form/form_tasks.h"
#include "form/pane_view.h"

// The run's worker reads the pane's text a stretch at a time; the pane must not change until
// the run has ended. A stop, like a failure, leaves the old file whole and no temporary file behind.
// Where a save goes and in what: a name ending in .xlsx, in any case, or the workbook type
// chosen in the dialog, is a workbook. Chosen in the dialog for a name without that ending,
// the name gets it, in place of the ending the dialog gave it (defaultExt) if it did.
struct SaveTarget {
  std::string path;
  SaveFormat format = SaveFormat::kText;
};
SaveTarget SaveTargetOf(const std::string& path, bool workbookChosen, const std::string& defaultExt);

class SaveJob : private SaveHost {
 public:
  // encoding: the pane's; target: the code its text is written in; ended: called on the
  // window's thread when the run has ended.
  SaveJob(const PaneView& pane, FormTasks& tasks, PaneEncoding encoding, SaveEncoding target, std::string path,
          SaveFormat format, std::function<void()> ended);

  void Start() { run_.Start(); }
  // Ends the run at once; ended follows.
  void Stop() { run_.Stop(); }

  const RunControl& Control() const { return run_.Control(); }
  // Valid once ended: the message of the error that ended the save (a refused character
  // included), if any.
  const std::string& ErrorMessage() const { return run_.ErrorMessage(); }

 private:
  void Post(std::function<void()> task) override { tasks_.Post(std::move(task)); }
  std::unique_ptr<PaneTextReader> ReadPane() override { return pane_.ReadText(); }
  void Ended() override { ended_(); }

  const PaneView& pane_;
  FormTasks& tasks_;
  const std::function<void()> ended_;
  SaveRun run_;  // last: its worker stops before the rest goes
};
