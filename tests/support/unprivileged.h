#pragma once
// Runs a check as an unprivileged user: root reads a file of mode 0200, so
// a test that needs a real permission refusal runs its check in a child
// process with the ids of "nobody" when it runs as root (as in CI).
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace quenlet::testing {

inline constexpr uid_t kNobody = 65534;

// The file or folder, owned by the user the check runs as.
inline bool GiveToUnprivileged(const std::string& path) {
  return ::geteuid() != 0 || ::chown(path.c_str(), kNobody, kNobody) == 0;
}

// The check's result, run as that user.
inline bool RunUnprivileged(const std::function<bool()>& check) {
  if (::geteuid() != 0) return check();
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    const bool dropped = ::setgroups(0, nullptr) == 0 &&
                         ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                         ::setresuid(kNobody, kNobody, kNobody) == 0;
    ::_exit(dropped && check() ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace quenlet::testing
