#pragma once
// A press on a window's own background or title band that may become a
// move of the window. The move starts only once the pointer has gone the
// system's drag distance with the button held: a window manager asked to
// move on the press of a click or a tap still moves the window after the
// release, and takes the next keys and click for it. The window system
// moves the window where it can (X11, Wayland); else the window follows
// the pointer by hand.
#include <QPoint>
#include <Qt>

class QWidget;

namespace quenlet {

class WindowMove {
 public:
  void Press(QPoint global) {
    state_ = State::Pressed;
    from_ = global;
  }
  // True while the window follows the pointer by hand: the caller moves it.
  bool Move(QWidget& window, QPoint global, Qt::MouseButtons buttons);
  void Release() { state_ = State::None; }

 private:
  enum class State { None, Pressed, ByHand } state_ = State::None;
  QPoint from_;
};

}  // namespace quenlet
