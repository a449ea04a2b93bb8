/*
 * Holds back the operator's input to one window while the program is busy. An event filter on the
 * whole application looks at mouse, key, wheel, touch and tablet events aimed at widgets of the
 * gated window, including popups opened from it, and drops those that Admits refuses. Tab and
 * Backtab are let through so the focus can still move. Presses from assistive technology post no
 * event, so a factory of accessible interfaces gives this program's own buttons an interface whose
 * doAction asks the same gate. Admits refuses hidden widgets first, then passes everything while
 * takes_input_ says so, and otherwise passes only the AlwaysAdmit widgets and their descendants.
 */
#include "ui/controls/input_gate.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace quenlet {
namespace {

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// Tab and Backtab only move the focus.
bool MovesFocusOnly(const QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) {
    return false;
  }
  const auto* key = static_cast<const QKeyEvent*>(event);
  // Shift is masked out because Backtab arrives as Shift+Tab. Any other modifier, such as
  // Ctrl+Tab, makes the key count as ordinary input.
  const Qt::KeyboardModifiers others = key->modifiers() & ~Qt::ShiftModifier;
  return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && others == 0;
}

// Qt's button interface, for the program's own buttons, with the gate asked
// before a press acts.
class GatedButtonInterface : public QAccessibleWidget {
 public:
  explicit GatedButtonInterface(QAbstractButton* button)
      : QAccessibleWidget(button, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    QString s = QAccessibleWidget::text(t);
    // With no accessible name set, the button text stands in with every '&' removed, so "&Yes" is
    // read as "Yes".
    if (t == QAccessible::Name && s.isEmpty()) s = button()->text().remove(QLatin1Char('&'));
    return s;
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = button()->isCheckable();
    s.checked = button()->isChecked();
    s.pressed = button()->isDown();
    return s;
  }
  QStringList actionNames() const override {
    QStringList names;
    // A disabled button offers no press or toggle action, only the actions of the base widget.
    if (widget()->isEnabled()) names << (button()->isCheckable() ? toggleAction() : pressAction());
    return names + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action != pressAction() && action != toggleAction()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    const InputGate* gate = InputGate::Of(widget());
    // This is the same test the event filter applies: a disabled button, or one the gate refuses,
    // ignores the press. A window without a gate lets the press act.
    if (!widget()->isEnabled() || (gate != nullptr && !gate->Admits(widget()))) return;
    if (action == toggleAction()) {
      button()->toggle();
    } else if (gate != nullptr && gate->AlwaysAdmitted(widget())) {
      button()->click();
    } else {
      button()->animateClick();
    }
  }

 private:
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// Asked before Qt's own factory for every class of the program; Qt's buttons
// keep Qt's interface.
QAccessibleInterface* GatedButtons(const QString& class_name, QObject* object) {
  auto* button = qobject_cast<QAbstractButton*>(object);
  // Returning null lets Qt's own factory supply the interface. Only QAbstractButton subclasses
  // whose class name lies in this program's namespace get the gated interface.
  if (button == nullptr || !class_name.startsWith(QLatin1String("quenlet::"))) return nullptr;
  return new GatedButtonInterface(button);
}

}  // namespace

InputGate::InputGate(std::function<bool()> takes_input, QWidget& window)
    : QObject(&window), takes_input_(std::move(takes_input)), window_(window) {
  // Both registrations are process-wide. The destructor removes the filter; nothing shown removes
  // the factory.
  QAccessible::installFactory(GatedButtons);
  QCoreApplication::instance()->installEventFilter(this);
}

InputGate::~InputGate() {
  QCoreApplication::instance()->removeEventFilter(this);
}

const InputGate* InputGate::Of(const QWidget* widget) {
  // The constructor parents the gate to its window, so a search of that window's direct children
  // finds it. The result is null when the window has none.
  return widget->window()->findChild<InputGate*>(QString(), Qt::FindDirectChildrenOnly);
}

void InputGate::AlwaysAdmit(const QWidget* widget) {
  // The entry becomes null when its widget is destroyed, and a null entry then matches nothing.
  always_.emplace_back(widget);
}

bool InputGate::AlwaysAdmitted(const QWidget* widget) const {
  for (const QPointer<const QWidget>& admitted : always_) {
    if (admitted == widget) return true;
  }
  return false;
}

bool InputGate::InGatedWindow(const QWidget* target) const {
  const QWidget* top = target->window();
  // A popup (a menu of an editor in the window) belongs to the window too.
  while (top != &window_ && top->windowType() == Qt::Popup && top->parentWidget() != nullptr) {
    top = top->parentWidget()->window();
  }
  return top == &window_;
}

bool InputGate::Admits(const QWidget* target) const {
  if (target == nullptr || !InGatedWindow(target)) return true;
  // A control of a page that is hidden (covered by another) takes nothing,
  // whoever sends it: no key, no press of assistive technology.
  if (target != &window_ && !target->isVisibleTo(&window_)) return false;
  if (takes_input_()) return true;
  // Unlike AlwaysAdmitted, this check also admits descendants of an admitted widget. Null entries
  // are skipped.
  for (const QPointer<const QWidget>& admitted : always_) {
    if (admitted && (admitted == target || admitted->isAncestorOf(target))) return true;
  }
  return false;
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
  // Returning true swallows the event. Events that are not input, targets that are not widgets,
  // and focus-only keys pass on untouched.
  if (!IsInput(event->type()) || !watched->isWidgetType() || MovesFocusOnly(event)) return false;
  return !Admits(static_cast<const QWidget*>(watched));
}

}  // namespace quenlet
