// The ranges of the buffer dialogs (block, fill, checksum, save, resize)
// over the largest buffer, whose upper addresses need eight digits, and over
// a device of no size, without windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/block_dialogs.h"
#include "app/fill_sum_dialogs.h"
#include "app/load_save_dialogs.h"
#include "app/load_save_fixture.h"
#include "buffer/hex_input.h"
#include "buffer/save_pipeline.h"
#include "platform/strprintf.h"

namespace quenlet {
namespace {

class DialogRangesTest : public testing::LoadSaveFixture {
 protected:
  static void SetRange(RangeFields& r, const char* start, const char* end) {
    r = {start, end, ByteToWordAddressText(start), ByteToWordAddressText(end)};
  }
  // The ends "Max" puts into each dialog's range.
  std::vector<std::string> MaxEnds() {
    std::vector<std::string> ends;
    BlockDialogLogic block(ctx);
    block.FormCreate();
    block.FillMaxRangeClick();
    ends.push_back(block.fields().source.end8 + "/" + block.fields().source.end16);
    FillDialogLogic fill(ctx);
    fill.FormCreate();
    fill.MaxRangeBtnClick();
    ends.push_back(fill.fields().range.end8 + "/" + fill.fields().range.end16);
    SumDialogLogic sum(ctx);
    sum.FormCreate();
    sum.FillMaxRangeClick();
    ends.push_back(sum.fields().range.end8 + "/" + sum.fields().range.end16);
    SaveDialogLogic save(env);
    save.FormCreate();
    save.FillMaxBtnClick();
    ends.push_back(save.fields().source_end);
    return ends;
  }
};

TEST_F(DialogRangesTest, TheLargestBufferIsReachedUpToItsLastByte) {
  // 512 MiB + 1024: its upper half lies above 0x10000000.
  ASSERT_TRUE(ops.buffer.ResizeBuffer(kMaxBufferSize, messages));
  ASSERT_EQ(ops.buffer.BufSize(), 0x20000400u);
  EXPECT_EQ(MaxEnds(), (std::vector<std::string>{"200003FF/100001FF", "200003FF/100001FF",
                                                 "200003FF/100001FF", "200003FF"}));

  // Fill the last 1 KB, sum it, copy a block above 0x10000000, save it.
  RunFillCommand(ctx, [&] {
    FillDialogLogic fill(ctx);
    fill.FormCreate();
    SetRange(fill.fields().range, "20000000", "200003FF");
    fill.fields().user_check = true;
    fill.fields().user_byte_text = "5A";
    return fill.FillBtnClick();
  });
  const auto bytes = ops.buffer.Bytes();
  EXPECT_EQ(bytes[0x1FFFFFFF], 0x00);
  EXPECT_EQ(bytes[0x20000000], 0x5A);
  EXPECT_EQ(bytes[0x200003FF], 0x5A);

  RunSumCommand(ctx, [&] {
    SumDialogLogic sum(ctx);
    sum.FormCreate();
    SetRange(sum.fields().range, "20000000", "200003FF");
    return sum.GetSumBtnClick();
  });
  EXPECT_EQ(Texts().back(), strprintf("SUM : %08X", 0x400u * 0x5A));

  RunBlockCommand(ctx, [&] {
    BlockDialogLogic block(ctx);
    block.FormCreate();
    BlockDialogFields& f = block.fields();
    f.source = {"20000300", "200003FF", "10000180", "100001FF"};
    f.dest8 = "18000000";
    f.dest16 = "C000000";
    return block.GetSumBtnClick();
  });
  EXPECT_EQ(ops.buffer.Bytes()[0x18000000], 0x5A);
  EXPECT_EQ(ops.buffer.Bytes()[0x180000FF], 0x5A);
  EXPECT_EQ(ops.buffer.Bytes()[0x18000100], 0x00);

  SaveDialogLogic save(env);
  save.FormCreate();
  save.fields().name = Path("top.bin");
  save.fields().source_start = "200003F0";
  save.fields().source_end = "200003FF";
  const std::optional<SaveRequest> top = save.Save();
  ASSERT_TRUE(top);
  ASSERT_EQ(SaveBuffer(ops.buffer, *top, messages, ops.progress), 1);
  EXPECT_EQ(testing::ReadFile(Path("top.bin")), std::string(16, '\x5A'));

  // The resize dialog shows the buffer's size, so OK at once keeps it.
  ResizeDialogLogic resize(ctx);
  resize.FormCreate();
  EXPECT_EQ(resize.size_text(), "20000000");
  ASSERT_TRUE(resize.OKBtnClick());
  EXPECT_EQ(ops.buffer.BufSize(), 0x20000400u);
  EXPECT_EQ(ops.buffer.Bytes()[0x200003FF], 0x5A);
}

// S-record S3 addresses reach 4 GiB: the Max range of the largest buffer is
// saved whole, up to its last byte, as the save dialog accepts it.
TEST_F(DialogRangesTest, MotorolaS3SavesTheWholeLargestBuffer) {
  ASSERT_TRUE(ops.buffer.ResizeBuffer(kMaxBufferSize, messages));
  ops.buffer.Bytes()[0x200003FF] = 0x5A;
  SaveDialogLogic save(env);
  save.FormCreate();
  save.fields().name = Path("whole.s37");
  save.fields().format = kSaveMotorolaS3;
  save.FillMaxBtnClick();
  const std::optional<SaveRequest> whole = save.Save();
  ASSERT_TRUE(whole);
  ASSERT_EQ(SaveBuffer(ops.buffer, *whole, messages, ops.progress), 1);
  EXPECT_TRUE(Texts().empty());

  // "S0030000FC", 48-byte records of 16 bytes each, "S70500000000FA".
  const uint64_t records = 0x20000400 / 16;
  const std::string file = Path("whole.s37");
  EXPECT_EQ(std::filesystem::file_size(file), 12 + records * 48 + 16);
  std::ifstream in(file, std::ios::binary);
  in.seekg(-(48 + 16), std::ios::end);
  std::string tail(48 + 16, '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  EXPECT_EQ(tail, "S315200003F0" + std::string(30, '0') + "5A7D\r\nS70500000000FA\r\n");
}

TEST_F(DialogRangesTest, AnEmptyDeviceShowsTheSameEmptyRangeInEveryDialog) {
  ops.device.IcDeviceSize = 0;
  std::vector<std::string> ends;
  BlockDialogLogic block(ctx);
  block.FormCreate();
  block.FillICSizeBBClick();
  ends.push_back(block.fields().source.end8);
  FillDialogLogic fill(ctx);
  fill.FormCreate();
  fill.FillICSizeBBClick();
  ends.push_back(fill.fields().range.end8);
  SumDialogLogic sum(ctx);
  sum.FormCreate();
  sum.FillICSizeBBClick();
  ends.push_back(sum.fields().range.end8);
  SaveDialogLogic save(env);
  save.FormCreate();
  save.FillICSizeBBClick();
  ends.push_back(save.fields().source_end);
  EXPECT_EQ(ends, std::vector<std::string>(4, "0000000"));
}

}  // namespace
}  // namespace quenlet
