#include "buffer/format_detect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <vector>

#include "buffer/binary_file.h"
#include "buffer/data_buffer.h"
#include "buffer/dos_exe.h"
#include "buffer/load_pipeline.h"
#include "buffer/motorola_srec.h"
#include "buffer/pof_file.h"
#include "buffer/save_pipeline.h"
#include "format_test_support.h"
#include "support/fakes.h"
#include "support/srec_cat.h"
#include "support/walked_motorola_detector.h"

namespace quenlet {
namespace {

std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

TEST(FormatDetect, DetectorsRunInTheirOrder) {
  struct Row {
    std::string text;
    int32_t format;
  };
  for (const Row& row : {
           Row{":0400000001020304F2\r\n", kLoadIntelHex},
           Row{"S1070000AABBCCDDEA\r\n", kLoadMotorola},
           Row{"/00000202AABB2A\r\n", kLoadTektronix},
           Row{std::string("xPOFx\0\0\0", 8) + std::string(8, '\xFF'), kLoadPof},
           Row{"plain text", kLoadAutoDetect},
           Row{"", kLoadAutoDetect},
       }) {
    EXPECT_EQ(DetectHexOrPof(row.text), row.format) << row.text;
  }
}

// The first record line decides; lines of text before it (a tool's comment)
// are passed over, as the readers pass them over. A control byte ends the
// search: that is no text file.
TEST(FormatDetect, ShapeOfTheFirstRecordLine) {
  struct Row {
    std::string text;
    int32_t format;
  };
  for (const Row& row : {
           Row{"\r\n:0400000001020304F3\r\n", kLoadIntelHex},  // damaged, still Intel
           Row{":04000000010203", kLoadIntelHex},              // cut off
           Row{"S1070000AABBCCDDEB \r\n", kLoadMotorola},
           Row{"%S1070000AABB\n", kLoadMotorola},
           Row{"/0000", kLoadTektronix},
           Row{":", 0},
           Row{":4", 0},
           Row{"Some text\r\n", 0},
           Row{"S9\r\n", 0},
           Row{"/* a C comment */\n", 0},
           Row{":0400000001020304F2 junk\r\n", 0},
           Row{std::string("\x00\x01\x02", 3), 0},
           Row{"; made by a tool\r\n:0400000001020304F3\r\n", kLoadIntelHex},
           Row{"Some text\r\n\r\nS1070000AABBCCDDEB\r\n", kLoadMotorola},
           Row{"# header\n/0000\n", kLoadTektronix},
           Row{"; made by a tool\r\nplain text\r\n", 0},
           Row{"; made\x01 by a tool\r\n:0400000001020304F3\r\n", 0},
           Row{Repeated("; a comment\r\n", 16) + ":0400000001020304F3\r\n", kLoadIntelHex},
           Row{Repeated("; a comment\r\n", 17) + ":0400000001020304F3\r\n", 0},
       }) {
    EXPECT_EQ(HexFormatByShape(row.text), row.format) << row.text;
  }
}

class DetectorVerdicts : public testing::TempDirTest {
 protected:
  // The texts of the fixtures and the fuzz seeds, our writers' S-records of
  // a small image, and srec_cat's of a large one (more than 65,535 records:
  // it ends with a count record S6).
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const char* folder :
         {QUENLET_FIXTURES "/formats", QUENLET_FIXTURES "/../../fuzz/corpus"}) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) texts.push_back(testing::ReadFile(entry.path()));
      }
    }
    DataBuffer image;
    testing::FakeMessages messages;
    NullProgress progress;
    EXPECT_TRUE(image.ResizeBuffer(0x300, messages));
    const std::vector<uint8_t> bytes = testing::RandomBytes(0x300, 7);
    std::copy(bytes.begin(), bytes.end(), image.Bytes().begin());
    for (int32_t format : {kSaveMotorolaS1, kSaveMotorolaS2, kSaveMotorolaS3, kSaveIntelHex}) {
      EXPECT_TRUE(SaveRange(image, Path("saved"), 0, 0x2FF, format, messages, progress));
      texts.push_back(testing::ReadFile(Path("saved")));
    }
    // Larger than the head the load dialog reads first: Intel HEX, binary
    // data with record marks, POF with its data further on.
    EXPECT_TRUE(image.ResizeBuffer(0x2000, messages));
    EXPECT_TRUE(SaveRange(image, Path("saved"), 0, 0x1FFF, kSaveIntelHex, messages, progress));
    texts.push_back(testing::ReadFile(Path("saved")));
    std::string marks(0x3000, ':');
    for (size_t i = 0; i < marks.size(); i += 3) marks[i] = "S%\x01/"[i % 4];
    texts.push_back(marks);
    std::string pof = "xPOF" + std::string(0x1800, '\x00') + std::string(8, '\xFF');
    texts.push_back(pof);
    texts.push_back(std::string(0x1800, ':') + ":0400000001020304F2\r\n");
    const std::vector<uint8_t> binary = testing::RandomBytes(0x2000, 9);
    texts.emplace_back(binary.begin(), binary.end());
    testing::WriteFile(Path("large.bin"), std::string(0x220000, '\x5A'));
    EXPECT_TRUE(
        testing::SrecCat(Path("large.bin") + " -binary -o " + Path("large.s") + " -motorola"));
    texts.push_back(testing::ReadFile(Path("large.s")));
    return texts;
  }
};

// The quick S-record detector gives the verdict of the walk over every
// character on every text: the corpora as they are, and each with a
// character changed at the places that decide (marks, types, counts, digits,
// checksums, line ends) near its start, its end and anywhere between.
TEST_F(DetectorVerdicts, TheQuickSRecordDetectorGivesTheWalksVerdict) {
  std::mt19937 rng(11);
  size_t taken = 0;
  for (const std::string& text : Texts()) {
    ASSERT_EQ(DetectMotorolaHex(text), testing::WalkedMotorolaVerdict(text)) << text.substr(0, 80);
    taken += testing::WalkedMotorolaVerdict(text);
    if (text.empty() || text.size() > 0x10000) continue;
    for (int k = 0; k < 400; ++k) {
      std::string changed = text;
      const size_t at = k < 100   ? k
                        : k < 200 ? text.size() - 1 - (k - 100) % text.size()
                                  : rng() % text.size();
      if (at >= text.size()) continue;
      changed[at] = "S%0134679AFafG\r\n\x00 s"[rng() % 20];
      if (k % 7 == 0) changed.resize(at);
      ASSERT_EQ(DetectMotorolaHex(changed), testing::WalkedMotorolaVerdict(changed))
          << "at " << at << ": " << changed.substr(at > 40 ? at - 40 : 0, 80);
    }
  }
  EXPECT_GE(taken, 4u);  // texts the detectors take are among them
}

// A large text is judged in parts at once: a change at or near a place where
// one part ends and the next begins (for two, three or four parts) is judged
// as the walk judges it, also inside a record that spans the two.
TEST_F(DetectorVerdicts, ALargeTextJudgedInPartsGivesTheWalksVerdict) {
  DataBuffer image;
  testing::FakeMessages messages;
  NullProgress progress;
  constexpr int64_t kImage = 11 << 20;  // some 33 MB of S3 text
  ASSERT_TRUE(image.ResizeBuffer(kImage, messages));
  std::mt19937 rng(5);
  for (uint8_t& b : image.Bytes()) b = static_cast<uint8_t>(rng());
  ASSERT_TRUE(
      SaveRange(image, Path("large.s37"), 0, kImage - 1, kSaveMotorolaS3, messages, progress));
  const std::string text = testing::ReadFile(Path("large.s37"));
  ASSERT_TRUE(DetectMotorolaHex(text));
  const size_t n = text.size();
  for (size_t edge : {n / 4, n / 3, n / 2, 2 * n / 3, 3 * n / 4}) {
    for (size_t at : {edge - 1, edge, edge + 23}) {
      for (char c : {'S', 'G'}) {
        std::string changed = text;
        changed[at] = c;
        ASSERT_EQ(DetectMotorolaHex(changed), testing::WalkedMotorolaVerdict(changed))
            << "at " << at << ": " << changed.substr(at - 40, 80);
      }
    }
  }
}

// The start of a text decides only where the whole text would decide the
// same; for Intel HEX and binary data the load dialog's head does.
TEST_F(DetectorVerdicts, AHeadDecidesAsTheWholeText) {
  size_t decided = 0;
  for (const std::string& text : Texts()) {
    const int32_t whole = DetectHexOrPof(text);
    for (size_t head : {0, 1, 3, 4, 8, 100, 520, 521, 522, 1000, 4096, 5000}) {
      if (head > text.size()) continue;
      const std::optional<int32_t> early =
          DetectHexOrPofOnHead(std::string_view(text).substr(0, head));
      if (!early) continue;
      ASSERT_EQ(*early, whole) << "head " << head << ": " << text.substr(0, 80);
      decided += head == 4096;
    }
  }
  EXPECT_GE(decided, 3u);
}

// The load dialog's preset reads the file where it lies, and what the
// detectors look at of it is what a copy of the whole range gives them.
TEST_F(DetectorVerdicts, TheDialogsPresetIsTheVerdictOnTheWholeRange) {
  for (const std::string& text : Texts()) {
    if (text.empty()) continue;
    testing::WriteFile(Path("last"), text);
    for (int64_t first : {int64_t{0}, int64_t{1}}) {
      ASSERT_EQ(DetectFileFormat(Path("last"), first, static_cast<int64_t>(text.size()) - 1),
                DetectHexOrPof(std::string_view(text).substr(first)))
          << text.substr(0, 80);
    }
  }
}

TEST(PofFile, DataOffsetIsTheFirstRunOfEightFF) {
  std::string text(0x60, '\0');
  text.replace(1, 3, "POF");
  text.replace(0x20, 7, std::string(7, '\xFF'));  // seven are not enough
  text.replace(0x40, 8, std::string(8, '\xFF'));
  EXPECT_EQ(DetectPof(text), 0x40u);

  std::string late = text;
  late.replace(1, 3, "xxx");
  late.replace(8, 3, "POF");  // "POF" must lie within the first 8 bytes
  EXPECT_EQ(DetectPof(late), 0u);
  EXPECT_EQ(DetectPof(text.substr(0, 0x47)), 0u);  // the run cut off by the end
}

TEST(PofFile, MovesTheDeviceSizeWithBitsReversedAndNeverMoreThanTheFileHolds) {
  std::vector<uint8_t> range = {'P', 'O', 'F', 0, 0, 0, 0, 0, 0x01, 0xA0, 0x0F, 0x80, 0xFF};
  std::vector<uint8_t> copy = range;
  EXPECT_EQ(PofToImage(copy, 8, 2), 2u);
  EXPECT_EQ(copy[0], 0x80);
  EXPECT_EQ(copy[1], 0x05);
  // The device is larger than the data the file holds: only the file's bytes.
  copy = range;
  EXPECT_EQ(PofToImage(copy, 8, 0x10000), 5u);
  EXPECT_EQ(std::vector<uint8_t>(copy.begin(), copy.begin() + 5),
            (std::vector<uint8_t>{0x80, 0x05, 0xF0, 0x01, 0xFF}));
  EXPECT_EQ(PofToImage(copy, 99, 4), 0u);
}

TEST(ByteMoves, ExeHeaderAndTheMoveRule) {
  std::vector<uint8_t> exe(1000);
  exe[512] = 0x42;
  auto body = DosExeImage(exe);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->size(), 488u);
  EXPECT_EQ((*body)[0], 0x42);
  EXPECT_FALSE(DosExeImage(std::vector<uint8_t>(511)));
  EXPECT_EQ(DosExeImage(std::vector<uint8_t>(512))->size(), 0u);

  std::vector<uint8_t> bytes = {1, 2, 3, 4};
  EXPECT_FALSE(MoveDataToStart(bytes, 1, 2, false));
  EXPECT_EQ(MoveDataToStart(bytes, 100, 1, false), 3u);  // an end past the bytes is cut
  EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 3, 4, 4}));
}

}  // namespace
}  // namespace quenlet
