#pragma once
// The most memory this process held resident (pages really touched) since a
// mark, from the kernel's own count: the mark resets the peak (clear_refs 5)
// and notes what was resident then. And the most of it that was anonymous
// (the program's own pages, not the files it maps), which the kernel counts
// but keeps no peak of: sampled.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

namespace quenlet::testing {

class ResidentPeak {
 public:
  ResidentPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
    base_ = Field("VmRSS:");
  }
  // Bytes above what was resident at the mark; 0 where the kernel does not say.
  uint64_t bytes() const {
    const uint64_t high = Field("VmHWM:");
    return high > base_ ? high - base_ : 0;
  }

 private:
  // A "kB" field of /proc/self/status, in bytes.
  static uint64_t Field(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string key;
    uint64_t value = 0;
    while (status >> key) {
      if (key == name && status >> value) return value * 1024;
      status.ignore(4096, '\n');
    }
    return 0;
  }
  uint64_t base_ = 0;
};

// The most anonymous memory resident while it lives, above what was resident
// when it began: the kernel's count (resident minus file pages, from
// /proc/self/statm) read every 100 microseconds by a thread of its own. A
// peak shorter than that can pass unseen; memory is not written that fast.
class AnonymousPeak {
 public:
  AnonymousPeak() : base_(Now()), peak_(base_) {
    sampler_ = std::thread([this] {
      while (!stop_.load()) {
        Sample();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    });
  }
  ~AnonymousPeak() { Stop(); }
  AnonymousPeak(const AnonymousPeak&) = delete;
  AnonymousPeak& operator=(const AnonymousPeak&) = delete;

  // The peak above the mark so far; stops the sampling.
  uint64_t bytes() {
    Stop();
    return peak_ > base_ ? peak_ - base_ : 0;
  }

  // Anonymous bytes resident now.
  static uint64_t Now() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0, shared = 0;
    statm >> size >> resident >> shared;
    return (resident - std::min(resident, shared)) * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
  }

 private:
  void Sample() { peak_ = std::max(peak_, Now()); }
  void Stop() {
    if (sampler_.joinable()) {
      stop_.store(true);
      sampler_.join();
      Sample();
    }
  }

  uint64_t base_;
  uint64_t peak_;
  std::atomic<bool> stop_{false};
  std::thread sampler_;
};

}  // namespace quenlet::testing
