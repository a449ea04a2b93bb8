/*
 * Tests AppendDebugLog, which adds each entry to the [ERROR] section of Debug.src under keys "0",
 * "1" and so on, with Total holding the last key written. Other sections are kept, and a negative
 * Total starts the count again at 0. The overload taking History_1.ini and ProgramPaths writes to
 * the program folder when no path is stored or the stored path is a drive path.
 */
#include "buffer/debug_log.h"

#include <gtest/gtest.h>

#include "buffer/data_buffer.h"
#include "format_test_support.h"
#include "platform/ini_file.h"
#include "platform/program_paths.h"

namespace quenlet {
namespace {

using DebugLogTest = testing::TempDirTest;

TEST_F(DebugLogTest, EntriesAreNumberedFromZero) {
  const std::string folder = dir_.string() + "/";
  testing::WriteFile(dir_ / "Debug.src", "[Other]\r\nKeep=1\r\n");
  ASSERT_TRUE(AppendDebugLog(folder, "first"));
  ASSERT_TRUE(AppendDebugLog(folder, "second"));
  IniFile log(Path("Debug.src"));
  // After two entries Total is 1, the highest key, not the count.
  EXPECT_EQ(log.ReadInteger("ERROR", "Total", -9), 1);
  EXPECT_EQ(log.ReadString("ERROR", "0", ""), "first");
  EXPECT_EQ(log.ReadString("ERROR", "1", ""), "second");
  EXPECT_EQ(log.ReadString("Other", "Keep", ""), "1");
}

TEST_F(DebugLogTest, ADamagedTotalStartsAgainAtZero) {
  testing::WriteFile(dir_ / "Debug.src", "[ERROR]\r\nTotal=-7\r\n");
  ASSERT_TRUE(AppendDebugLog(dir_.string() + "/", "entry"));
  EXPECT_EQ(IniFile(Path("Debug.src")).ReadString("ERROR", "0", ""), "entry");
}

TEST_F(DebugLogTest, LivesInTheSystemFolder) {
  const std::string history = Path("History_1.ini");
  ProgramPaths paths(dir_.string());
  // Nothing stored, and a drive path of another machine: the program folder.
  ASSERT_TRUE(AppendDebugLog(history, paths, "a"));
  IniFile(history).WriteString("System", "Path", "C:\\Quenlet");
  ASSERT_TRUE(AppendDebugLog(history, paths, "b"));
  // Both entries land in the one log in the program folder.
  EXPECT_EQ(IniFile(Path("Debug.src")).ReadInteger("ERROR", "Total", -1), 1);
}

}  // namespace
}  // namespace quenlet
