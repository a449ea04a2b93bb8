// The program's event guard: what an event handler throws never reaches
// Qt's event loop, and a file a click refuses is named at once.
#include "ui/app/guarded_application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <new>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "app/app_fixture.h"
#include "platform/ini_text.h"
#include "ui/app/device_dialog_host.h"
#include "ui/app/main_form.h"
#include "ui/device/select_ic_dialog.h"
#include "ui/dialog_script.h"

namespace quenlet::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class EventGuardTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    TakeRefusedFiles();
    Write("Select.ini",
          "[ITEM]\r\nValue=1\r\n0001=AMD\r\n[AMD]\r\nValue=2\r\n0001=AM29F010\r\n"
          "0002=AM29F040\r\nAM29F010=AM29F010.ini\r\nAM29F040=AM29F040.ini\r\n");
    Write("INI\\AM29F010.ini", kByteDevice);
    // A device file of 64 GiB (a hole on disk).
    ASSERT_TRUE(MakeSparseFile(dir_ / "INI" / "AM29F040.ini", uint64_t{64} << 30));
    Start();
    guard().SetMessages(&app->messages());
    guard().SetAfterEvent([this] { app->ShowRefusedFiles(); });
    form = std::make_unique<TMainForm>(*app);
    host = std::make_unique<DeviceDialogHost>(*app, *form);
    form->show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  void TearDown() override {
    guard().SetAfterEvent(nullptr);
    guard().SetMessages(nullptr);
    host.reset();
    form.reset();
    AppTest::TearDown();
  }
  static GuardedApplication& guard() {
    return *static_cast<GuardedApplication*>(QCoreApplication::instance());
  }
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<DeviceDialogHost> host;
};

TEST_F(EventGuardTest, WhatAClickThrowsEndsItWithAMessage) {
  // Qt's own frames that the exception passes through free nothing they
  // hold (a few bytes of the event and of the button's guards): what the
  // guard cannot give back.
#ifdef __SANITIZE_ADDRESS__
  const __lsan::ScopedDisabler qt_frames;
#endif
  QPushButton failing("Fails");
  QPushButton working("Works");
  int worked = 0;
  QObject::connect(&failing, &QPushButton::clicked, [] { throw std::bad_alloc(); });
  QObject::connect(&working, &QPushButton::clicked, [&] { ++worked; });
  failing.show();
  working.show();
  QTest::mouseClick(&failing, Qt::LeftButton);
  EXPECT_THAT(messages.errors, ElementsAre(Application::kOutOfMemoryText));
  QTest::mouseClick(&working, Qt::LeftButton);
  EXPECT_EQ(worked, 1);
}

// The part's preview reads its device file: the click names the file at
// once, the dialog stays up, OK refuses the part, and another part is
// chosen as ever.
TEST_F(EventGuardTest, AGiantDeviceFileIsNamedAtTheClick) {
  TSelectICDialog* dialog = &host->Dialog();
  bool named_while_open = false;
  QTimer::singleShot(0, dialog, [&, dialog] {
    PickRow(dialog->MaunListBox(), 0);
    PickRow(dialog->NumListBox(), 1);
    for (const std::string& text : Shown()) {
      named_while_open |= text.find("AM29F040.ini") != std::string::npos &&
                          text.find("too large") != std::string::npos;
    }
    QTest::mouseClick(dialog->OKBtn(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    PickRow(dialog->NumListBox(), 0);
    QTest::mouseClick(dialog->OKBtn(), Qt::LeftButton);
  });
  ASSERT_TRUE(app->StepClick(Step::Type, Layer::h));
  EXPECT_TRUE(named_while_open) << ::testing::PrintToString(Shown());
  EXPECT_THAT(Shown(), Contains(HasSubstr("AM29F040.ini")));
  EXPECT_EQ(app->SelectedType()[1], "AM29F010");
  EXPECT_EQ(std::filesystem::file_size(dir_ / "INI" / "AM29F040.ini"), uint64_t{64} << 30);
}

}  // namespace
}  // namespace quenlet::testing
