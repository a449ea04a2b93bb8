#pragma once
// A desktop of its own for window tests that must see what a user sees:
// Xvfb on a free display number with openbox on it, and a session bus with
// the accessibility bus on it (as a desktop with a screen reader has),
// started by the test program before its QApplication and ended with it.
//
// Use: construct one XSession at the top of main(), before QApplication.
// When it runs, the process talks to it (DISPLAY, QT_QPA_PLATFORM=xcb,
// DBUS_SESSION_BUS_ADDRESS, and QT_LINUX_ACCESSIBILITY_ALWAYS_ON so that Qt
// serves assistive technology from the start); when Xvfb or openbox is not
// installed, Running() is false and Why() says so, and the tests skip
// (QUENLET_NEED_WINDOW_MANAGER in wm_probe.h). Without dbus-daemon or the
// accessibility bus launcher (Debian at-spi2-core) the display still runs,
// and AccessibilityBus() is false. Each test process gets a desktop of its
// own, so tests run side by side.
#include <QSize>
#include <QString>
#include <QStringList>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <thread>

namespace quenlet::testing {

class XSession {
 public:
  // The screen in device pixels: at QT_SCALE_FACTOR=2 the windows see half.
  explicit XSession(QSize screen = QSize(1600, 1200)) { Start(screen); }
  ~XSession() { Stop(); }
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool Running() const { return wm_ > 0; }
  // Why the session does not run.
  const std::string& Why() const { return why_; }
  // ":N"
  const std::string& Display() const { return display_; }
  // The accessibility bus was started; Qt connects to it once it is up.
  bool AccessibilityBus() const { return a11y_ > 0; }

 private:
  static std::string Find(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
      const size_t end = std::min(dirs.find(':', start), dirs.size());
      const std::filesystem::path candidate =
          std::filesystem::path(dirs.substr(start, end - start)) / program;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
      start = end + 1;
    }
    return {};
  }

  // Starts `argv`; the child ends with this process. `keep_fd` stays open
  // in the child.
  static pid_t Spawn(const std::vector<std::string>& argv, int keep_fd = -1) {
    // Made before the fork: the child only calls what is safe after one.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // A group of its own, so that what it starts ends with it.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    for (int fd = 3; fd < 256; ++fd) {
      if (fd != keep_fd) ::close(fd);
    }
    ::execv(args[0], args.data());
    ::_exit(127);
  }

  // Starts `argv`, with "{fd}" in it standing for a pipe the program
  // writes a line to when it is ready; that line (empty when none came).
  static std::string SpawnReadingLine(std::vector<std::string> argv, pid_t& pid) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return {};
    for (std::string& a : argv) {
      const size_t at = a.find("{fd}");
      if (at != std::string::npos) a.replace(at, 4, std::to_string(pipe_fds[1]));
    }
    pid = Spawn(argv, pipe_fds[1]);
    ::close(pipe_fds[1]);
    std::string line;
    char ch;
    while (::read(pipe_fds[0], &ch, 1) == 1 && ch != '\n') line += ch;
    ::close(pipe_fds[0]);
    return line;
  }

  static void End(pid_t& pid) {
    if (pid <= 0) return;
    if (::kill(-pid, SIGTERM) != 0) ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
      if (::waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (::kill(-pid, SIGKILL) != 0) ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }

  // The window manager has taken the screen: the root names its check
  // window.
  bool WindowManagerUp() const {
    xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
    bool up = false;
    if (!xcb_connection_has_error(c)) {
      const char name[] = "_NET_SUPPORTING_WM_CHECK";
      xcb_intern_atom_reply_t* atom =
          xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof(name) - 1, name), nullptr);
      if (atom && atom->atom != XCB_ATOM_NONE) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_get_property_reply_t* prop = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        up = prop && xcb_get_property_value_length(prop) == 4;
        free(prop);
      }
      free(atom);
    }
    xcb_disconnect(c);
    return up;
  }

  void Start(QSize screen) {
    // What the programs below start comes back to this process when they
    // end, which reaps it.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const std::string xvfb = Find("Xvfb");
    const std::string openbox = Find("openbox");
    if (xvfb.empty() || openbox.empty()) {
      why_ = "Xvfb or openbox is not installed (Debian packages xvfb and openbox)";
      return;
    }
    const std::string number = SpawnReadingLine(
        {xvfb, "-displayfd", "{fd}", "-screen", "0",
         std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24",
         "-nolisten", "tcp", "-noreset"},
        xvfb_);
    if (number.empty()) {
      why_ = "Xvfb did not start";
      End(xvfb_);
      return;
    }
    display_ = ":" + number;
    ::setenv("DISPLAY", display_.c_str(), 1);
    wm_ = Spawn({openbox, "--sm-disable"});
    for (int i = 0; i < 500 && !WindowManagerUp(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!WindowManagerUp()) {
      why_ = "openbox did not take the display";
      Stop();
      return;
    }
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No OpenGL: the windows paint with the raster engine, as offscreen.
    ::setenv("QT_XCB_GL_INTEGRATION", "none", 1);
    StartBuses();
  }

  // A session bus of the test's own (never the user's), and the
  // accessibility bus launcher on it. Without them Qt asks no bus at all
  // (else it would start one through dbus-launch and leave it behind).
  void StartBuses() {
    const std::string daemon = Find("dbus-daemon");
    const std::string launcher = "/usr/libexec/at-spi-bus-launcher";
    const std::string address =
        daemon.empty()
            ? std::string()
            : SpawnReadingLine(
                  {daemon, "--session", "--nofork", "--nopidfile", "--print-address={fd}"}, bus_);
    if (address.empty()) {
      End(bus_);
      ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quenlet-test-bus", 1);
      return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    ::unsetenv("AT_SPI_BUS_ADDRESS");
    if (::access(launcher.c_str(), X_OK) != 0) return;
    a11y_ = Spawn({launcher, "--launch-immediately"});
    ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
  }

  void Stop() {
    End(a11y_);
    End(bus_);
    End(wm_);
    End(xvfb_);
    for (int i = 0; i < 20; ++i) {
      while (::waitpid(-1, nullptr, WNOHANG) > 0) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  pid_t xvfb_ = -1;
  pid_t wm_ = -1;
  pid_t bus_ = -1;
  pid_t a11y_ = -1;
  std::string display_;
  std::string why_;
};

}  // namespace quenlet::testing
