// A whole session on a copy of the sample program folder, as `make run`
// starts it: the last device restored, the unit there, missing or of another
// model, and the way out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/projects.h"
#include "programmer/protocol.h"
#include "run_fixture.h"
#include "scripted_dialogs.h"
#include "support/sample_program_folder.h"

namespace quenlet::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Sessions on the copied sample folder, started with the simulated unit and its run sequences.
class LibrarySessionTest : public RunTest {
 protected:
  // The sample EPROM as the last choice, with erase-less steps ticked.
  Application& StartOnSampleDevice() {
    // The History_1.ini keys are written before StartAndShow, so the start restores QD27-256 from
    // them.
    CopySampleProgramFolder(dir_);
    IniFile h = History();
    h.WriteString("SelectDlg", "Manufacturer", "Quenlet Demo");
    h.WriteString("SelectDlg", "TypeNum", "QD27-256");
    h.WriteString("SelectDlg", "IcFileName", Path("") + "INI\\QD27-256.ini");
    h.WriteString("SelectDlg", "ProcessMode", "+C+P+V");
    StartAndShow();
    // The run sequences are installed after the start; ExitIsRefusedWhileAPassRuns runs auto_run
    // through them.
    InstallRunSequences(*app);
    return *app;
  }
};

TEST_F(LibrarySessionTest, StartsSilentlyOnTheRestoredDeviceAndExitsOnYes) {
  StartOnSampleDevice();
  EXPECT_THAT(Shown(), IsEmpty());
  EXPECT_EQ(app->device().Name, "QD27-256");
  EXPECT_FALSE(app->NoDeviceChosen());
  EXPECT_EQ(window.closes, 0);

  // Answering No to the exit question keeps the window open. CheckBox4 is then unticked before the
  // Yes.
  messages.answers = {MessageResult::No};
  EXPECT_FALSE(app->ExitClick());
  EXPECT_EQ(window.closes, 0);
  app->pictures().TickBox(RunBox::CheckBox4, false);
  messages.answers = {MessageResult::Yes};
  EXPECT_TRUE(app->ExitClick());
  EXPECT_EQ(window.closes, 1);
  EXPECT_THAT(messages.texts(),
              ElementsAre(Application::kExitQuestion, Application::kExitQuestion));
  // The ticked steps are written on exit: without CheckBox4, "+C+P+V" becomes "+C+P".
  EXPECT_EQ(History().ReadString("SelectDlg", "ProcessMode", ""), "+C+P");
}

TEST_F(LibrarySessionTest, WithoutAUnitOrWithAnotherModelSaysSoOnce) {
  struct Row {
    const char* name;
    std::function<void(SimulatedBackend&)> unit;
    const char* said;
    int closes;
  };
  for (const Row& row : {
           // before_start changes the simulated backend before the application starts. Only the
           // other-model row closes the window.
           Row{"no unit", [](SimulatedBackend& s) { s.SetUnitPresent(false); },
               "Please Open your USB", 0},
           Row{"another model", [](SimulatedBackend& s) { s.unit().SetModel("OTHER-UNIT"); },
               "Please connect Quenlet unit", 1},
       }) {
    SCOPED_TRACE(row.name);
    before_start = row.unit;
    StartOnSampleDevice();
    EXPECT_THAT(Shown(), ElementsAre(row.said));
    EXPECT_EQ(window.closes, row.closes);
    if (row.closes == 1) {
      // The identification was the last thing the other unit heard.
      EXPECT_THAT(sim->unit().log().TransferLines(), ElementsAre("IN 41 0000 0000 22"));
    }
    // The app, the fakes and the folder are all rebuilt by hand, because the loop starts the
    // application twice within one test.
    app.reset();
    messages = FakeMessages();
    window = RecordingShellWindow();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
}

TEST_F(LibrarySessionTest, ExitIsRefusedWhileAPassRuns) {
  StartOnSampleDevice();
  int refused = 0;
  // Each pump during the auto run tries to exit, and each refusal is counted.
  pump.on_pump = [&](int) { refused += app->ExitClick() ? 0 : 1; };
  EXPECT_TRUE(app->RunCommand(app->commands().auto_run));
  EXPECT_GT(refused, 0);
  EXPECT_EQ(app->state().PassCount, 1u);
  EXPECT_THAT(messages.texts(), IsEmpty());
  EXPECT_EQ(window.closes, 0);
  EXPECT_EQ(app->state().ExitInProgress, 0);
}

TEST_F(LibrarySessionTest, TheSampleProjectOpensItsOwnDataFile) {
  StartOnSampleDevice();
  Projects projects(*app);
  projects.LoadProjectList();
  ScriptedDialogs dialogs(*app);
  app->SetLoadSaveWindows(&dialogs);
  // The first project in the list is opened by a double-click inside RunCommand, with the scripted
  // dialogs answering its load.
  ASSERT_TRUE(app->RunCommand([&] { projects.ListView1DblClick(0); }));
  app->SetLoadSaveWindows(nullptr);
  // Source=Samples\QD27-256.HEX names the sample's file as it lies on disk.
  EXPECT_THAT(Shown(), Not(Contains("Not Found File ! ")));
  // The loaded path uses a forward slash, while the project names its source with a backslash.
  EXPECT_EQ(app->LoadPathText(), Path("Samples/QD27-256.HEX"));
  const auto bytes = app->buffer().Bytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 7), "Quenlet");
  EXPECT_EQ(IniFile(Path("Project.ini")).ReadString("Temp", "Source", ""),
            Path("Samples/QD27-256.HEX"));
}

}  // namespace
}  // namespace quenlet::testing
