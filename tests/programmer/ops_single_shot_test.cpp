// Erase, blank check and protect, the checksum button, the hidden program
// test and the Copy page's step buttons, on the simulated unit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include <unistd.h>

#include "ops_fixture.h"
#include "programmer/device_program.h"
#include "programmer/run_controls.h"
#include "programmer/single_shot_ops.h"
#include "state/operation_messages.h"

namespace quenlet::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each case gets its own fixture, clicks erase or blank check in mode 0, and expects four wire
// lines in which only the page words and the 0x49 request's index change: 0x0200 for erase, 0x0400
// for blank check. Erase counts max_address plus ext_address, but blank check sends max_address
// alone, so 0xFFFE with ext 1 gives 0000 for erase and FFFE for blank check.
TEST(SingleShot, EraseAndBlankCheckSequences) {
  struct Case {
    const char* name;
    DeviceShape shape;
    bool erase;
    // The expected text of the page-words line as the simulated wire records it: "P", then three
    // words.
    const char* page_words;
  };
  const Case cases[] = {
      {"erase", DeviceShape{.max_address = 0x7FFF}, true, "P 0000 0000 7FFF"},
      // The start address words go into bytes 16-19.
      {"erase from a start address",
       DeviceShape{.max_address = 0x7FFF, .start_address_hi = "2", .start_address_low = 0x1234},
       true, "P 1234 0002 7FFF"},
      // Erase counts both areas: 0xFFFE + 1 fills a page word, so it is 0.
      {"erase of both areas", DeviceShape{.max_address = 0xFFFE, .ext_address = 1}, true,
       "P 0000 0000 0000"},
      {"blank check of the main area", DeviceShape{.max_address = 0xFFFE, .ext_address = 1}, false,
       "P 0000 0000 FFFE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpsFixture f;
    f.Select(c.shape);
    // ASSERT ends this case when the click is not shown as a success, so the sequence checks below
    // never run against a failed click.
    ASSERT_TRUE(c.erase ? f.Shown(erase_1Click(f.ctx, 0)) : f.Shown(check_1Click(f.ctx, 0)));
    EXPECT_THAT(f.wire.lines, ElementsAre("OUT 47 0B00 0080 0", c.page_words,
                                          c.erase ? "OUT 49 4000 0200 0" : "OUT 49 4000 0400 0",
                                          "IN 42 0000 0000 16"));
    const Step step = c.erase ? Step::Erase : Step::Blank;
    // A passing single step leaves the step's picture on layer p, shows Pass, puts progress at 100
    // and logs exactly one "beep 0".
    EXPECT_EQ(f.view.Top(step), Layer::p);
    EXPECT_TRUE(f.view.Visible(Indicator::Pass));
    EXPECT_EQ(f.view.ProgressPosition(), 100);
    EXPECT_THAT(f.events, ElementsAre("beep 0"));
  }
}

// Blank check fails on the filled chip (layer f, one fail sound), and then passes after an erase
// in the same fixture. This shows that the erase reached the simulated chip and not just the view.
TEST(SingleShot, EraseClearsTheChipAndBlankCheckFindsWhatIsLeft) {
  OpsFixture f;
  f.Select(DeviceShape{.max_address = 0x7FFF});
  f.FillChip(0x10);
  EXPECT_FALSE(f.Shown(check_1Click(f.ctx, 0)));
  EXPECT_THAT(f.Messages(), IsEmpty());  // a status error shows no text here
  EXPECT_EQ(f.FailSounds(), 1);
  EXPECT_EQ(f.view.Top(Step::Blank), Layer::f);
  EXPECT_TRUE(f.Shown(erase_1Click(f.ctx, 0)));
  EXPECT_TRUE(f.Shown(check_1Click(f.ctx, 0)));
  EXPECT_EQ(f.view.Top(Step::Blank), Layer::p);
}

TEST(SingleShot, SystemErrorAfterEraseIsOneQuietFailure) {
  OpsFixture f;
  f.Select(DeviceShape{});
  // The unit fails the next operation with the arguments given. The erase then logs only "beep
  // 16", with no message event, and leaves the erase picture on layer f.
  f.unit().FailNextOperation(0x00, 0x01);
  EXPECT_FALSE(f.Shown(erase_1Click(f.ctx, 0)));
  EXPECT_THAT(f.events, ElementsAre("beep 16"));
  EXPECT_EQ(f.view.Top(Step::Erase), Layer::f);
}

// Only StepContext::Single plays a pass sound; AutoRun and Run play none. Pass is visible in all
// three contexts.
TEST(SingleShot, PassSoundOnlyForASingleStepThatShowsPass) {
  struct Case {
    const char* name;
    StepContext context;
    int pass_sounds;
  };
  for (const Case& c :
       {Case{"single step", StepContext::Single, 1}, Case{"AutoRun", StepContext::AutoRun, 0},
        Case{"Run", StepContext::Run, 0}}) {
    SCOPED_TRACE(c.name);
    OpsFixture f;
    f.Select(DeviceShape{});
    // Mode 1 here; Shown's second argument passes the step context the click runs under.
    ASSERT_TRUE(f.Shown(erase_1Click(f.ctx, 1), c.context));
    EXPECT_EQ(f.PassSounds(), c.pass_sounds);
    EXPECT_TRUE(f.view.Visible(Indicator::Pass));  // shown at the end in every case
  }
}

// The first of the three voltage values is the user's only when UserVoltageOn is 1 and the user
// value is non-zero; otherwise it is the device's. The other two always follow the device's base.
// Example: erase with user 61 gives {61, 10+kEraseVcc+1, 10+kEraseVcc+2}, while user 0 gives
// {10+kEraseVcc, ...}.
TEST(SingleShot, UserVccReplacesTheDevicesOnly) {
  struct Case {
    const char* name;
    bool erase;
    int32_t user_on;
    int32_t user_vcc;
    unsigned vcc;
  };
  for (const Case& c : {Case{"erase, user erase vcc", true, 1, 61, 61},
                        Case{"erase, user voltages off", true, 0, 61, 10 + kEraseVcc},
                        Case{"erase, override 0 keeps the device's", true, 1, 0, 10 + kEraseVcc},
                        Case{"blank check, user vcc", false, 1, 47, 47}}) {
    SCOPED_TRACE(c.name);
    OpsFixture f;
    f.Select(DeviceShape{});
    f.state.UserVoltageOn = c.user_on;
    (c.erase ? f.state.UserVcc.erase_vcc : f.state.UserVcc.vcc) = c.user_vcc;
    ASSERT_TRUE(c.erase ? f.Shown(erase_1Click(f.ctx, 0)) : f.Shown(check_1Click(f.ctx, 0)));
    // The device's own base value for this step, from which the second and third voltages are
    // derived as +1 and +2.
    const unsigned first = c.erase ? 10 + kEraseVcc : 10 + kReadVcc;
    // Each click sets the voltages exactly once.
    ASSERT_EQ(f.wire.voltages.size(), 1u);
    EXPECT_EQ(f.wire.voltages[0], (std::array<unsigned, 3>{c.vcc, first + 1, first + 2}));
  }
}

TEST(SingleShot, ModeTwoShowsTheWorkingPictureWhileTheQueueRuns) {
  OpsFixture f;
  f.Select(DeviceShape{});
  // Layer p is set beforehand, so the final p check alone proves nothing; the working flag shows
  // that layer w was on top during the queue.
  f.view.Show(Step::Erase, Layer::p);
  bool working = false;
  // working is overwritten on each pump, so it reflects the state at the last pump before the
  // click returns.
  f.pump.on_pump = [&](int) { working = f.view.Top(Step::Erase) == Layer::w; };
  ASSERT_TRUE(f.Shown(erase_1Click(f.ctx, 2)));
  EXPECT_TRUE(working);
  EXPECT_EQ(f.view.Top(Step::Erase), Layer::p);
}

TEST(Protect, SequenceAndProtectedChip) {
  OpsFixture f;
  f.Select(DeviceShape{});
  // An index pattern, wrapping at 256 through uint8_t, lets the option_ram comparison catch any
  // reordering or truncation of the block.
  for (size_t i = 0; i < f.state.ProtectBlock.size(); ++i) f.state.ProtectBlock[i] = uint8_t(i);
  ASSERT_TRUE(f.Shown(protect_1Click(f.ctx, 0)));
  // Protect writes no page words: the block goes out as reloaded.
  EXPECT_THAT(f.wire.lines, ElementsAre("OUT 47 0B00 0080 0", "P 0000 0000 8000",
                                        "OUT 43 0000 0000 0", "OUT 47 0E00 0100 0", "W 256",
                                        "OUT 49 4000 0700 0", "IN 42 0000 0000 16"));
  const unsigned pv = 10 + kProtectVcc;
  // Protect voltages all derive from kProtectVcc, since no user value is set.
  EXPECT_EQ(f.wire.voltages[0], (std::array<unsigned, 3>{pv, pv + 1, pv + 2}));
  EXPECT_TRUE(f.unit().chip().is_protected());
  EXPECT_EQ(f.unit().option_ram(), f.state.ProtectBlock);
  EXPECT_EQ(f.view.Top(Step::Protect), Layer::p);
}

TEST(Protect, OptionBlockFailureIsNamedForOptionDevices) {
  // With transfer 2 failing, only option_fuse_type 1 adds the kOptionBlockFail message before
  // "beep 16"; type 0 gives the beep alone.
  for (uint16_t kind : {0, 1}) {
    OpsFixture f;
    f.Select(DeviceShape{.option_fuse_type = kind});
    f.unit().FailTransferNumber(2);  // the parameter block is transfer 1
    EXPECT_FALSE(f.Shown(protect_1Click(f.ctx, 0)));
    if (kind == 1) {
      EXPECT_THAT(f.events,
                  ElementsAre("message " + std::string(op_text::kOptionBlockFail), "beep 16"));
    } else {
      EXPECT_THAT(f.events, ElementsAre("beep 16"));
    }
  }
}

// The test sums the buffer itself over the expected byte count. For example, 0x7FFF + 0xFF + 1 =
// 0x80FF bytes, and (0x3FFF + 1) * 2 = 0x8000 bytes for word-wide. A dialog-load range of 0x6000
// overrides the size. The first click shows the sum in red on the Copy page, and the second
// returns it to WindowText.
TEST(ChecksumButton, BufferSumOverTheDeviceSize) {
  struct Case {
    const char* name;
    DeviceShape shape;
    size_t bytes;
    uint32_t device_range = 0;  // non-zero: a dialog load asked for IcDeviceSize bytes
  };
  // The device size is max + ext + 1 addresses (doubled for words).
  for (const Case& c :
       {Case{"byte-wide with second area", DeviceShape{.max_address = 0x7FFF, .ext_address = 0xFF},
             0x80FF},
        Case{"word-wide", DeviceShape{.data_width = "0xffff", .max_address = 0x3FFF}, 0x8000},
        Case{"device range after a dialog load", DeviceShape{.max_address = 0x7FFF}, 0x6000,
             0x6000}}) {
    SCOPED_TRACE(c.name);
    OpsFixture f;
    f.Select(c.shape);
    f.FillSource(0x3C);
    if (c.device_range != 0) {
      // ChecksumDeviceRange = 1 makes IcDeviceSize, not the shape, set the byte count.
      f.state.ChecksumDeviceRange = 1;
      f.device.IcDeviceSize = c.device_range;
    }
    const std::vector<uint8_t> b = f.Buffer();
    // The uint32_t{0} initial value makes accumulate add in 32 bits, so the bytes are not summed
    // as uint8_t.
    const uint32_t sum = std::accumulate(b.begin(), b.begin() + c.bytes, uint32_t{0});
    ASSERT_TRUE(f.Shown(v_HintClick(f.ctx)));
    EXPECT_EQ(f.view.SumText(), strprintf("%08X", sum));
    EXPECT_EQ(f.view.SumTextColour(), SumColour::Red);
    EXPECT_EQ(f.view.Page(), CopyPage::Copy);
    ASSERT_TRUE(f.Shown(v_HintClick(f.ctx)));
    EXPECT_EQ(f.view.SumTextColour(), SumColour::WindowText);
    // A buffer checksum never touches the wire.
    EXPECT_THAT(f.wire.lines, IsEmpty());
  }
}

// For a word-wide device with option_fuse_type 1, the sum shown is the unit's HeldChecksum, the
// SRAM buttons are enabled, and the wire ends with the 0x49 request with index 0x0C00 and a status
// read.
TEST(ChecksumButton, ProgrammerSumOfTheUploadedBuffer) {
  OpsFixture f;
  f.Select(DeviceShape{.data_width = "0xFFFF", .max_address = 0x7FFF, .option_fuse_type = 1});
  f.FillSource(0x2D);
  ASSERT_TRUE(f.Shown(v_HintClick(f.ctx)));
  EXPECT_EQ(f.view.SumText(), strprintf("%08X", f.unit().HeldChecksum()));
  EXPECT_TRUE(f.window.sram_buttons);
  ASSERT_GE(f.wire.lines.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(f.wire.lines.end() - 2, f.wire.lines.end()),
              ElementsAre("OUT 49 4000 0C00 0", "IN 42 0000 0000 16"));
  // The held data is the buffer.
  const std::vector<uint8_t> b = f.Buffer();
  // 0x10000 is (0x7FFF + 1) * 2 bytes. The three-iterator std::equal requires data_ram to hold at
  // least that many bytes.
  EXPECT_TRUE(std::equal(b.begin(), b.begin() + 0x10000, f.unit().data_ram().begin()));
}

TEST(ChecksumButton, NoProgrammer) {
  OpsFixture f;
  f.Select(DeviceShape{.option_fuse_type = 1});
  // With no unit, the option-device checksum logs "beep 16" before the not-connected message and
  // leaves the SRAM buttons off.
  f.sim.SetUnitPresent(false);
  EXPECT_FALSE(f.Shown(v_HintClick(f.ctx)));
  EXPECT_THAT(f.events, ElementsAre("beep 16", "message not connected"));
  EXPECT_FALSE(f.window.sram_buttons);
}

TEST(ProgramTest, SendsTheFirst2048BufferBytes) {
  OpsFixture f;
  f.Select(DeviceShape{});
  f.FillSource(0x6B);
  ASSERT_TRUE(f.Shown(progClick(f.ctx)));
  EXPECT_THAT(f.wire.lines, ElementsAre("OUT 43 0000 0000 0", "OUT 47 0000 0800 0", "W 2048",
                                        "OUT 49 4000 0200 0", "IN 42 0000 0000 16"));
  // One 10 ms sleep follows the 2048-byte write, and the unit keeps exactly the first 2048 buffer
  // bytes.
  EXPECT_THAT(f.pump.sleeps, ElementsAre(10));
  const std::vector<uint8_t> b = f.Buffer();
  EXPECT_EQ(f.unit().program_test_data(), std::vector<uint8_t>(b.begin(), b.begin() + 2048));
  EXPECT_EQ(f.view.Top(Step::Program), Layer::p);

  // A refused 0x43 ends it there, as a failure.
  OpsFixture failing;
  failing.Select(DeviceShape{});
  failing.unit().FailRequest(0x43);
  EXPECT_FALSE(failing.Shown(progClick(failing.ctx)));
  // Only the refused request is logged, marked "fail"; nothing is sent after it.
  EXPECT_THAT(failing.wire.lines, ElementsAre("OUT 43 0000 0000 0 fail"));
  EXPECT_EQ(failing.view.Top(Step::Program), Layer::f);
}

class StepButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory name includes the process id and the test name, so parallel runs and separate
    // tests never share a history file; TearDown removes it.
    dir_ = std::filesystem::temp_directory_path() /
           ("quenlet-ops-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    // The history path must be set before Select, since the step buttons read the manufacturer
    // from it.
    f.state.HistoryIniFile = (dir_ / "History_1.ini").string();
    f.Select(DeviceShape{});
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Manufacturer(const std::string& name) {
    // Writing through a default ofstream truncates the file, so each call leaves only this one
    // CRLF section.
    std::ofstream(f.state.HistoryIniFile) << "[SelectDlg]\r\nManufacturer=" << name << "\r\n";
  }

  std::filesystem::path dir_;
  OpsFixture f;
};

TEST_F(StepButtonsTest, StepWordsDecidePicturesAndBoxes) {
  // A real manufacturer marks a device as chosen; the next test shows that without one the refresh
  // changes nothing.
  Manufacturer("AMD");
  // kBlankMode 0 makes blank check a step this device lacks.
  f.device.Block.SetWord(DeviceParameterBlock::kBlankMode, 0);
  f.view.TickBox(RunBox::CheckBox2, true);
  f.view.TickBox(RunBox::CheckBox5, false);
  f.view.Show(Indicator::Pass);  // left by an earlier device's pass
  RefreshStepButtons(f.ctx, 0);
  // Set up for the device, with no result claimed for it.
  EXPECT_FALSE(f.view.Visible(Indicator::Pass));
  EXPECT_FALSE(f.view.Visible(Indicator::Wait));
  EXPECT_EQ(f.pump.pumps, 1);
  // A step the device lacks: hidden, its box disabled and unticked.
  EXPECT_FALSE(f.view.Top(Step::Blank).has_value());
  EXPECT_FALSE(f.view.BoxEnabled(RunBox::CheckBox2));
  EXPECT_FALSE(f.view.BoxTicked(RunBox::CheckBox2));
  // A step it has: shown and ticked, except protect, which keeps its tick.
  EXPECT_EQ(f.view.Top(Step::Erase), Layer::n);
  EXPECT_TRUE(f.view.BoxTicked(RunBox::CheckBox1));
  EXPECT_TRUE(f.view.BoxEnabled(RunBox::CheckBox5));
  EXPECT_FALSE(f.view.BoxTicked(RunBox::CheckBox5));
  EXPECT_TRUE(f.view.Visible(Step::Confirm, Layer::n));

  // Mode 2 keeps every tick.
  f.view.TickBox(RunBox::CheckBox1, false);
  // Mode 2 updates the pictures but leaves every box as it is, so the unticked CheckBox1 stays
  // unticked.
  RefreshStepButtons(f.ctx, 2);
  EXPECT_FALSE(f.view.BoxTicked(RunBox::CheckBox1));
}

TEST_F(StepButtonsTest, NothingChangesBeforeTheFirstDevice) {
  // "First Setup", "None" and a history that names no manufacturer at all
  // (a fresh machine) all mean that no device was chosen yet.
  for (const char* stored : {"First Setup", "None", ""}) {
    SCOPED_TRACE(stored);
    // A non-empty value is written; the empty case deletes the history file instead.
    if (*stored) {
      Manufacturer(stored);
    } else {
      std::filesystem::remove(f.state.HistoryIniFile);
    }
    // Erase mode 0 would hide Erase for a chosen device; here the n picture, the tick and the
    // hidden Pass must all survive the refresh.
    f.device.Block.SetWord(DeviceParameterBlock::kEraseMode, 0);
    f.view.Show(Step::Erase, Layer::n);
    f.view.TickBox(RunBox::CheckBox1, true);
    RefreshStepButtons(f.ctx, 0);
    EXPECT_TRUE(f.view.Visible(Step::Erase, Layer::n));
    EXPECT_TRUE(f.view.BoxTicked(RunBox::CheckBox1));
    EXPECT_FALSE(f.view.Visible(Indicator::Pass));
  }
}

}  // namespace
}  // namespace quenlet::testing
