// The status lamp on the offscreen platform.
#include "ui/controls/status_lamp.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QEnterEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "ui/controls/color_ref.h"
#include "ui/controls/flood_fill.h"
#include "ui/screenshot.h"

namespace quenlet {
namespace {

// Opaque ARGB values, compared exactly with what QImage::pixel returns.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;

// The colour the lamp shows at its centre, as a person would see it.
QString Centre(TALed& lamp) {
  // Grabs the painted widget, so the check sees what painting produced rather than the lamp's
  // stored colours.
  const QImage shot = lamp.grab().toImage();
  return QColor(shot.pixel(shot.width() / 2, shot.height() / 2)).name();
}

TEST(StatusLamp, NewLampIsASmallSilverLampWithoutTimer) {
  TALed lamp;
  EXPECT_EQ(lamp.size(), QSize(16, 16));
  EXPECT_EQ(lamp.TrueColor(), 65280u);
  EXPECT_EQ(lamp.FalseColor(), 12632256u);
  EXPECT_TRUE(lamp.Blink());
  EXPECT_EQ(lamp.Interval(), 1000);
  EXPECT_FALSE(lamp.Value());
  EXPECT_EQ(lamp.LEDStyle(), TLEDStyle::LEDSmall);
  // ShownBitmap is 1 while the off picture shows and 0 while the on picture shows, as the later
  // blink and recolour tests bear out.
  EXPECT_EQ(lamp.ShownBitmap(), 1);
  // Blink is true by default, yet no timer exists until the lamp is switched on.
  EXPECT_EQ(lamp.BlinkTimer(), nullptr);
  EXPECT_EQ(Centre(lamp), "#c0c0c0");
}

TEST(StatusLamp, OnBlinksBetweenTheColoursUntilOff) {
  TALed lamp;
  // Each OnLedTimer call emits OnTimer once with the lamp, so two direct calls give a count of 2.
  QSignalSpy ticks(&lamp, &TALed::OnTimer);
  lamp.ChangeValue(true);
  EXPECT_EQ(Centre(lamp), "#00ff00");
  ASSERT_NE(lamp.BlinkTimer(), nullptr);
  EXPECT_TRUE(lamp.BlinkTimer()->isActive());
  EXPECT_EQ(lamp.BlinkTimer()->interval(), 1000);

  // Called directly to step the blink without waiting a second; each call flips between the on and
  // off pictures.
  lamp.OnLedTimer();
  EXPECT_EQ(lamp.ShownBitmap(), 1);
  EXPECT_EQ(Centre(lamp), "#c0c0c0");
  lamp.OnLedTimer();
  EXPECT_EQ(Centre(lamp), "#00ff00");
  ASSERT_EQ(ticks.count(), 2);
  EXPECT_EQ(ticks.at(0).at(0).value<TALed*>(), &lamp);

  // A new interval applies to the running timer at once, and the timer is
  // really wired to the blink.
  lamp.SetInterval(10);
  EXPECT_EQ(lamp.BlinkTimer()->interval(), 10);
  // A 10 ms timer ticks well inside the 5 s wait, which proves the real timer drives the blink,
  // not only direct calls.
  EXPECT_TRUE(ticks.wait(5000));

  // Switching off drops the timer and goes back to the off picture, whichever phase was showing.
  lamp.ChangeValue(false);
  EXPECT_EQ(lamp.BlinkTimer(), nullptr);
  EXPECT_EQ(lamp.ShownBitmap(), 1);
  EXPECT_EQ(Centre(lamp), "#c0c0c0");
}

TEST(StatusLamp, BlinkDecidesWhetherAnOnLampHasATimer) {
  TALed lamp;
  lamp.ChangeBlink(false);
  lamp.ChangeValue(true);
  EXPECT_EQ(lamp.BlinkTimer(), nullptr);
  EXPECT_EQ(Centre(lamp), "#00ff00");
  // Turning blink on for a lamp that is already on makes the timer at once and starts from the on
  // picture.
  lamp.ChangeBlink(true);
  ASSERT_NE(lamp.BlinkTimer(), nullptr);
  EXPECT_EQ(lamp.ShownBitmap(), 0);
  // One tick leaves the off colour showing, so the next check proves that stopping the blink
  // repaints the on colour instead of keeping the last phase.
  lamp.OnLedTimer();
  // Stopping the blink shows the lamp's value again.
  lamp.ChangeBlink(false);
  EXPECT_EQ(lamp.BlinkTimer(), nullptr);
  EXPECT_EQ(Centre(lamp), "#00ff00");
}

TEST(StatusLamp, RecolourKeepsTheStateAndAnEqualColourChangesNothing) {
  TALed lamp;
  lamp.ChangeValue(true);
  const QTimer* timer = lamp.BlinkTimer();
  // A QPixmap's cacheKey changes when it is drawn anew, so an equal key shows that setting the
  // same colours redrew nothing.
  const qint64 on = lamp.OnBitmap().cacheKey();
  lamp.SetTrueColor(TALed::kLime);
  lamp.SetFalseColor(TALed::kSilver);
  EXPECT_EQ(lamp.BlinkTimer(), timer);
  EXPECT_EQ(lamp.OnBitmap().cacheKey(), on);

  lamp.OnLedTimer();  // showing the off colour
  // A new on colour while the off phase shows: the lamp goes back to the on picture, now in the
  // new colour.
  lamp.SetTrueColor(0x00FFFF);
  ASSERT_NE(lamp.BlinkTimer(), nullptr);  // still blinking, from the on colour
  EXPECT_EQ(lamp.ShownBitmap(), 0);
  EXPECT_EQ(Centre(lamp), "#ffff00");

  TALed off;
  off.SetFalseColor(0x00FFFF);  // yellow as a Windows colour value
  EXPECT_EQ(off.BlinkTimer(), nullptr);
  EXPECT_EQ(Centre(off), "#ffff00");
  off.SetFalseColor(255);
  EXPECT_EQ(Centre(off), "#ff0000");
}

TEST(StatusLamp, EachStyleHasItsSizeAndTakesAnyColour) {
  const struct {
    TLEDStyle style;
    QSize size;
    const char* name;
  } styles[] = {
      {TLEDStyle::LEDSmall, {16, 16}, "small"},
      {TLEDStyle::LEDLarge, {22, 22}, "large"},
      {TLEDStyle::LEDSqSmall, {16, 16}, "sq-small"},
      {TLEDStyle::LEDSqLarge, {22, 22}, "sq-large"},
      {TLEDStyle::LEDVertical, {14, 22}, "vertical"},
      {TLEDStyle::LEDHorizontal, {22, 14}, "horizontal"},
  };
  // One colour per sheet row: silver, lime, then yellow and red as colour values.
  const uint32_t colours[] = {TALed::kSilver, TALed::kLime, 0x00FFFF, 255};
  // A 34-pixel cell is wider than the largest lamp, 22, so the centring offset, (34 - 22) / 2 = 6,
  // is never negative.
  const int cell = 34;
  for (const qreal scale : {1.0, 2.0}) {
    QImage sheet(QSize(cell * 6, cell * 4) * scale, QImage::Format_ARGB32);
    // With the ratio set the painter works in logical pixels, so the same cell layout fills the
    // doubled sheet at 2x.
    sheet.setDevicePixelRatio(scale);
    sheet.fill(QColor(0xF4, 0xF6, 0xF8));
    QPainter p(&sheet);
    for (int column = 0; column < 6; ++column) {
      const auto& s = styles[column];
      SCOPED_TRACE(s.name);
      TALed lamp;
      lamp.ChangeBlink(false);
      lamp.ChangeStyle(s.style);
      EXPECT_EQ(lamp.size(), s.size);
      EXPECT_EQ(lamp.sizeHint(), s.size);
      for (int row = 0; row < 4; ++row) {
        lamp.SetFalseColor(colours[row]);
        // For every style the painted centre must match FromColorRef of the colour value.
        EXPECT_EQ(Centre(lamp), FromColorRef(colours[row]).name());
        p.save();
        p.translate(column * cell + (cell - s.size.width()) / 2,
                    row * cell + (cell - s.size.height()) / 2);
        // render paints the lamp into the sheet without showing it; without DrawWindowBackground
        // the sheet's own fill stays around the shape.
        lamp.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        p.restore();
      }
    }
    p.end();
    testing::SaveScreenshot(sheet, scale == 1.0 ? "status-lamps" : "status-lamps@2x");
  }
}

TEST(StatusLamp, TellsEnterLeaveAndClick) {
  TALed lamp;
  QSignalSpy enter(&lamp, &TALed::OnMouseEnter);
  QSignalSpy leave(&lamp, &TALed::OnMouseLeave);
  QSignalSpy click(&lamp, &TALed::OnClick);
  lamp.show();
  QEnterEvent in(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
  QApplication::sendEvent(&lamp, &in);
  QEvent out(QEvent::Leave);
  QApplication::sendEvent(&lamp, &out);
  QTest::mouseClick(&lamp, Qt::LeftButton, {}, QPoint(8, 8));
  ASSERT_EQ(enter.count(), 1);
  ASSERT_EQ(leave.count(), 1);
  ASSERT_EQ(click.count(), 1);
  EXPECT_EQ(click.at(0).at(0).value<TALed*>(), &lamp);
  // A press that leaves the lamp before it is let go is no click.
  QTest::mousePress(&lamp, Qt::LeftButton, {}, QPoint(8, 8));
  // Let go at x 40, outside the 16-pixel lamp, so the click count stays at 1.
  QTest::mouseRelease(&lamp, Qt::LeftButton, {}, QPoint(40, 8));
  EXPECT_EQ(click.count(), 1);
  EXPECT_EQ(lamp.focusPolicy(), Qt::NoFocus);
}

// To a screen reader a lamp is an indicator with nothing to press, and its
// description says whether it is off, on or blinking.
TEST(StatusLamp, IsAnIndicatorThatTellsItsState) {
  TALed lamp;
  lamp.setAccessibleName("Erase lamp");
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&lamp);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::Indicator);
  EXPECT_EQ(a->text(QAccessible::Name).toStdString(), "Erase lamp");
  // An action interface exists but names no action, so assistive tools offer nothing to press.
  ASSERT_NE(a->actionInterface(), nullptr);
  EXPECT_TRUE(a->actionInterface()->actionNames().isEmpty());
  const struct {
    bool value;
    bool blink;
    const char* state;
  } steps[] = {{false, true, "Off"},  {true, true, "Blinking"}, {true, false, "On"},
               {false, false, "Off"}, {true, false, "On"},      {true, true, "Blinking"}};
  // Blink is set before the value at each step; the description reads Blinking only when both are
  // true, and Off whenever the value is false.
  for (const auto& s : steps) {
    lamp.ChangeBlink(s.blink);
    lamp.ChangeValue(s.value);
    EXPECT_EQ(a->text(QAccessible::Description).toStdString(), s.state) << s.value << s.blink;
  }
  // A recolour keeps the state.
  lamp.SetTrueColor(0x00FFFF);
  EXPECT_EQ(a->text(QAccessible::Description).toStdString(), "Blinking");
}

// Flood fill on small pictures: '#' black, '.' lime, 'r' red.
QImage Picture(const std::vector<std::string>& rows) {
  // Width comes from the first row, so every row must be at least as long; any character other
  // than '#' and 'r' becomes the surface colour.
  QImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
               QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const char c = rows[y][x];
      image.setPixel(x, y, c == '#' ? kBlack : c == 'r' ? kRed : kLedSurface);
    }
  }
  return image;
}

std::vector<std::string> Rows(const QImage& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.height(); ++y) {
    std::string row;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      // A '?' marks any other colour, so an unexpected pixel shows in the failure output.
      row += c == kBlack ? '#' : c == kRed ? 'r' : c == kLedSurface ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

int Count(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
  }
  return n;
}

TEST(FloodFillSurface, FillsTheFourConnectedRegionUpToTheBezel) {
  const std::vector<std::string> ring = {
      "..#####", ".#...#.", "#..#..#", "#.###.#", "#..#..#", ".#...#.", "..#####",
  };
  // The changed count inside the ring is 3 + 4 + 2 + 4 + 3 = 16 lime pixels; a seed off the
  // surface colour, a fill equal to it, or a seed outside the 7-wide picture changes nothing.
  const struct {
    const char* name;
    QPoint seed;
    QRgb fill;
    int changed;
    std::vector<std::string> after;
  } cases[] = {
      {"inside the ring, around the bar",
       {2, 2},
       kRed,
       16,
       {"..#####", ".#rrr#.", "#rr#rr#", "#r###r#", "#rr#rr#", ".#rrr#.", "..#####"}},
      // The corners touch the inside only diagonally: they stay lime.
      {"a corner",
       {0, 0},
       kRed,
       3,
       {"rr#####", "r#...#.", "#..#..#", "#.###.#", "#..#..#", ".#...#.", "..#####"}},
      {"seed on the bezel", {2, 0}, kRed, 0, ring},
      {"the surface colour itself", {2, 2}, kLedSurface, 0, ring},
      {"outside the picture", {7, 3}, kRed, 0, ring},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image = Picture(ring);
    EXPECT_EQ(FloodFillSurface(image, c.seed, kLedSurface, c.fill), c.changed);
    EXPECT_EQ(Rows(image), c.after);
  }
}

TEST(FloodFillSurface, WorksOnPicturesOfOtherFormats) {
  // RGB888 stores no alpha, so the fill must read and write through the converted format; 8 is
  // every pixel but the black centre.
  QImage image = Picture({"...", ".#.", "..."}).convertToFormat(QImage::Format_RGB888);
  EXPECT_EQ(FloodFillSurface(image, {0, 0}, kLedSurface, kRed), 8);
  EXPECT_EQ(Rows(image), (std::vector<std::string>{"rrr", "r#r", "rrr"}));
}

TEST(FloodFillSurface, EveryShapeHasItsSurfaceAtTheCentre) {
  // The integers 0 to 5 are cast to styles, giving six shapes.
  for (int s = 0; s <= 5; ++s) {
    const auto style = static_cast<TLEDStyle>(s);
    for (const qreal scale : {1.0, 2.0}) {
      SCOPED_TRACE(s);
      QImage shape = DrawLedShape(style, scale);
      // The shape is drawn in device pixels, so a 22x22 style gives 44x44 at 2x.
      EXPECT_EQ(shape.size(), LedStyleSize(style) * scale);
      EXPECT_EQ(shape.pixel(shape.width() / 2, shape.height() / 2), kLedSurface);
      // The fill reaches every surface pixel: no lime is left over.
      EXPECT_GT(FloodFillSurface(shape, {shape.width() / 2, shape.height() / 2}, kLedSurface, kRed),
                0);
      // No surface pixel left shows the whole surface is one 4-connected region reached from the
      // centre.
      EXPECT_EQ(Count(shape, kLedSurface), 0);
    }
  }
}

}  // namespace
}  // namespace quenlet
