/*
 * Installs one accessibility factory for the program's own widgets. Qt calls ProgramInterfaces for
 * an object, and it returns an interface for three cases chosen by class name, or null so Qt falls
 * back to its own. A MessageBoxWindow becomes an alert whose value is its label text, and a TALed
 * becomes an indicator. A QComboBox with a non-empty accessible name gets NamedComboBoxInterface.
 */
#include "ui/controls/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/controls/message_box_window.h"
#include "ui/controls/status_lamp.h"

namespace quenlet {
namespace {

// Only the Value text is replaced, with the text label's text; every other text comes from the
// widget base.
class AlertInterface : public QAccessibleWidget {
 public:
  explicit AlertInterface(MessageBoxWindow* box)
      : QAccessibleWidget(box, QAccessible::AlertMessage) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value)
      return static_cast<MessageBoxWindow*>(widget())->TextLabel()->text();
    return QAccessibleWidget::text(t);
  }
};

// A combo box by the name the program gave it; the rest as Qt tells it:
// the list and the edit as its children, opening the list as its action.
class NamedComboBoxInterface : public QAccessibleWidget {
 public:
  explicit NamedComboBoxInterface(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return box()->accessibleName();
      case QAccessible::Value:
        // An editable box reports the line edit's text, which may still be uncommitted typing; a
        // non-editable one reports the current item's text.
        return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
      default:
        return QAccessibleWidget::text(t);
    }
  }

  // Child 0 is always the list view, and child 1 is the line edit, present only when the box is
  // editable.
  int childCount() const override { return box()->isEditable() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) return QAccessible::queryAccessibleInterface(box()->view());
    if (index == 1 && box()->isEditable()) {
      return QAccessible::queryAccessibleInterface(box()->lineEdit());
    }
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child->object() == box()->view()) return 0;
    if (box()->isEditable() && child->object() == box()->lineEdit()) return 1;
    return -1;
  }
  // Only the line edit is hit-tested, in screen coordinates: its origin mapped to global plus its
  // size. A point anywhere else, or any point on a box without a line edit, gives nullptr.
  QAccessibleInterface* childAt(int x, int y) const override {
    const QLineEdit* edit = box()->lineEdit();
    if (edit && QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y)) {
      return child(1);
    }
    return nullptr;
  }

  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  // Both actions toggle the popup, hiding the list when it is visible and showing it otherwise.
  // Any other action name is ignored.
  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) return;
    if (box()->view()->isVisible()) {
      box()->hidePopup();
    } else {
      box()->showPopup();
    }
  }
  // No key binding is reported for any action.
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* ProgramInterfaces(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("quenlet::MessageBoxWindow")) {
    return new AlertInterface(static_cast<MessageBoxWindow*>(object));
  }
  if (class_name == QLatin1String("quenlet::TALed")) {
    return new QAccessibleWidget(static_cast<TALed*>(object), QAccessible::Indicator);
  }
  if (class_name == QLatin1String("QComboBox")) {
    auto* box = static_cast<QComboBox*>(object);
    // A combo box without an accessible name falls through to nullptr and keeps Qt's default
    // interface.
    if (!box->accessibleName().isEmpty()) return new NamedComboBoxInterface(box);
  }
  return nullptr;
}

}  // namespace

// The static local is initialised once, so the factory is installed only on the first call,
// however often this runs.
void UseProgramAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(ProgramInterfaces);
    return true;
  }();
  (void)installed;
}

}  // namespace quenlet
