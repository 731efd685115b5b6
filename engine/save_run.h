// One Save run: a worker thread reads the pane's text and writes it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "convert/run_control.h"
#include "engine/run_host.h"
#include "engine/run_life.h"
#include "engine/run_outcome.h"
#include "io/save_bytes.h"
#include "text/pane_encoding.h"
#include "text/save_encoding.h"

// What Save writes: the pane's text in a code, or an Excel workbook of its CSV lines.
enum class SaveFormat { kText, kWorkbook };

// The worker reads the pane's text itself, a stretch at a time, while the pane does not change
// until the run ends: a save holds a block of bytes and a character or two, never a copy of the
// text, and the window's thread only starts and ends it. A file is written through a temporary
// file that replaces it only when whole, so the text is read once: encoded and written, and
// text the code cannot hold (for a workbook, text that is no CSV or more than a sheet holds)
// ends the run with the old file untouched. Where the target gets the bytes as they come (a
// device, a FIFO), the text is read twice: first checked, so that such text is refused before
// the first byte, then written. A stop, like a failure, leaves the old file whole and no
// temporary file behind, and so does memory running out, which then ends the run with its
// message. Everything but the worker runs on the window's thread.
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
  void Run();
  void CheckText(PaneTextReader& text);
  void WriteText(SaveStream& file, PaneTextReader& text);
  // Hands the text to take, a part at a time, cut where the text may be cut.
  void WalkText(PaneTextReader& text, const std::function<void(std::u16string_view)>& take);
  // Stops the worker and ends the run; the old file stays whole.
  void EndStopped(RunEnd end);

  SaveHost& host_;
  const PaneEncoding encoding_;
  const SaveEncoding target_;
  const SaveFormat format_;
  const std::string path_;
  const std::int64_t paneUnits_;
  RunControl control_;
  std::unique_ptr<PaneTextReader> firstWalk_;
  std::unique_ptr<PaneTextReader> secondWalk_;  // only where the text is checked before it is written
  RunEnd end_;                                  // written by the worker before it posts the end
  RunLife life_;
};
