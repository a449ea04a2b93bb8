/*
 * Builds the banner dialog: a painted picture filling the window, with a profile text scrolling
 * over it. The text scrolls continuously from bottom to top in 500 steps of 100 ms. Its OnEnd
 * signal and any left click reach FormClick, which rejects the dialog. RunHeand builds a banner on
 * the stack and shows it modally, optionally with its idle timer stopped.
 */
#include "ui/app/head_form.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/app/skin_pictures.h"
#include "ui/controls/frame_band.h"
#include "ui/controls/look.h"
#include "ui/controls/scroll_text.h"
#include "ui/controls/window_placement.h"

namespace quenlet {
namespace {

// The banner's picture: the frame with the program's name over the top;
// the text scrolls in the panel below it.
class BannerPicture : public QWidget {
 public:
  explicit BannerPicture(QWidget* parent) : QWidget(parent) { setObjectName("Image1"); }

 protected:
  // The edge is drawn half a pixel in so that the 1-pixel line falls on whole pixels. The glyph
  // and the name fill the top 54 pixels, and the footer line sits 22 pixels above the bottom.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    PaintFrame(p, rect());
    p.setPen(look::kFrameEdge);
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    DrawChipGlyph(p, QRectF(20, 14, 36, 36), look::kAccentLight);
    p.setPen(look::kFrameText);
    p.setFont(look::Sans(22, true));
    p.drawText(QRect(64, 12, width() - 80, 42), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Quenlet"));
    p.setPen(look::kFrameMuted);
    p.setFont(look::CaptionFont());
    p.drawText(QRect(0, height() - 22, width() - 16, 16), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Click to close"));
  }
  // An ignored press goes on to the parent, THeadForm, whose mousePressEvent closes the banner on
  // a left click.
  void mousePressEvent(QMouseEvent* event) override { event->ignore(); }
};

// Built on the first call and kept for the program's life; the empty strings leave blank lines
// between the paragraphs.
const QStringList& ProfileLines() {
  static const QStringList lines = {
      QStringLiteral("Quenlet"),
      QStringLiteral("USB device programmer"),
      QString(),
      QStringLiteral("Memory devices, microcontrollers"),
      QStringLiteral("and GAL/PAL logic"),
      QStringLiteral("in one 48-pin socket."),
      QString(),
      QStringLiteral("Read, erase, blank check,"),
      QStringLiteral("program, verify and protect,"),
      QStringLiteral("one step at a time or as a run"),
      QStringLiteral("with a pass counter."),
      QString(),
      QStringLiteral("Intel HEX, Motorola S-record,"),
      QStringLiteral("Tektronix, binary, POF,"),
      QStringLiteral("MS-DOS and JEDEC files."),
  };
  return lines;
}

}  // namespace

THeadForm::THeadForm(QWidget* parent)
    : ProgramDialog(parent, "HeadForm", QStringLiteral("Quenlet"), {WindowKind::Picture, true}) {
  setFixedSize(kSize);
  image_ = new BannerPicture(this);
  image_->setGeometry(rect());

  scroll_ = new TScrollText(this);
  scroll_->setObjectName("ScrollText1");
  // Margins of 20 pixels at the sides, starting under the 64-pixel head and leaving 30 pixels at
  // the foot for the "Click to close" line. With a 441×318 window the text area is 401×224.
  scroll_->setGeometry(20, 64, kSize.width() - 40, kSize.height() - 64 - 30);
  scroll_->setAccessibleDescription("Program profile");
  scroll_->SetItems(ProfileLines());
  scroll_->SetSteps(kSteps);
  scroll_->SetSpeed(kSpeed);
  scroll_->SetColor(Qt::white);
  scroll_->SetFontColor(look::kText);
  scroll_->SetFont(look::Sans(14));
  scroll_->SetContinuous(true);
  scroll_->SetAlignment(TAlignment::taCenter);
  scroll_->SetDirection(TScrollDirection::sdBottomToTop);
  // The text takes no click of its own: a click on it closes the banner too.
  scroll_->setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(scroll_, &TScrollText::OnEnd, this, &THeadForm::ScrollText1End);

  // The layout's timer, which does nothing when it fires.
  timer_.setInterval(kTimerInterval);
  // The timer is connected to nothing, so starting or stopping it changes nothing visible.
  timer_.start();

  PlaceWindow(*this, WindowPlacement::OnScreen());
}

void THeadForm::FormClick() {
  // Only hides: the banner is destroyed by whoever showed it, after exec().
  reject();
}

void THeadForm::ScrollText1End() {
  FormClick();
}

void THeadForm::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FormClick();
}

void RunHeand(int32_t timer_flag) {
  THeadForm banner;
  // A flag of 0 stops the timer before the dialog runs; any other value leaves it going.
  if (timer_flag == 0) banner.Timer1().stop();
  // Blocks until FormClick rejects; the banner is destroyed when the function returns.
  banner.exec();
}

}  // namespace quenlet
