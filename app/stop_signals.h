// Turns the signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) into a stop that the
// event loop handles, so that a running save is stopped cleanly, and keeps SIGPIPE away.
#pragma once

#include <QObject>

class QSocketNotifier;

// One per process, made after the application object and kept while it lives. A signal
// writes its number into a pipe, the only thing a handler may safely do; the event loop reads
// it and emits stopRequested(). Once the program has cleaned up, EndAsSignalled() ends it by
// the same signal, as it would have ended without the handlers.
class StopSignals : public QObject {
  Q_OBJECT

 public:
  explicit StopSignals(QObject* parent = nullptr);
  ~StopSignals() override;
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Ends the process by the received signal, if there was one; returns otherwise.
  void EndAsSignalled() const;

 signals:
  void stopRequested();

 private:
  void ReadSignal();

  int pipe_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  int received_ = 0;  // the signal that asked the program to stop, or 0
};
