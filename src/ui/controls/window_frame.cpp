#include "ui/controls/window_frame.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "ui/controls/accessibility.h"
#include "ui/controls/dialog_look.h"
#include "ui/controls/frame_band.h"
#include "ui/controls/look.h"
#include "ui/controls/window_move.h"
#include "ui/controls/window_placement.h"

namespace quenlet {
namespace {

constexpr const char* kRuleName = "WindowRule";

// The band at the top: the frame with the window's title, 16 px in.
class TitleBand : public QWidget {
 public:
  explicit TitleBand(QWidget* window) : QWidget(window) {
    setObjectName("TitleBand");
    setCursor(Qt::SizeAllCursor);
    setFont(look::TitleFont());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    PaintFrame(p, rect());
    p.setPen(look::kFrameText);
    p.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter,
               window()->windowTitle());
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    grab_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
    move_.Press(event->globalPosition().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint global = event->globalPosition().toPoint();
    if (move_.Move(*window(), global, event->buttons())) window()->move(global - grab_);
  }
  void mouseReleaseEvent(QMouseEvent*) override { move_.Release(); }

 private:
  QPoint grab_;
  WindowMove move_;
};

// The edge: a child over every other child, taking no input, that keeps to
// the window's size.
class WindowEdge : public QWidget {
 public:
  WindowEdge(QWidget* window, QWidget* band) : QWidget(window), band_(band) {
    setObjectName("WindowEdge");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    window->installEventFilter(this);
    Follow(window);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::Show:
        Follow(window);
        break;
      case QEvent::ChildAdded:
        raise();  // children added later would cover the edge
        break;
      case QEvent::WindowTitleChange:
        if (band_) band_->update();
        break;
      default:
        break;
    }
    return false;
  }
  // Four strips rather than a stroked rectangle, which at 2x would leave
  // the outermost device pixels on the right and the bottom bare.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int w = width(), h = height();
    for (const QRect strip :
         {QRect(0, 0, w, 1), QRect(0, h - 1, w, 1), QRect(0, 0, 1, h), QRect(w - 1, 0, 1, h)}) {
      p.fillRect(strip, look::kFrameBottom);
    }
  }

 private:
  void Follow(QWidget* window) {
    setGeometry(window->rect());
    if (band_) band_->setGeometry(0, 0, window->width(), kTitleBandHeight);
    raise();
  }

  QPointer<QWidget> band_;
};

// What the rule does each time its window opens: the window keeps the size
// it opens with, and is placed where its opener did not place it.
class WindowRule : public QObject {
 public:
  WindowRule(QWidget& window, WindowStyle style)
      : QObject(&window), window_(window), style_(style) {
    setObjectName(kRuleName);
    window.installEventFilter(this);
  }

  WindowStyle Style() const { return style_; }

  void Opening() {
    if (opened_) return;
    opened_ = true;
    if (style_.kind == WindowKind::Dialog && window_.minimumSize() != window_.maximumSize()) {
      KeepSize();
    }
    if (PlacedSinceHidden(window_)) return;
    QWidget* owner = window_.parentWidget() ? window_.parentWidget()->window() : nullptr;
    PlaceWindow(window_, style_.kind == WindowKind::Dialog && owner
                             ? WindowPlacement::OverMainWindow(owner)
                             : WindowPlacement::OnScreen(owner));
  }

 protected:
  // The window system's own showing and hiding (a minimised main window
  // coming back) opens nothing.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->spontaneous()) return false;
    if (event->type() == QEvent::Show) {
      Opening();
    } else if (event->type() == QEvent::Hide) {
      opened_ = false;
      ForgetPlacement(window_);
    }
    return false;
  }

 private:
  // A layout that sizes its window itself (Qt's input box) keeps it at its
  // size; any other window keeps the size it has now.
  void KeepSize() {
    if (auto* dialog = qobject_cast<QDialog*>(&window_)) dialog->setSizeGripEnabled(false);
    QLayout* layout = window_.layout();
    if (layout && layout->sizeConstraint() != QLayout::SetDefaultConstraint &&
        layout->sizeConstraint() != QLayout::SetNoConstraint) {
      layout->setSizeConstraint(QLayout::SetFixedSize);
      layout->activate();
      return;
    }
    if (!window_.testAttribute(Qt::WA_Resized)) window_.adjustSize();
    window_.setFixedSize(window_.size());
  }

  QWidget& window_;
  WindowStyle style_;
  bool opened_ = false;
};

Qt::WindowFlags FlagsFor(const QWidget& window, WindowStyle style) {
  Qt::WindowFlags flags = Qt::FramelessWindowHint;
  if (window.windowType() == Qt::SplashScreen) {
    flags |= Qt::SplashScreen;
  } else {
    flags |= style.kind == WindowKind::Main ? Qt::Window : Qt::Dialog;
  }
  if (style.on_top) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

// Everything but the window flags.
WindowRule* Dress(QWidget& window, WindowStyle style) {
  UseProgramAccessibility();
  if (style.kind == WindowKind::Main) return new WindowRule(window, style);
  ApplyDialogLook(&window);
  QWidget* band = nullptr;
  if (style.kind == WindowKind::Dialog) {
    band = new TitleBand(&window);
    band->show();
    QMargins margins = window.contentsMargins();
    margins.setTop(margins.top() + kTitleBandHeight);
    window.setContentsMargins(margins);
  }
  (new WindowEdge(&window, band))->show();
  return new WindowRule(window, style);
}

// Dresses the windows that show without the rule: Qt's own boxes. They
// exist on the window system by now, so their flags go to both.
class LateDresser : public QObject {
 public:
  explicit LateDresser(QObject* app) : QObject(app) { app->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    const Qt::WindowType type = window->windowType();
    if (!window->isWindow() || (type != Qt::Dialog && type != Qt::Window) || IsDressed(*window)) {
      return false;
    }
    const Qt::WindowFlags flags = FlagsFor(*window, {});
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle()) handle->setFlags(flags);
    Dress(*window, {})->Opening();
    return false;
  }
};

}  // namespace

void DressWindow(QWidget& window, const char* object_name, const QString& title,
                 WindowStyle style) {
  window.setObjectName(object_name);
  window.setWindowTitle(title);
  window.setWindowFlags(FlagsFor(window, style));
  Dress(window, style);
}

std::optional<WindowStyle> WindowStyleOf(const QWidget& window) {
  const auto* rule = dynamic_cast<const WindowRule*>(
      window.findChild<QObject*>(kRuleName, Qt::FindDirectChildrenOnly));
  if (!rule) return std::nullopt;
  return rule->Style();
}

void DressEveryWindow() {
  static QPointer<LateDresser> dresser;
  if (!dresser) dresser = new LateDresser(QCoreApplication::instance());
}

}  // namespace quenlet
