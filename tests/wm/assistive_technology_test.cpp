// What a screen reader is told while the program runs under a window
// manager (program_fixture.h): the events Qt hands the accessibility bridge,
// recorded in process. A message box is announced as an alert when it
// opens; a lamp and the fuse grid tell their changes as they happen.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <string>
#include <vector>

#include "app/application.h"
#include "ui/app/main_form.h"
#include "ui/buffer/fuse_editor_window.h"
#include "ui/controls/message_box_window.h"
#include "ui/controls/pal_show_box.h"
#include "ui/controls/status_lamp.h"
#include "wm/program_fixture.h"

namespace quenlet::testing {
namespace {

struct Heard {
  QAccessible::Event type;
  QObject* object;
  std::string description;  // the object's, when the event came
};

std::vector<Heard>& Record() {
  static std::vector<Heard> heard;
  return heard;
}

void Listen(QAccessibleEvent* event) {
  QAccessibleInterface* iface = event->accessibleInterface();
  Record().push_back({event->type(), event->object(),
                      iface ? iface->text(QAccessible::Description).toStdString() : ""});
}

class AssistiveTechnologyTest : public ProgramOnDisplayTest {
 protected:
  // The fuse device of the samples: its editor's grid.
  AssistiveTechnologyTest() { device = {"Quenlet Demo", "QDG-16", "QDG-16.ini"}; }

  void SetUp() override {
    ProgramOnDisplayTest::SetUp();
    if (IsSkipped()) return;
    if (!WindowManagerSession()->AccessibilityBus()) {
      GTEST_SKIP() << "no accessibility bus (Debian packages dbus-daemon and at-spi2-core)";
    }
    // Qt serves assistive technology once the bus is up; what it would send
    // there comes here instead.
    QElapsedTimer clock;
    clock.start();
    while (!QAccessible::isActive() && clock.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_TRUE(QAccessible::isActive());
    Record().clear();
    QAccessible::installUpdateHandler(&Listen);
  }
  void TearDown() override {
    QAccessible::installUpdateHandler(nullptr);
    ProgramOnDisplayTest::TearDown();
  }

  // What was told of `object` since the last look.
  std::vector<Heard> HeardOf(const QObject* object) {
    std::vector<Heard> of;
    for (const Heard& h : Record()) {
      if (h.object == object) of.push_back(h);
    }
    Record().clear();
    return of;
  }
  static bool Has(const std::vector<Heard>& heard, QAccessible::Event type,
                  const std::string& description = {}) {
    for (const Heard& h : heard) {
      if (h.type == type && (description.empty() || h.description == description)) return true;
    }
    return false;
  }
};

TEST_F(AssistiveTechnologyTest, AMessageBoxIsAnnouncedAsAnAlertWhenItOpens) {
  bool came = false;
  WhenShown<MessageBoxWindow>(
      [&](MessageBoxWindow& box) {
        WaitUntilManaged(box);
        const std::vector<Heard> heard = HeardOf(&box);
        EXPECT_TRUE(Has(heard, QAccessible::Alert));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&box)->role(), QAccessible::AlertMessage);
      },
      &came);
  messages.Box("Exit Program?", "Exit:", MessageButtons::YesNo, MessageIcon::Question);
  EXPECT_TRUE(came);
}

TEST_F(AssistiveTechnologyTest, ALampAndTheFuseGridTellTheirChanges) {
  auto* lamp = qobject_cast<TALed*>(main().Lamp("EraseALed"));
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(lamp)->role(), QAccessible::Indicator);
  Record().clear();
  lamp->ChangeValue(true);
  EXPECT_TRUE(Has(HeardOf(lamp), QAccessible::DescriptionChanged, "Blinking"));
  lamp->ChangeValue(false);
  EXPECT_TRUE(Has(HeardOf(lamp), QAccessible::DescriptionChanged, "Off"));

  auto* editor = main().findChild<Tform2*>();
  ASSERT_NE(editor, nullptr);
  // The editor comes up as the Edit step brings it: only what shows takes keys.
  ASSERT_TRUE(program->app().StepClick(Step::Edit, Layer::h));
  Settle();
  ASSERT_TRUE(editor->isVisible());
  TPalShowBox* grid = editor->PalShowBox1();
  QTest::keyClick(grid, Qt::Key_Right);
  EXPECT_TRUE(Has(HeardOf(grid), QAccessible::DescriptionChanged, "Fuse 1: Intact"));
  QTest::keyClick(grid, Qt::Key_1);  // blows fuse 1 and moves on
  QTest::keyClick(grid, Qt::Key_Left);
  EXPECT_TRUE(Has(HeardOf(grid), QAccessible::DescriptionChanged, "Fuse 1: Blown"));
}

}  // namespace
}  // namespace quenlet::testing
