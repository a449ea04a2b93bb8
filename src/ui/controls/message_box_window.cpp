/*
 * Builds and runs the program's modal message box. The constructor sets the optional icon beside
 * the text and builds a row of buttons chosen by the MessageButtons value. Each button is wired to
 * Press with its result and filed by that result. Press records the result and closes the box,
 * through reject for Cancel and No and through accept otherwise. Escape and closing the box go
 * through reject into Press with the escape result, which is also the starting value of result_.
 * RunMessageBox places the box, runs it modally and returns that result.
 */
#include "ui/controls/message_box_window.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "ui/controls/dialog_look.h"
#include "ui/controls/message_icons.h"
#include "ui/controls/window_placement.h"

namespace quenlet {
namespace {

// The icon, painted for the pixel ratio of the screen the box is on.
class MessageIconView : public QWidget {
 public:
  MessageIconView(MessageIcon icon, QWidget* parent) : QWidget(parent), icon_(icon) {
    setObjectName("Icon");
    setFixedSize(kMessageIconSize, kMessageIconSize);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const qreal ratio = devicePixelRatioF();
    // The pixmap is drawn on first paint and redrawn only when the ratio changes, for example
    // after the box moves from a 1.0 screen to a 2.0 screen.
    if (cached_.isNull() || cached_.devicePixelRatio() != ratio) {
      cached_ = MessageIconPixmap(icon_, ratio);
    }
    QPainter(this).drawPixmap(0, 0, cached_);
  }

 private:
  MessageIcon icon_;
  QPixmap cached_;
};

struct ButtonText {
  MessageResult result;
  const char* name;
  const char* text;
};
constexpr ButtonText kOk{MessageResult::Ok, "OK", "OK"};
constexpr ButtonText kCancel{MessageResult::Cancel, "Cancel", "Cancel"};
constexpr ButtonText kYes{MessageResult::Yes, "Yes", "&Yes"};
constexpr ButtonText kNo{MessageResult::No, "No", "&No"};

std::vector<ButtonText> ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return {kOk};
    case MessageButtons::OkCancel:
      return {kOk, kCancel};
    case MessageButtons::YesNo:
      return {kYes, kNo};
    case MessageButtons::YesNoCancel:
      return {kYes, kNo, kCancel};
  }
  // Reached only by a value outside the named cases, which then gets a lone OK.
  return {kOk};
}

MessageResult EscapeResult(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return MessageResult::Ok;
    case MessageButtons::YesNo:
      return MessageResult::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
      return MessageResult::Cancel;
  }
  return MessageResult::Ok;
}

int Widest(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  // Only the longest line is measured, because the label breaks at '\n'. For "ab\nabcdef", the
  // width of "abcdef" counts.
  for (const QString& line : text.split('\n')) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  return widest;
}

}  // namespace

MessageBoxWindow::MessageBoxWindow(const QString& caption_text, const QString& text,
                                   MessageButtons buttons, MessageIcon icon, QWidget* parent)
    : ProgramDialog(parent, "MessageBox", caption_text),
      icon_(icon),
      buttons_(buttons),
      result_(EscapeResult(buttons)) {
  setModal(true);

  text_ = new QLabel(text, this);
  text_->setObjectName("Text");
  text_->setTextFormat(Qt::PlainText);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Text whose lines fit keeps its natural width. Only a line longer than kTextWidth turns on
  // wrapping at a fixed 480 pixels, so text never widens the box beyond that.
  if (Widest(text_->fontMetrics(), text) > kTextWidth) {
    text_->setWordWrap(true);
    text_->setFixedWidth(kTextWidth);
  }

  auto* message = new QHBoxLayout;
  message->setSpacing(16);
  if (icon != MessageIcon::None) {
    message->addWidget(new MessageIconView(icon, this), 0, Qt::AlignTop);
  }
  message->addWidget(text_, 1);

  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addStretch();
  bool first = true;
  for (const ButtonText& b : ButtonsOf(buttons)) {
    QPushButton* button = MakeDialogButton(b.name, b.text, this);
    // Replaces the accessible name MakeDialogButton set from the text, so "&Yes" is read as "Yes".
    button->setAccessibleName(b.name);
    // Only the first button in the list, OK or Yes, becomes the default for Enter.
    button->setDefault(first);
    first = false;
    const MessageResult result = b.result;
    connect(button, &QPushButton::clicked, this, [this, result] { Press(result); });
    // There is one slot per result value. A result the box lacks keeps its null, which Button then
    // returns.
    buttons_by_result_[static_cast<int>(result)] = button;
    row->addWidget(button);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(20);
  layout->addLayout(message);
  layout->addLayout(row);

  // Wide enough for the caption to stand whole in its band.
  const QSize hint = sizeHint();
  // The caption width in the title font, plus 16 pixels on each side. The box takes the larger of
  // this and its layout width, with its height fixed to the hint.
  const int caption = QFontMetrics(look::TitleFont()).horizontalAdvance(caption_text) + 2 * 16;
  setFixedSize(std::max(hint.width(), caption), hint.height());
}

QPushButton* MessageBoxWindow::Button(MessageResult result) const {
  return buttons_by_result_[static_cast<int>(result)];
}

void MessageBoxWindow::showEvent(QShowEvent* event) {
  ProgramDialog::showEvent(event);
  // Raised after the base showEvent, so the dialog is already shown when the alert is reported.
  QAccessibleEvent opened(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&opened);
}

void MessageBoxWindow::reject() {
  // Routed through Press so that result_ names the button Escape stands for, for example No in a
  // Yes/No box.
  Press(EscapeResult(buttons_));
}

void MessageBoxWindow::Press(MessageResult result) {
  result_ = result;
  if (result == MessageResult::Cancel || result == MessageResult::No) {
    // The qualified call reaches QDialog's reject rather than this class's override, which would
    // call Press again.
    QDialog::reject();
  } else {
    accept();
  }
}

MessageResult RunMessageBox(const QString& caption, const QString& text, MessageButtons buttons,
                            MessageIcon icon, QWidget* owner) {
  MessageBoxWindow box(caption, text, buttons, icon, owner);
  // With an owner, the box is placed over that owner's main window; without one, it is placed on
  // the screen.
  PlaceWindow(box, owner ? WindowPlacement::OverMainWindow(owner) : WindowPlacement::OnScreen());
  box.exec();
  return box.Result();
}

}  // namespace quenlet
