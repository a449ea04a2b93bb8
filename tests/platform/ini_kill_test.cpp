// Settings writers killed at random moments: the file is always whole, as
// before or after one write, and nothing of the writers is left beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "support/kill_rounds.h"
#include "support/temp_dir.h"

namespace quenlet {
namespace {

class IniKillTest : public testing::TempDirTest {};

TEST_F(IniKillTest, AKilledWriterLeavesTheFileWholeAndNothingBehind) {
  // Some other settings, so that a write takes a while.
  std::string keep = "[keep]\r\n";
  for (int i = 0; i < 3000; ++i) keep += "key" + std::to_string(i) + "=some value\r\n";
  const std::string path = Path("History_1.ini");
  testing::WriteFile(path, keep + "[s]\r\nk=0\r\n");

  // Each child counts on from the value the file holds.
  auto write_forever = [&](int) {
    IniFile ini(path);
    for (int n = ini.ReadInteger("s", "k", -1) + 1;; ++n) {
      if (!ini.WriteInteger("s", "k", n)) ::_exit(1);
    }
  };
  // Whole: the other settings, then one value of k.
  auto whole = [&](const std::string& text) {
    if (text.compare(0, keep.size(), keep) != 0) return false;
    const std::string rest = text.substr(keep.size());
    if (rest.rfind("[s]\r\nk=", 0) != 0 || rest.size() < 10) return false;
    const std::string number = rest.substr(7, rest.size() - 9);
    return rest.substr(rest.size() - 2) == "\r\n" &&
           number.find_first_not_of("0123456789") == std::string::npos;
  };
  const testing::KillReport report = testing::KillWhileWriting(path, 20000, write_forever, whole);
  EXPECT_EQ(report.problem, "");
  // The writers got on.
  EXPECT_GT(IniFile(path).ReadInteger("s", "k", 0), 0);
  // One more write, as the next start would make.
  ASSERT_TRUE(IniFile(path).WriteString("s", "k", "1"));
  EXPECT_EQ(testing::FolderNames(dir_), std::vector<std::string>{"History_1.ini"});
  EXPECT_EQ(IniFile(path).ReadSection("keep").size(), 3000u);
  std::printf("kills between link and rename: %d\n", report.links_left);
}

}  // namespace
}  // namespace quenlet
