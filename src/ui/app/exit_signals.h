#pragma once
// SIGTERM and SIGHUP end the program as Exit does, without its question
// (Application::ExitWithoutQuestion): after the command that runs, so that a
// save in progress is finished, never cut short. The handler only writes a
// byte to a pipe, all a signal handler may safely do; the event loop reads
// it. While the exit waits for a command, the dialogs that command opened
// are cancelled as their Cancel or Escape would be, so that a command
// waiting for the operator ends as well.
//
// One at a time; the signals' default actions are back once it is gone.
#include <QObject>

class QSocketNotifier;
class QTimer;

namespace quenlet {

class Application;

class ExitSignals : public QObject {
 public:
  explicit ExitSignals(Application& app, QObject* parent = nullptr);
  ~ExitSignals() override;

 private:
  void Arrived();
  void CancelDialogs();

  Application& app_;
  QSocketNotifier* notifier_ = nullptr;
  QTimer* cancel_timer_ = nullptr;
};

}  // namespace quenlet
