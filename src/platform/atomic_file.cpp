/*
 * Reads a regular file whole, and replaces a file by writing all its bytes through an
 * AtomicOutputFile that is committed only after the write succeeded.
 */
#include "platform/atomic_file.h"

#include "platform/atomic_output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quenlet {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  // Not blocking: a pipe of that name would otherwise wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Only regular files are read: a directory, device or pipe gives nullopt.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string data;
  // The size only reserves space: reading goes on until end of file, so a file that grows
  // meanwhile is still read whole.
  data.reserve(static_cast<size_t>(st.st_size));
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& data,
                           const FolderLock* held) {
  AtomicOutputFile file(path);
  // A failed Write skips Commit, and the writer's destructor discards the temporary file.
  return file.Write(data.data(), data.size()) && file.Commit(held);
}

}  // namespace quenlet
