// One run of the pane's encoding menu: the text read out by the window, recoded on a worker
// thread, and put back in pieces by the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "convert/run_control.h"
#include "engine/hand_off_queue.h"
#include "engine/run_host.h"
#include "engine/run_life.h"
#include "engine/run_outcome.h"
#include "text/pane_encoding.h"

class ScratchFile;

// Shows the pane's bytes (what 保存 would write as is) again in another encoding, as a
// conversion shows them. The window hands on the text a stretch at a time; the worker writes
// its bytes to one scratch file and the text itself to another, so that only a few stretches
// are held beside the pane, never a second copy of its text, and refuses text the old
// encoding cannot hold before the pane changes. Then the old text goes and the worker decodes
// the bytes in pieces that the window inserts, one per posted step, so the window keeps
// answering. A stop, an error or memory running out on either thread leaves the pane as it
// was, its text read back from its scratch file and its undo steps as they were; a run that
// ends well leaves only the new text, with nothing to undo. Everything but the worker runs on
// the window's thread.
class RecodeRun {
 public:
  // paneUnits: the length of the pane's text, for the progress shown; pieceBytes: how many
  // bytes the pane takes in one insertion.
  RecodeRun(RecodeHost& host, PaneEncoding from, PaneEncoding to, std::int64_t paneUnits, std::size_t pieceBytes);
  // Stops a run that has not ended, without telling the host.
  ~RecodeRun();
  RecodeRun(const RecodeRun&) = delete;
  RecodeRun& operator=(const RecodeRun&) = delete;

  void Start();
  // Ends the run at once and leaves the pane as it was; the host hears Ended() before this
  // returns. Nothing once the run has ended.
  void Stop();
  bool HasEnded() const { return life_.HasEnded(); }

  const RunControl& Control() const { return control_; }
  // Valid once ended: the message of the error that ended the run (a refused character
  // included), empty when none did.
  const std::string& ErrorMessage() const { return end_.outOfMemory ? kOutOfMemoryMessage : end_.message; }
  // Valid once ended: whether the pane shows the new text.
  bool Shown() const { return shown_; }

 private:
  void Run();
  void EncodeText(ScratchFile& bytes);
  [[noreturn]] void NameRefusal(std::u16string_view part, std::size_t unitsBefore);
  void DecodeIntoPieces(ScratchFile& bytes);
  void HandOnStretches();
  void HandOnRoom();
  void SetTextAside();
  void InsertNext();
  void Complete();
  void BringTextBack();
  // Stops the worker, leaves the pane as it was and ends the run.
  void EndTakenBack(RunEnd end);

  RecodeHost& host_;
  const PaneEncoding from_;
  const PaneEncoding to_;
  const std::size_t pieceBytes_;
  RunControl control_;
  HandOffQueue<std::u16string> stretches_{2};
  HandOffQueue<std::u16string> pieces_{2};
  bool textEnded_ = false;  // the pane's end handed on
  bool aside_ = false;      // the old text is aside, the new one going in
  bool shown_ = false;
  // Written by the worker before it posts Complete(), read by the window after.
  RunEnd end_;
  // The old text, written by the worker before the pane lets it go.
  std::unique_ptr<ScratchFile> oldText_;
  RunLife life_;
};
