/*
 * Decides on each pointer move after a press whether the window system or the caller moves the
 * window.
 */
#include "ui/controls/window_move.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace quenlet {

bool WindowMove::Move(QWidget& window, QPoint global, Qt::MouseButtons buttons) {
  if (!(buttons & Qt::LeftButton)) {
    state_ = State::None;
  } else if (state_ == State::Pressed &&
             (global - from_).manhattanLength() >= QApplication::startDragDistance()) {
    QWindow* handle = window.windowHandle();
    // When startSystemMove succeeds, the window system owns the drag; when it fails, the state
    // becomes ByHand.
    state_ = handle && handle->startSystemMove() ? State::None : State::ByHand;
  }
  return state_ == State::ByHand;
}

}  // namespace quenlet
