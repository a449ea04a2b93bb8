#pragma once
// The program's QApplication. No exception thrown by an event handler
// reaches Qt's event loop, which cannot go on after one: what a handler
// throws ends that event's work with a message (running out of memory with
// Application::kOutOfMemoryText), and the program goes on. The commands
// catch their own (Application::RunCommand); this is the guard of
// everything else, the dialogs' clicks among them.
//
// After each event it also asks `after_event` (the application's
// ShowRefusedFiles), so that a file refused by a click that runs no
// command is named at once.
#include <QApplication>
#include <functional>

namespace quenlet {

class Messages;

class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);

  // Where the messages go (null: standard error).
  void SetMessages(Messages* messages) { messages_ = messages; }
  void SetAfterEvent(std::function<void()> after_event) { after_event_ = std::move(after_event); }

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void Show(const char* text);

  Messages* messages_ = nullptr;
  std::function<void()> after_event_;
  bool in_after_event_ = false;
};

}  // namespace quenlet
