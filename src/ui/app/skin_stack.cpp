/*
 * Implements the two widgets that show a stack of skin pictures. Each asks StepPictures, through
 * TopOf, which layer is the first visible one, and paints that picture from SkinPictures at the
 * widget's device pixel ratio. SkinStack turns Qt's mouse, key and focus events into calls of
 * on_mouse and on_click, naming either the picture now on top or the one kept in pressed_ at the
 * press. Refresh must be called after the model changes: it repaints and, for a step tile, works
 * out the accessible description and the enabled state again from the top layer. PictureStackView
 * only paints and describes its top layer, which it keeps in shown_.
 */
#include "ui/app/skin_stack.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "programmer/step_pictures.h"
#include "ui/app/skin_pictures.h"
#include "ui/controls/look.h"

namespace quenlet {
namespace {

// Layers are checked in the order given, top first, so the first visible one wins. With none
// visible the result is an empty string, which the callers treat as nothing to draw, send or
// click.
std::string TopOf(const std::vector<std::string>& layers, const StepPictures& model) {
  for (const std::string& layer : layers) {
    if (model.VisibleByName(layer)) return layer;
  }
  return {};
}

// The state comes from the last letter of the top picture's name: a top ending in 'w' gives
// "working", 'p' "passed", 'f' "failed", and any other letter "ready". The frame (the bottom
// layer) on top, or no picture at all, means the device lacks the step.
const char* StepState(const std::string& top, const std::string& frame) {
  if (top.empty() || top == frame) return "not available for this device";
  switch (top.back()) {
    case 'w':
      return "working";
    case 'p':
      return "passed";
    case 'f':
      return "failed";
    default:
      return "ready";
  }
}

// The focus went to another window (a dialog, a message box) and comes
// back from it: it is still where the keyboard put it.
bool WindowChange(const QFocusEvent* event) {
  // focusInEvent and focusOutEvent leave keyboard_focus_ as it was for these two reasons, so the
  // ring comes back together with the focus.
  return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

}  // namespace

// layers_ must not be empty. front() names the widget and gives its size hint, and back() is the
// frame a step tile compares against.
SkinStack::SkinStack(std::vector<std::string> layers, const std::string& label,
                     SkinPictures& pictures, const StepPictures& model, QWidget* parent)
    : QAbstractButton(parent), layers_(std::move(layers)), pictures_(pictures), model_(model) {
  setObjectName(QString::fromStdString(layers_.front()));
  setAccessibleName(QString::fromStdString(label));
  setText(QString::fromStdString(label));
  setToolTip(QString::fromStdString(label));
  // Mouse tracking delivers moves while no button is down, so hovering reaches on_mouse as
  // SkinMouse::Move.
  setMouseTracking(true);
  setCursor(Qt::ArrowCursor);
  // TabFocus only, so a mouse click does not take the focus; the ring therefore shows only after
  // Tab.
  setFocusPolicy(Qt::TabFocus);
  resize(sizeHint());
  connect(this, &QAbstractButton::clicked, this, [this] {
    // pressed_ is read and cleared before the handler runs, so a later keyboard click, which
    // arrives with pressed_ empty, takes the path below instead of reusing this picture.
    std::string picture = pressed_;
    pressed_.clear();
    if (!picture.empty()) {
      if (on_click) on_click(picture);
      return;
    }
    // Space, Enter or the press of assistive technology: no mouse went
    // onto the picture. What its move would uncover takes the click, and
    // the pointer's leaving gives the stack its look back.
    Mouse(SkinMouse::Move, TopLayer());
    // Read after the Move, because the move can change which layer is visible; the newly uncovered
    // top then takes the click.
    picture = TopLayer();
    Mouse(SkinMouse::Move, SkinEngine::kBackground);
    if (on_click && !picture.empty()) on_click(picture);
  });
}

void SkinStack::Refresh() {
  update();
  const std::string told = outcome ? outcome() : std::string();
  // Without an outcome handler the description is left as it is. With one, the description is set
  // only when the text differs, so a screen reader is not told the same thing again.
  if (!step_tile_) {
    const QString description = QString::fromStdString(told);
    if (outcome && accessibleDescription() != description) setAccessibleDescription(description);
    return;
  }
  const std::string top = TopLayer();
  // For example, a top ending in 'f' while outcome tells "failed: ..." gives that text. If outcome
  // tells "passed" or nothing, the state stays "failed".
  std::string state = StepState(top, layers_.back());
  // A failure says why where the step's last outcome tells it.
  if (state == "failed" && !told.empty() && told != "passed") state = told;
  const QString description = QString::fromStdString(state);
  if (accessibleDescription() != description) setAccessibleDescription(description);
  // A step tile is enabled only while a picture other than its frame is on top. Being disabled
  // stops clicks and keyboard focus on a step the device lacks.
  setEnabled(top != layers_.back() && !top.empty());
}

QSize SkinStack::sizeHint() const {
  return pictures_.Size(layers_.front());
}

std::string SkinStack::TopLayer() const {
  return TopOf(layers_, model_);
}

// An empty name is dropped, so nothing is sent while no layer is visible or no press was taken.
void SkinStack::Mouse(SkinMouse event, const std::string& picture) {
  if (on_mouse && !picture.empty()) on_mouse(event, picture);
}

void SkinStack::paintEvent(QPaintEvent*) {
  const std::string top = TopLayer();
  // No visible layer: nothing is painted at all.
  if (top.empty()) return;
  QPainter p(this);
  // A step tile's frame is its own disabled look.
  if (!isEnabled() && !step_tile_) p.setOpacity(0.35);
  p.drawPixmap(0, 0, pictures_.Picture(top, devicePixelRatioF()));
  // Both conditions are needed. keyboard_focus_ stays true while another window holds the focus,
  // and hasFocus hides the ring until the focus returns.
  if (keyboard_focus_ && hasFocus()) {
    p.setOpacity(1.0);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(look::kAccent, 1.5, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // The inset keeps the 1.5-pixel pen inside the widget's rect.
    p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
  }
}

void SkinStack::mouseMoveEvent(QMouseEvent* event) {
  // While pressed the moves belong to the picture that took the press.
  Mouse(SkinMouse::Move, isDown() && !pressed_.empty() ? pressed_ : TopLayer());
  QAbstractButton::mouseMoveEvent(event);
  // Not on to the background under it, whose hover would undo this one.
  event->accept();
}

void SkinStack::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = TopLayer();
    Mouse(SkinMouse::Down, pressed_);
  }
  QAbstractButton::mousePressEvent(event);
}

void SkinStack::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Mouse(SkinMouse::Up, pressed_);
  QAbstractButton::mouseReleaseEvent(event);
  // A release outside the widget gives no click, so pressed_ is cleared here. This keeps a later
  // keyboard click from taking a stale picture.
  if (!isDown()) pressed_.clear();
}

void SkinStack::mouseDoubleClickEvent(QMouseEvent* event) {
  // The left double click goes to on_double_click and is not passed on, so the base class does not
  // treat it as another press. Without a handler, or for another button, Qt's handling stays.
  if (event->button() == Qt::LeftButton && on_double_click) {
    on_double_click(TopLayer());
    return;
  }
  QAbstractButton::mouseDoubleClickEvent(event);
}

void SkinStack::keyPressEvent(QKeyEvent* event) {
  // Enter acts as Space does (a button of Qt's takes only Space).
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier) {
    // An auto-repeated Enter is swallowed, so holding the key down clicks only once.
    if (!event->isAutoRepeat()) click();
    event->accept();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void SkinStack::focusInEvent(QFocusEvent* event) {
  // Tab or Backtab turns the ring on. Any other reason except a window change (mouse, shortcut,
  // code) turns it off.
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
    keyboard_focus_ = true;
  } else if (!WindowChange(event)) {
    keyboard_focus_ = false;
  }
  QAbstractButton::focusInEvent(event);
}

void SkinStack::focusOutEvent(QFocusEvent* event) {
  if (!WindowChange(event)) keyboard_focus_ = false;
  QAbstractButton::focusOutEvent(event);
}

PictureStackView::PictureStackView(std::vector<std::string> layers, SkinPictures& pictures,
                                   const StepPictures& model, QWidget* parent)
    : QWidget(parent), layers_(std::move(layers)), pictures_(pictures), model_(model) {
  setObjectName(QString::fromStdString(layers_.front()));
  setAccessibleName(QStringLiteral("Result"));
  resize(pictures_.Size(layers_.front()));
  // Calling Refresh here sets shown_ and the description before the first paint.
  Refresh();
}

std::string PictureStackView::TopLayer() const {
  return TopOf(layers_, model_);
}

void PictureStackView::Refresh() {
  const std::string top = TopLayer();
  // The empty-description check lets the first call through even when both top and shown_ are
  // empty, so "No result" is set.
  if (top == shown_ && !accessibleDescription().isEmpty()) return;
  shown_ = top;
  setAccessibleDescription(top.empty() ? QStringLiteral("No result") : QString::fromStdString(top));
  update();
}

void PictureStackView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!shown_.empty()) {
    p.drawPixmap(0, 0, pictures_.Picture(shown_, devicePixelRatioF()));
    return;
  }
  // With no picture shown, a dashed outline is drawn, inset half a pixel so the 1-pixel pen stays
  // inside the rect.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(look::kSurfaceBorder, 1.0, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

}  // namespace quenlet
