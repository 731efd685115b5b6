// One Save run: the window's thread hands on the pane's text, a worker thread writes it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "convert/run_control.h"
#include "engine/hand_off_queue.h"
#include "engine/run_host.h"
#include "engine/run_life.h"
#include "engine/run_outcome.h"
#include "io/save_bytes.h"
#include "text/pane_encoding.h"
#include "text/save_encoding.h"

// What Save writes: the pane's text in a code, or an Excel workbook of its CSV lines.
enum class SaveFormat { kText, kWorkbook };

// The text goes out a stretch at a time, so a save holds a few stretches, never a copy of the
// whole text; the pane must not change until the run ends. A file is written through a
// temporary file that replaces it only when whole, so the text is read once: encoded and
// written, and text the code cannot hold (for a workbook, text that is no CSV or more than a
// sheet holds) ends the run with the old file untouched. Where the target gets the bytes as
// they come (a device, a FIFO), the text is read twice: first checked, so that such text is
// refused before the first byte, then written. A stop, like a failure, leaves the old file
// whole and no temporary file behind, and so does memory running out on either thread, which
// then ends the run with its message. Everything but the worker runs on the window's thread.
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
  void CheckText(StretchQueue& walk);
  void WriteText(SaveStream& file, StretchQueue& walk);
  // Hands the text of one walk to take, a part at a time, cut where the text may be cut.
  void WalkText(StretchQueue& walk, const std::function<void(std::u16string_view)>& take);
  void HandOnStretches();
  void HandOnRoom();
  // The window's side of the worker's call for the text once more, from its start.
  void WalkAgain();
  // Stops the worker and ends the run; the old file stays whole.
  void EndStopped(RunEnd end);
  StretchQueue& Walked() { return onSecondWalk_ ? secondWalk_ : firstWalk_; }
  void CancelWalks();

  SaveHost& host_;
  const PaneEncoding encoding_;
  const SaveEncoding target_;
  const SaveFormat format_;
  const std::string path_;
  const std::int64_t paneUnits_;
  RunControl control_;
  StretchQueue firstWalk_{2};
  StretchQueue secondWalk_{2};  // only where the text is checked before it is written
  bool onSecondWalk_ = false;   // which walk over the text the window is on
  bool walkEnded_ = false;      // the pane's end handed on in that walk
  RunEnd end_;                 // written by the worker before it posts the end
  RunLife life_;
};
