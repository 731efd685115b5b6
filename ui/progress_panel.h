// How far a long command has come, shown in the window after half a second, with its stop.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QProgressBar;
class QPushButton;
class RunControl;

// A short command finishes before the panel shows, so it never flickers. Where the size is
// unknown (a FIFO, a device) the bar moves without a measure.
class ProgressPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ProgressPanel(QWidget* parent);

  void Watch(const RunControl* control);
  void StopWatching();

 signals:
  void cancelClicked();

 private:
  void Update();

  QProgressBar* bar_;
  QPushButton* cancelButton_;
  QTimer ticker_;
  QElapsedTimer sinceStart_;
  const RunControl* control_ = nullptr;
};
