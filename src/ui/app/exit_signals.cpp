/*
 * Turns SIGTERM and SIGHUP into an exit through the event loop. A self-pipe carries each signal
 * from the handler to a socket notifier. Arrived drains the pipe, asks the application to exit
 * without its question, and starts a timer that rejects the active modal dialog every 100 ms until
 * the application reports the exit confirmed or a close requested. The pipe is a file-scope global
 * shared with the handler, so one instance at a time can own it.
 */
#include "ui/app/exit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>

#include "app/application.h"

namespace quenlet {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};
// How often a dialog that opened while the exit waits is cancelled.
constexpr int kCancelIntervalMs = 100;

int signal_pipe[2] = {-1, -1};

void OnSignal(int) {
  // errno is restored because the handler can interrupt code that reads errno right after a
  // failing call.
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a signal that has not been read.
  [[maybe_unused]] const ssize_t written = ::write(signal_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

ExitSignals::ExitSignals(Application& app, QObject* parent) : QObject(parent), app_(app) {
  // Non-blocking, so that a full pipe drops the byte instead of blocking inside the handler. On
  // failure the descriptors stay -1 and no handler is installed.
  if (::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    signal_pipe[0] = signal_pipe[1] = -1;
    return;
  }
  notifier_ = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Arrived(); });
  cancel_timer_ = new QTimer(this);
  cancel_timer_->setInterval(kCancelIntervalMs);
  connect(cancel_timer_, &QTimer::timeout, this, [this] { CancelDialogs(); });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // The program's own calls go on where a signal interrupted them.
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

ExitSignals::~ExitSignals() {
  if (signal_pipe[0] < 0) return;
  // Default actions come back before the pipe closes, so that no handler writes to a closed
  // descriptor.
  for (int signal : kSignals) std::signal(signal, SIG_DFL);
  delete notifier_;
  ::close(signal_pipe[0]);
  ::close(signal_pipe[1]);
  signal_pipe[0] = signal_pipe[1] = -1;
}

void ExitSignals::Arrived() {
  char bytes[64];
  // Reads until the non-blocking pipe is empty, so several signals pending at once make one exit.
  while (::read(signal_pipe[0], bytes, sizeof bytes) > 0) {
  }
  app_.ExitWithoutQuestion();
  CancelDialogs();
}

void ExitSignals::CancelDialogs() {
  // Once the exit has gone through, the timer stops; until then each call rearms it.
  if (app_.ExitConfirmed() || app_.CloseRequested()) {
    cancel_timer_->stop();
    return;
  }
  cancel_timer_->start();
  if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
}

}  // namespace quenlet
