// SIGTERM and SIGHUP end the program as Exit does, without its question,
// after the command that runs: the real signal, raised in the test's own
// process, through the real event loop and main window.
#include "ui/app/exit_signals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>

#include "app/app_fixture.h"
#include "ui/app/main_form.h"

namespace quenlet::testing {
namespace {

class ExitSignalsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    StartAndShow();
    form = std::make_unique<TMainForm>(*app);
    QObject::connect(form.get(), &TMainForm::Closed, [this] { closed = true; });
    signals_ = std::make_unique<ExitSignals>(*app);
    form->show();
    app->TickStepBoxes({true, true, false, false, false});
  }
  void TearDown() override {
    signals_.reset();
    form.reset();
    AppTest::TearDown();
  }
  // Runs the event loop until the window closed, for at most five seconds.
  bool RunUntilClosed() {
    QElapsedTimer waited;
    waited.start();
    while (!closed && waited.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return closed;
  }

  std::unique_ptr<TMainForm> form;
  std::unique_ptr<ExitSignals> signals_;
  bool closed = false;
};

class ExitSignalTest : public ExitSignalsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ExitSignalTest, EndsTheProgramAsExitDoes) {
  ::raise(GetParam());
  EXPECT_TRUE(RunUntilClosed());
  EXPECT_TRUE(app->ExitConfirmed());
  EXPECT_THAT(messages.boxes, ::testing::IsEmpty());
  EXPECT_EQ(History().ReadString("SelectDlg", "ProcessMode", ""), "+E+C");
}

INSTANTIATE_TEST_SUITE_P(Signals, ExitSignalTest, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == SIGTERM ? "Term" : "Hangup";
                         });

// The signal comes while a command writes a file and waits on a dialog: the
// dialog is cancelled, the write goes to its end, then the program ends.
TEST_F(ExitSignalsTest, TheCommandThatRunsEndsFirst) {
  bool dialog_cancelled = false;
  bool written = false;
  app->RunCommand([&] {
    ::raise(SIGTERM);
    QDialog dialog(form.get());
    dialog.setModal(true);
    QTimer::singleShot(2000, &dialog, &QDialog::accept);  // never, unless the signal is lost
    dialog_cancelled = dialog.exec() == QDialog::Rejected;
    EXPECT_FALSE(app->ExitConfirmed());
    written = History().WriteString("SaveDlg", "Name", "after the signal");
  });
  EXPECT_TRUE(dialog_cancelled);
  EXPECT_TRUE(written);
  EXPECT_TRUE(RunUntilClosed());
  EXPECT_EQ(History().ReadString("SaveDlg", "Name", ""), "after the signal");
  EXPECT_EQ(History().ReadString("SelectDlg", "ProcessMode", ""), "+E+C");
}

}  // namespace
}  // namespace quenlet::testing
