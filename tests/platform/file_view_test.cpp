// Views of a file read in place: the range they show, and what they say when
// the file changes under them, down to a cut that takes pages already mapped.
#include "platform/file_view.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace quenlet {
namespace {

class FileViewTest : public testing::TempDirTest {
 protected:
  // A view of bytes offset .. offset + length - 1 of the file, or null.
  std::unique_ptr<FileView> View(const std::string& path, uint64_t offset, size_t length) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::unique_ptr<FileView> view;
    if (const std::optional<FileStamp> stamp = FileStamp::Of(fd)) {
      view = FileView::Map(fd, *stamp, offset, length);
    }
    if (!view) ::close(fd);
    return view;
  }

  static std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('A' + (i * 7 + i / 4096) % 26);
    return s;
  }
};

TEST_F(FileViewTest, ShowsTheRangeFromAnyOffset) {
  const std::string bytes = Pattern(3 * 4096 + 100);
  const std::string path = Path("a.bin");
  testing::WriteFile(path, bytes);
  for (uint64_t offset : {uint64_t{0}, uint64_t{1}, uint64_t{4095}, uint64_t{4096 + 17}}) {
    SCOPED_TRACE(offset);
    const size_t length = bytes.size() - offset - 5;
    auto view = View(path, offset, length);
    ASSERT_TRUE(view);
    EXPECT_EQ(std::string(view->data(), view->size()), bytes.substr(offset, length));
    EXPECT_EQ(view->Check(), FileView::State::Whole);
  }
  EXPECT_FALSE(View(path, 0, 0));  // nothing to show
}

// Cut under the view, after its pages were read once: the lost pages read as
// zeros instead of ending the program with SIGBUS, and the view says the file
// changed. So does a file grown or written in place.
TEST_F(FileViewTest, SaysWhenTheFileChangedUnderIt) {
  const std::string bytes = Pattern(64 * 4096);
  const std::string path = Path("a.bin");
  constexpr uint64_t kOffset = 100;
  struct Row {
    const char* name;
    std::function<void()> before;  // before the view is taken
    std::function<void()> change;
    size_t lost;  // bytes of the view the change takes away
  };
  const auto write_in_place = [&] {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "zz", 2, 5000), 2);
    ::close(fd);
  };
  for (const Row& row : {
           Row{"cut",
               {},
               [&] { ASSERT_EQ(::truncate(path.c_str(), 4096), 0); },
               bytes.size() - 4096},
           Row{"grown", {}, [&] { ASSERT_EQ(::truncate(path.c_str(), 65 * 4096), 0); }, 0},
           // An old time first, so that the write's own differs on any clock.
           Row{"written in place",
               [&] {
                 const timespec old[2] = {{1000, 0}, {1000, 0}};
                 ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
               },
               write_in_place, 0},
       }) {
    SCOPED_TRACE(row.name);
    testing::WriteFile(path, bytes);
    if (row.before) row.before();
    auto view = View(path, kOffset, bytes.size() - kOffset);
    ASSERT_TRUE(view);
    size_t zeros = 0;
    for (size_t i = 0; i < view->size(); ++i) zeros += view->data()[i] == 0;
    EXPECT_EQ(zeros, 0u);
    EXPECT_EQ(view->Check(), FileView::State::Whole);
    row.change();
    zeros = 0;
    for (size_t i = 0; i < view->size(); ++i) zeros += view->data()[i] == 0;
    EXPECT_EQ(zeros, row.lost);  // every lost byte reads as 0
    EXPECT_EQ(view->Check(), FileView::State::Changed);
  }
}

// A file system that cannot map its files gives no view; the caller then
// copies the file.
TEST_F(FileViewTest, NoViewWhereTheFileSystemCannotMap) {
  const std::string notes = "/sys/kernel/notes";
  struct stat st {};
  if (::stat(notes.c_str(), &st) != 0 || st.st_size == 0) GTEST_SKIP() << "no " << notes;
  EXPECT_FALSE(View(notes, 0, static_cast<size_t>(st.st_size)));
}

}  // namespace
}  // namespace quenlet
