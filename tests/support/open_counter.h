#pragma once
// Counts how often files of a folder are opened, by anyone, through the
// kernel's notifications (inotify): how often the program reads a file,
// seen from outside.
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace quenlet::testing {

class OpenCounter {
 public:
  explicit OpenCounter(const std::string& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // Closes too: the kernel merges an event into the one before when they
    // are alike, and a close between two opens keeps them apart.
    if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE | IN_MOVED_TO);
  }
  ~OpenCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;

  bool ok() const { return fd_ >= 0; }

  // The opens of the file `name` since the last call, counted apart for
  // each of its states: a new count begins where a file was renamed over it
  // (a replace, as every write of the program's is).
  std::vector<int> OpensPerState(const std::string& name) {
    std::vector<int> counts(1, 0);
    alignas(inotify_event) char events[16384];
    for (;;) {
      const ssize_t n = ::read(fd_, events, sizeof events);
      if (n <= 0) return counts;
      for (ssize_t at = 0; at < n;) {
        inotify_event event;
        std::memcpy(&event, events + at, sizeof event);
        const char* event_name = events + at + sizeof event;
        if (event.len > 0 && name == event_name) {
          if (event.mask & IN_OPEN) ++counts.back();
          if (event.mask & IN_MOVED_TO) counts.push_back(0);
        }
        at += static_cast<ssize_t>(sizeof event + event.len);
      }
    }
  }
  // All the opens of `name` since the last call.
  int Opens(const std::string& name) {
    int all = 0;
    for (int count : OpensPerState(name)) all += count;
    return all;
  }

 private:
  int fd_;
};

}  // namespace quenlet::testing
