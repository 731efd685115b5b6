// How far a long run has come, shown on the form's progress panel after half a second.
#pragma once

#include <optional>

#include "form/form_tasks.h"
#include "form/form_view.h"

class RunControl;

// A short run ends before the panel shows, so it never flickers. Where the size is unknown
// (a FIFO, a device) the bar moves without a measure. The panel, with its bar and 中止, takes
// the place of Save and Clear, which wait while a run goes. When a run it was shown for ends,
// it stays half a second more with 中止 greyed: a click aimed at 中止 just as the run ended
// lands there, not on 消去 beneath it.
class RunProgress {
 public:
  RunProgress(FormView& view, FormTasks& tasks) : view_(view), tasks_(tasks) {}

  void Watch(const RunControl* control);
  void StopWatching();
  // A dialog takes the ticker: the panel lingering after a run goes at once.
  void Dismiss();

 private:
  void Tick();
  void Show();
  void Hide();

  FormView& view_;
  FormTasks& tasks_;
  const RunControl* control_ = nullptr;
  FormTasks::Clock::time_point startedAt_;
  std::optional<FormTasks::Clock::time_point> lingersUntil_;
  bool shown_ = false;
};
