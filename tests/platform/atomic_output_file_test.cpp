#include "platform/atomic_output_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace quenlet {
namespace {

namespace fs = std::filesystem;

class AtomicOutputFileTest : public testing::TempDirTest {
 protected:
  void TearDown() override {
    UseNamedTemporaryFiles(false);
    TempDirTest::TearDown();
  }
  std::vector<std::string> Names() const { return testing::FolderNames(dir_); }
  // The operator's own files, named as the temporary files of other
  // programs (and of this one before) are named.
  void PutOperatorsFiles() {
    for (const std::string& name : kOperators) testing::WriteFile(Path(name), "the operator's");
  }
  std::vector<std::string> NamesWith(std::vector<std::string> names) const {
    names.insert(names.end(), kOperators.begin(), kOperators.end());
    std::sort(names.begin(), names.end());
    return names;
  }

  const std::vector<std::string> kOperators = {"job.hex.tmp2024v1", "job.hex.tmpBackup",
                                               "job.hex.tmpAb12Cd", ".quenlet-notes.tmp",
                                               "job.hex.new"};
};

// A file being written has no name in the folder: a writer that dies or
// fails leaves nothing behind, and removes nothing of anyone else's.
TEST_F(AtomicOutputFileTest, AFileInTheMakingHasNoName) {
  PutOperatorsFiles();
  testing::WriteFile(Path("job.hex"), "old");
  {
    AtomicOutputFile file(Path("job.hex"));
    ASSERT_TRUE(file.Write("new contents", 12));
    EXPECT_EQ(Names(), NamesWith({"job.hex"}));
    // Dropped without its commit.
  }
  EXPECT_EQ(Names(), NamesWith({"job.hex"}));
  EXPECT_EQ(testing::ReadFile(Path("job.hex")), "old");

  AtomicOutputFile file(Path("job.hex"));
  ASSERT_TRUE(file.Write("new", 3));
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(testing::ReadFile(Path("job.hex")), "new");
  EXPECT_EQ(Names(), NamesWith({"job.hex"}));
  for (const std::string& name : kOperators)
    EXPECT_EQ(testing::ReadFile(Path(name)), "the operator's");
}

// A writer that died between its link and its rename left its finished
// file under the name of the program's own: the next writer of the target
// takes its place.
TEST_F(AtomicOutputFileTest, ALinkLeftByAWriterThatDiedIsTakenOver) {
  PutOperatorsFiles();
  testing::WriteFile(Path("job.hex"), "old");
  const std::string left = AtomicOutputFile::LinkName(Path("job.hex"));
  EXPECT_EQ(fs::path(left).parent_path(), dir_);
  testing::WriteFile(left, "a dead writer's");
  AtomicOutputFile file(Path("job.hex"));
  ASSERT_TRUE(file.Write("new", 3));
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(testing::ReadFile(Path("job.hex")), "new");
  EXPECT_EQ(Names(), NamesWith({"job.hex"}));
}

// Every name the folder takes can be written, and keeps its mode.
TEST_F(AtomicOutputFileTest, ANameOfAnyLengthIsWritten) {
  std::string name;
  for (int i = 0; i < 82; ++i) name += "\xE6\xAA\x94";  // 82 CJK characters, 246 bytes
  for (bool named : {false, true}) {
    UseNamedTemporaryFiles(named);
    for (const std::string& leaf : {name + ".hex", name + "123456789"}) {
      ASSERT_LE(leaf.size(), 255u);
      const std::string path = Path(leaf);
      AtomicOutputFile file(path);
      ASSERT_TRUE(file.Write("data", 4)) << file.error();
      EXPECT_TRUE(file.Commit()) << std::strerror(file.error());
      EXPECT_EQ(testing::ReadFile(path), "data");
      fs::remove(path);
    }
  }
  testing::WriteFile(Path("ro.hex"), "old");
  fs::permissions(Path("ro.hex"), fs::perms::owner_read | fs::perms::group_read);
  AtomicOutputFile file(Path("ro.hex"));
  ASSERT_TRUE(file.Write("new", 3));
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(fs::status(Path("ro.hex")).permissions(),
            fs::perms::owner_read | fs::perms::group_read);
}

// Where the file system has no unnamed files: a named temporary file of the
// program's own, removed when the write fails; nothing else is touched.
TEST_F(AtomicOutputFileTest, TheNamedFallbackRemovesOnlyItsOwnFile) {
  UseNamedTemporaryFiles(true);
  PutOperatorsFiles();
  testing::WriteFile(Path("job.hex"), "old");
  {
    AtomicOutputFile file(Path("job.hex"));
    ASSERT_TRUE(file.Write("new", 3));
    const std::vector<std::string> during = Names();
    ASSERT_EQ(during.size(), kOperators.size() + 2);
    const auto own = std::find_if(during.begin(), during.end(), [&](const std::string& n) {
      return n.rfind(".quenlet-", 0) == 0 && n != ".quenlet-notes.tmp";
    });
    ASSERT_NE(own, during.end());
    EXPECT_EQ(own->size(), 9u + 16 + 4) << *own;
    const bool wrote =
        testing::WithFullDisk(8, [&] { return file.Write("more than eight bytes", 21); });
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(testing::ReadFile(Path("job.hex")), "old");
  EXPECT_EQ(Names(), NamesWith({"job.hex"}));

  AtomicOutputFile file(Path("job.hex"));
  ASSERT_TRUE(file.Write("new", 3));
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(testing::ReadFile(Path("job.hex")), "new");
  EXPECT_EQ(Names(), NamesWith({"job.hex"}));
}

}  // namespace
}  // namespace quenlet
