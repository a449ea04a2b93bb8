#pragma once
// The whole program under a window manager, for window tests that drive it
// as a user does: the program built as main() builds it (Program) with the
// simulated unit on a copy of the sample folder, its main window shown and
// framed by openbox, and pictures of the screen.
//
//   class MyTest : public ProgramOnDisplayTest {};
//   TEST_F(MyTest, Something) {
//     WhenShown<TLoadDlg>([&](TLoadDlg& d) { WaitUntilManaged(d); ... });
//     program->load_save().RunLoadDialog(std::nullopt);
//     Picture(dialog, "load");   // build/screenshots/openbox_load_<n>x.png
//   }
//
// Each case skips when there is no window manager (x_session.h). Set
// `device` in the constructor of a subclass for another restored device.
#include <gtest/gtest.h>
#include <QRect>
#include <QScreen>
#include <QString>
#include <memory>
#include <string>

#include "platform/ini_file.h"
#include "programmer/simulated_backend.h"
#include "support/sample_program_folder.h"
#include "support/temp_dir.h"
#include "ui/app/main_form.h"
#include "ui/app/program.h"
#include "ui/app/qt_services.h"
#include "ui/dialog_script.h"
#include "ui/screenshot.h"
#include "wm/wm_probe.h"

namespace quenlet::testing {

// "1x" or "2x": the scale the test runs at (QT_SCALE_FACTOR).
inline QString ScaleName() {
  const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
  return (factor.isEmpty() ? QStringLiteral("1") : QString::fromLatin1(factor)) + "x";
}

class ProgramOnDisplayTest : public TempDirTest {
 protected:
  struct RestoredDevice {
    const char* manufacturer;
    const char* part;
    const char* file;  // below INI\ of the program folder
  };

  void SetUp() override {
    TempDirTest::SetUp();
    QUENLET_NEED_WINDOW_MANAGER();
    CopySampleProgramFolder(dir_);
    IniFile history(Path("History_1.ini"));
    history.WriteString("SelectDlg", "Manufacturer", device.manufacturer);
    history.WriteString("SelectDlg", "TypeNum", device.part);
    history.WriteString("SelectDlg", "IcFileName", Path("") + "INI\\" + device.file);
    UseProgramLook();
    auto unit = std::make_unique<SimulatedBackend>();
    sim = unit.get();
    BackendChoice choice;
    choice.simulated = sim;
    choice.backend = std::move(unit);
    program = std::make_unique<Program>(messages, dir_.string() + "/", std::move(choice));
    main().show();
    WaitUntilManaged(main());
    Settle();  // the queued restore
  }
  void TearDown() override {
    program.reset();
    TempDirTest::TearDown();
  }

  TMainForm& main() { return program->window(); }

  // The screen around the main window and `window`, the manager's frames
  // included: build/screenshots/openbox_<name>_<scale>.png.
  void Picture(const QWidget& window, const QString& name) {
    const QMargins around(16, 16, 16, 16);
    const QRect area = (main().frameGeometry() | window.frameGeometry()).marginsAdded(around) &
                       main().screen()->geometry();
    SaveScreenshot(ScreenPicture(area), QString("openbox_%1_%2").arg(name, ScaleName()));
  }

  RestoredDevice device{"Quenlet Demo", "QD27-256", "QD27-256.ini"};
  QtMessages messages;
  SimulatedBackend* sim = nullptr;
  std::unique_ptr<Program> program;
};

}  // namespace quenlet::testing
