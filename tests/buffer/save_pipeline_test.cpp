/*
 * Tests how SaveBuffer writes a range of a DataBuffer in the format its code selects, refuses bad
 * ranges and formats with one "SAVE" message box, and keeps the previous file when a write fails
 * part-way. A final test checks that SaveFileClick acts only on what its dialog fake returns.
 * SetUp fills the buffer with its own index bytes, so every expected file start is fixed text.
 * Dialog stores each request in request_, which the tests then pass to SaveBuffer.
 */
#include "buffer/save_pipeline.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "buffer/data_buffer.h"
#include "buffer/load_pipeline.h"
#include "format_test_support.h"
#include "platform/ini_file.h"
#include "platform/program_paths.h"
#include "state/main_form_state.h"
#include "support/fakes.h"

namespace quenlet {
namespace {

namespace fs = std::filesystem;

class SaveTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // Byte i holds the low 8 bits of i, so a range starting at 0x10 begins with the bytes 0x10
    // 0x11; the expected starts below rely on this.
    for (size_t i = 0; i < buffer_.BufSize(); ++i) buffer_.Bytes()[i] = static_cast<uint8_t>(i);
  }
  // What the save dialog hands over; SaveBuffer(request_) saves it.
  SaveRequest Dialog(const std::string& name, int64_t first, int64_t last, int32_t format) {
    // The request is both kept and returned: SaveBuffer reads request_, and the dialog callback in
    // the last test hands back the returned copy.
    request_ = SaveRequest{name, first, last, format};
    return request_;
  }
  bool NoTemporaryFiles() const {
    for (const auto& e : fs::directory_iterator(dir_)) {
      // Any name containing ".tmp" fails the check, whatever follows it.
      if (e.path().filename().string().find(".tmp") != std::string::npos) return false;
    }
    return true;
  }

  DataBuffer buffer_;
  testing::FakeMessages messages_;
  NullProgress progress_;
  SaveRequest request_;
};

TEST_F(SaveTest, FormatCodesChooseTheWriter) {
  struct Row {
    int32_t format;
    const char* start;
  };
  for (const Row& row : {Row{0, "\x10\x11"}, Row{9, "\x10\x11"}, Row{1, ":20000000101112"},
                         Row{2, "S0030000FC\r\nS1130000"}, Row{3, "S0030000FC\r\nS214000000"},
                         Row{4, "S0030000FC\r\nS31500000000"}, Row{5, "/00001001101112"}}) {
    SCOPED_TRACE(row.format);
    const std::string file = Path("out" + std::to_string(row.format));
    Dialog(file, 0x10, 0x2F, row.format);
    ASSERT_EQ(SaveBuffer(buffer_, request_, messages_, progress_), 1);
    const std::string text = testing::ReadFile(file);
    EXPECT_EQ(text.substr(0, std::string(row.start).size()), row.start);
    if (row.format == 0 || row.format == 9) {
      // Codes 0 and 9 write bare bytes: 0x10..0x2F inclusive is 0x2F - 0x10 + 1 = 0x20 bytes, with
      // nothing added.
      EXPECT_EQ(text.size(), 0x20u);
    }
  }
  EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(SaveTest, PaddingAtTheBuffersEndReadsItsSlackOnly) {
  const int64_t last = buffer_.BufSize() - 1;
  // A one-byte range at the last index must still save as exactly two lines.
  Dialog(Path("end.hex"), last, last, kSaveIntelHex);
  ASSERT_EQ(SaveBuffer(buffer_, request_, messages_, progress_), 1);
  EXPECT_EQ(testing::Lines(testing::ReadFile(Path("end.hex"))).size(), 2u);
}

TEST_F(SaveTest, RefusedRangesAndFormatsWriteNothing) {
  struct Row {
    int64_t first, last;
    int32_t format;
    const char* text;
  };
  // The size is taken before the resize, so size + 0x20000 lies past the last index of the grown
  // buffer.
  const int64_t size = buffer_.BufSize();
  // Growing to 0x20000 bytes makes 0..0x10000 a real range of 0x10001 bytes, one more than the
  // 0..0xFFFF that S1 accepts below.
  ASSERT_TRUE(buffer_.ResizeBuffer(0x20000, messages_));
  for (const Row& row :
       {Row{0, size + 0x20000, kSaveBinary, "Range Error!!"},
        Row{0x10, 0x0F, kSaveBinary, "Range Error!!"}, Row{-1, 4, kSaveBinary, "Range Error!!"},
        Row{0, 0x10000, kSaveMotorolaS1,
            "File Too Big for Motorola S1,\nPlease Select other Format."},
        Row{0, 0x10000, kSaveTektronix,
            "File Too Big for Tektlonix Format,\nPlease Select other Format."}}) {
    messages_.boxes.clear();
    Dialog(Path("refused"), row.first, row.last, row.format);
    EXPECT_EQ(SaveBuffer(buffer_, request_, messages_, progress_), 0);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].text, row.text);
    EXPECT_EQ(messages_.boxes[0].caption, "SAVE");
    // A refused save must not create the target file.
    EXPECT_FALSE(fs::exists(Path("refused")));
  }
  // The largest ranges the formats hold are taken.
  Dialog(Path("s1"), 0, 0xFFFF, kSaveMotorolaS1);
  EXPECT_EQ(SaveBuffer(buffer_, request_, messages_, progress_), 1);
  EXPECT_TRUE(NoTemporaryFiles());
}

// A write that fails half-way (here: past the file size limit) leaves the
// previous file as it was and no temporary file behind, and says so.
TEST_F(SaveTest, FailedSaveKeepsThePreviousFile) {
  ASSERT_TRUE(buffer_.ResizeBuffer(0x40000, messages_));
  for (int32_t format : {kSaveBinary, kSaveIntelHex}) {
    SCOPED_TRACE(format);
    const std::string file = Path("keep.bin");
    testing::WriteFile(file, "previous contents");
    Dialog(file, 0, 0x3FFFF, format);

    // The limit drops to 0x10000 bytes while the range is 0x40000 bytes, so writing fails
    // part-way.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored so that a write past the limit returns an error instead of ending the
    // test process.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 0x10000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Limit and handler are restored before any assertion, because a failed ASSERT returns early
    // and would leave them set for later tests.
    const int32_t result = SaveBuffer(buffer_, request_, messages_, progress_);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(testing::ReadFile(file), "previous contents");
    EXPECT_TRUE(NoTemporaryFiles());
    ASSERT_FALSE(messages_.boxes.empty());
    EXPECT_NE(messages_.boxes.back().text.find("File write error !"), std::string::npos);
    EXPECT_NE(messages_.boxes.back().text.find(file), std::string::npos);
  }
  // A folder that does not exist is reported the same way.
  messages_.boxes.clear();
  // The missing folder makes the save fail before any data is written, yet it must still give
  // exactly one message box.
  Dialog(Path("no/such/folder.hex"), 0, 15, kSaveIntelHex);
  EXPECT_EQ(SaveBuffer(buffer_, request_, messages_, progress_), 0);
  ASSERT_EQ(messages_.boxes.size(), 1u);
}

// The command saves what its dialog hands over, whatever History_1.ini
// holds (here another save, confirmed, as another instance of the program
// on the same folder may leave it meanwhile).
TEST_F(SaveTest, SaveFileClickSavesWhatTheDialogHandsOver) {
  MainFormState state;
  state.HistoryIniFile = Path("History_1.ini");
  ProgramPaths paths(dir_.string());
  testing::FakeLoadSaveWindows windows;
  LoadSaveContext context{buffer_, state, paths, messages_, progress_, windows};
  IniBatch other;
  // A confirmed save of theirs.bin, as another instance might leave it; SaveFileClick must ignore
  // it.
  other.WriteString("SaveDlg", "Name", Path("theirs.bin"));
  other.WriteInteger("SaveDlg", "SourceSAdd", 0);
  other.WriteInteger("SaveDlg", "SourceEAdd", 0xFF);
  other.WriteInteger("SaveDlg", "Format", kSaveBinary);
  other.WriteString("SaveDlg", "OK", "1");
  ASSERT_TRUE(IniFile(Path("History_1.ini")).Write(other));

  // Cancelled: nothing is saved.
  EXPECT_FALSE(SaveFileClick(context));
  EXPECT_EQ(windows.save_dialogs, 1);
  EXPECT_FALSE(fs::exists(Path("a.bin")));
  EXPECT_FALSE(fs::exists(Path("theirs.bin")));

  windows.on_save_dialog = [&] { return Dialog(Path("a.bin"), 4, 7, kSaveBinary); };
  EXPECT_TRUE(SaveFileClick(context));
  // Bytes 4..7 hold the values 4..7 from SetUp, so the file must be exactly these four bytes.
  EXPECT_EQ(testing::ReadFile(Path("a.bin")), std::string("\x04\x05\x06\x07", 4));
  EXPECT_FALSE(fs::exists(Path("theirs.bin")));
}

}  // namespace
}  // namespace quenlet
