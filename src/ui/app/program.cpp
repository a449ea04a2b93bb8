#include "ui/app/program.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <optional>

#include "app/application.h"
#include "app/create_page.h"
#include "app/projects.h"
#include "ui/app/copy_page_wiring.h"
#include "ui/app/create_page_dialog.h"
#include "ui/app/device_dialog_host.h"
#include "ui/app/edit_page.h"
#include "ui/app/exit_signals.h"
#include "ui/app/guarded_application.h"
#include "ui/app/hardware_commands.h"
#include "ui/app/logo_window.h"
#include "ui/app/main_form.h"
#include "ui/app/periphery_windows.h"
#include "ui/app/qt_services.h"
#include "ui/buffer/load_save_windows.h"
#include "ui/buffer/progress_window.h"
#include "ui/buffer/show_sum_window.h"
#include "ui/controls/look.h"
#include "ui/controls/window_frame.h"
#include "ui/device/option_commands.h"
#include "ui/platform/qt_file_chooser.h"

namespace quenlet {
namespace {

// Fusion, with the buttons of Qt's own dialogs (the file chooser, the input
// box) in words only, as the program's own are.
class ProgramStyle : public QProxyStyle {
 public:
  ProgramStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

}  // namespace

void UseProgramLook() {
  // No display name: the window system would add it to every window's
  // caption ("Save File — Quenlet"), and the captions are the windows' own.
  QApplication::setApplicationName("quenlet");
  QApplication::setStyle(new ProgramStyle);
  // The program's palette and font also where Qt opens a window or a menu
  // of its own; and its frame on every window.
  QApplication::setPalette(look::Palette(QApplication::palette(), look::kSurface));
  QApplication::setFont(look::LabelFont());
  DressEveryWindow();
}

// In the order of the start; destroyed the other way round.
struct Program::Parts {
  Parts(QtMessages& messages, const std::string& program_dir, BackendChoice backend)
      : messages(messages),
        app(program_dir, std::move(backend), AppServices{messages, sound, pump, progress}),
        guarded(dynamic_cast<GuardedApplication*>(QCoreApplication::instance())),
        // Before the window, which fills the project list when it is created.
        projects(Hooked()),
        window(app) {
    // The splash, while the other windows are made.
    if (app.SplashType() != 0) {
      logo.emplace(app.paths().root(), messages);
      logo->show();
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    EmbedBufferEditor(window);
    // The load and save dialogs, with the summary after a load.
    show_sum.emplace(&window);
    files.emplace(&window);
    load_save.emplace(&window, app.operations(), app, *files, *show_sum);
    app.SetLoadSaveWindows(&*load_save);
    InstallCopyPage(app, window, *files, *load_save);
    options.emplace(app, &window);
    hardware.emplace(app, window);
    messages.SetParent(&window);
    // One device dialog for the run, made before the first show.
    device_dialog.emplace(app, window);
    // The Create page's operations, over that dialog (the engineering
    // panel's Button14).
    create_page_dialog.emplace(*device_dialog, window);
    create_page.emplace(app, *create_page_dialog);
    // The progress window opens over the main window, as its child dialog.
    progress.setParent(&window, progress.windowFlags());
    periphery.emplace(app, projects, window);
    logo.reset();
  }
  ~Parts() {
    if (guarded != nullptr) {
      guarded->SetAfterEvent(nullptr);
      guarded->SetMessages(nullptr);
    }
    periphery.reset();
    // Given back before the window goes, which would delete its children.
    progress.setParent(nullptr);
    create_page.reset();
    create_page_dialog.reset();
    device_dialog.reset();
    messages.SetParent(nullptr);
    hardware.reset();
    options.reset();
    app.SetLoadSaveWindows(nullptr);
  }

  // From here on the guard of the event loop shows its messages as the
  // program does and names the files the reads refused; SIGTERM and SIGHUP
  // end the program as Exit does. The projects come next.
  Application& Hooked() {
    if (guarded != nullptr) {
      guarded->SetMessages(&app.messages());
      guarded->SetAfterEvent([this] { app.ShowRefusedFiles(); });
    }
    exit_signals.emplace(app);
    return app;
  }

  QtMessages& messages;
  QtEventPump pump;
  ToneSound sound;
  TProgressWindow progress;
  Application app;
  GuardedApplication* guarded;
  std::optional<ExitSignals> exit_signals;
  Projects projects;
  TMainForm window;
  std::optional<TLogo> logo;
  std::optional<TShowSum> show_sum;
  std::optional<QtFileChooser> files;
  std::optional<QtLoadSaveWindows> load_save;
  std::optional<OptionCommands> options;
  std::optional<HardwareCommands> hardware;
  std::optional<DeviceDialogHost> device_dialog;
  std::optional<QtCreatePageDialog> create_page_dialog;
  std::optional<CreatePage> create_page;
  std::optional<PeripheryWindows> periphery;
};

Program::Program(QtMessages& messages, const std::string& program_dir, BackendChoice backend)
    : parts_(std::make_unique<Parts>(messages, program_dir, std::move(backend))) {}

Program::~Program() = default;

Application& Program::app() {
  return parts_->app;
}
TMainForm& Program::window() {
  return parts_->window;
}
QtMessages& Program::messages() {
  return parts_->messages;
}
TProgressWindow& Program::progress() {
  return parts_->progress;
}
QtFileChooser& Program::files() {
  return *parts_->files;
}
QtLoadSaveWindows& Program::load_save() {
  return *parts_->load_save;
}
HardwareCommands& Program::hardware() {
  return *parts_->hardware;
}
DeviceDialogHost& Program::device_dialog() {
  return *parts_->device_dialog;
}
PeripheryWindows& Program::periphery() {
  return *parts_->periphery;
}

}  // namespace quenlet
