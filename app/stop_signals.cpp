// Turns the signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) into a stop that the
// event loop handles, so that a running save is stopped cleanly, and keeps SIGPIPE away.
#include "app/stop_signals.h"

#include <atomic>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler reaches no object: the pipe's write end is the one thing it needs.
std::atomic<int> signalPipe{-1};

void WriteSignal(int number) {
  const int savedErrno = errno;
  const char byte = static_cast<char>(number);
  // A full pipe already holds a stop; nothing is lost by dropping this one.
  [[maybe_unused]] const ssize_t written = ::write(signalPipe.load(), &byte, 1);
  errno = savedErrno;
}

}  // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
  // A write into a pipe whose reader has gone fails with EPIPE instead of ending the window.
  std::signal(SIGPIPE, SIG_IGN);
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
  signalPipe.store(pipe_[1]);
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::ReadSignal);
  struct sigaction action {};
  action.sa_handler = WriteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : kStopSignals) ::sigaction(number, &action, nullptr);
}

StopSignals::~StopSignals() {
  if (pipe_[0] < 0) return;
  for (const int number : kStopSignals) std::signal(number, SIG_DFL);
  signalPipe.store(-1);
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void StopSignals::ReadSignal() {
  char byte = 0;
  while (::read(pipe_[0], &byte, 1) == 1) {
    if (received_ == 0) received_ = byte;
  }
  if (received_ != 0) emit stopRequested();
}

void StopSignals::EndAsSignalled() const {
  if (received_ == 0) return;
  std::signal(received_, SIG_DFL);
  ::raise(received_);
}
