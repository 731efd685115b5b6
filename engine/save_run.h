// One Save run: the window's thread hands on the pane's text, a worker thread checks it and writes it.
#pragma once

#include <cstdint>
#include <string>

#include "convert/run_control.h"
#include "engine/hand_off_queue.h"
#include "engine/run_host.h"
#include "engine/run_life.h"
#include "engine/run_outcome.h"
#include "text/pane_encoding.h"
#include "text/save_encoding.h"

// What Save writes: the pane's text in a code, or an Excel workbook of its CSV lines.
enum class SaveFormat { kText, kWorkbook };

// The text goes out a stretch at a time, so a save holds a few stretches, never a copy of the
// whole text; the pane must not change until the run ends. The whole text is read twice: first
// checked, so that text the code cannot hold is refused before the file is touched, then
// written. A stop, like a failure, leaves the old file whole and no temporary file behind, and
// so does memory running out on either thread, which then ends the run with its message.
// Everything but the worker runs on the window's thread.
class SaveRun {
 public:
  // encoding: the pane's; target: the code its text is written in (a workbook is UTF-8
  // whatever it says); paneUnits: the length of its text, for the progress shown.
  SaveRun(SaveHost& host, PaneEncoding encoding, SaveEncoding target, std::string path, std::int64_t paneUnits,
          SaveFormat format = SaveFormat::kText);
  // Stops a run that has not ended, without telling the host.
  ~SaveRun();
  SaveRun(const SaveRun&) = delete;
  SaveRun& operator=(const SaveRun&) = delete;

  void Start();
  // Ends the run at once; the host hears Ended() before this returns. Nothing once the run
  // has ended.
  void Stop();
  bool HasEnded() const { return life_.HasEnded(); }

  const RunControl& Control() const { return control_; }
  // Valid once ended: the message of the error that ended the save (the refusal of a
  // character included), empty when none did.
  const std::string& ErrorMessage() const { return end_.outOfMemory ? kOutOfMemoryMessage : end_.message; }

 private:
  using StretchQueue = HandOffQueue<std::u16string>;

  void Run();
  void CheckText();
  void WriteText();
  void HandOnStretches();
  void HandOnRoom();
  // Stops the worker and ends the run; the old file stays whole.
  void EndStopped(RunEnd end);
  StretchQueue& Walked() { return checking_ ? toCheck_ : toWrite_; }
  void CancelWalks();

  SaveHost& host_;
  const PaneEncoding encoding_;
  const SaveEncoding target_;
  const SaveFormat format_;
  const std::string path_;
  RunControl control_;
  StretchQueue toCheck_{2};
  StretchQueue toWrite_{2};
  bool checking_ = true;       // which walk over the text the window is on
  bool walksEnded_ = false;
  RunEnd end_;                 // written by the worker before it posts the end
  RunLife life_;
};
