#pragma once
// What the window manager made of the program's windows, read from the X
// server as a user's desktop would show them: the manager's frame around a
// window (its border and title), the actions it offers on it (minimise,
// maximise, ...), the stacking order, and pictures of the screen with the
// manager's frames in them. For tests running under XSession (x_session.h).
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <xcb/xcb.h>

#include "wm/x_session.h"

namespace quenlet::testing {

// The session of this test program (main.cpp); null before it starts.
XSession* WindowManagerSession();

// Skips the test when the program runs without a window manager.
#define QUENLET_NEED_WINDOW_MANAGER()                                                     \
  do {                                                                                    \
    const XSession* session = ::quenlet::testing::WindowManagerSession();                 \
    if (!session || !session->Running()) {                                                \
      GTEST_SKIP() << "no window manager: " << (session ? session->Why() : "no session"); \
    }                                                                                     \
  } while (false)

namespace wm_detail {

inline xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

inline xcb_atom_t Atom(const char* name) {
  xcb_connection_t* c = Connection();
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(reply);
  return atom;
}

inline QString AtomName(xcb_atom_t atom) {
  xcb_connection_t* c = Connection();
  xcb_get_atom_name_reply_t* reply =
      xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr);
  QString name;
  if (reply) {
    name = QString::fromLatin1(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
  }
  free(reply);
  return name;
}

// The 32-bit items of a window's property; empty when it has none.
inline std::vector<uint32_t> Property(xcb_window_t window, const char* name) {
  xcb_connection_t* c = Connection();
  std::vector<uint32_t> items;
  if (!c) return items;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
  if (reply && reply->format == 32) {
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    items.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  free(reply);
  return items;
}

inline xcb_window_t Root() {
  return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

}  // namespace wm_detail

// The manager's view of one window.
struct WmFrame {
  // The manager has mapped the window in its normal state.
  bool managed = false;
  // Its border and title around the window (device pixels): none for a
  // window that draws its own frame.
  QMargins decoration;
  // What it offers on the window, without the "_NET_WM_ACTION_" prefix:
  // MOVE, RESIZE, MINIMIZE, MAXIMIZE_HORZ, CLOSE, ...
  QStringList actions;

  bool Offers(const char* action) const { return actions.contains(QLatin1String(action)); }
  bool Decorated() const { return !decoration.isNull(); }
};

inline WmFrame WmFrameOf(const QWidget& window) {
  using namespace wm_detail;
  WmFrame frame;
  const auto client = static_cast<xcb_window_t>(window.winId());
  const std::vector<uint32_t> state = Property(client, "WM_STATE");
  frame.managed = !state.empty() && state[0] == 1;
  const std::vector<uint32_t> extents = Property(client, "_NET_FRAME_EXTENTS");
  if (extents.size() == 4) {
    frame.decoration = QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
  }
  for (uint32_t atom : Property(client, "_NET_WM_ALLOWED_ACTIONS")) {
    frame.actions << AtomName(atom).remove(QLatin1String("_NET_WM_ACTION_"));
  }
  return frame;
}

// Runs the program's event loop until the manager has mapped `window` and
// said what it offers on it (5 s at most); the window's own frame.
inline WmFrame WaitUntilManaged(const QWidget& window) {
  QElapsedTimer clock;
  clock.start();
  WmFrame frame;
  while (clock.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    frame = WmFrameOf(window);
    if (frame.managed && !frame.actions.isEmpty() && window.isVisible()) break;
    QThread::msleep(5);
  }
  // Let the move and the paint the mapping brings arrive.
  for (int i = 0; i < 10; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return WmFrameOf(window);
}

// The program's windows that the manager shows, bottom to top.
inline std::vector<WId> StackingOrder() {
  std::vector<WId> order;
  for (uint32_t w : wm_detail::Property(wm_detail::Root(), "_NET_CLIENT_LIST_STACKING")) {
    order.push_back(w);
  }
  return order;
}

// Whether the manager shows `upper` above `lower`.
inline bool ShownAbove(const QWidget& upper, const QWidget& lower) {
  const std::vector<WId> order = StackingOrder();
  const auto up = std::find(order.begin(), order.end(), upper.winId());
  const auto low = std::find(order.begin(), order.end(), lower.winId());
  return up != order.end() && low != order.end() && up > low;
}

// The screen as it shows, the manager's frames included: `area` in the
// screen's logical pixels, the picture at its pixel ratio.
inline QImage ScreenPicture(const QRect& area) {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

}  // namespace quenlet::testing
