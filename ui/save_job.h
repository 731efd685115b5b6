// One Save run for the Qt window: the engine's host over the result pane's text.
#pragma once

#include <optional>
#include <string>

#include <QObject>

#include "engine/save_run.h"
#include "text/pane_model.h"

// The pane's text goes out a stretch at a time; the pane must not change until finished(). A
// stop, like a failure, leaves the old file whole and no temporary file behind.
class SaveJob : public QObject, private SaveHost {
  Q_OBJECT

 public:
  // encoding: the pane's; target: the code its text is written in.
  SaveJob(const PaneModel& pane, PaneEncoding encoding, SaveEncoding target, std::string path,
          QObject* parent);

  void Start() { run_.Start(); }
  // Ends the run at once; finished() follows.
  void Stop() { run_.Stop(); }

  const RunControl& Control() const { return run_.Control(); }
  // Valid after finished(): the message of the error that ended the save, if any.
  const std::string& ErrorMessage() const { return run_.ErrorMessage(); }

 signals:
  void finished();

 private:
  void Post(std::function<void()> task) override;
  std::optional<std::u16string> NextPaneStretch() override;
  void ReadPaneFromStart() override { text_.emplace(pane_.Read()); }
  void Ended() override { emit finished(); }

  const PaneModel& pane_;
  std::optional<PaneModel::Pieces> text_;
  SaveRun run_;  // last: it stops before the pane's reader goes
};
