// The device dialog's OK through the application object, on a copy of the
// sample library with the simulated unit: the buffer, the programmer and
// the sum follow the chosen device, and the next start restores it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/device_setup.h"
#include "app_fixture.h"
#include "device/select_ic_logic.h"
#include "platform/strprintf.h"
#include "programmer/not_connected.h"
#include "support/program_dir.h"

namespace quenlet::testing {
namespace {

namespace fs = std::filesystem;

class DeviceChoiceTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The shipped library as the build lays it out, without what the
    // program writes.
    const fs::path library(QUENLET_PROGRAM_DIR);
    for (const char* entry : {"Select.ini", "INI", "FPGA", "URL", "Bmpdata", "39F0x0.drv"}) {
      fs::copy(library / entry, dir_ / entry, fs::copy_options::recursive);
    }
  }
  // The dialog over the running application, as the window makes it.
  std::unique_ptr<SelectIcDialogLogic> Dialog() {
    setup = std::make_unique<ProgrammerDeviceSetup>(
        app->operations(), [this] { return app->LoadDeviceAndSizeBuffer(); });
    auto logic = std::make_unique<SelectIcDialogLogic>(
        SelectIcEnv{app->paths(), app->state(), app->device(), app->messages(), opener, *setup});
    logic->FormCreate();
    return logic;
  }
  static void Choose(SelectIcDialogLogic& logic, const std::string& maker,
                     const std::string& part) {
    const auto& m = logic.Manufacturers();
    logic.MaunListBoxClick(static_cast<size_t>(std::find(m.begin(), m.end(), maker) - m.begin()));
    const auto& p = logic.Parts();
    logic.NumListBoxClick(static_cast<size_t>(std::find(p.begin(), p.end(), part) - p.begin()));
    ASSERT_EQ(logic.ChosenPart(), part);
  }
  int Count(const std::string& line) const {
    const std::vector<std::string> lines = sim->unit().log().TransferLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

  FakeDocumentOpener opener;
  std::unique_ptr<ProgrammerDeviceSetup> setup;
};

TEST_F(DeviceChoiceTest, OkConfiguresBufferAndProgrammerAndShowsTheSum) {
  StartAndShow();
  auto dialog = Dialog();
  Choose(*dialog, "General Type", "QD29-1MW");
  sim->unit().log().Clear();
  const int blocks = sim->unit().parameter_blocks_received();
  ASSERT_TRUE(dialog->OKBtnClick());
  // Word-wide 64 K words: a buffer of the device's 128 KB.
  EXPECT_EQ(app->device().Name, "QD29-1MW");
  EXPECT_EQ(app->device().IcDeviceSize, 0x20000u);
  EXPECT_EQ(app->buffer().Bytes().size(), 0x20000u + DataBuffer::kSizeExtra);
  EXPECT_GT(sim->unit().parameter_blocks_received(), blocks);
  EXPECT_EQ(Count("OUT 47 4000 4000 0"), 8);  // the device's driver and the default one
  EXPECT_EQ(Count("OUT 49 4000 0B00 0"), 0);
  EXPECT_EQ(app->pictures().SumText(), "00000000");  // an empty buffer

  // A device whose programmer keeps the data: the programmer's own sum.
  Choose(*dialog, "Quenlet Demo", "QDH-016");
  ASSERT_TRUE(dialog->OKBtnClick());
  EXPECT_EQ(Count("OUT 49 4000 0B00 0"), 1);
  EXPECT_EQ(app->pictures().SumText(), strprintf("%08X", unsigned{sim->unit().HeldChecksum()}));
  // A buffer larger than the device stays as large.
  EXPECT_EQ(app->buffer().Bytes().size(), 0x20000u + DataBuffer::kSizeExtra);
  EXPECT_TRUE(Shown().empty()) << Shown().front();
  EXPECT_EQ(dialog->Ring().Last(), "Quenlet Demo_IC_QDH-016");

  // The next start loads the device chosen last and the dialog opens on it.
  dialog.reset();
  app.reset();
  StartAndShow();
  EXPECT_EQ(app->SelectedType()[0], "Quenlet Demo");
  EXPECT_EQ(app->SelectedType()[1], "QDH-016");
  EXPECT_EQ(app->device().Name, "QDH-016");
  dialog = Dialog();
  EXPECT_EQ(dialog->ManuEditText(), "Quenlet Demo");
  EXPECT_EQ(dialog->IcTypeEditText(), "QDH-016");
}

TEST_F(DeviceChoiceTest, PartWithoutItsDeviceFileKeepsTheLoadedDevice) {
  StartAndShow();
  auto dialog = Dialog();
  Choose(*dialog, "General Type", "QD27-256");
  ASSERT_TRUE(dialog->OKBtnClick());
  const std::string stored = History().ReadString("SelectDlg", "IcFileName", "");
  Choose(*dialog, "Demo_Maker", "QD-GONE");
  EXPECT_FALSE(dialog->OKBtnClick());
  EXPECT_EQ(messages.boxes.back().text, "Cannot open file \"" + Path("") + "INI/QD-GONE.ini\".");
  EXPECT_EQ(History().ReadString("SelectDlg", "IcFileName", ""), stored);
  EXPECT_EQ(app->device().Name, "QD27-256");
}

// A part whose device file the loader refuses is no choice: the dialog
// stays open with the loader's message, and the device chosen before stays
// chosen whole (record, buffer, sum range, unit, [SelectDlg], ring, the next
// start).
TEST_F(DeviceChoiceTest, PartWhoseFileTheLoaderRefusesKeepsTheDeviceChosenBefore) {
  struct Case {
    const char* name;
    const char* from;  // a line of QD27-256.ini
    const char* to;    // what it becomes in the refused file
    std::string message;
  };
  const Case cases[] = {
      {"a value that is not a number", "page_size=0", "page_size=abc",
       "'abc' is not a valid integer value"},
      {"a pin off the socket", "Vcc_pin1=28", "Vcc_pin1=300",
       "Vcc_pin1=300 lies outside socket pins 1 to 48 (PIN=28)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = ReadFile(dir_ / "INI/QD27-256.ini");
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    Write("INI\\QD-GONE.ini", text);
    StartAndShow();
    auto dialog = Dialog();
    Choose(*dialog, "General Type", "QD29-1MW");
    ASSERT_TRUE(dialog->OKBtnClick());
    const std::string history = ReadFile(dir_ / "History_1.ini");
    const std::string ring = ReadFile(dir_ / "SelIcHst.ini");
    const SelectedDevice device = app->device();
    const uint32_t buffer_size = app->state().DeviceBufferSize;
    sim->unit().log().Clear();
    messages.boxes.clear();

    Choose(*dialog, "Demo_Maker", "QD-GONE");
    EXPECT_FALSE(dialog->OKBtnClick());
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, c.message);
    EXPECT_EQ(messages.boxes[0].caption, "ERROR");
    EXPECT_TRUE(messages.errors.empty());
    EXPECT_EQ(ReadFile(dir_ / "History_1.ini"), history);
    EXPECT_EQ(ReadFile(dir_ / "SelIcHst.ini"), ring);
    EXPECT_EQ(app->device().Name, "QD29-1MW");
    EXPECT_EQ(app->device().SelectedIcIniPath, device.SelectedIcIniPath);
    EXPECT_EQ(app->device().Block.bytes, device.Block.bytes);
    EXPECT_EQ(app->state().DeviceBufferSize, buffer_size);
    EXPECT_TRUE(sim->unit().log().TransferLines().empty());

    // The next start restores the device chosen before.
    dialog.reset();
    app.reset();
    StartAndShow();
    EXPECT_EQ(app->SelectedType()[1], "QD29-1MW");
    EXPECT_EQ(app->device().Name, "QD29-1MW");
    app.reset();
  }
}

// OK's driver upload failing at a unit that answers: the device is chosen
// and its values loaded, the failure is said once, and nothing more goes to
// the unit (no parameter block, default driver, held data or 0x0B sum).
TEST_F(DeviceChoiceTest, FailedDriverUploadChoosesTheDeviceAndSendsNothingMore) {
  StartAndShow();
  auto dialog = Dialog();
  const std::pair<const char*, const char*> parts[] = {{"General Type", "QD27-256"},
                                                       {"Quenlet Demo", "QDH-016"}};
  // The upload's 12 transfers: its first request, its first 16 KB, its last 16 KB.
  for (const int transfer : {1, 3, 12}) {
    for (const TransferFault fault : {TransferFault::TimeOut, TransferFault::Pull}) {
      for (const auto& [maker, part] : parts) {
        SCOPED_TRACE(std::string(part) + " transfer " + std::to_string(transfer) + " fault " +
                     std::to_string(static_cast<int>(fault)));
        sim->SetUnitPresent(true);
        Choose(*dialog, "Demo_Maker", "QD29-1MW");  // another device first
        ASSERT_TRUE(dialog->OKBtnClick());
        app->pictures().SetSum("BEFORE");
        sim->unit().log().Clear();
        messages.boxes.clear();

        Choose(*dialog, maker, part);
        sim->unit().FailTransferAt(transfer, fault);
        ASSERT_TRUE(dialog->OKBtnClick());
        const std::vector<std::string> lines = sim->unit().log().TransferLines();
        EXPECT_EQ(lines.size(), static_cast<size_t>(transfer)) << ::testing::PrintToString(lines);
        ASSERT_EQ(messages.texts().size(), 1u) << ::testing::PrintToString(messages.texts());
        EXPECT_THAT(messages.boxes[0].text,
                    ::testing::StartsWith("Cannot send the driver file \"QDMEM.DRV\": pass "));
        EXPECT_TRUE(messages.errors.empty());
        EXPECT_EQ(app->device().Name, part);
        EXPECT_EQ(History().ReadString("SelectDlg", "TypeNum", ""), part);
        EXPECT_EQ(dialog->Ring().Last(), std::string(maker) + "_IC_" + part);
        // No sum from the unit; the buffer's own over the device range needs none.
        EXPECT_EQ(app->pictures().SumText(),
                  app->device().Option_Fuse_Type == 1 ? "BEFORE" : "00000000");
      }
    }
  }
}

// With no unit at all OK chooses the device as it always has in DEMO mode.
TEST_F(DeviceChoiceTest, WithoutAUnitOkChoosesTheDevice) {
  StartAndShow();
  auto dialog = Dialog();
  sim->SetUnitPresent(false);
  messages.boxes.clear();
  Choose(*dialog, "Quenlet Demo", "QDH-016");
  ASSERT_TRUE(dialog->OKBtnClick());
  EXPECT_EQ(app->device().Name, "QDH-016");
  EXPECT_EQ(History().ReadString("SelectDlg", "TypeNum", ""), "QDH-016");
  EXPECT_THAT(messages.texts(),
              ::testing::ElementsAre("Please Open your USB", Application::kNotConnectedText));
  EXPECT_FALSE(window.sram_buttons);
}

// A unit on USB that cannot be opened: wherever the program says that no
// unit is connected (the driver upload of a device load, the reconnect of
// a held-data sum), it also says what happened and what to do.
TEST_F(DeviceChoiceTest, AUnitFoundButNotOpenedIsExplainedWhereNotConnectedIsSaid) {
  const std::pair<UsbOpenProblem, std::string> cases[] = {
      {UsbOpenProblem::NoAccess, strprintf(kUnitNoAccessFormat, "001/001 (1234:0a3d)")},
      {UsbOpenProblem::Busy, strprintf(kUnitBusyFormat, "001/001 (1234:0a3d)")},
  };
  for (const auto& [problem, explanation] : cases) {
    SCOPED_TRACE(explanation);
    messages.boxes.clear();
    before_start = [problem](SimulatedBackend& s) { s.SetUnitRefuses(problem); };
    StartAndShow();  // the restore's device loads say it once
    const std::string no_unit = "Please Open your USB\n\n" + explanation;
    EXPECT_THAT(messages.texts(), ::testing::ElementsAre(no_unit));

    auto dialog = Dialog();
    messages.boxes.clear();
    Choose(*dialog, "Quenlet Demo", "QDH-016");
    ASSERT_TRUE(dialog->OKBtnClick());
    EXPECT_THAT(messages.texts(),
                ::testing::ElementsAre(
                    no_unit, std::string(Application::kNotConnectedText) + "\n\n" + explanation));
    EXPECT_TRUE(sim->unit().log().TransferLines().empty());
    dialog.reset();
    app.reset();
  }
  // Without the unit on USB, the texts alone.
  before_start = [](SimulatedBackend& s) { s.SetUnitPresent(false); };
  messages.boxes.clear();
  StartAndShow();
  EXPECT_THAT(messages.texts(), ::testing::ElementsAre("Please Open your USB"));
}

// A device file the load refuses, left in History_1.ini by an earlier
// choice, names no device at the next start; the file is left as it is.
TEST_F(DeviceChoiceTest, StoredPartWhoseFileTheLoaderRefusesStartsWithNoDevice) {
  std::string text = ReadFile(dir_ / "INI/QD27-256.ini");
  text.replace(text.find("page_size=0"), 11, "page_size=abc");
  Write("INI\\QD-GONE.ini", text);
  IniFile h = History();
  h.WriteString("SelectDlg", "Manufacturer", "Demo_Maker");
  h.WriteString("SelectDlg", "TypeNum", "QD-GONE");
  h.WriteString("SelectDlg", "IcFileName", Path("") + "INI\\QD-GONE.ini");
  const std::string history = ReadFile(dir_ / "History_1.ini");
  StartAndShow();
  EXPECT_EQ(app->SelectedType()[0], "None");
  EXPECT_EQ(app->SelectedType()[1], "None");
  EXPECT_THAT(messages.errors, ::testing::ElementsAre("'abc' is not a valid integer value"));
  EXPECT_EQ(ReadFile(dir_ / "History_1.ini"), history);
}

}  // namespace
}  // namespace quenlet::testing
