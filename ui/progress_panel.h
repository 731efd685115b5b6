// How far a long command has come, shown in the form's progress panel after half a second.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QProgressBar;
class QWidget;
class RunControl;

// A short command finishes before the panel shows, so it never flickers. Where the size is
// unknown (a FIFO, a device) the bar moves without a measure. The panel, with its bar and
// its stop, takes the place of Save and Clear, which wait while a command runs.
class RunProgress : public QObject {
  Q_OBJECT

 public:
  RunProgress(QWidget* panel, QProgressBar* bar, QObject* parent);

  void Watch(const RunControl* control);
  void StopWatching();

 private:
  void Update();

  QWidget* panel_;
  QProgressBar* bar_;
  QTimer ticker_;
  QElapsedTimer sinceStart_;
  const RunControl* control_ = nullptr;
};
