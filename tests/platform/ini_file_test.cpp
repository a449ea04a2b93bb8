#include "platform/ini_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ini_text.h"
#include "support/open_counter.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace quenlet {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    path_ = Path("t.ini");
  }

  void Write(const std::string& text) { testing::WriteFile(path_, text); }
  std::string Contents() const { return testing::ReadFile(path_); }

  std::string path_;
};

TEST_F(IniFileTest, ReadsByPrivateProfileRules) {
  Write(
      "top=ignored\r\n"
      "[VK_KZExternValue]\r\n"
      "  Data_Width =  0x00FF  \r\n"
      "max_address_Low=8191\r\n"
      "MAX_ADDRESS_LOW=1\r\n"
      "empty=\r\n"
      "; comment=1\r\n"
      "quoted=\"a b\"\r\n"
      "[other]\n"
      "key=lf-only\n"
      "[vk_kzexternvalue]\n"
      "late=second-section\n");
  IniFile ini(path_);
  const struct {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"VK_KZExternValue", "Data_Width", "0x00FF"},     // blanks trimmed
      {"vk_kzEXTERNvalue", "data_width", "0x00FF"},     // case ignored
      {"VK_KZExternValue", "max_address_low", "8191"},  // first key wins
      {"VK_KZExternValue", "empty", ""},                // present but empty
      {"VK_KZExternValue", "; comment", "dflt"},        // comments are not keys
      {"VK_KZExternValue", "quoted", "a b"},            // one pair of quotes stripped
      {"VK_KZExternValue", "late", "dflt"},             // first section wins
      {"other", "key", "lf-only"},                      // LF line ends
      {"missing", "key", "dflt"},
      {"VK_KZExternValue", "top", "dflt"},  // lines before any section
  };
  for (const auto& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.key, "dflt"), c.expected) << c.key;
  EXPECT_EQ(ini.ReadInteger("VK_KZExternValue", "Data_Width", -1), 0xFF);
  EXPECT_EQ(ini.ReadInteger("VK_KZExternValue", "empty", -1), -1);
  EXPECT_EQ(ini.ReadSection("VK_KZExternValue"),
            (std::vector<std::string>{"Data_Width", "max_address_Low", "empty", "quoted"}));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"VK_KZExternValue", "other"}));
  EXPECT_TRUE(ini.SectionExists("OTHER"));
}

TEST_F(IniFileTest, AByteOrderMarkIsSkippedAndKept) {
  Write("\xEF\xBB\xBF[ITEM]\r\nValue=2\r\n");
  IniFile ini(path_);
  EXPECT_EQ(ini.ReadString("ITEM", "Value", "none"), "2");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"ITEM"}));
  ASSERT_TRUE(ini.WriteString("ITEM", "Next", "3"));
  EXPECT_EQ(Contents(), "\xEF\xBB\xBF[ITEM]\r\nValue=2\r\nNext=3\r\n");
}

TEST_F(IniFileTest, MissingFileReadsAsEmpty) {
  IniFile ini((dir_ / "nothing.ini").string());
  EXPECT_EQ(ini.ReadString("s", "k", "d"), "d");
  EXPECT_EQ(ini.ReadInteger("s", "k", 5), 5);
  EXPECT_TRUE(ini.ReadSections().empty());

  // A pipe of that name has no writer: reading it must not wait for one.
  const std::string fifo = (dir_ / "pipe.ini").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(IniFile(fifo).ReadString("s", "k", "d"), "d");
}

TEST_F(IniFileTest, WritesKeepEveryOtherLineAndUseCrLf) {
  Write(
      "; settings\n"
      "[System]\n"
      "Type=0\n"
      "Keep = as written \n"
      "\n"
      "[SelectDlg]\r\n"
      "ProcessMode=+E+P\r\n");
  IniFile ini(path_);
  ASSERT_TRUE(ini.WriteString("system", "TYPE", "1"));   // existing key, other case
  ASSERT_TRUE(ini.WriteInteger("System", "Added", -3));  // new key in a section
  ASSERT_TRUE(ini.WriteString("LoadDlg", "OK", "1"));    // new section
  EXPECT_EQ(Contents(),
            "; settings\r\n"
            "[System]\r\n"
            "Type=1\r\n"
            "Keep = as written \r\n"
            "Added=-3\r\n"
            "\r\n"
            "[SelectDlg]\r\n"
            "ProcessMode=+E+P\r\n"
            "[LoadDlg]\r\n"
            "OK=1\r\n");
  EXPECT_EQ(ini.ReadInteger("System", "Added", 0), -3);
}

TEST_F(IniFileTest, WritesRefuseTextThatWouldNotReadBack) {
  const std::string before = "[LoadDlg]\r\nName=old.bin\r\n[Option]\r\nsound_setup=1\r\n";
  const struct {
    const char* what;
    std::string section, key, value;
  } cases[] = {
      // A file name with a line feed would plant a section of its own.
      {"LF in a value", "LoadDlg", "Name", "x\n[Option]\nsound_setup=abc"},
      {"CR in a value", "LoadDlg", "Name", "a\rb"},
      {"NUL in a value", "LoadDlg", "Name", std::string("a\0b", 3)},
      {"LF in a key", "LoadDlg", "Na\nme", "v"},
      {"NUL in a key", "LoadDlg", std::string("N\0", 2), "v"},
      {"CR in a section", "New\r", "k", "v"},
      {"NUL in a section", std::string("N\0w", 3), "k", "v"},
      {"= in a key", "LoadDlg", "a=b", "v"},
      {"key starting with [", "LoadDlg", "[Option]", "v"},
      {"key starting with ;", "LoadDlg", ";Name", "v"},
      {"blank before a key", "LoadDlg", " Name", "v"},
      {"blank after a key", "LoadDlg", "Name\t", "v"},
      {"blank around a section", " LoadDlg", "Name", "v"},
      {"] in a section", "Option]x", "k", "v"},
  };
  for (const auto& c : cases) {
    Write(before);
    IniFile ini(path_);
    EXPECT_FALSE(IniFile::CanWrite(c.section, c.key, c.value)) << c.what;
    EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.what;
    EXPECT_EQ(Contents(), before) << c.what;
  }
  EXPECT_EQ(IniFile(path_).ReadString("Option", "sound_setup", "?"), "1");
  EXPECT_TRUE(IniFile::CanWrite("LoadDlg", "Name", "C:\\x y;[z]=w"));
}

TEST_F(IniFileTest, ValuesThatReadsWouldChangeAreWrittenInQuotes) {
  const struct {
    std::string value;
    const char* line;  // as the file holds it
  } cases[] = {
      {" a.bin", "k=\" a.bin\""}, {"b.bin  ", "k=\"b.bin  \""},
      {"\tc", "k=\"\tc\""},       {"'c'", "k=\"'c'\""},
      {"\"d\"", "k=\"\"d\"\""},   {"\"", "k=\""},  // one quote alone is not a pair
      {"\"e", "k=\"e"},           {"f'", "k=f'"},
      {"a b", "k=a b"},           {"", "k="},
  };
  for (const auto& c : cases) {
    Write("[s]\r\nk=old\r\n");
    IniFile ini(path_);
    ASSERT_TRUE(ini.WriteString("s", "k", c.value)) << c.line;
    EXPECT_EQ(Contents(), std::string("[s]\r\n") + c.line + "\r\n");
    EXPECT_EQ(ini.ReadString("s", "k", "?"), c.value) << c.line;
  }
}

TEST_F(IniFileTest, ABatchReadsAsTheSameWritesOneByOne) {
  const std::string start =
      "; keep\r\n[System]\r\nType=0\r\n\r\n[Option]\r\nsound_setup=1\r\n[system]\r\nlate=1\r\n";
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } entries[] = {
      {"system", "TYPE", "1"},         // existing key, other case
      {"System", "Added", "-3"},       // new key of a section
      {"Page0", "Com1", " padded "},   // new section; quoted value
      {"page0", "Com2", "x"},          // the section the batch made, other case
      {"System", "Added", "7"},        // a later entry for a key wins
      {"Option", "sound_setup", "0"},  // another existing section
      {"SYSTEM", nullptr, nullptr},    // both [System] sections erased ...
      {"System", "Fresh", "1"},        // ... and written anew
  };
  IniBatch batch;
  const std::string one_by_one = Path("one_by_one.ini");
  testing::WriteFile(one_by_one, start);
  for (const auto& e : entries) {
    if (!e.key) {
      batch.EraseSection(e.section);
      ASSERT_TRUE(IniFile(one_by_one).EraseSection(e.section));
      continue;
    }
    batch.WriteString(e.section, e.key, e.value);
    ASSERT_TRUE(IniFile(one_by_one).WriteString(e.section, e.key, e.value));
  }
  Write(start);
  IniFile ini(path_);
  ASSERT_TRUE(ini.Write(batch));
  EXPECT_EQ(Contents(), testing::ReadFile(one_by_one));
  EXPECT_EQ(ini.ReadInteger("System", "Added", 0), 0);
  EXPECT_EQ(ini.ReadInteger("System", "Fresh", 0), 1);
  EXPECT_EQ(ini.ReadString("system", "late", "gone"), "gone");
  EXPECT_EQ(ini.ReadString("PAGE0", "Com1", ""), " padded ");

  // One refused entry: nothing of the batch is written.
  const std::string before = Contents();
  batch.WriteString("LoadDlg", "Name", "a\nb");
  EXPECT_FALSE(batch.CanWrite());
  EXPECT_FALSE(ini.Write(batch));
  EXPECT_EQ(Contents(), before);

  // Nothing to write: no file is made.
  EXPECT_TRUE(IniFile(Path("none.ini")).Write(IniBatch()));
  IniBatch erase_only;
  erase_only.EraseSection("History");
  EXPECT_TRUE(IniFile(Path("none.ini")).Write(erase_only));
  EXPECT_FALSE(fs::exists(Path("none.ini")));
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
  Write("[a]\r\nx=1\r\ny=2\r\n[b]\r\nz=3\r\n[A]\r\nw=4\r\n");
  IniFile ini(path_);
  ASSERT_TRUE(ini.DeleteKey("a", "Y"));
  EXPECT_EQ(Contents(), "[a]\r\nx=1\r\n[b]\r\nz=3\r\n[A]\r\nw=4\r\n");
  ASSERT_TRUE(ini.EraseSection("a"));
  EXPECT_EQ(Contents(), "[b]\r\nz=3\r\n");
}

TEST_F(IniFileTest, FailedWriteLeavesTheFileAsItWas) {
  Write("[s]\r\nk=old\r\n");
  // The write of the new contents fails part-way.
  IniFile ini(path_);
  const bool wrote = testing::WithFullDisk(
      8, [&] { return ini.WriteString("s", "k", "a much longer new value"); });
  EXPECT_FALSE(wrote);
  EXPECT_EQ(Contents(), "[s]\r\nk=old\r\n");
  for (const auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path().filename(), "t.ini");
}

// Files beside the settings file are the operator's, whatever their names:
// a write removes none of them, nor one another writer is making.
TEST_F(IniFileTest, AWriteRemovesNoFileItDidNotMake) {
  Write("[s]\r\nk=old\r\n");
  const std::vector<std::string> others = {
      "t.ini.tmp",       "t.ini.tmp-_.123",      "t.ini.tmp000000", "t.ini.tmp2024v1",
      "t.ini.tmpAb12Cd", "t.ini.tmpAb12Cd.keep", "t.ini.tmpBackup", "u.ini.tmpAb12Cd"};
  for (const std::string& name : others) testing::WriteFile(Path(name), "the operator's");
  ASSERT_TRUE(IniFile(path_).WriteString("s", "k", "new"));
  const std::vector<std::string> left = testing::FolderNames(dir_);
  std::vector<std::string> expected = others;
  expected.push_back("t.ini");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  for (const std::string& name : others) EXPECT_EQ(testing::ReadFile(Path(name)), "the operator's");
  EXPECT_EQ(Contents(), "[s]\r\nk=new\r\n");
}

// A settings file that is there but cannot be read is not an empty one: a
// write over it would lose every other setting it holds.
TEST_F(IniFileTest, AWriteWhoseReadFailsFailsAndLeavesTheFile) {
  const std::string settings = "[System]\r\nType=1\r\n[Option]\r\nsound_setup=0\r\n";
  const struct {
    const char* what;
    std::function<void()> make;
    bool unprivileged;
  } cases[] = {
      {"mode 0200",
       [&] {
         Write(settings);
         ::chmod(path_.c_str(), 0200);
       },
       true},
      {"a pipe", [&] { ::mkfifo(path_.c_str(), 0600); }, false},
      {"a folder", [&] { fs::create_directory(path_); }, false},
  };
  for (const auto& c : cases) {
    fs::remove_all(path_);
    c.make();
    const auto before = fs::status(path_).type();
    bool refused = false;
    if (c.unprivileged) {
      ASSERT_TRUE(testing::GiveToUnprivileged(dir_.string()));
      ASSERT_TRUE(testing::GiveToUnprivileged(path_));
      refused = testing::RunUnprivileged([&] {
        IniFile ini(path_);
        IniBatch batch;
        batch.WriteString("SelectDlg", "OK", "1");
        return !ini.Write(batch) && !ini.WriteString("SelectDlg", "OK", "1") &&
               !ini.EraseSection("System") && !ini.DeleteKey("System", "Type");
      });
    } else {
      IniFile ini(path_);
      refused = !ini.WriteString("SelectDlg", "OK", "1") && !ini.EraseSection("System") &&
                !ini.DeleteKey("System", "Type");
    }
    EXPECT_TRUE(refused) << c.what;
    EXPECT_EQ(fs::status(path_).type(), before) << c.what;
    if (before == fs::file_type::regular) {
      EXPECT_EQ(Contents(), settings) << c.what;
    }
    EXPECT_EQ(testing::FolderNames(dir_), std::vector<std::string>{"t.ini"}) << c.what;
  }
}

// A file far larger than any settings file is refused unread: it reads as
// empty, a write fails and leaves it, and the refusal is kept for the
// program to name it.
TEST_F(IniFileTest, AGiantFileIsRefusedUnreadAndKept) {
  TakeRefusedFiles();
  const uint64_t size = uint64_t{64} << 30;
  ASSERT_TRUE(testing::MakeSparseFile(path_, size));
  IniFile ini(path_);
  EXPECT_EQ(ini.ReadString("SelectDlg", "OK", "d"), "d");
  EXPECT_EQ(ini.ReadInteger("SelectDlg", "OK", 7), 7);
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_FALSE(ini.WriteString("SelectDlg", "OK", "1"));
  EXPECT_EQ(fs::file_size(path_), size);
  EXPECT_EQ(TakeRefusedFiles(), (std::vector<RefusedFile>{{path_, size}}));

  // Just above the bound is refused too; at the bound it is read.
  testing::WriteFile(path_, "[s]\r\nk=v\r\n");
  ::truncate(path_.c_str(), static_cast<off_t>(kIniFileLimit));
  EXPECT_EQ(ini.ReadString("s", "k", "d"), "v");
  ::truncate(path_.c_str(), static_cast<off_t>(kIniFileLimit + 1));
  EXPECT_EQ(ini.ReadString("s", "k", "d"), "d");
  EXPECT_FALSE(ini.WriteString("s", "k", "w"));
  EXPECT_EQ(fs::file_size(path_), kIniFileLimit + 1);
}

// Inside a span a file is read once however many keys are asked, and again
// only after it changed (a write of the program's, or of anyone's).
TEST_F(IniFileTest, ASpanReadsTheFileOncePerChange) {
  Write("[s]\r\na=1\r\nb=2\r\n");
  testing::OpenCounter opens(dir_.string());
  ASSERT_TRUE(opens.ok());
  IniFile ini(path_);
  {
    const IniReadSpan span;
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(ini.ReadInteger("s", "a", 0), 1);
      EXPECT_EQ(ini.ReadString("s", "b", ""), "2");
      EXPECT_TRUE(ini.SectionExists("S"));
    }
    EXPECT_EQ(opens.Opens("t.ini"), 1);
    ASSERT_TRUE(ini.WriteString("s", "a", "3"));
    opens.Opens("t.ini");
    EXPECT_EQ(ini.ReadInteger("s", "a", 0), 3);
    EXPECT_EQ(ini.ReadSectionValues("s"), (std::vector<std::string>{"a=3", "b=2"}));
    EXPECT_EQ(opens.Opens("t.ini"), 1);
    // Another writer's change, in place, of another size.
    Write("[s]\r\na=44\r\n");
    opens.Opens("t.ini");
    EXPECT_EQ(ini.ReadInteger("s", "a", 0), 44);
    EXPECT_EQ(ini.ReadString("s", "b", "gone"), "gone");
    EXPECT_EQ(opens.Opens("t.ini"), 1);
  }
  // Outside a span every read looks at the file.
  ini.ReadInteger("s", "a", 0);
  ini.ReadInteger("s", "a", 0);
  EXPECT_EQ(opens.Opens("t.ini"), 2);
}

// Any name the folder takes can be written: the temporary name does not
// grow with the target's.
TEST_F(IniFileTest, ANameOfAnyLengthTheFolderTakesIsWritten) {
  // 82 CJK characters of three bytes each, and ".ini": 250 bytes.
  std::string name;
  for (int i = 0; i < 82; ++i) name += "\xE8\xA8\xAD";
  for (const std::string& leaf : {name + ".ini", name + "12345.ini"}) {
    ASSERT_LE(leaf.size(), 255u);
    const std::string path = Path(leaf);
    EXPECT_TRUE(IniFile(path).WriteString("s", "k", "v")) << leaf.size();
    EXPECT_TRUE(IniFile(path).WriteString("s", "k2", "w")) << leaf.size();
    EXPECT_EQ(testing::ReadFile(path), "[s]\r\nk=v\r\nk2=w\r\n");
  }
}

// Another instance of the program in the middle of its read-modify-write
// holds the folder's lock: a write waits for it, and then reads what it
// wrote, so that neither change is lost.
TEST_F(IniFileTest, AWriteWaitsForAnotherWritersReadModifyWrite) {
  Write("[s]\r\nfirst=1\r\n");
  const int folder = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(::flock(folder, LOCK_EX), 0);
  const std::string read = Contents();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The lock belongs to the other writer, not to this one.
    ::close(folder);
    ::_exit(IniFile(path_).WriteString("s", "second", "2") ? 0 : 1);
  }
  // Time enough for the write to run through, had it not waited.
  bool ended_early = false;
  int status = 0;
  for (int i = 0; i < 50 && !ended_early; ++i) {
    ::usleep(10000);
    ended_early = ::waitpid(child, &status, WNOHANG) == child;
  }
  EXPECT_FALSE(ended_early);
  // The other writer ends: what it read and its own key, renamed over.
  testing::WriteFile(Path("other-writer"), read + "third=3\r\n");
  ASSERT_EQ(::rename(Path("other-writer").c_str(), path_.c_str()), 0);
  ::close(folder);
  if (!ended_early) {
    ASSERT_EQ(::waitpid(child, &status, 0), child);
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Contents(), "[s]\r\nfirst=1\r\nthird=3\r\nsecond=2\r\n");
}

// Two instances writing their settings into one file at the same time: every
// write succeeds, and every value written is there at the end.
TEST_F(IniFileTest, TwoProcessesWritingOneFileLoseNothing) {
  constexpr int kWrites = 150;
  Write("[keep]\r\nk=1\r\n");
  auto writer = [&](const char* section) {
    for (int i = 0; i < kWrites; ++i) {
      IniBatch batch;
      batch.WriteInteger(section, "n" + std::to_string(i), i);
      batch.WriteInteger(section, "last", i);
      if (!IniFile(path_).Write(batch)) return false;
    }
    return true;
  };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(writer("B") ? 0 : 1);
  const bool wrote = writer("A");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(wrote);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  IniFile ini(path_);
  int missing = 0;
  for (const char* section : {"A", "B"}) {
    for (int i = 0; i < kWrites; ++i)
      missing += ini.ReadInteger(section, "n" + std::to_string(i), -1) != i;
    EXPECT_EQ(ini.ReadInteger(section, "last", -1), kWrites - 1) << section;
  }
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(ini.ReadInteger("keep", "k", 0), 1);
  EXPECT_EQ(testing::FolderNames(dir_), std::vector<std::string>{"t.ini"});
}

TEST_F(IniFileTest, WriteIntoMissingFolderFails) {
  IniFile ini((dir_ / "no" / "such.ini").string());
  EXPECT_FALSE(ini.WriteString("s", "k", "v"));
}

}  // namespace
}  // namespace quenlet
