// Every window the program opens, under a window manager, as the program
// opens it (program_fixture.h), each through its command. Each top-level window up
// at that moment (the main window and what lies under the new one included)
// must wear the program's one frame: no decorations of the manager (so one
// title, the program's own band), nothing to minimise or maximise, the
// program's palette, and inside the main window where it fits. Pictures of
// the screen, the manager's frames included:
// build/screenshots/openbox_<window>_<n>x.png.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <set>

#include "app/application.h"
#include "app/shell_commands.h"
#include "platform/file_chooser.h"
#include "ui/app/about_box.h"
#include "ui/app/device_dialog_host.h"
#include "ui/app/hardware_commands.h"
#include "ui/app/head_form.h"
#include "ui/app/logo_window.h"
#include "ui/app/periphery_windows.h"
#include "ui/app/project_new.h"
#include "ui/app/verify_error.h"
#include "ui/buffer/block_dialog_window.h"
#include "ui/buffer/fill_sum_dialog_windows.h"
#include "ui/buffer/fuse_editor_window.h"
#include "ui/buffer/load_dialog_window.h"
#include "ui/buffer/load_save_windows.h"
#include "ui/buffer/main_edit.h"
#include "ui/buffer/pal_fill_dialog.h"
#include "ui/buffer/progress_window.h"
#include "ui/buffer/save_dialog_window.h"
#include "ui/buffer/show_sum_window.h"
#include "ui/controls/look.h"
#include "ui/controls/message_box_window.h"
#include "ui/controls/window_frame.h"
#include "ui/device/option_page_window.h"
#include "ui/device/select_ic_dialog.h"
#include "ui/platform/qt_file_chooser.h"
#include "ui/programmer/engineering_panel_widget.h"
#include "ui/programmer/hardware_option_window.h"
#include "wm/program_fixture.h"
#include "wm/wm_probe.h"

namespace quenlet::testing {
namespace {

// The roles a window shows its text, fields, buttons and selection in.
constexpr QPalette::ColorRole kLookRoles[] = {
    QPalette::Window, QPalette::WindowText, QPalette::Base,      QPalette::Text,
    QPalette::Button, QPalette::ButtonText, QPalette::Highlight, QPalette::HighlightedText};

class WindowFramesTest : public ProgramOnDisplayTest {
 protected:
  // The fuse device of the samples, so that the fuse editor has a map.
  WindowFramesTest() { device = {"Quenlet Demo", "QDG-16", "QDG-16.ini"}; }

  // The one frame, on one top-level window.
  void CheckFrame(const QWidget& window) {
    const QString what = window.objectName() + " \"" + window.windowTitle() + "\"";
    SCOPED_TRACE(what.toStdString());
    const WmFrame frame = WaitUntilManaged(window);
    EXPECT_TRUE(frame.managed);
    EXPECT_FALSE(frame.Decorated())
        << "the manager's frame: " << frame.decoration.left() << " " << frame.decoration.top()
        << " " << frame.decoration.right() << " " << frame.decoration.bottom();
    // openbox offers to minimise (and to fill the screen with) every
    // ordinary window whatever it asks for, from its keys and menus only.
    for (const char* action : {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}) {
      EXPECT_FALSE(frame.Offers(action)) << action;
    }
    const std::optional<WindowStyle> style = WindowStyleOf(window);
    ASSERT_TRUE(style.has_value()) << "not dressed";
    // The main window's plain buttons are white tiles; a picture's ground
    // is its own.
    const QPalette program = look::Palette(
        window.palette(), style->kind == WindowKind::Main ? look::kTile : look::kSurface);
    for (QPalette::ColorRole role : kLookRoles) {
      if (style->kind == WindowKind::Picture && role == QPalette::Window) continue;
      EXPECT_EQ(window.palette().color(role).rgb(), program.color(role).rgb())
          << "palette role " << role;
    }
    if (style->kind == WindowKind::Main) return;
    // One title: the program's band across the top, with the window's title.
    const QWidget* band = window.findChild<QWidget*>("TitleBand");
    if (style->kind == WindowKind::Dialog) {
      ASSERT_NE(band, nullptr) << "no title band";
      EXPECT_TRUE(band->isVisible());
      EXPECT_EQ(band->geometry(), QRect(0, 0, window.width(), band->height()));
    }
    const QRect inside = main().frameGeometry();
    const QRect at = window.frameGeometry();
    if (at.width() <= inside.width() && at.height() <= inside.height()) {
      EXPECT_TRUE(inside.contains(at)) << "past the main window";
    }
  }

  // Every window up now.
  void CheckEveryWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      const Qt::WindowType type = window->windowType();
      if (!window->isVisible() || type == Qt::Popup || type == Qt::ToolTip) continue;
      CheckFrame(*window);
      seen.insert(window->metaObject()->className());
    }
  }

  // Opens the modal Dialog through `open`, checks it and every window with
  // it, takes the picture and closes it.
  template <class Dialog>
  void Opens(const char* name, const std::function<void()>& open) {
    SCOPED_TRACE(name);
    bool came = false;
    WhenShown<Dialog>(
        [&](Dialog& dialog) {
          WaitUntilManaged(dialog);
          CheckEveryWindow();
          Picture(dialog, name);
        },
        &came);
    open();
    EXPECT_TRUE(came) << name << " did not open";
    Settle();
  }

  void TriggerEditor(const char* item) {
    main().findChild<TMainEdit*>()->PopupMenu()->findChild<QAction*>(item)->trigger();
  }

  std::set<std::string> seen;
};

TEST_F(WindowFramesTest, EveryDialogWearsTheOneFrame) {
  QWidget* w = &main();
  Picture(main(), "main_window");
  CheckEveryWindow();
  Opens<TLoadDlg>("load_dialog", [&] { program->load_save().RunLoadDialog(std::nullopt); });
  Opens<TLoadSaveDlg>("save_dialog", [&] { program->load_save().RunSaveDialog(); });
  Opens<TBlockDialog>("block_dialog", [&] { TriggerEditor("Block"); });
  Opens<TResizeBufDialog>("resize_dialog", [&] { TriggerEditor("Resize"); });
  Opens<TFillDataDialog>("fill_dialog", [&] { TriggerEditor("FillData"); });
  Opens<TGetSumDialog>("checksum_dialog", [&] { TriggerEditor("GetSum"); });
  Opens<TShowSum>("check_sum_summary", [&] { program->load_save().ShowSummaryModal(); });
  Opens<TSelectICDialog>("device_dialog", [&] { program->device_dialog().TypeClick(Layer::h); });
  Opens<TCurrentPageForm>("option_window", [&] { program->app().commands().parameters(); });
  Opens<THardWare_Option>("hardware_option", [&] { program->hardware().Setup_HintClick(); });
  Opens<TAboutBox>("about_box", [&] { program->app().commands().about(); });
  Opens<Tproject_new>("project_window",
                      [&] { program->periphery().ProjectWindow()->ShowModal({}); });
  Opens<TPalFillDataForm>("fuse_fill_dialog", [&] {
    auto* fill = w->findChild<Tform2*>()->findChild<QAbstractButton*>("Full_data");
    ASSERT_NE(fill, nullptr);
    fill->click();
  });
  Opens<MessageBoxWindow>("message_box", [&] {
    messages.Box("Exit Program?", "Exit:", MessageButtons::YesNo, MessageIcon::Question);
  });
  Opens<QInputDialog>("input_box", [&] {
    QtInputBox(program->hardware().PanelWidget()).Ask("Input", "Addr", "0");
  });
  Opens<QFileDialog>("file_chooser", [&] {
    FileDialogRequest request;
    request.initial_dir = Path("");
    program->files().ChooseOpen(request);
  });
}

// The windows of their own: the progress window over the main window, the
// splash and the banner (pictures without a title) and the verify list.
TEST_F(WindowFramesTest, WindowsOfTheirOwnWearItToo) {
  TProgressWindow& progress = program->progress();
  progress.SetCaption("Loading...");
  progress.Show();
  WaitUntilManaged(progress);
  CheckEveryWindow();
  Picture(progress, "progress_window");
  progress.SetCompletePauseMs(0);
  progress.Close();

  TVerify_error* verify = program->periphery().VerifyError();
  verify->show();
  WaitUntilManaged(*verify);
  CheckEveryWindow();
  Picture(*verify, "verify_error");
  verify->close();

  TLogo splash(dir_.string() + "/", messages);
  splash.show();
  WaitUntilManaged(splash);
  CheckEveryWindow();
  Picture(splash, "splash");
  splash.close();

  THeadForm banner(&main());
  banner.show();
  WaitUntilManaged(banner);
  CheckEveryWindow();
  Picture(banner, "banner");
  banner.close();
  for (const char* kind : {"quenlet::TLogo", "quenlet::THeadForm", "quenlet::TProgressWindow",
                           "quenlet::TVerify_error"}) {
    EXPECT_TRUE(seen.count(kind)) << kind;
  }
}

// A box that Qt opens by itself (the file chooser's answer to a name that
// is not there) wears the frame as well.
TEST_F(WindowFramesTest, QtsOwnBoxesWearItToo) {
  bool box_came = false;
  WhenShown<QFileDialog>([&](QFileDialog& chooser) {
    WhenShown<QMessageBox>(
        [&](QMessageBox& box) {
          WaitUntilManaged(box);
          EXPECT_TRUE(IsDressed(box));
          CheckEveryWindow();
          Picture(box, "file_chooser_box");
        },
        &box_came);
    auto* name = chooser.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, "missing.bin");
    QTest::keyClick(name, Qt::Key_Return);
  });
  FileDialogRequest request;
  request.initial_dir = Path("");
  request.must_exist = true;
  program->files().ChooseOpen(request);
  EXPECT_TRUE(box_came);
}

// A message box asked for by a dialog that stays on top opens above it.
TEST_F(WindowFramesTest, AMessageBoxOpensAboveTheDialogThatAsks) {
  bool box_came = false;
  WhenShown<TGetSumDialog>([&](TGetSumDialog& dialog) {
    WaitUntilManaged(dialog);
    WhenShown<MessageBoxWindow>(
        [&](MessageBoxWindow& box) {
          WaitUntilManaged(box);
          EXPECT_TRUE(ShownAbove(box, dialog));
          EXPECT_TRUE(ShownAbove(dialog, main()));
          CheckEveryWindow();
          Picture(box, "message_over_dialog");
        },
        &box_came);
    Type(dialog.findChild<QLineEdit*>("StardAddEdit"), "0000010");
    Type(dialog.findChild<QLineEdit*>("EndAddEdit"), "0000001");
    Click(dialog.findChild<QPushButton*>("GetSumBtn"));
  });
  TriggerEditor("GetSum");
  EXPECT_TRUE(box_came);
}

}  // namespace
}  // namespace quenlet::testing
