// What a save leaves in the operator's folder: the saved file, whole, and
// nothing else; every name the folder takes can be saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "buffer/data_buffer.h"
#include "buffer/save_pipeline.h"
#include "format_test_support.h"
#include "support/fakes.h"
#include "support/kill_rounds.h"
#include "support/temp_dir.h"

namespace quenlet {
namespace {

namespace fs = std::filesystem;

class SaveFilesTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    Fill(0);
  }
  // The buffer's bytes, different for each `seed`.
  void Fill(uint8_t seed) {
    for (size_t i = 0; i < buffer_.BufSize(); ++i) {
      buffer_.Bytes()[i] = static_cast<uint8_t>(i * 7 + seed);
    }
  }
  bool Save(const std::string& name, int32_t format) {
    return SaveRange(buffer_, name, 0, buffer_.BufSize() - 1, format, messages_, progress_);
  }
  std::vector<std::string> Names() const { return testing::FolderNames(dir_); }

  DataBuffer buffer_;
  testing::FakeMessages messages_;
  NullProgress progress_;
};

// Files named as a save's temporary files once were are the operator's own:
// a save never removes them.
TEST_F(SaveFilesTest, ASaveRemovesNothingOfTheOperators) {
  const std::vector<std::string> own = {"job.hex.tmp2024v1", "job.hex.tmpBackup",
                                        "job.hex.tmp000000", "job.hex.tmpa1b2c3"};
  for (const std::string& name : own) testing::WriteFile(Path(name), "the operator's");
  for (int32_t format : {kSaveBinary, kSaveIntelHex, kSaveMotorolaS3}) {
    ASSERT_TRUE(Save(Path("job.hex"), format)) << format;
  }
  std::vector<std::string> expected = own;
  expected.push_back("job.hex");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
  for (const std::string& name : own) EXPECT_EQ(testing::ReadFile(Path(name)), "the operator's");
}

// A last component of up to 255 bytes is saved, in every format.
TEST_F(SaveFilesTest, ALongNameIsSaved) {
  std::string name;
  for (int i = 0; i < 82; ++i) name += "\xE6\xAA\x94";  // 82 CJK characters, 246 bytes
  for (int32_t format : {kSaveBinary, kSaveIntelHex, kSaveTektronix}) {
    const std::string path = Path(name + ".hex");
    EXPECT_TRUE(Save(path, format)) << format;
    EXPECT_TRUE(messages_.boxes.empty()) << messages_.boxes.front().text;
    EXPECT_TRUE(fs::exists(path));
  }
  EXPECT_EQ(Names(), std::vector<std::string>{name + ".hex"});
}

// Saves killed at random moments: the file is always one whole save, the
// old or the new one, and nothing of the writers is left beside it.
TEST_F(SaveFilesTest, AKilledSaveLeavesTheFileWholeAndNothingBehind) {
  ASSERT_TRUE(buffer_.ResizeBuffer(0x40000, messages_));
  const std::string path = Path("job.s3");
  std::vector<std::string> saves;
  for (uint8_t seed : {0, 1}) {
    Fill(seed);
    ASSERT_TRUE(Save(path, kSaveMotorolaS3));
    saves.push_back(testing::ReadFile(path));
  }
  auto write_forever = [&](int round) {
    for (uint8_t seed = static_cast<uint8_t>(round);; ++seed) {
      Fill(seed % 2);
      if (!Save(path, kSaveMotorolaS3)) ::_exit(1);
    }
  };
  auto whole = [&](const std::string& text) {
    return std::find(saves.begin(), saves.end(), text) != saves.end();
  };
  const testing::KillReport report = testing::KillWhileWriting(path, 30000, write_forever, whole);
  EXPECT_EQ(report.problem, "");
  ASSERT_TRUE(Save(path, kSaveMotorolaS3));
  EXPECT_EQ(testing::FolderNames(dir_), std::vector<std::string>{"job.s3"});
  std::printf("kills between link and rename: %d\n", report.links_left);
}

}  // namespace
}  // namespace quenlet
