// Stop as the operator gives it: the real main window, the program's own
// event pump and message boxes, and input events posted while a step of an
// AutoRun pass is on the wire, by mouse, by key and by the press of
// assistive technology. A Stop is seen in the pump its input arrives in: the
// step that was transferring finishes, the next sends nothing, and the pass
// ends stopped (also when that pump is the one that counts the pass).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "app/run_fixture.h"
#include "app/run_sequences.h"
#include "programmer/simulated_backend.h"
#include "ui/app/copy_page_wiring.h"
#include "ui/app/main_form.h"
#include "ui/app/qt_services.h"
#include "ui/app/skin_stack.h"
#include "ui/buffer/load_save_windows.h"
#include "ui/buffer/show_sum_window.h"
#include "ui/device/option_commands.h"
#include "ui/dialog_script.h"
#include "ui/screenshot.h"

namespace quenlet::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The simulated unit, with a look at each control request as it arrives:
// the moment a step's device work is on the wire.
class TappedBackend : public UsbBackend {
 public:
  TappedBackend() : inner_(std::make_unique<SimulatedBackend>()) {}
  SimulatedBackend* simulated() { return inner_.get(); }
  std::function<void(const VendorRequest&)> on_request;

  int Enumerate() override { return inner_->Enumerate(); }
  bool ReadDeviceDescriptor(int n, DeviceDescriptor& d) override {
    return inner_->ReadDeviceDescriptor(n, d);
  }
  bool Open(int number) override { return inner_->Open(number); }
  void Close() override { inner_->Close(); }
  int ControlTransfer(const VendorRequest& request, uint8_t* data) override {
    if (on_request) on_request(request);
    return inner_->ControlTransfer(request, data);
  }
  int64_t BulkRead(uint8_t* data, uint32_t count) override { return inner_->BulkRead(data, count); }
  int64_t BulkWrite(const uint8_t* data, uint32_t count) override {
    return inner_->BulkWrite(data, count);
  }

 private:
  std::unique_ptr<SimulatedBackend> inner_;
};

// The program's message boxes, each answered by the operator as soon as it
// is up; what they said, and how much had gone to the unit then.
class AnsweredMessages : public QtMessages {
 public:
  explicit AnsweredMessages(std::function<size_t()> wire) : wire_(std::move(wire)) {}
  void Show(const std::string& text) override {
    said.push_back(text);
    wire_when_said.push_back(wire_());
    QTimer::singleShot(0, [] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        QTest::keyClick(box, Qt::Key_Return);
      }
    });
    QtMessages::Show(text);
  }
  std::vector<std::string> said;
  std::vector<size_t> wire_when_said;

 private:
  std::function<size_t()> wire_;
};

// An assistive technology's press, which arrives as an event of its own.
class AccessibilityPress : public QObject {
 public:
  explicit AccessibilityPress(QWidget* target) : target_(target) {}
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(target_);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
  }

 private:
  QWidget* target_;
};

enum class Input { Mouse, Space, Enter, Accessibility };

// The steps of the pass, in order, by their operation numbers.
constexpr int kStepOperations[] = {0x02, 0x04, 0x05, 0x01, 0x07};

class StopInputTest : public RunTest {
 protected:
  // The window on the sample device INI/<device>.ini, every step ticked.
  void Start(const std::string& device) {
    CopyLibrary();
    ChooseDevice("INI/" + device + ".ini", "+E+C+P+V+S");
    auto tapped = std::make_unique<TappedBackend>();
    tap = tapped.get();
    sim = tap->simulated();
    BackendChoice choice;
    choice.simulated = sim;
    choice.backend = std::move(tapped);
    answered = std::make_unique<AnsweredMessages>([this] { return Transfers().size(); });
    app = std::make_unique<Application>(dir_.string(), std::move(choice),
                                        AppServices{*answered, sound, real_pump, progress});
    form = std::make_unique<TMainForm>(*app);
    show_sum = std::make_unique<TShowSum>(form.get());
    load_save = std::make_unique<QtLoadSaveWindows>(form.get(), app->operations(), *app, chooser,
                                                    *show_sum, Path("quenlet.ini"));
    app->SetLoadSaveWindows(load_save.get());
    InstallCopyPage(*app, *form, chooser, *load_save);
    options = std::make_unique<OptionCommands>(*app, form.get());
    answered->SetParent(form.get());
    app->state().SoundOn = 1;
    form->show();
    Settle();  // the queued restore
    Forget();
    answered->said.clear();
    answered->wire_when_said.clear();
  }
  void TearDown() override {
    if (app) app->SetLoadSaveWindows(nullptr);
    options.reset();
    load_save.reset();
    show_sum.reset();
    form.reset();
    app.reset();
    RunTest::TearDown();
  }

  // Posts the operator's Stop, to be taken by the next turn of the queue.
  void PostStop(Input input) {
    SkinStack* stop = form->Stack("Stop");
    const QPointF at = QRectF(stop->rect()).center();
    const QPointF global = stop->mapToGlobal(at);
    switch (input) {
      case Input::Mouse:
        QCoreApplication::postEvent(
            stop, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(
            stop, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                  Qt::NoButton, Qt::NoModifier));
        break;
      case Input::Space:
        QCoreApplication::postEvent(
            stop, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
        QCoreApplication::postEvent(
            stop, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
        break;
      case Input::Enter:
        QCoreApplication::postEvent(
            stop, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
        break;
      case Input::Accessibility:
        press = std::make_unique<AccessibilityPress>(stop);
        QCoreApplication::postEvent(press.get(), new QEvent(QEvent::User));
        break;
    }
  }

  TappedBackend* tap = nullptr;
  QtEventPump real_pump;
  std::unique_ptr<AnsweredMessages> answered;
  std::unique_ptr<AccessibilityPress> press;
  FakeFileChooser chooser;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TShowSum> show_sum;
  std::unique_ptr<QtLoadSaveWindows> load_save;
  std::unique_ptr<OptionCommands> options;
};

struct StopCase {
  Input input;
  size_t during;  // index of the step whose device work is on the wire
};

class StopDuringAStep : public StopInputTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopDuringAStep, IsSeenInTheNextPumpAndNothingIsSentAfterIt) {
  const StopCase c = GetParam();
  Start("QDP-14");
  bool posted = false;
  tap->on_request = [&](const VendorRequest& r) {
    if (posted || r.request != request::kRun) return;
    if ((r.index >> 8) != kStepOperations[c.during]) return;
    posted = true;
    PostStop(c.input);
  };
  ClickPicture(form->Stack("AutoRun"));
  ASSERT_TRUE(posted);

  // The step that was on the wire finished; none after it began.
  EXPECT_THAT(Operations(), ElementsAreArray(std::begin(kStepOperations),
                                             std::begin(kStepOperations) + c.during + 1));
  ASSERT_THAT(answered->said, ElementsAre(kUserStopText));
  EXPECT_EQ(Transfers().size(), answered->wire_when_said[0]);
  EXPECT_EQ(form->ResultView()->TopLayer(), "Fail");
  EXPECT_EQ(form->CountLabel()->text(), "0");
  EXPECT_EQ(PassSounds(), 0);
  EXPECT_THAT(sound.beeps, ElementsAre(Sound::kStopBeep, Sound::kStopBeep));
  EXPECT_EQ(app->state().RunReady, 1);
  if (c.input == Input::Mouse && c.during == 2) {
    EXPECT_TRUE(SaveScreenshot(*form, "copy-pass-stopped-during-program"));
  }
}

std::vector<StopCase> AllCases() {
  std::vector<StopCase> cases;
  for (Input input : {Input::Mouse, Input::Space, Input::Enter, Input::Accessibility}) {
    for (size_t step = 0; step < std::size(kStepOperations); ++step) cases.push_back({input, step});
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<StopCase>& info) {
  constexpr const char* kInputs[] = {"Mouse", "Space", "Enter", "Accessibility"};
  constexpr const char* kSteps[] = {"Erase", "Blank", "Program", "Verify", "Protect"};
  return std::string(kInputs[static_cast<int>(info.param.input)]) + "During" +
         kSteps[info.param.during];
}

INSTANTIATE_TEST_SUITE_P(Inputs, StopDuringAStep, ::testing::ValuesIn(AllCases()), CaseName);

// After the pass, the control the operator started it from says how it
// ended, for a screen reader to speak where the operator is.
TEST_F(StopInputTest, TheAutoRunButtonTellsHowTheLastPassEnded) {
  Start("QDP-14");
  SkinStack* auto_run = form->Stack("AutoRun");
  auto_run->setFocus(Qt::TabFocusReason);
  QTest::keyClick(auto_run, Qt::Key_Space);
  Settle();
  EXPECT_EQ(form->CountLabel()->text(), "1");
  EXPECT_EQ(auto_run->accessibleDescription(), "Last pass: PASS, 1 passes");

  bool posted = false;
  tap->on_request = [&](const VendorRequest& r) {
    if (!posted && r.request == request::kRun) {
      posted = true;
      PostStop(Input::Mouse);
    }
  };
  QTest::keyClick(auto_run, Qt::Key_Space);
  Settle();
  EXPECT_EQ(auto_run->accessibleDescription(), "Last pass: stopped, 1 passes");
  // The tile of a step that failed says why.
  tap->on_request = nullptr;
  sim->unit().FailRequest(request::kRun);
  SkinStack* erase = form->Stack("erace_n");
  ClickPicture(erase);
  Settle();
  EXPECT_EQ(erase->accessibleDescription(), "failed: Command 0x49 Fail!");
}

// An option device whose option page cannot be read after the chip: the
// read fails where the operator looks, and no confirm or pass follows.
TEST_F(StopInputTest, AFailedReadOfAnOptionDeviceShowsItsFailure) {
  Start("QDO-008");
  sim->unit().FailRequest(request::kAreaRead);
  ClickPicture(form->Stack("read_n"));
  EXPECT_EQ(form->Stack("read_n")->TopLayer(), "read_f");
  EXPECT_NE(form->ResultView()->TopLayer(), "Pass");
  EXPECT_EQ(PassSounds(), 0);
  EXPECT_THAT(Operations(), ElementsAre(0x01, 0x0B));  // no confirm after it
  EXPECT_TRUE(SaveScreenshot(*form, "copy-read-option-page-failed"));
}

// A unit that keeps the data verifies the chip itself: a verify that passes
// shows Pass and sounds it once.
TEST_F(StopInputTest, AHeldDataVerifyThatPassesShowsAndSoundsIt) {
  Start("QDH-016");
  ClickPicture(form->Stack("prog_n"));
  Forget();
  ClickPicture(form->Stack("verify_n"));
  EXPECT_THAT(Operations(), ElementsAre(0x06));
  EXPECT_EQ(form->Stack("verify_n")->TopLayer(), "verify_p");
  EXPECT_EQ(form->ResultView()->TopLayer(), "Pass");
  EXPECT_THAT(sound.beeps, ElementsAre(Sound::kStandardBeep));
  EXPECT_TRUE(SaveScreenshot(*form, "copy-held-data-verify-passed"));
}

}  // namespace
}  // namespace quenlet::testing
