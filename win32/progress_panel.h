// How far a long command has come, shown in the form's progress panel after half a second.
#pragma once

#include <initializer_list>
#include <vector>

#include <windows.h>

class RunControl;

// A short command finishes before the panel shows, so it never flickers. Where the size is
// unknown (a pipe, a device) the bar moves without a measure. The panel, with its bar and
// its stop, takes the place of Save and Clear, which wait while a command runs.
class RunProgress {
 public:
  // panel: the controls shown while a command runs, the bar among them; replaced: the ones
  // they stand in for.
  RunProgress(HWND form, UINT_PTR timerId, HWND bar, std::initializer_list<HWND> panel,
              std::initializer_list<HWND> replaced);

  void Watch(const RunControl* control);
  void StopWatching();
  // On the form's timer.
  void Update();

 private:
  void ShowPanel(bool shown);

  const HWND form_;
  const UINT_PTR timerId_;
  const HWND bar_;
  const std::vector<HWND> panel_;
  const std::vector<HWND> replaced_;
  ULONGLONG startedAt_ = 0;
  bool shown_ = false;
  const RunControl* control_ = nullptr;
};
