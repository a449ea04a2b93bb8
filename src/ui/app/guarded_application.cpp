#include "ui/app/guarded_application.h"

#include <cstdio>
#include <exception>
#include <new>

#include "app/application.h"
#include "platform/ini_text.h"
#include "platform/user_interfaces.h"

namespace quenlet {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void GuardedApplication::Show(const char* text) {
  if (messages_) {
    messages_->ShowError(text);
  } else {
    std::fprintf(stderr, "%s\n", text);
  }
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  try {
    handled = QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    Show(Application::kOutOfMemoryText);
  } catch (const std::exception& e) {
    Show(e.what());
  } catch (...) {
    Show(Application::kUnexpectedErrorText);
  }
  // The message boxes shown from here run events of their own.
  if (after_event_ && !in_after_event_ && RefusedFilesWaiting()) {
    in_after_event_ = true;
    try {
      after_event_();
    } catch (...) {
      // A message that cannot be shown is lost, not the program.
    }
    in_after_event_ = false;
  }
  return handled;
}

}  // namespace quenlet
