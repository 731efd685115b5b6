// One Convert run for the Qt window: the engine's host over the result pane.
#pragma once

#include <string>

#include <QObject>

#include "convert/convert_command.h"
#include "engine/convert_run.h"
#include "ui/pane_writer.h"

class PaneModel;

// The run converts on its own thread; its pieces come back through the event loop, one per
// turn, so the window keeps repainting.
class ConvertJob : public QObject, private ConvertHost {
  Q_OBJECT

 public:
  // encoding: the pane's, which the lines are shown in (and an empty pane's lines choose).
  ConvertJob(PaneModel& pane, PaneEncoding encoding, ConvertRequest request, QObject* parent);

  void Start() { run_.Start(); }
  // Ends the run at once and leaves the pane as it was before it; finished() follows.
  void Stop() { run_.Stop(); }

  const RunControl& Control() const { return run_.Control(); }
  // Valid after finished().
  const std::string& ErrorMessage() const { return run_.ErrorMessage(); }
  bool SaveEnabled() const { return run_.SaveEnabled(); }
  PaneEncoding Encoding() const { return run_.Encoding(); }

 signals:
  void finished();

 private:
  void Post(std::function<void()> task) override;
  void InsertPiece(const std::u16string& piece) override;
  void TakeBackPieces() override { insertion_.TakeBack(); }
  void Ended() override {
    insertion_.Finish();
    emit finished();
  }

  PaneInsertion insertion_;
  ConvertRun run_;  // last: it stops before the pane's insertion goes
};
