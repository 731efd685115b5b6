// One Save run: the window's thread walks the pane's text, a worker thread writes it.
#pragma once

#include <string>
#include <thread>

#include <QObject>
#include <QString>

#include "convert/run_control.h"
#include "rules/pane_encoding.h"
#include "rules/piece_queue.h"
#include "rules/save_encoding.h"
#include "ui/pane_pieces.h"

class QTextDocument;

// The text goes out a piece at a time, so a save holds a few pieces, never a copy of the
// whole text; the pane must not change until finished(). A stop, like a failure, leaves
// the old file whole and no temporary file behind.
class SaveJob : public QObject {
  Q_OBJECT

 public:
  // encoding: the pane's; target: the code its text is written in.
  SaveJob(const QTextDocument* document, PaneEncoding encoding, SaveEncoding target, std::string path,
          QObject* parent);
  ~SaveJob() override;

  void Start();
  // Ends the run at once; finished() follows.
  void Stop();

  const RunControl& Control() const { return control_; }
  // Valid after finished(): the message of the error that ended the save, if any.
  const std::string& ErrorMessage() const { return errorMessage_; }

 signals:
  void finished();

 private:
  void Run();
  void HandOnPieces();
  void Complete();
  void Join();

  const PaneEncoding encoding_;
  const SaveEncoding target_;
  const std::string path_;
  RunControl control_;
  PieceQueue<QString> pieces_{2};
  std::thread worker_;
  PaneTextPieces text_;
  bool walkEnded_ = false;
  bool ended_ = false;
  std::string errorMessage_;  // written by the worker before it posts Complete()
};
