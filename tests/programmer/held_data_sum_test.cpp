// The programmer's sum of the data it holds: the upload, operation 0x0B and
// the status on the wire, the sum and its colour, the option block, and
// every step failing in turn.
#include "programmer/held_data_sum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ops_fixture.h"
#include "programmer/single_shot_ops.h"
#include "programmer/uploads.h"
#include "state/operation_messages.h"

namespace quenlet::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class HeldDataSumTest : public ::testing::Test {
 protected:
  // Each test, and each case of the failure test, starts here: a word-wide device, the source
  // filled with 0x5D, the option block filled with 0xAA and the sum text set to "PREVIOUS", so
  // checks can tell whether an operation touched the block or the shown sum.
  void SetUp() override {
    f.Select(DeviceShape{.data_width = "0xFFFF", .max_address = 0x7FFF, .option_fuse_type = 1});
    f.FillSource(0x5D);
    f.state.InfoBlock.fill(0xAA);
    f.view.SetSum("PREVIOUS");
    // Clearing after the selection and fills leaves only the operation under test on the wire and
    // in the event record.
    f.ClearRecords();
  }
  // The unit's held checksum as the view shows it: eight upper-case hex digits, so 0x1234 gives
  // "00001234".
  std::string Sum() { return strprintf("%08X", unsigned{f.unit().HeldChecksum()}); }

  OpsFixture f;
};

// A word-wide device of 32 K words: two 64 KB halves.
std::vector<std::string> UploadHalf(const char* words) {
  // Two writes of 32768 follow the two 0x4C requests, making up one 64 KB half.
  return {"OUT 47 0B00 0080 0", words,    "OUT 43 0000 0000 0", "OUT 4C 8000 8000 0", "W 32768",
          "OUT 4C 8000 8000 0", "W 32768"};
}

// Both halves, the second starting at page 8000, followed by whatever lines the step under test
// adds.
std::vector<std::string> With(std::vector<std::string> more) {
  std::vector<std::string> lines = UploadHalf("P 0000 0000 0000");
  const std::vector<std::string> second = UploadHalf("P 8000 0000 0000");
  lines.insert(lines.end(), second.begin(), second.end());
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

TEST_F(HeldDataSumTest, UploadThenOperation0BThenStatus) {
  ASSERT_TRUE(f.Shown(RunHeldDataSum(f.ctx, false)));
  // After the upload, 0x49 runs operation 0x0B and 0x42 reads 16 bytes of status.
  EXPECT_THAT(f.wire.lines, ElementsAreArray(With({"OUT 49 4000 0B00 0", "IN 42 0000 0000 16"})));
  EXPECT_EQ(f.view.SumText(), Sum());
  // A success records neither a beep nor a message.
  EXPECT_TRUE(f.events.empty());
  // The programmer sums what the buffer holds.
  const std::vector<uint8_t> b = f.Buffer();
  EXPECT_TRUE(std::equal(b.begin(), b.begin() + 0x10000, f.unit().data_ram().begin()));
  // Without the option flag the block keeps its 0xAA fill.
  EXPECT_EQ(f.state.InfoBlock[0], 0xAA);
}

TEST_F(HeldDataSumTest, OptionBlockFollowsTheSumWhenAsked) {
  ASSERT_TRUE(f.Shown(RunHeldDataSum(f.ctx, true)));
  // The flag adds a 0x46 request and a 256-byte read, which lands in the option block.
  EXPECT_THAT(f.wire.lines, ElementsAreArray(With({"OUT 49 4000 0B00 0", "IN 42 0000 0000 16",
                                                   "OUT 46 0E00 0100 0", "R 256"})));
  EXPECT_EQ(f.state.InfoBlock, f.unit().option_ram());
  EXPECT_EQ(f.view.SumText(), Sum());
}

// The colour compares the sum shown with the last one shown, which it then
// becomes; the buffer's own sum plays no part.
TEST_F(HeldDataSumTest, ColourComparesTheValueShown) {
  // A value that differs from the held sum, so the first run shows Red; the second run sums the
  // same data, matching the stored value, and shows WindowText over the Red set before it.
  f.state.LastChecksum = 0x1234;
  ASSERT_TRUE(f.Shown(RunHeldDataSum(f.ctx, false)));
  EXPECT_EQ(f.view.SumTextColour(), SumColour::Red);
  EXPECT_EQ(f.state.LastChecksum, int32_t{f.unit().HeldChecksum()});
  f.view.SetSumColour(SumColour::Red);
  ASSERT_TRUE(f.Shown(RunHeldDataSum(f.ctx, false)));
  EXPECT_EQ(f.view.SumTextColour(), SumColour::WindowText);
}

TEST_F(HeldDataSumTest, EachStepFailingStopsWithItsIndication) {
  struct Case {
    const char* name;
    std::function<void(SimulatedUnit&)> fault;
    FailedAt at;
    std::vector<std::string> events;
    bool sum_shown;
  };
  const std::string beep = "beep 16";
  auto message = [](const char* text) { return std::string("message ") + text; };
  const Case cases[] = {
      {"upload",
       [](SimulatedUnit& u) { u.FailRequest(request::kPageWrite, 2); },
       FailedAt::Upload,
       {beep, message(op_text::kPageWriteRequestFail), beep},
       false},
      {"0x49",
       [](SimulatedUnit& u) { u.FailRequest(request::kRun); },
       FailedAt::Run,
       {beep, message(op_text::kError49CommandFail)},
       false},
      {"0x42 stalls",
       [](SimulatedUnit& u) { u.FailRequest(request::kStatus); },
       FailedAt::StatusUnread,
       {beep},
       false},
      {"0x42 short",
       [](SimulatedUnit& u) { u.ShortenNextReply(request::kStatus, 4); },
       FailedAt::StatusUnread,
       {beep},
       false},
      {"status error",
       [](SimulatedUnit& u) { u.FailNextOperation(1, 0); },
       FailedAt::StatusError,
       {beep},
       false},
      {"0x46",
       [](SimulatedUnit& u) { u.FailRequest(request::kAreaRead); },
       FailedAt::InfoRequest,
       {beep, message(op_text::kInfoReadRequestFail)},
       true},
      {"option block read",
       [](SimulatedUnit& u) { u.ShortenNextBulkRead(100); },
       FailedAt::InfoRead,
       {beep, message(op_text::kOptionBlockFail)},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture object is reused, so SetUp is called again for each case, and the faults are
    // cleared at the end of the loop so they cannot carry into the next case.
    HeldDataSumTest::SetUp();
    c.fault(f.unit());
    const StepOutcome outcome = RunHeldDataSum(f.ctx, true);
    EXPECT_EQ(outcome.outcome, Outcome::Failed);
    EXPECT_EQ(outcome.at, c.at);
    f.Shown(outcome);
    EXPECT_THAT(f.events, ElementsAreArray(c.events));
    // Only the two option-block cases fail after the sum is shown; every earlier failure leaves
    // "PREVIOUS".
    EXPECT_EQ(f.view.SumText(), c.sum_shown ? Sum() : "PREVIOUS");
    // The block stays untouched even when its read comes back short.
    EXPECT_EQ(f.state.InfoBlock[0], 0xAA);
    f.unit().ClearFaults();
  }
}

// The guard covers the whole sequence: nothing starts while the upload lets
// the queue run, and a sum asked for during another operation does nothing.
TEST_F(HeldDataSumTest, GuardedFromUploadToStatus) {
  StepOutcome erase, inner;
  // Runs whenever the upload pumps the queue; both the erase and the nested sum are refused, so
  // the wire holds only the outer sum's lines.
  f.pump.on_pump = [&](int) {
    erase = erase_1Click(f.ctx, 0);
    inner = RunHeldDataSum(f.ctx, false);
  };
  ASSERT_TRUE(f.Shown(RunHeldDataSum(f.ctx, false)));
  EXPECT_EQ(erase.outcome, Outcome::Refused);
  EXPECT_EQ(inner.outcome, Outcome::Refused);
  EXPECT_THAT(f.wire.lines, ElementsAreArray(With({"OUT 49 4000 0B00 0", "IN 42 0000 0000 16"})));
}

TEST_F(HeldDataSumTest, ReconnectWithoutUnit) {
  // With the unit absent, reconnecting fails, the no-unit outcome beeps and names the missing
  // connection, and the SRAM buttons are turned off until a later reconnect finds the unit.
  f.sim.SetUnitPresent(false);
  f.window.sram_buttons = true;
  EXPECT_FALSE(ReconnectUnit(f.link));
  EXPECT_FALSE(f.Shown(NoUnitOutcome(f.ctx, Step::Count)));
  EXPECT_THAT(f.events, ElementsAre("beep 16", "message not connected"));
  EXPECT_FALSE(f.window.sram_buttons);
  f.sim.SetUnitPresent(true);
  EXPECT_TRUE(ReconnectUnit(f.link));
  EXPECT_TRUE(f.window.sram_buttons);
}

}  // namespace
}  // namespace quenlet::testing
