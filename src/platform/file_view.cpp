#include "platform/file_view.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace quenlet {
namespace {

// The address ranges of the views alive, for the SIGBUS handler. A slot is
// free while its start is 0; the handler only reads the slots and sets
// `lost`, which is what may be done inside a handler.
struct GuardedRange {
  std::atomic<uintptr_t> start{0};
  std::atomic<uintptr_t> end{0};
  std::atomic<bool> lost{false};
};
constexpr int kGuardedRanges = 32;
GuardedRange g_ranges[kGuardedRanges];
uintptr_t g_page = 4096;
struct sigaction g_before {};

// What SIGBUS did before the guard: run now for a fault outside every view.
void PassOn(int signal, siginfo_t* info, void* context) {
  if (g_before.sa_flags & SA_SIGINFO) {
    if (g_before.sa_sigaction) return g_before.sa_sigaction(signal, info, context);
  } else if (g_before.sa_handler != SIG_DFL && g_before.sa_handler != SIG_IGN) {
    return g_before.sa_handler(signal);
  }
  // The default action: returning retries the access, which now ends the
  // process as it would have without the guard.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigemptyset(&fallback.sa_mask);
  ::sigaction(SIGBUS, &fallback, nullptr);
}

void OnBusError(int signal, siginfo_t* info, void* context) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (GuardedRange& range : g_ranges) {
    const uintptr_t start = range.start.load(std::memory_order_acquire);
    const uintptr_t end = range.end.load(std::memory_order_acquire);
    if (start == 0 || at < start || at >= end) continue;
    // The file lost this page and those after it (a cut takes the file's
    // tail): zero pages stand in for them, and the access is retried.
    const uintptr_t from = at & ~(g_page - 1);
    if (::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ,
               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
      range.lost.store(true, std::memory_order_release);
      return;
    }
  }
  PassOn(signal, info, context);
}

void InstallGuard() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction guard {};
    guard.sa_sigaction = OnBusError;
    guard.sa_flags = SA_SIGINFO;
    ::sigemptyset(&guard.sa_mask);
    ::sigaction(SIGBUS, &guard, &g_before);
  });
}

// A free slot for [start, end), or -1 when all are taken.
int Guard(uintptr_t start, uintptr_t end) {
  for (int k = 0; k < kGuardedRanges; ++k) {
    uintptr_t free = 0;
    // The start is claimed first, then the rest set; the handler finds no
    // fault there before the view is handed out.
    if (g_ranges[k].start.compare_exchange_strong(free, ~uintptr_t{0})) {
      g_ranges[k].lost.store(false);
      g_ranges[k].end.store(end, std::memory_order_release);
      g_ranges[k].start.store(start, std::memory_order_release);
      return k;
    }
  }
  return -1;
}

}  // namespace

std::optional<FileStamp> FileStamp::Of(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return From(st);
}

FileStamp FileStamp::From(const struct stat& st) {
  FileStamp s;
  s.device = static_cast<uint64_t>(st.st_dev);
  s.inode = static_cast<uint64_t>(st.st_ino);
  s.size = static_cast<uint64_t>(st.st_size);
  s.modified_sec = st.st_mtim.tv_sec;
  s.modified_nsec = st.st_mtim.tv_nsec;
  s.changed_sec = st.st_ctim.tv_sec;
  s.changed_nsec = st.st_ctim.tv_nsec;
  return s;
}

std::unique_ptr<FileView> FileView::Map(int fd, const FileStamp& stamp, uint64_t offset,
                                        size_t length) {
  if (length == 0) return nullptr;
  InstallGuard();
  const uint64_t start = offset / g_page * g_page;
  const size_t lead = static_cast<size_t>(offset - start);
  if (length > SIZE_MAX - lead - g_page) return nullptr;
  const size_t mapped = (lead + length + g_page - 1) / g_page * g_page;
  void* p = ::mmap(nullptr, mapped, PROT_READ, MAP_PRIVATE, fd, static_cast<off_t>(start));
  if (p == MAP_FAILED) return nullptr;
  const uintptr_t at = reinterpret_cast<uintptr_t>(p);
  const int guard = Guard(at, at + mapped);
  if (guard < 0) {
    ::munmap(p, mapped);
    return nullptr;
  }
  // Read from start to end, once: the system reads ahead and may let the
  // pages go soon after.
  ::madvise(p, mapped, MADV_SEQUENTIAL);
  std::unique_ptr<FileView> view(new FileView);
  view->fd_ = fd;
  view->stamp_ = stamp;
  view->offset_ = offset;
  view->mapping_ = p;
  view->mapping_length_ = mapped;
  view->data_ = static_cast<const char*>(p) + lead;
  view->size_ = length;
  view->guard_ = guard;
  return view;
}

FileView::~FileView() {
  // Out of the guard first: the range is no view's once it is unmapped.
  g_ranges[guard_].start.store(0, std::memory_order_release);
  ::munmap(mapping_, mapping_length_);
  ::close(fd_);
}

FileView::State FileView::Check() const {
  const std::optional<FileStamp> now = FileStamp::Of(fd_);
  if (!now || *now != stamp_) return State::Changed;
  return g_ranges[guard_].lost.load(std::memory_order_acquire) ? State::Lost : State::Whole;
}

bool FileView::ReadInto(char* out) const {
  size_t done = 0;
  while (done < size_) {
    const ssize_t n = ::pread(fd_, out + done, size_ - done, static_cast<off_t>(offset_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A file cut short: what is missing reads as zero, and its stamp tells.
    if (n == 0) {
      std::memset(out + done, 0, size_ - done);
      break;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace quenlet
