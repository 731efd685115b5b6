// One Convert run: the conversion on a worker thread, its pieces inserted by the window.
#pragma once

#include <cstddef>
#include <string>

#include "convert/convert_command.h"
#include "convert/run_control.h"
#include "text/pane_encoding.h"
#include "engine/hand_off_queue.h"
#include "engine/run_host.h"
#include "engine/run_life.h"
#include "engine/run_outcome.h"

// The pane as Convert is pressed.
struct PaneAtStart {
  bool endsWithLineBreak = true;  // it is empty or its text ends in a line break
  bool isEmpty = true;
  PaneEncoding encoding = PaneEncoding::kUtf8;
};

// The conversion reads and converts on its own thread; the window's thread only inserts the
// finished pieces, one per posted step, so the window keeps answering. A stop takes back
// whatever was inserted, and so does memory running out on either thread, which then ends
// the run with its message. Everything but the worker runs on the window's thread.
class ConvertRun {
 public:
  // pieceBytes: how many converted bytes the pane takes in one insertion.
  ConvertRun(ConvertHost& host, ConvertRequest request, PaneAtStart pane, std::size_t pieceBytes);
  // Stops a run that has not ended, without telling the host.
  ~ConvertRun();
  ConvertRun(const ConvertRun&) = delete;
  ConvertRun& operator=(const ConvertRun&) = delete;

  void Start();
  // Ends the run at once and leaves the pane and Save as they were before it; the host
  // hears Ended() before this returns. Nothing once the run has ended.
  void Stop();
  bool HasEnded() const { return life_.HasEnded(); }

  const RunControl& Control() const { return control_; }
  // Valid once ended: the message of the error that ended the run, empty when none did.
  const std::string& ErrorMessage() const { return end_.outOfMemory ? kOutOfMemoryMessage : end_.message; }
  // Valid once ended: whether the lines inserted enable Save.
  bool SaveEnabled() const { return saveEnabled_; }
  // Valid once ended: the pane's encoding, as the lines left in it chose it.
  PaneEncoding Encoding() const { return encoding_; }

 private:
  void Run();
  void ConvertIntoPieces();
  void InsertNext();
  void Complete();
  // Leaves the pane and Save as they were before the run, and ends it.
  void EndTakenBack();

  ConvertHost& host_;
  const ConvertRequest request_;
  const PaneAtStart pane_;
  const std::size_t pieceBytes_;
  RunControl control_;
  // Two pieces in flight let the conversion go on while the window inserts.
  HandOffQueue<std::u16string> pieces_{2};
  bool inserted_ = false;
  // Written by the worker before it posts Complete(), read by the window after.
  RunEnd end_;
  bool saveEnabled_ = false;
  PaneEncoding encoding_;
  RunLife life_;
};
