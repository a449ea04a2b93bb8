// The program over settings and library files of any size and state: a file
// far larger than any real one is refused and named, and the program starts
// and goes on; a command reads a settings file once; a settings file that
// cannot be read is never written over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/copy_steps.h"
#include "app/projects.h"
#include "device/option_block.h"
#include "device/select_ic_logic.h"
#include "platform/ini_text.h"
#include "run_fixture.h"
#include "scripted_dialogs.h"
#include "support/open_counter.h"
#include "support/program_dir.h"

namespace quenlet::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;

constexpr uint64_t kGiant = uint64_t{64} << 30;

// A program folder with every settings and library file in use.
class SettingsFilesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    TakeRefusedFiles();
    Write("Select.ini",
          "[ITEM]\r\nValue=1\r\n0001=AMD\r\n[AMD]\r\nValue=1\r\n0001=AM29F010\r\n"
          "AM29F010=AM29F010.ini\r\n");
    Write("INI\\AM29F010.ini", std::string(kByteDevice) + "Menu=AM29F010.mnu\r\n");
    Write("MENU\\AM29F010.mnu",
          "[CurrentUserPage]\r\nTotal=1\r\n[CurrentUserPage_0]\r\nComponentTotal=1\r\n"
          "ComponentType0=0\r\nValueType0=0\r\n");
    Write("SelIcHst.ini",
          "[HISTORY]\r\nCurrent=0\r\n0=AMD_IC_AM29F010\r\nLast=AMD_IC_AM29F010\r\n");
    Write("Project.ini", "[1]\r\nVendor=AMD\r\nID=AM29F010\r\nSource=+E\r\nProg=+E\r\n");
    Write("url\\URLList.ini", "[Index]\r\nAMD=amd.pdf\r\n");
    Write("temp.ini", "[Value]\r\n");
    Write("logo_p.ini", "[Main]\r\nHandle=1\r\n");
    ChooseDevice("INI/AM29F010.ini");
  }

  // Start-up as the window runs it, with the project list.
  void StartProgram() {
    Start();
    projects = std::make_unique<Projects>(*app);
    app->WindowCreated(4242);
    app->RestoreLastSession();
  }
  // The device dialog, as the Type step runs it: the lists, a part's
  // preview, the manufacturer's document and OK.
  void ChooseInDialog() {
    app->RunCommand([this] {
      SelectIcDialogLogic dialog(
          SelectIcEnv{app->paths(), app->state(), app->device(), app->messages(), opener, setup});
      dialog.FormCreate();
      dialog.BeforeShow();
      dialog.MaunListBoxClick(0);
      dialog.NumListBoxClick(0);
      dialog.ConnetWEBBitBtnClick();
      dialog.OKBtnClick();
    });
  }
  // The option values of the device's pages, as a read of the unit's
  // option block stores them.
  void StoreOptions() {
    app->RunCommand(
        [this] { StoreOptionBlock(OptionBlock{}, Path("MENU/AM29F010.mnu"), Path("temp.ini")); });
  }
  void TearDown() override {
    projects.reset();
    AppTest::TearDown();
  }

  std::unique_ptr<Projects> projects;
  FakeDocumentOpener opener;
  RecordingDeviceSetup setup;
};

struct GiantFile {
  const char* name;
  const char* file;
};

class GiantFileTest : public SettingsFilesTest, public ::testing::WithParamInterface<GiantFile> {};

// Each file at 64 GiB (a hole on disk): the program starts, runs the device
// dialog and stores options, names the file once, and leaves it as it is.
TEST_P(GiantFileTest, IsRefusedAndTheProgramGoesOn) {
  const fs::path file = dir_ / GetParam().file;
  ASSERT_TRUE(MakeSparseFile(file, kGiant));
  const auto modified = fs::last_write_time(file);

  StartProgram();
  EXPECT_TRUE(app->Restored());
  ChooseInDialog();
  StoreOptions();
  ChooseInDialog();

  const std::string name = file.filename().string();
  int named = 0;
  for (const std::string& text : Shown()) {
    named += text.find(name) != std::string::npos && text.find("too large") != std::string::npos;
  }
  EXPECT_EQ(named, 1) << ::testing::PrintToString(Shown());
  EXPECT_EQ(fs::file_size(file), kGiant);
  EXPECT_EQ(fs::last_write_time(file), modified);
  // And the program still takes commands.
  bool ran = false;
  EXPECT_TRUE(app->RunCommand([&] { ran = true; }));
  EXPECT_TRUE(ran);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GiantFileTest,
    ::testing::Values(GiantFile{"History", "History_1.ini"}, GiantFile{"Ring", "SelIcHst.ini"},
                      GiantFile{"Catalogue", "Select.ini"},
                      GiantFile{"LastDevice", "INI/AM29F010.ini"},
                      GiantFile{"OptionPages", "MENU/AM29F010.mnu"},
                      GiantFile{"OptionValues", "temp.ini"}, GiantFile{"Projects", "Project.ini"},
                      GiantFile{"Documents", "url/URLList.ini"},
                      GiantFile{"WindowHandle", "logo_p.ini"}),
    [](const ::testing::TestParamInfo<GiantFile>& info) { return info.param.name; });

// A command reads History_1.ini once for each state of it, however many of
// its settings it asks: the Load step remembers the dialog's choices and
// CommonDataSelect, and reads the device's file name and the run settings
// between.
class ReadsPerCommandTest : public RunTest {};

TEST_F(ReadsPerCommandTest, AStepReadsTheSettingsOncePerChange) {
  StartWith("QD27-256", "+E+C+P+V");
  InstallCopySteps(*app, FuseEditorSteps{});
  ScriptedDialogs dialogs(*app);
  app->SetLoadSaveWindows(&dialogs);
  Write("data.bin", std::string(0x100, '\x5A'));
  dialogs.load_name = Path("data.bin");
  OpenCounter opens(dir_.string());
  ASSERT_TRUE(opens.ok());
  EXPECT_TRUE(app->StepClick(Step::Load, Layer::h));
  app->SetLoadSaveWindows(nullptr);
  const std::vector<int> per_state = opens.OpensPerState("History_1.ini");
  ASSERT_GT(per_state.size(), 1u) << "the dialog wrote nothing";
  // Each state is read once, and once more by the write that replaces it.
  for (size_t i = 0; i + 1 < per_state.size(); ++i) EXPECT_LE(per_state[i], 2) << i;
  EXPECT_LE(per_state.back(), 1);
  EXPECT_EQ(app->LoadPathText(), Path("data.bin"));
}

// History_1.ini is there but cannot be read: the dialog's write fails with
// the program's message, and the file stays.
TEST_F(SettingsFilesTest, ASettingsFileThatCannotBeReadIsNotWrittenOver) {
  fs::remove(Path("History_1.ini"));
  ASSERT_EQ(::mkfifo(Path("History_1.ini").c_str(), 0600), 0);
  StartProgram();
  app->RunCommand([this] {
    SelectIcDialogLogic dialog(
        SelectIcEnv{app->paths(), app->state(), app->device(), app->messages(), opener, setup});
    dialog.FormCreate();
    dialog.CancelBtnClick();
  });
  EXPECT_THAT(messages.texts(),
              Contains(AllOf(HasSubstr("Cannot write file"), HasSubstr("History_1.ini"))));
  EXPECT_TRUE(fs::is_fifo(Path("History_1.ini")));
}

}  // namespace
}  // namespace quenlet::testing
