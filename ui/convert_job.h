// One Convert run on a worker thread, feeding the result pane piece by piece.
#pragma once

#include <string>
#include <thread>

#include <QObject>
#include <QString>

#include "convert/convert_command.h"
#include "convert/run_control.h"
#include "rules/piece_queue.h"
#include "ui/pane_writer.h"

class QPlainTextEdit;

// The conversion reads and converts on its own thread; the window's thread only inserts the
// finished pieces, one per turn of its event loop, so the window keeps repainting. A stop
// takes back whatever was inserted.
class ConvertJob : public QObject {
  Q_OBJECT

 public:
  // encoding: the pane's, which the lines are shown in (and an empty pane's lines choose).
  ConvertJob(QPlainTextEdit* pane, PaneEncoding encoding, ConvertRequest request, QObject* parent);
  ~ConvertJob() override;

  void Start();
  // Ends the run at once and leaves the pane as it was before it; finished() follows.
  void Stop();

  const RunControl& Control() const { return control_; }
  // Valid after finished(): the message of the error that ended the run, if any.
  const std::string& ErrorMessage() const { return errorMessage_; }
  bool SaveEnabled() const { return saveEnabled_; }
  // Valid after finished(): the pane's encoding, as the lines left in the pane chose it.
  PaneEncoding Encoding() const { return encoding_; }

 signals:
  void finished();

 private:
  void Run();
  void InsertPiece();
  void Complete();
  void Join();

  const ConvertRequest request_;
  const bool paneEndsWithLineBreak_;
  const bool paneIsEmpty_;
  const PaneEncoding encodingBefore_;
  PaneInsertion insertion_;
  RunControl control_;
  // Two pieces in flight let the conversion go on while the window inserts.
  PieceQueue<QString> pieces_{2};
  std::thread worker_;
  bool ended_ = false;
  // Written by the worker before it posts Complete(), read by the window after.
  std::string errorMessage_;
  bool saveEnabled_ = false;
  PaneEncoding encoding_;
};
