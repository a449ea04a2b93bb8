#pragma once
// Kill tests: a writer runs in a child process, writing one file again and
// again, and is killed (SIGKILL: nothing of its own runs) at a random
// moment; after each kill the file must be whole and nothing of the writer
// left beside it. QUENLET_KILL_ROUNDS sets the number of kills
// (tools/kill_test.sh runs many more than the suite's hundred).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "platform/atomic_output_file.h"
#include "support/temp_dir.h"

namespace quenlet::testing {

inline int KillRounds() {
  const char* rounds = std::getenv("QUENLET_KILL_ROUNDS");
  const int n = rounds ? std::atoi(rounds) : 0;
  return n > 0 ? n : 100;
}

struct KillReport {
  std::string problem;  // empty when every round was sound
  // Kills that fell between a writer's link and its rename: the finished
  // file under the program's own name, which the next write takes over.
  int links_left = 0;
};

// KillRounds() times: a child runs write_forever(round) and is killed after
// a random delay of up to `max_delay_us`. Then `target` must be whole (as
// `whole` says) and be the only file of its folder, but for a whole file
// under the link name. Stops at the first round that is not sound.
inline KillReport KillWhileWriting(const std::string& target, int max_delay_us,
                                   const std::function<void(int)>& write_forever,
                                   const std::function<bool(const std::string&)>& whole) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(target).parent_path();
  const std::string name = fs::path(target).filename().string();
  const std::string link = fs::path(AtomicOutputFile::LinkName(target)).filename().string();
  std::mt19937 random(12345);
  KillReport report;
  for (int round = 0, rounds = KillRounds(); round < rounds; ++round) {
    const pid_t child = ::fork();
    if (child < 0) return {"fork failed", report.links_left};
    if (child == 0) {
      write_forever(round);
      ::_exit(0);
    }
    ::usleep(static_cast<useconds_t>(random() % static_cast<unsigned>(max_delay_us + 1)));
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    const std::string at = "round " + std::to_string(round) + ": ";
    if (!whole(ReadFile(target))) return {at + "the file is not whole", report.links_left};
    for (const std::string& left : FolderNames(folder)) {
      if (left == name) continue;
      if (left == link && whole(ReadFile(folder / left))) {
        ++report.links_left;
        continue;
      }
      return {at + "left behind: " + left, report.links_left};
    }
  }
  return report;
}

}  // namespace quenlet::testing
