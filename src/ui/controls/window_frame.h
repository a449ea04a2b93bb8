#pragma once
// The one frame of every window the program opens, the same with a window
// manager and without one:
//   - no frame of the window manager: the program draws its own (so one
//     title, and no minimise or maximise button anywhere); a window keeps
//     the size it opens with, so the manager offers no maximise either;
//   - a 1 px edge in the frame colour over everything in the window, which
//     keeps it apart from the main window under it;
//   - for a dialog, a title band across its top: the frame's gradient with
//     the window's title (following setWindowTitle); it drags its window,
//     as the frame drags the main window;
//   - the program's palette and label font (dialog_look.h), and what
//     assistive technology hears of its controls (accessibility.h);
//   - placed each time it opens by the placement rule (window_placement.h):
//     where its opener placed it, else centred over the window it belongs
//     to, so inside the main window where it fits.
//
// The program's dialogs derive from ProgramDialog; Qt's own dialog classes
// the program opens, and the main window and the splash, are dressed with
// DressWindow where they are made. DressEveryWindow() (once, at start) adds
// the rule to any other window that shows without it: the message boxes Qt
// opens by itself (those of the file chooser).
#include <QDialog>
#include <QString>
#include <optional>

class QWidget;

namespace quenlet {

inline constexpr int kTitleBandHeight = 32;

enum class WindowKind {
  // A dialog: edge and title band; the content lies below the band (the
  // window's contents margins; a window without a layout keeps its
  // children below kTitleBandHeight itself).
  Dialog,
  // A picture of its own (splash, banner): the edge, no title; centred on
  // the screen.
  Picture,
  // The main window: its skin is its frame; centred on the screen.
  Main,
};

struct WindowStyle {
  WindowKind kind = WindowKind::Dialog;
  // Above other programs' windows too (the program's own stay above their
  // main window anyway).
  bool on_top = false;
};

// Gives `window` (a top-level window not yet shown) its object name, title
// and the one frame.
void DressWindow(QWidget& window, const char* object_name, const QString& title,
                 WindowStyle style = {});

// The style `window` wears, when it wears the one frame.
std::optional<WindowStyle> WindowStyleOf(const QWidget& window);
inline bool IsDressed(const QWidget& window) {
  return WindowStyleOf(window).has_value();
}

// Dresses every other top-level window as it shows, for as long as the Qt
// application runs.
void DressEveryWindow();

// The program's dialogs.
class ProgramDialog : public QDialog {
 protected:
  ProgramDialog(QWidget* owner, const char* object_name, const QString& title,
                WindowStyle style = {})
      : QDialog(owner) {
    DressWindow(*this, object_name, title, style);
  }
};

}  // namespace quenlet
