// How long a program takes to show its first window, seen from the X server:
// starts the program, waits for the first top-level window it maps and for
// the first drawing into that window, and prints one line
//
//   <ms to the map> <ms to the first drawing> <ms of CPU to the drawing> <libraries at the map>
//
// then ends the program. The times run from just before the fork; the CPU is
// the on-CPU time of all the program's threads (schedstat, in ns); the
// libraries are the shared objects mapped into the program when its window
// maps. The drawing is the first DAMAGE report of the window after the map:
// a toolkit that maps its window first and paints it later (Qt does) is
// measured up to the picture the user sees, not to an empty frame.
//
//   quenlet_first_window_probe PROGRAM [ARG...]
//
// Exit status 1 when the program ends or takes longer than 60 s without
// drawing a window.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// On-CPU time of every thread of `pid` so far.
double CpuMs(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* tasks = opendir(dir.c_str());
  if (!tasks) return -1;
  double ns = 0;
  while (const dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    std::ifstream stat(dir + "/" + task->d_name + "/schedstat");
    double on_cpu = 0;
    if (stat >> on_cpu) ns += on_cpu;
  }
  closedir(tasks);
  return ns / 1e6;
}

// Shared objects mapped into `pid`.
int Libraries(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> files;
  std::string line;
  while (std::getline(maps, line)) {
    const size_t path = line.find('/');
    if (path == std::string::npos) continue;
    const std::string file = line.substr(path);
    if (file.find(".so", file.rfind('/')) != std::string::npos) files.insert(file);
  }
  return int(files.size());
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARG...]\n", argv[0]);
    return 2;
  }
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
  if (!damage || !damage->present) {
    std::fprintf(stderr, "the X server has no DAMAGE extension\n");
    return 2;
  }
  free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
  // A round trip: the server watches the root before the program starts.
  free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(2, 1);  // this probe's output is the measure alone
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    _exit(127);
  }
  xcb_window_t window = 0;
  double map_ms = -1, drawn_ms = -1, cpu_ms = -1;
  int libraries = -1;
  const int fd = xcb_get_file_descriptor(x);
  while (drawn_ms < 0) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
      const uint8_t type = event->response_type & 0x7F;
      if (type == XCB_CREATE_NOTIFY) {
        // Watched from its creation, before it can map and draw.
        const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
        if (created->parent == root && !created->override_redirect) {
          xcb_damage_create(x, xcb_generate_id(x), created->window,
                            XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
          xcb_flush(x);
        }
      } else if (type == XCB_MAP_NOTIFY) {
        const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (window == 0 && mapped->event == root && !mapped->override_redirect) {
          window = mapped->window;
          map_ms = NowMs() - start;
          libraries = Libraries(pid);
        }
      } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
        const auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        if (window != 0 && drawn->drawable == window && drawn_ms < 0) {
          drawn_ms = NowMs() - start;
          cpu_ms = CpuMs(pid);
        }
      }
      free(event);
    }
    if (drawn_ms >= 0) break;
    if (xcb_connection_has_error(x)) {
      std::fprintf(stderr, "lost the X display\n");
      Stop(pid);
      return 1;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      std::fprintf(stderr, "%s ended without drawing a window\n", argv[1]);
      return 1;
    }
    if (NowMs() - start > 60000) {
      std::fprintf(stderr, "%s drew no window within 60 s\n", argv[1]);
      Stop(pid);
      return 1;
    }
    pollfd ready{fd, POLLIN, 0};
    poll(&ready, 1, 20);
  }
  Stop(pid);
  std::printf("%.2f %.2f %.2f %d\n", map_ms, drawn_ms, cpu_ms, libraries);
  xcb_disconnect(x);
  return 0;
}
