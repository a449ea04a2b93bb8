// What the fill and checksum dialogs show, check and write, the Fill Data
// and Get Sum commands around them, and the programmer's own sum behind the
// checksum dialog's "IC", without windows.
#include "app/fill_sum_dialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "app/load_save_fixture.h"
#include "buffer/hex_input.h"
#include "programmer/protocol.h"

namespace quenlet {
namespace {

using ::testing::ElementsAre;

// Dialog helpers run on LoadSaveFixture's context. The default device there is 32 KB, since a
// fresh dialog ends at 7FFF.
class FillDialogTest : public testing::LoadSaveFixture {
 protected:
  // Returns a freshly created dialog by value, so each call starts from what History_1.ini holds
  // at that moment.
  FillDialogLogic Opened() {
    FillDialogLogic dialog(ctx);
    dialog.FormCreate();
    return dialog;
  }
  // The word fields are computed from the byte texts, so a typed range always agrees in both
  // widths.
  static void SetRange(RangeFields& r, const char* start, const char* end) {
    r = {start, end, ByteToWordAddressText(start), ByteToWordAddressText(end)};
  }
  // The Fill Data command with the dialog confirmed as `choose` leaves it.
  void Fill(const char* start, const char* end,
            const std::function<void(FillDialogFields&)>& choose) {
    // A refused FillBtnClick fails the EXPECT but still hands the empty request on. RunFillCommand
    // then fills nothing.
    RunFillCommand(ctx, [&] {
      FillDialogLogic dialog = Opened();
      SetRange(dialog.fields().range, start, end);
      choose(dialog.fields());
      std::optional<FillRequest> request = dialog.FillBtnClick();
      EXPECT_TRUE(request);
      return request;
    });
  }
  // Copies `count` bytes starting at `from`; the caller keeps from + count within the buffer.
  std::vector<uint8_t> Bytes(size_t from, size_t count) const {
    auto b = ops.buffer.Bytes();
    return {b.begin() + from, b.begin() + from + count};
  }
};

TEST_F(FillDialogTest, OpensWithTheDeviceRangeAndTheLastChoices) {
  FillDialogLogic fresh = Opened();
  const FillDialogFields& f = fresh.fields();
  // The byte end is 0x7FFF and the word end is 0x3FFF, half of it rounded down.
  EXPECT_EQ(f.range.end8, "0007FFF");
  EXPECT_EQ(f.range.end16, "0003FFF");
  EXPECT_EQ(f.select, kFillAllBit1);
  EXPECT_EQ(f.user_byte_text, "FF");
  EXPECT_EQ(f.user_word_text, "FFFF");
  EXPECT_TRUE(f.PatternsEnabled());
  EXPECT_FALSE(f.ByteValueEnabled());
  EXPECT_FALSE(f.WordValueEnabled());

  // UserCheck 1 together with UserByteWordSel 1 selects the word value. The batch writes all five
  // keys in one Write.
  IniBatch batch;
  batch.WriteInteger("FillDataDlg", "Select", kFillSequentialWord);
  batch.WriteInteger("FillDataDlg", "UserCheck", 1);
  batch.WriteInteger("FillDataDlg", "UserByteWordSel", 1);
  batch.WriteInteger("FillDataDlg", "UserData", 0x5A);
  batch.WriteInteger("FillDataDlg", "UserWordData", 0x1234);
  ASSERT_TRUE(History().Write(batch));
  FillDialogLogic stored = Opened();
  const FillDialogFields& s = stored.fields();
  EXPECT_EQ(s.select, kFillSequentialWord);
  EXPECT_EQ(s.user_byte_text, "5A");
  EXPECT_EQ(s.user_word_text, "1234");
  // A word value: the patterns and the byte field are off.
  EXPECT_FALSE(s.PatternsEnabled());
  EXPECT_FALSE(s.ByteValueEnabled());
  EXPECT_TRUE(s.WordValueEnabled());

  // What a hand-edited file holds beyond the fields is kept inside them.
  batch.WriteInteger("FillDataDlg", "Select", 9);
  batch.WriteInteger("FillDataDlg", "UserData", 0x1A5);
  batch.WriteInteger("FillDataDlg", "UserWordData", -1);
  ASSERT_TRUE(History().Write(batch));
  FillDialogLogic odd = Opened();
  EXPECT_EQ(odd.fields().select, kFillAllBit1);
  EXPECT_EQ(odd.fields().user_byte_text, "A5");
  EXPECT_EQ(odd.fields().user_word_text, "FFFF");
}

TEST_F(FillDialogTest, TheCommandFillsWhatTheDialogChose) {
  // Each row is one fill choice, with the bytes expected at 0x110..0x111 and at the range's end
  // 0x1FE..0x1FF.
  struct Row {
    const char* name;
    std::function<void(FillDialogFields&)> choose;
    std::vector<uint8_t> at_110;  // bytes 0x110 and 0x111
    std::vector<uint8_t> at_1fe;  // the range's last two bytes
  };
  // Sequential Byte writes each address's low byte, so 0x110 gets 0x10. Sequential Word gives each
  // pair the address of its first byte, high byte first, so 0x1FE gets 01 FE. The user word 0x1234
  // is written low byte first, as 34 12.
  const Row rows[] = {
      {"All Bit 1",
       [](FillDialogFields& f) { f.select = kFillAllBit1; },
       {0xFF, 0xFF},
       {0xFF, 0xFF}},
      {"All Bit 0",
       [](FillDialogFields& f) { f.select = kFillAllBit0; },
       {0x00, 0x00},
       {0x00, 0x00}},
      {"Sequential Byte",
       [](FillDialogFields& f) { f.select = kFillSequentialByte; },
       {0x10, 0x11},
       {0xFE, 0xFF}},
      {"Sequential Word",
       [](FillDialogFields& f) { f.select = kFillSequentialWord; },
       {0x01, 0x10},
       {0x01, 0xFE}},
      {"user byte",
       [](FillDialogFields& f) {
         // The user value wins over `select`, which stays at its opened value of kFillAllBit1.
         f.user_check = true;
         f.user_byte_text = "5A";
       },
       {0x5A, 0x5A},
       {0x5A, 0x5A}},
      {"user word",
       [](FillDialogFields& f) {
         f.user_check = true;
         f.user_word = 1;
         f.user_word_text = "1234";
       },
       {0x34, 0x12},
       {0x34, 0x12}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The buffer is refilled before each row, so every row starts from the same bytes, and
    // `before` captures them for the neighbour checks.
    ops.FillSource(0x77);
    const std::vector<uint8_t> before = ops.Buffer();
    // The range 100..1FF is 256 bytes, end included.
    Fill("100", "1FF", row.choose);
    EXPECT_EQ(Bytes(0x110, 2), row.at_110);
    EXPECT_EQ(Bytes(0x1FE, 2), row.at_1fe);
    // The neighbours of the range are untouched.
    EXPECT_EQ(Bytes(0xFF, 1)[0], before[0xFF]);
    EXPECT_EQ(Bytes(0x200, 1)[0], before[0x200]);
  }
  // Random data: only the range may change.
  ops.FillSource(0x77);
  const std::vector<uint8_t> before = ops.Buffer();
  Fill("100", "1FF", [](FillDialogFields& f) { f.select = kFillRandom; });
  std::vector<uint8_t> after = ops.Buffer();
  std::copy(before.begin() + 0x100, before.begin() + 0x200, after.begin() + 0x100);
  EXPECT_EQ(after, before);
  // No choice, random included, raised a message box.
  EXPECT_TRUE(messages.boxes.empty());
}

// The commands do what their request says, without a dialog and whatever
// History_1.ini holds (here an older confirmed fill and sum of another
// range), and leave the file alone.
TEST_F(FillDialogTest, TheCommandsRunTheirRequestWhateverTheFileHolds) {
  // The stale batch holds a confirmed 0..7FFF range in both sections and an all-zero fill. A
  // command that read the file instead of its request would clear the whole device.
  IniBatch stale;
  for (const char* section : {"FillDataDlg", "GetSumDlg"}) {
    stale.WriteInteger(section, "StartAdd", 0);
    stale.WriteInteger(section, "EndAdd", 0x7FFF);
    stale.WriteString(section, "OK", "1");
  }
  stale.WriteInteger("FillDataDlg", "UserCheck", 0);
  stale.WriteInteger("FillDataDlg", "Select", kFillAllBit0);
  ASSERT_TRUE(History().Write(stale));
  const std::string history = HistoryBytes();
  ops.FillSource(0x77);
  std::vector<uint8_t> expected = ops.Buffer();
  // Bytes 0x20..0x2F, end included, are eight words, each written as 34 12.
  for (size_t i = 0x20; i <= 0x2F; i += 2) {
    expected[i] = 0x34;
    expected[i + 1] = 0x12;
  }
  FillRequest word;
  word.start = 0x20;
  word.end = 0x2F;
  word.user_check = true;
  word.user_word = 1;
  word.word_value = 0x1234;
  RunFillCommand(ctx, [&] { return std::optional<FillRequest>(word); });
  EXPECT_EQ(ops.Buffer(), expected);

  RunSumCommand(ctx, [] { return std::optional<SumRequest>(SumRequest{0x20, 0x2F}); });
  // The sum covers the eight words just written: 8 × (0x34 + 0x12) = 8 × 0x46 = 0x230, shown as
  // "SUM : 00000230".
  EXPECT_EQ(Texts(), std::vector<std::string>{strprintf("SUM : %08X", 8 * (0x34 + 0x12))});
  EXPECT_EQ(ops.buffer.SumStart(), 0x20);
  EXPECT_EQ(ops.buffer.SumEnd(), 0x2F);
  // `history` was captured after the stale batch was written, so equality shows that neither
  // command wrote the file.
  EXPECT_EQ(HistoryBytes(), history);
}

// The range check's "Range Error!!" comes with an empty caption. The value checks' "Input Value
// Error !" comes with "Error" or "ERROR", depending on which check refused.
TEST_F(FillDialogTest, RefusedFieldsWriteNothingAndSayWhy) {
  struct Row {
    const char* name;
    const char *start, *end, *byte, *word;
    const char* text;
    const char* caption;
  };
  // The buffer holds 0x10400 bytes.
  const Row rows[] = {
      {"end 0", "0", "0", "FF", "FFFF", "Range Error!!", ""},
      {"end past the buffer", "0", "10401", "FF", "FFFF", "Range Error!!", ""},
      {"end equals start", "20", "20", "FF", "FFFF", "Input Value Error !", "Error"},
      {"end at the buffer's size", "0", "10400", "FF", "FFFF", "Input Value Error !", "ERROR"},
      {"a byte value of three digits", "0", "FF", "100", "FFFF", "Input Value Error !", "ERROR"},
      {"a word value of five digits", "0", "FF", "FF", "10000", "Input Value Error !", "ERROR"},
  };
  // OK is set to "1" first, so a refusal that wrote OK or any other key would change the bytes
  // compared below.
  IniFile(Path("History_1.ini")).WriteString("FillDataDlg", "OK", "1");
  const std::string before = HistoryBytes();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    messages.boxes.clear();
    FillDialogLogic dialog = Opened();
    SetRange(dialog.fields().range, row.start, row.end);
    dialog.fields().user_byte_text = row.byte;
    dialog.fields().user_word_text = row.word;
    EXPECT_FALSE(dialog.FillBtnClick());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, row.text);
    EXPECT_EQ(messages.boxes[0].caption, row.caption);
    EXPECT_EQ(HistoryBytes(), before);
  }

  // The reset after "Range Error!!" with a device of size 0 ends at 0.
  ops.device.IcDeviceSize = 0;
  // The end of 0 is refused as in the first row, and the fields are then reset to the device's
  // end, which is 0 here.
  FillDialogLogic dialog = Opened();
  SetRange(dialog.fields().range, "10", "0");
  EXPECT_FALSE(dialog.FillBtnClick());
  EXPECT_EQ(dialog.fields().range.end8, "0000000");
  EXPECT_EQ(dialog.fields().range.end16, "0000000");
}

// Every key of the section is written as a decimal integer: 0x10 becomes "16" and 0x2F becomes
// "47". kFillRandom is stored as 2, and the untouched user byte FF is stored as 255.
TEST_F(FillDialogTest, OkWritesTheSectionCancelOnlyOk) {
  FillDialogLogic dialog = Opened();
  SetRange(dialog.fields().range, "10", "2F");
  dialog.fields().select = kFillRandom;
  dialog.fields().user_word_text = "FFFF";  // the largest word
  ASSERT_TRUE(dialog.FillBtnClick());
  const IniFile h = History();
  for (auto [key, value] :
       std::vector<std::pair<const char*, const char*>>{{"StartAdd", "16"},
                                                        {"EndAdd", "47"},
                                                        {"UserCheck", "0"},
                                                        {"Select", "2"},
                                                        {"UserData", "255"},
                                                        {"UserWordData", "65535"},
                                                        {"OK", "1"},
                                                        {"UserByteWordSel", "0"}}) {
    EXPECT_EQ(h.ReadString("FillDataDlg", key, ""), value) << key;
  }
  ops.FillSource(1);
  const std::vector<uint8_t> before = ops.Buffer();
  RunFillCommand(ctx, [&] {
    // CancelBtnClick writes OK "0". The empty request returned beside it makes the command fill
    // nothing.
    Opened().CancelBtnClick();
    return std::optional<FillRequest>();
  });
  EXPECT_EQ(History().ReadString("FillDataDlg", "OK", ""), "0");
  EXPECT_EQ(ops.Buffer(), before);
  // A cancel whose OK := "0" did not reach the file fills nothing either.
  History().WriteString("FillDataDlg", "OK", "1");
  // OK is set back to "1" by hand, yet the command follows only its empty request.
  RunFillCommand(ctx, [] { return std::optional<FillRequest>(); });
  EXPECT_EQ(ops.Buffer(), before);
}

TEST_F(FillDialogTest, RangeButtons) {
  FillDialogLogic dialog = Opened();
  // With no file loaded, the file-range button shows a message and leaves the fields alone.
  dialog.FileRangeBtnClick();
  EXPECT_EQ(Texts(), std::vector<std::string>{"No File Selected!!"});
  ops.buffer.SetFileSize(0x20);
  dialog.FileRangeBtnClick();
  // A 0x20-byte file gives a byte end of 1F and a word end of F.
  EXPECT_EQ(dialog.fields().range.end8, "000001F");
  EXPECT_EQ(dialog.fields().range.end16, "000000F");
  // Max takes the buffer as it is, smaller than the device or not.
  ASSERT_TRUE(ops.buffer.ResizeBuffer(0x100, messages));
  dialog.MaxRangeBtnClick();
  EXPECT_EQ(ops.buffer.BufSize(), 0x500u);
  EXPECT_EQ(dialog.fields().range.end8, "00004FF");
  EXPECT_EQ(dialog.fields().range.end16, "000027F");
}

// ------------------------------------------------------------ Get Check Sum

class SumDialogTest : public FillDialogTest {};

// The expected sum is the bytes 0x10..0x1FF, end included; accumulate's end iterator is b.begin()
// + 0x200.
TEST_F(SumDialogTest, TheCommandSumsTheChosenRange) {
  ops.FillSource(0x31);
  const std::vector<uint8_t> b = ops.Buffer();
  const uint32_t sum = std::accumulate(b.begin() + 0x10, b.begin() + 0x200, uint32_t{0});
  RunSumCommand(ctx, [&] {
    SumDialogLogic dialog(ctx);
    dialog.FormCreate();
    EXPECT_TRUE(dialog.fields().range_enabled);
    SetRange(dialog.fields().range, "10", "1FF");
    std::optional<SumRequest> request = dialog.GetSumBtnClick();
    EXPECT_TRUE(request);
    return request;
  });
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, strprintf("SUM : %08X", sum));
  EXPECT_EQ(messages.boxes[0].caption, "Get Check Sum");
  EXPECT_EQ(ops.buffer.SumValue(), sum);
  // The confirmed range is stored in decimal: 0x10 as "16" and 0x1FF as "511".
  EXPECT_EQ(History().ReadString("GetSumDlg", "StartAdd", ""), "16");
  EXPECT_EQ(History().ReadString("GetSumDlg", "EndAdd", ""), "511");

  // Cancelled: no sum.
  messages.boxes.clear();
  RunSumCommand(ctx, [&] {
    // Exit works without FormCreate; it alone writes OK "0".
    SumDialogLogic(ctx).ExitBtnClick();
    return std::optional<SumRequest>();
  });
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_EQ(History().ReadString("GetSumDlg", "OK", ""), "0");
}

// With end 8010, end - start is 0x8000, the device's size. 800F is the control case one byte
// shorter.
TEST_F(SumDialogTest, ATypedRangeIncludesItsEndByteAlsoWhenItIsOneDeviceLong) {
  // Device 32 KB: the range 10 .. 8010 is one device size long end - start.
  ops.FillSource(0x31);
  const std::vector<uint8_t> b = ops.Buffer();
  for (const char* end : {"8010", "800F"}) {
    SCOPED_TRACE(end);
    const size_t last = std::stoul(end, nullptr, 16);
    // `last` is inclusive, so the sum's end iterator is one past it.
    const uint32_t sum = std::accumulate(b.begin() + 0x10, b.begin() + last + 1, uint32_t{0});
    messages.boxes.clear();
    RunSumCommand(ctx, [&] {
      SumDialogLogic dialog(ctx);
      dialog.FormCreate();
      SetRange(dialog.fields().range, "10", end);
      return dialog.GetSumBtnClick();
    });
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, strprintf("SUM : %08X", sum));
    // SumEnd holds the inclusive last address typed.
    EXPECT_EQ(ops.buffer.SumEnd(), int32_t(last));
  }
}

TEST_F(SumDialogTest, RefusedRangesWriteNothing) {
  struct Row {
    const char *start, *end, *caption;
  };
  const std::string before = HistoryBytes();
  // End 0x10400 equals the buffer's size and is refused with "ERROR". An end equal to the start,
  // including 0..0, is refused with "Error".
  for (const Row& row :
       {Row{"0", "10400", "ERROR"}, Row{"10", "10", "Error"}, Row{"0", "0", "Error"}}) {
    SCOPED_TRACE(row.end);
    messages.boxes.clear();
    SumDialogLogic dialog(ctx);
    // No FormCreate is needed for the check, and none of the refusals writes the file.
    SetRange(dialog.fields().range, row.start, row.end);
    EXPECT_FALSE(dialog.GetSumBtnClick());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Input Value Error !");
    EXPECT_EQ(messages.boxes[0].caption, row.caption);
    EXPECT_EQ(HistoryBytes(), before);
  }
  SumDialogLogic dialog(ctx);
  // With no file loaded, the file-range button shows this dialog's own no-file text.
  dialog.FillFileRangeClick();
  EXPECT_EQ(Texts().back(), "No File Seleted!!");
}

// Where the programmer keeps the data: the dialog's range is the device's,
// the "IC" sum is the programmer's, and OK sums nothing in the buffer.
class HeldSumTest : public testing::TempDirTest {
 protected:
  // OpsFixture with a simulated unit. The device's data width is 0xFFFF and its last address is
  // 0x7FFF, with option fuse type 1.
  void SetUp() override {
    TempDirTest::SetUp();
    f.state.HistoryIniFile = Path("History_1.ini");
    f.Select(
        testing::DeviceShape{.data_width = "0xFFFF", .max_address = 0x7FFF, .option_fuse_type = 1});
    f.FillSource(0x2D);
    // The sum field starts at zeros so a test can tell whether IC updated it. ClearRecords drops
    // the messages, events and wire lines the setup produced.
    f.view.SetSum("00000000");
    f.ClearRecords();
  }
  testing::OpsFixture f;
};

TEST_F(HeldSumTest, TheDialogOffersOnlyTheDeviceAndOkSumsNothing) {
  SumDialogLogic dialog(f.ctx);
  dialog.FormCreate();
  EXPECT_FALSE(dialog.fields().range_enabled);
  EXPECT_EQ(dialog.fields().range.end8, "000FFFF");  // 2 x the last address + 2 bytes
  // The word end is the device's last address, 0x7FFF.
  EXPECT_EQ(dialog.fields().range.end16, "0007FFF");
  RunSumCommand(f.ctx, [&] {
    SumDialogLogic d(f.ctx);
    d.FormCreate();
    std::optional<SumRequest> request = d.GetSumBtnClick();
    EXPECT_TRUE(request);
    return request;
  });
  // OK recorded no event and sent nothing on the wire, so the programmer was never asked.
  EXPECT_TRUE(f.events.empty());
  EXPECT_TRUE(f.wire.lines.empty());
}

TEST_F(HeldSumTest, IcShowsTheProgrammersSumOfTheUploadedBuffer) {
  SumDialogLogic dialog(f.ctx);
  dialog.FormCreate();
  // A typed range is set first to show that IC replaces it with the device's range.
  dialog.fields().range = {"0000010", "0000020", "0000008", "0000010"};
  dialog.FillICSizeBBClick();
  // HeldChecksum is the simulated unit's own sum of the data it holds.
  const std::string sum = strprintf("%08X", f.unit().HeldChecksum());
  EXPECT_EQ(f.view.SumText(), sum);
  // A sum that differs from the field's previous text is shown in red.
  EXPECT_EQ(f.view.SumTextColour(), SumColour::Red);
  EXPECT_THAT(f.Messages(), ElementsAre(sum));
  EXPECT_EQ(dialog.fields().range.end8, "000FFFF");
  const std::vector<uint8_t> b = f.Buffer();
  ASSERT_GE(f.unit().data_ram().size(), 0x10000u);
  // Before summing, the first 0x10000 bytes of the buffer were uploaded into the unit's data RAM.
  EXPECT_TRUE(std::equal(b.begin(), b.begin() + 0x10000, f.unit().data_ram().begin()));
  ASSERT_GE(f.wire.lines.size(), 2u);
  // The last two wire lines are the sum command sent out and the status read back in.
  EXPECT_THAT(std::vector<std::string>(f.wire.lines.end() - 2, f.wire.lines.end()),
              ElementsAre("OUT 49 4000 0B00 0", "IN 42 0000 0000 16"));

  // The same sum again: the field is no longer red.
  dialog.FillICSizeBBClick();
  // The second IC gets the same sum as the field already shows, so the colour returns to the
  // normal text colour.
  EXPECT_EQ(f.view.SumTextColour(), SumColour::WindowText);

  // While another operation runs, "IC" sends and shows nothing.
  f.ClearRecords();
  // The guard holds the lock for the rest of the test, so IC sees another operation running.
  OperationGuard running(f.lock);
  dialog.fields().range.end8 = "0000020";
  dialog.FillICSizeBBClick();
  EXPECT_TRUE(f.wire.lines.empty());
  EXPECT_TRUE(f.events.empty());
  // end8 keeps the typed 20, so IC did not reset the range either.
  EXPECT_EQ(dialog.fields().range.end8, "0000020");
}

TEST_F(HeldSumTest, AFailedRequestShowsNoSumAndKeepsTheFields) {
  struct Row {
    const char* name;
    uint8_t request;
    std::vector<std::string> messages;
  };
  // A failed kRun shows the unit's error text, while a failed kStatus shows no message. Each
  // failure plays exactly one fail sound.
  const Row rows[] = {
      {"the sum does not start", request::kRun, {"Error 49! Command Fail"}},
      {"the status cannot be read", request::kStatus, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    f.ClearRecords();
    f.unit().FailRequest(row.request);
    SumDialogLogic dialog(f.ctx);
    const RangeFields typed{"0000010", "0000020", "0000008", "0000010"};
    dialog.fields().range = typed;
    dialog.FillICSizeBBClick();
    EXPECT_EQ(f.view.SumText(), "00000000");
    EXPECT_EQ(f.Messages(), row.messages);
    EXPECT_EQ(f.FailSounds(), 1);  // StepFail
    EXPECT_EQ(dialog.fields().range.end8, typed.end8);
    // Faults are cleared at the end of each row, so the next row starts with a unit that answers.
    f.unit().ClearFaults();
  }
}

}  // namespace
}  // namespace quenlet
