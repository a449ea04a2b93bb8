// Devices whose programmer keeps the data itself: the buffer upload, and
// verify and the confirm step compared inside the programmer (operation 6).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ops_fixture.h"
#include "programmer/block_plan.h"
#include "programmer/buffer_upload.h"
#include "programmer/device_compare.h"
#include "programmer/device_program.h"
#include "state/operation_messages.h"

namespace quenlet::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// One uploaded page: parameters with its words, 0x43, two 0x4C writes.
std::vector<std::string> UploadPage(const char* words) {
  // The first request is the one whose following 128-byte write the transcript records as the P
  // line given in `words`; each 64 KB page then goes up as two 32768-byte writes, each announced
  // by its own 0x4C request.
  return {"OUT 47 0B00 0080 0", words,    "OUT 43 0000 0000 0", "OUT 4C 8000 8000 0", "W 32768",
          "OUT 4C 8000 8000 0", "W 32768"};
}

// Concatenates expected transcript fragments in the order given, so a multi-page upload reads as
// one list.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(BufferUpload, BlocksOfEachGeometryAndNoOperation) {
  struct Case {
    const char* name;
    DeviceShape shape;
    std::vector<std::string> wire;
  };
  // In these expectations words 16 and 18 are the low and high halves of each page's start in
  // device addresses, so a word device's second 64 KB page starts at word 0x8000 ("P 8000 0000");
  // with a second area, 0xFFFF + 0xFFF + 1 = 0x11000 bytes needs two pages, and the page word
  // drops to 0 because the size is not below 64 K.
  const Case cases[] = {
      // The page word is the device size + 1 when that is below 64 K.
      {"byte 32 KB", DeviceShape{.max_address = 0x7FFF}, UploadPage("P 0000 0000 8001")},
      {"byte 128 KB", DeviceShape{.max_address = 0x1FFFF},
       Join({UploadPage("P 0000 0000 0000"), UploadPage("P 0000 0001 0000")})},
      {"words 64 K", DeviceShape{.data_width = "0xFFFF", .max_address = 0xFFFF},
       Join({UploadPage("P 0000 0000 0000"), UploadPage("P 8000 0000 0000")})},
      {"words 128 K", DeviceShape{.data_width = "0xFFFF", .max_address = 0x1FFFF},
       Join({UploadPage("P 0000 0000 0000"), UploadPage("P 8000 0000 0000"),
             UploadPage("P 0000 0001 0000"), UploadPage("P 8000 0001 0000")})},
      // Both areas go up: 64 KB + 1 byte of second area is two blocks.
      {"byte 64 KB and a second area", DeviceShape{.max_address = 0xFFFF, .ext_address = 0x0FFF},
       Join({UploadPage("P 0000 0000 0000"), UploadPage("P 0000 0001 0000")})},
  };
  // Each case gets its own fixture, so neither the transcript nor the unit's state carries over
  // between geometries.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpsFixture f;
    f.Select(c.shape);
    f.FillSource(0x42);
    ASSERT_TRUE(f.Shown(UploadBufferToProgrammer(f.ctx)));
    EXPECT_THAT(f.wire.lines, ElementsAreArray(c.wire));
    EXPECT_EQ(f.pump.pumps, 1);
    EXPECT_TRUE(f.events.empty());
  }
}

// The buffer is 64 KB here (0x8100 bytes of device, below 64 K) and fully filled with the pattern,
// yet everything past both areas must arrive as 0xFF, not as the buffer's pattern.
TEST(BufferUpload, BytesPastTheDeviceGoUpErased) {
  OpsFixture f;
  f.Select(DeviceShape{.max_address = 0x7FFF, .ext_address = 0xFF});
  f.FillSource(0x42);
  ASSERT_TRUE(f.Shown(UploadBufferToProgrammer(f.ctx)));
  const std::vector<uint8_t>& ram = f.unit().data_ram();
  const std::vector<uint8_t> b = f.Buffer();
  const size_t data = 0x8000 + 0x100;  // both areas
  EXPECT_TRUE(std::equal(b.begin(), b.begin() + data, ram.begin()));
  EXPECT_TRUE(
      std::all_of(ram.begin() + data, ram.begin() + 65536, [](uint8_t v) { return v == 0xFF; }));
}

// 0x0FFF is neither the byte nor the word width; the refusal comes before any request goes out,
// and its message sits between two fail beeps.
TEST(BufferUpload, DeviceOfNeitherWidthIsRefusedWithAReason) {
  OpsFixture f;
  f.Select(DeviceShape{.data_width = "0x0FFF"});
  EXPECT_FALSE(f.Shown(UploadBufferToProgrammer(f.ctx)));
  EXPECT_THAT(f.events,
              ElementsAre("beep 16", std::string("message ") + kDataWidthError, "beep 16"));
  EXPECT_TRUE(f.wire.lines.empty());
}

TEST(BufferUpload, FailuresShowTheirTextBetweenTwoStepFails) {
  struct Case {
    int request;  // the n-th control request fails
    const char* text;
  };
  // Counting the control requests of one page, the 2nd is the 0x43 request and the 3rd the first
  // 0x4C request, so each case fails a different stage of the upload.
  for (const Case& c : {Case{2, op_text::kAnnounceFail}, Case{3, op_text::kPageWriteRequestFail}}) {
    OpsFixture f;
    f.Select(DeviceShape{.max_address = 0x7FFF});
    f.unit().FailRequestNumber(c.request);
    EXPECT_FALSE(f.Shown(UploadBufferToProgrammer(f.ctx)));
    EXPECT_THAT(f.events, ElementsAre("beep 16", std::string("message ") + c.text, "beep 16"));
    // The failure is reported before any step picture is set.
    EXPECT_FALSE(f.view.Top(Step::Program).has_value());  // no step pictures
  }
}

// A word-wide device of 64 K words with option fuse type 1, the kind whose verify and confirm step
// these tests expect to run inside the programmer.
DeviceShape HeldDevice() {
  return DeviceShape{.data_width = "0xFFFF", .max_address = 0xFFFF, .option_fuse_type = 1};
}

// Programs the chip from the buffer by hand: these devices' own program runs
// inside the programmer.
void ChipHoldsBuffer(OpsFixture& f) {
  const std::vector<uint8_t> b = f.Buffer();
  auto& chip = f.Chip();
  // Copies only as many buffer bytes as the chip's main area holds, so the buffer must be at least
  // that long.
  std::copy(b.begin(), b.begin() + static_cast<long>(chip.size()), chip.begin());
}

TEST(HeldDataVerify, ProgrammerComparesTheUploadedBuffer) {
  OpsFixture f;
  f.Select(HeldDevice());
  f.FillSource(0x61);
  ChipHoldsBuffer(f);
  ASSERT_TRUE(f.Shown(verify_1Click(f.ctx, 0)));
  EXPECT_THAT(f.wire.lines, ElementsAreArray(Join({UploadPage("P 0000 0000 0000"),
                                                   UploadPage("P 8000 0000 0000"),
                                                   {"OUT 49 4000 0600 0", "IN 42 0000 0000 16"}})));
  EXPECT_EQ(f.view.Top(Step::Verify), Layer::p);
  EXPECT_TRUE(f.view.Visible(Indicator::Pass));

  // Flipping one bit leaves the upload unchanged but makes the programmer's own compare fail;
  // unlike an upload failure, this shows one fail beep before the message and none after.
  f.Chip()[77] ^= 1;
  f.ClearRecords();
  EXPECT_FALSE(f.Shown(verify_1Click(f.ctx, 0)));
  EXPECT_THAT(f.events, ElementsAre("beep 16", std::string("message ") + op_text::kCommandFail49));
  EXPECT_EQ(f.view.Top(Step::Verify), Layer::f);
}

TEST(HeldDataVerify, UnreadableStatusIsAFailure) {
  OpsFixture f;
  f.Select(HeldDevice());
  ChipHoldsBuffer(f);
  // A 4-byte reply to the 16-byte status request must count as a failed verify, not as a pass.
  f.unit().ShortenNextReply(request::kStatus, 4);
  EXPECT_FALSE(f.Shown(verify_1Click(f.ctx, 0)));
  EXPECT_EQ(f.view.Top(Step::Verify), Layer::f);
}

TEST(HeldDataVerify, FailedUploadEndsTheVerify) {
  OpsFixture f;
  f.Select(HeldDevice());
  // With the second page-write request failing, the upload stops and the compare request must
  // never be sent.
  f.unit().FailRequest(request::kPageWrite, 2);
  EXPECT_FALSE(f.Shown(verify_1Click(f.ctx, 0)));
  EXPECT_EQ(f.view.Top(Step::Verify), Layer::f);
  for (const auto& line : f.wire.lines) EXPECT_NE(line, "OUT 49 4000 0600 0");
}

TEST(HeldDataConfirmStep, TwoProgrammerRuns) {
  OpsFixture f;
  f.Select(HeldDevice());
  f.FillSource(0x62);
  ChipHoldsBuffer(f);
  ASSERT_TRUE(f.Shown(confirm_nClick(f.ctx)));
  // The runs send the block as the upload left it.
  const std::vector<std::string> run = {"OUT 47 0B00 0080 0", "P 8000 0000 0000",
                                        "OUT 49 4000 0600 0", "IN 42 0000 0000 16"};
  EXPECT_THAT(f.wire.lines, ElementsAreArray(Join({UploadPage("P 0000 0000 0000"),
                                                   UploadPage("P 8000 0000 0000"), run, run})));
  EXPECT_EQ(f.view.Top(Step::Confirm), Layer::p);
}

TEST(HeldDataConfirmStep, FailedRunShowsCommandFail) {
  OpsFixture f;
  f.Select(HeldDevice());
  ChipHoldsBuffer(f);
  // Failing the second run request gives the generic command-fail text rather than the
  // 0x49-specific one.
  f.unit().FailRequest(request::kRun, 2);
  EXPECT_FALSE(f.Shown(confirm_nClick(f.ctx)));
  EXPECT_THAT(f.Messages(), ElementsAre(op_text::kCommandFail));
  EXPECT_EQ(f.view.Top(Step::Confirm), Layer::f);
}

}  // namespace
}  // namespace quenlet::testing
