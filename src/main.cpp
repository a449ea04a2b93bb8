// Quenlet: host program of the USB device programmer.
#include <QApplication>
#include <exception>

#include "platform/program_paths.h"
#include "programmer/backend_choice.h"
#include "ui/app/guarded_application.h"
#include "ui/app/main_form.h"
#include "ui/app/program.h"
#include "ui/app/qt_services.h"

int main(int argc, char** argv) {
  quenlet::GuardedApplication qt(argc, argv);
  quenlet::UseProgramLook();

  quenlet::QtMessages messages;
  try {
    quenlet::Program program(messages, quenlet::ExecutableDirectory(),
                             quenlet::ChooseUsbBackendFromEnvironment());
    QObject::connect(&program.window(), &quenlet::TMainForm::Closed, &qt, &QApplication::quit,
                     Qt::QueuedConnection);
    // A signal to end that came while the splash was up has ended it already.
    if (program.app().ExitConfirmed()) return 0;
    program.window().show();
    return QApplication::exec();
  } catch (const std::exception& e) {
    messages.ShowError(e.what());
    return 1;
  }
}
