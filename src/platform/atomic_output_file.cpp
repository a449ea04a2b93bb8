#include "platform/atomic_output_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>

namespace quenlet {
namespace {

std::atomic<bool> named_only{false};

constexpr const char* kTempPrefix = ".quenlet-";
constexpr const char* kLinkSuffix = ".new";   // an unnamed file on its way to its target
constexpr const char* kNamedSuffix = ".tmp";  // the fallback's temporary file
constexpr int kNameAttempts = 64;

std::string Join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string Hex16(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

uint64_t RandomBits() {
  uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == sizeof bits) return bits;
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  static std::atomic<uint64_t> counter{0};
  return (static_cast<uint64_t>(now.tv_nsec) << 20) ^ static_cast<uint64_t>(now.tv_sec) ^
         (static_cast<uint64_t>(::getpid()) << 40) ^ counter.fetch_add(0x9E3779B97F4A7C15ull);
}

// One name per target: writers of a target meet on it under the folder's
// lock. Two targets that share it are kept apart by that lock as well.
uint64_t NameHash(const std::string& name) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

// Gives the unnamed file `fd` the name `name`; errno on failure.
int LinkUnnamed(int fd, const std::string& name) {
  char proc[40];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, proc, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return errno;
  // No /proc: the descriptor itself, where the process may link it.
  if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return errno;
}

}  // namespace

void UseNamedTemporaryFiles(bool on) {
  named_only = on;
}

AtomicOutputFile::AtomicOutputFile(std::string path)
    : path_(std::move(path)), parts_(SplitPath(path_)) {
  // A replaced file keeps its permissions; a new one gets the usual 0644.
  struct stat st {};
  const mode_t mode = ::stat(path_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  // An unnamed file needs /proc (or the right to link a descriptor) to get
  // its name at the end.
  if (!named_only && ::access("/proc/self/fd", X_OK) == 0) {
    fd_ = ::open(parts_.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      ::fchmod(fd_, mode);
      return;
    }
    // Anything but a file system without unnamed files fails the write.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      error_ = errno;
      return;
    }
  }
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string temp = Join(parts_.folder, kTempPrefix + Hex16(RandomBits()) + kNamedSuffix);
    fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      named_temp_ = temp;
      ::fchmod(fd_, mode);
      return;
    }
    if (errno != EEXIST) break;
  }
  error_ = errno ? errno : EEXIST;
}

AtomicOutputFile::~AtomicOutputFile() {
  Discard();
}

void AtomicOutputFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  // Only the file this writer made.
  if (!named_temp_.empty()) {
    ::unlink(named_temp_.c_str());
    named_temp_.clear();
  }
}

bool AtomicOutputFile::Write(const void* data, size_t size) {
  if (error_ != 0 || fd_ < 0) return false;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : ENOSPC;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string AtomicOutputFile::LinkName(const std::string& path) {
  const PathParts parts = SplitPath(path);
  return Join(parts.folder, kTempPrefix + Hex16(NameHash(parts.name)) + kLinkSuffix);
}

int AtomicOutputFile::LinkOverTarget(const FolderLock* held) {
  std::optional<FolderLock> own;
  if (!held) held = &own.emplace(parts_.folder);
  // Without the lock another writer may be between its link and its rename:
  // a name of this writer's own, and nothing found is removed.
  std::string name = held->held()
                         ? LinkName(path_)
                         : Join(parts_.folder, kTempPrefix + Hex16(RandomBits()) + kLinkSuffix);
  int error = LinkUnnamed(fd_, name);
  for (int attempt = 0; error == EEXIST && attempt < kNameAttempts; ++attempt) {
    if (held->held() && attempt == 0) {
      // Left by a writer that died between its link and its rename.
      ::unlink(name.c_str());
    } else {
      name = Join(parts_.folder, kTempPrefix + Hex16(RandomBits()) + kLinkSuffix);
    }
    error = LinkUnnamed(fd_, name);
  }
  if (error != 0) return error;
  if (::rename(name.c_str(), path_.c_str()) != 0) {
    error = errno;
    ::unlink(name.c_str());
  }
  return error;
}

bool AtomicOutputFile::Commit(const FolderLock* held) {
  bool committed = false;
  if (error_ == 0 && fd_ >= 0) {
    if (::fsync(fd_) != 0) error_ = errno;
    if (error_ == 0 && named_temp_.empty()) {
      error_ = LinkOverTarget(held);
    } else if (error_ == 0) {
      const int fd = fd_;
      fd_ = -1;
      if (::close(fd) != 0) error_ = errno;
      if (error_ == 0 && ::rename(named_temp_.c_str(), path_.c_str()) != 0) error_ = errno;
      if (error_ == 0) named_temp_.clear();
    }
    committed = error_ == 0;
  }
  Discard();
  return committed;
}

}  // namespace quenlet
