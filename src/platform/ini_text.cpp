/*
 * Reads one INI-type file whole into memory, refusing anything that is not a regular file or is
 * larger than kIniFileLimit, and keeps a process-wide list of the files refused for size.
 * ReadIniText is the entry point. TooLarge records each refusal through NoteRefused under
 * refused_mutex. TakeRefusedFiles drains that list and clears the flag that RefusedFilesWaiting
 * reads without taking the lock.
 */
#include "platform/ini_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>

#include "platform/strprintf.h"

namespace quenlet {
namespace {

// Nobody may drain them (a tool without a presenter): a few are enough to
// name the fault.
constexpr size_t kRefusedKept = 64;

// The flag lets the cheap check skip the mutex; it is only ever written while the mutex is held.
std::mutex refused_mutex;
std::vector<RefusedFile> refused;
std::atomic<bool> refused_waiting{false};

void NoteRefused(const std::string& path, uint64_t size) {
  const std::lock_guard<std::mutex> lock(refused_mutex);
  const RefusedFile file{path, size};
  // A file is not noted again once kRefusedKept entries are listed, or when the same path and size
  // are already there.
  if (refused.size() >= kRefusedKept ||
      std::find(refused.begin(), refused.end(), file) != refused.end()) {
    return;
  }
  refused.push_back(file);
  refused_waiting = true;
}

IniText Failed(int error) {
  IniText text;
  text.status = IniText::Status::kFailed;
  text.error = error;
  return text;
}

IniText TooLarge(const std::string& path, uint64_t size) {
  NoteRefused(path, size);
  IniText text;
  text.status = IniText::Status::kTooLarge;
  text.size = size;
  return text;
}

}  // namespace

IniText ReadIniText(const std::string& path) {
  // Not blocking: a pipe or device of that name must not hang the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // A missing file, or a path through a non-directory, reads as kMissing, which callers take as
    // empty; any other open error is kFailed with its errno.
    if (errno == ENOENT || errno == ENOTDIR) return IniText{};
    return Failed(errno);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Failed(errno);
  // A directory reports EISDIR and any other non-regular file reports EINVAL, so a pipe or device
  // node is never read.
  if (!S_ISREG(st.st_mode)) return Failed(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  const auto size = static_cast<uint64_t>(st.st_size);
  if (size > kIniFileLimit) return TooLarge(path, size);

  IniText text;
  text.status = IniText::Status::kRead;
  // One byte more than the size: a file that grew meanwhile is seen, and
  // read on only up to the limit.
  text.bytes.resize(static_cast<size_t>(size) + 1);
  size_t used = 0;
  for (;;) {
    // For example, a 100-byte file gets 101 bytes and the loop ends when read returns 0. If the
    // file grew and filled them, the buffer grows to min(101 * 2 + 4096, limit + 1) = 4298. Once
    // more than kIniFileLimit bytes have been read, the file is refused.
    if (used == text.bytes.size()) {
      if (used > kIniFileLimit) return TooLarge(path, used);
      text.bytes.resize(std::min<size_t>(used * 2 + 4096, kIniFileLimit + 1));
    }
    const ssize_t n = ::read(fd, text.bytes.data() + used, text.bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(errno);
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  text.bytes.resize(used);
  text.size = used;
  return text;
}

std::vector<RefusedFile> TakeRefusedFiles() {
  const std::lock_guard<std::mutex> lock(refused_mutex);
  refused_waiting = false;
  return std::exchange(refused, {});
}

bool RefusedFilesWaiting() {
  return refused_waiting;
}

std::string RefusedFileText(const RefusedFile& file) {
  return strprintf(
      "The file \"%s\" is too large to be read (%llu bytes; a settings or library file holds at "
      "most %llu MiB). It is left as it is.",
      file.path.c_str(), static_cast<unsigned long long>(file.size),
      static_cast<unsigned long long>(kIniFileLimit >> 20));
}

}  // namespace quenlet
