/*
 * Draws every named skin picture with QPainter, unless a PNG of the same name in the skin
 * directory replaces it. The constructor maps each picture name, taken from the layout's stacks,
 * result layers and step pictures, to a Spec of kind, state, glyph and label; Names and Size read
 * that map. Picture renders a name on first request at the given device pixel ratio and caches the
 * pixmap, clearing the whole cache when the ratio changes. Render picks a drawer by kind, and
 * glyphs go through GlyphPen, which maps unit-square coordinates into the target box.
 */
#include "ui/app/skin_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <iterator>

#include "app/skin_layout.h"
#include "platform/program_paths.h"
#include "ui/controls/frame_band.h"
#include "ui/controls/look.h"
#include "ui/controls/picture_file.h"

namespace quenlet {

// The kind decides both the picture's size (KindSize) and which drawer Render calls.
enum class Kind { Background, Page, Toolbar, Run, Command, Checksum, StepTile, Badge, Trigger };
// Chooses the colours through SurfaceColours. Stack pictures take Plain, Hint or Down from their
// layer index; step tiles take theirs from the layer.
enum class State { Plain, Hint, Down, Working, Pass, Fail, Frame };
enum class Glyph {
  None,
  Chip,
  Parameters,
  Options,
  About,
  Exit,
  Run,
  AutoRun,
  Stop,
  Sum,
  Block,
  Fill,
  Ok,
  Type,
  Load,
  Save,
  Edit,
  Read,
  Confirm,
  Erase,
  Blank,
  Program,
  Verify,
  Protect,
  Wait,
  Cross,
};

// The label stays empty for checksum tiles and for kinds that draw no text.
struct SkinPictures::Spec {
  Kind kind = Kind::Page;
  State state = State::Plain;
  Glyph glyph = Glyph::None;
  QString label;
};

namespace {

// --- glyphs: 2 px strokes with round caps on a unit square ------------------

class GlyphPen {
 public:
  // Saves the painter state here and restores it in the destructor, so the glyph's pen and brush
  // never leak into the tile drawing that follows DrawGlyph.
  GlyphPen(QPainter& p, const QRectF& box, const QColor& colour, qreal width = 2.0)
      : p_(p), box_(box), colour_(colour) {
    p_.save();
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p_.setPen(pen);
    p_.setBrush(Qt::NoBrush);
  }
  ~GlyphPen() { p_.restore(); }

  // Example: with box (10, 10, 28, 28), At(0.5, 0.25) gives (24, 17).
  QPointF At(qreal x, qreal y) const {
    return {box_.left() + x * box_.width(), box_.top() + y * box_.height()};
  }
  // Lengths scale by width only; every box passed to DrawGlyph here is square, so circles stay
  // round.
  qreal Len(qreal v) const { return v * box_.width(); }
  void Line(qreal x1, qreal y1, qreal x2, qreal y2) { p_.drawLine(At(x1, y1), At(x2, y2)); }
  // The first point starts the path and each later one adds a segment; closed joins the last point
  // back to the first.
  void Poly(std::initializer_list<QPointF> unit_points, bool closed = false) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& u : unit_points) {
      if (first) {
        path.moveTo(At(u.x(), u.y()));
        first = false;
      } else {
        path.lineTo(At(u.x(), u.y()));
      }
    }
    if (closed) path.closeSubpath();
    p_.drawPath(path);
  }
  void Rect(qreal x1, qreal y1, qreal x2, qreal y2, qreal radius = 0) {
    p_.drawRoundedRect(QRectF(At(x1, y1), At(x2, y2)), Len(radius), Len(radius));
  }
  void Circle(qreal cx, qreal cy, qreal r) { p_.drawEllipse(At(cx, cy), Len(r), Len(r)); }
  // Filled without an outline. The nested save and restore put the stroke pen back for the glyph's
  // later lines.
  void Dot(qreal cx, qreal cy, qreal r) {
    p_.save();
    p_.setPen(Qt::NoPen);
    p_.setBrush(colour_);
    p_.drawEllipse(At(cx, cy), Len(r), Len(r));
    p_.restore();
  }
  // Fills with the glyph colour and also strokes the outline with the current pen.
  void Filled(std::initializer_list<QPointF> unit_points) {
    p_.save();
    p_.setBrush(colour_);
    Poly(unit_points, true);
    p_.restore();
  }
  // Arc of a circle, degrees counter-clockwise from 3 o'clock.
  void Arc(qreal cx, qreal cy, qreal r, qreal from, qreal span) {
    const QRectF rect(At(cx - r, cy - r), At(cx + r, cy + r));
    // Qt takes angles in sixteenths of a degree.
    p_.drawArc(rect, static_cast<int>(from * 16), static_cast<int>(span * 16));
  }
  // The two barbs run 0.18 back along the shaft and 0.144 to each side, about 39° off the shaft.
  // Example: Arrow(0.5, 0.08, 0.5, 0.64) puts the barbs at (0.644, 0.46) and (0.356, 0.46).
  void Arrow(qreal x1, qreal y1, qreal x2, qreal y2) {
    Line(x1, y1, x2, y2);
    const qreal dx = x2 - x1, dy = y2 - y1;
    const qreal len = std::hypot(dx, dy);
    const qreal ux = dx / len, uy = dy / len;
    const qreal head = 0.18;
    Poly({{x2 - head * (ux - uy * 0.8), y2 - head * (uy + ux * 0.8)},
          {x2, y2},
          {x2 - head * (ux + uy * 0.8), y2 - head * (uy - ux * 0.8)}});
  }
  // A tick inside an s-by-s square at (x, y): down from 45% of its height to 80%, then up to the
  // top-right corner.
  void Check(qreal x, qreal y, qreal s) {
    Poly({{x, y + 0.45 * s}, {x + 0.35 * s, y + 0.8 * s}, {x + s, y}});
  }
  QPainter& painter() { return p_; }

 private:
  QPainter& p_;
  QRectF box_;
  QColor colour_;
};

// A chip: the body with three pins on each side; `symbol` fills the body.
void Chip(GlyphPen& g) {
  // The pins run from 0.06 to the body edges at 0.24 and 0.76.
  g.Rect(0.24, 0.1, 0.76, 0.9, 0.05);
  for (qreal y : {0.28, 0.5, 0.72}) {
    g.Line(0.06, y, 0.24, y);
    g.Line(0.76, y, 0.94, y);
  }
}

void DrawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& colour) {
  // Boxes of 24 px and more get 2 px strokes, so the 28 px step glyph gets 2.0 while the 20 px
  // toolbar glyph gets 1.8.
  GlyphPen g(p, box, colour, box.width() >= 24 ? 2.0 : 1.8);
  switch (glyph) {
    case Glyph::None:
      break;
    case Glyph::Chip:
      Chip(g);
      // Half circle from 180° through 360° on the body's top edge, a notch bowing down into the
      // body.
      g.Arc(0.5, 0.1, 0.08, 180, 180);
      break;
    case Glyph::Parameters:
      // Each line stops 0.1 short of its knob, the knob's radius, so the lines meet the circle's
      // edge.
      for (auto [y, knob] : {std::pair{0.22, 0.34}, {0.5, 0.68}, {0.78, 0.46}}) {
        g.Line(0.1, y, knob - 0.1, y);
        g.Line(knob + 0.1, y, 0.9, y);
        g.Circle(knob, y, 0.1);
      }
      break;
    case Glyph::Options:
      g.Circle(0.5, 0.5, 0.14);
      g.Circle(0.5, 0.5, 0.3);
      for (int i = 0; i < 8; ++i) {
        // Eight spokes at 45° steps, from the outer ring at 0.3 out to 0.43.
        const qreal a = i * M_PI / 4;
        g.Line(0.5 + 0.3 * std::cos(a), 0.5 + 0.3 * std::sin(a), 0.5 + 0.43 * std::cos(a),
               0.5 + 0.43 * std::sin(a));
      }
      break;
    case Glyph::About:
      g.Circle(0.5, 0.5, 0.42);
      g.Dot(0.5, 0.3, 0.06);
      g.Line(0.5, 0.46, 0.5, 0.74);
      break;
    case Glyph::Exit:
      // The arc runs from 120° round to 420°, that is 60°, leaving a gap centred on 12 o'clock
      // where the vertical line stands.
      g.Arc(0.5, 0.55, 0.36, 120, 300);
      g.Line(0.5, 0.08, 0.5, 0.48);
      break;
    case Glyph::Run:
      g.Filled({{0.28, 0.16}, {0.28, 0.84}, {0.84, 0.5}});
      break;
    case Glyph::AutoRun:
      // The arc covers 60° to 340°, leaving its gap at the upper right, where the arrowhead is
      // drawn.
      g.Arc(0.5, 0.5, 0.38, 60, 280);
      g.Poly({{0.62, 0.06}, {0.74, 0.18}, {0.58, 0.27}});
      g.Filled({{0.42, 0.34}, {0.42, 0.66}, {0.68, 0.5}});
      break;
    case Glyph::Stop:
      // GlyphPen leaves the brush empty, so the square's fill is set on the painter directly,
      // inside its own save and restore.
      g.painter().save();
      g.painter().setBrush(colour);
      g.Rect(0.2, 0.2, 0.8, 0.8, 0.08);
      g.painter().restore();
      break;
    case Glyph::Sum:
      g.Poly({{0.78, 0.14}, {0.24, 0.14}, {0.56, 0.5}, {0.24, 0.86}, {0.78, 0.86}});
      break;
    case Glyph::Block:
      g.Rect(0.08, 0.12, 0.58, 0.58, 0.04);
      g.Rect(0.42, 0.42, 0.92, 0.88, 0.04);
      break;
    case Glyph::Fill:
      g.Rect(0.12, 0.12, 0.88, 0.88, 0.06);
      for (qreal x : {0.3, 0.5, 0.7}) g.Line(x, 0.5, x, 0.88);
      g.Line(0.12, 0.5, 0.88, 0.5);
      break;
    case Glyph::Ok:
      g.Check(0.14, 0.24, 0.72);
      break;
    case Glyph::Type:
      g.Circle(0.42, 0.42, 0.26);
      g.Line(0.61, 0.61, 0.88, 0.88);
      g.Line(0.3, 0.42, 0.54, 0.42);
      g.Line(0.42, 0.3, 0.42, 0.54);
      break;
    case Glyph::Load:
      g.Poly({{0.12, 0.6}, {0.12, 0.88}, {0.88, 0.88}, {0.88, 0.6}});
      g.Arrow(0.5, 0.08, 0.5, 0.64);
      break;
    case Glyph::Save:
      g.Poly({{0.12, 0.6}, {0.12, 0.88}, {0.88, 0.88}, {0.88, 0.6}});
      g.Arrow(0.5, 0.68, 0.5, 0.1);
      break;
    case Glyph::Edit:
      g.Rect(0.08, 0.44, 0.62, 0.92, 0.04);
      g.Line(0.08, 0.68, 0.62, 0.68);
      g.Line(0.35, 0.44, 0.35, 0.92);
      g.Poly({{0.5, 0.62}, {0.86, 0.18}, {0.96, 0.28}, {0.6, 0.72}, {0.46, 0.76}}, true);
      break;
    case Glyph::Read:
      Chip(g);
      g.Arrow(0.5, 0.74, 0.5, 0.26);
      break;
    case Glyph::Confirm:
      g.Check(0.06, 0.3, 0.5);
      g.Check(0.4, 0.3, 0.54);
      break;
    case Glyph::Erase:
      Chip(g);
      g.Line(0.34, 0.66, 0.62, 0.3);
      g.Line(0.42, 0.76, 0.66, 0.46);
      break;
    case Glyph::Blank:
      Chip(g);
      g.Circle(0.5, 0.5, 0.13);
      break;
    case Glyph::Program:
      Chip(g);
      g.Arrow(0.5, 0.26, 0.5, 0.74);
      break;
    case Glyph::Verify:
      Chip(g);
      g.Check(0.36, 0.36, 0.28);
      break;
    case Glyph::Protect:
      // The shackle is the upper half circle; the two short lines join it to the lock body below.
      g.Arc(0.5, 0.42, 0.2, 0, 180);
      g.Line(0.3, 0.42, 0.3, 0.5);
      g.Line(0.7, 0.42, 0.7, 0.5);
      g.Rect(0.18, 0.5, 0.82, 0.92, 0.06);
      g.Dot(0.5, 0.68, 0.06);
      g.Line(0.5, 0.7, 0.5, 0.8);
      break;
    case Glyph::Wait:
      g.Circle(0.5, 0.5, 0.4);
      g.Line(0.5, 0.5, 0.5, 0.24);
      g.Line(0.5, 0.5, 0.7, 0.6);
      break;
    case Glyph::Cross:
      g.Line(0.2, 0.2, 0.8, 0.8);
      g.Line(0.8, 0.2, 0.2, 0.8);
      break;
  }
}

// --- tiles ---------------------------------------------------------------------

struct TileColours {
  QColor fill, border, glyph, text;
};

// The colours come as fill, border, glyph and text. Frame's border is the disabled fill made 8%
// darker. Values outside the switch fall through to default colours.
TileColours SurfaceColours(State state) {
  switch (state) {
    case State::Plain:
      return {look::kTile, look::kSurfaceBorder, look::kMuted, look::kText};
    case State::Hint:
      return {look::kAccentLight, look::kAccent, look::kAccent, look::kAccent};
    case State::Down:
      return {look::kAccentPressed, look::kAccent, look::kAccent, look::kAccent};
    case State::Working:
      return {look::kWorkingLight, look::kWorking, look::kWorking, look::kText};
    case State::Pass:
      return {look::kPassLight, look::kPass, look::kPass, look::kText};
    case State::Fail:
      return {look::kFailLight, look::kFail, look::kFail, look::kText};
    case State::Frame:
      return {look::kDisabledFill, look::kDisabledFill.darker(108), look::kDisabled,
              look::kDisabled};
  }
  return {};
}

void TileBody(QPainter& p, const QRectF& r, const TileColours& c, qreal radius = 6) {
  p.setPen(QPen(c.border, 1.0));
  p.setBrush(c.fill);
  // The half-pixel inset keeps the 1 px border inside the picture and on whole pixels at ratio 1.
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// A small round mark in the top-right corner of a step tile.
void CornerMark(QPainter& p, const QRectF& tile, State state, const QColor& colour) {
  // A 14 px square 5 px in from the tile's top and right edges (right - 19 + 14).
  const QRectF mark(tile.right() - 19, tile.top() + 5, 14, 14);
  p.save();
  if (state == State::Working) {
    p.setPen(QPen(colour.lighter(150), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(mark.adjusted(1, 1, -1, -1));
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap));
    // Working draws a spinner: a faint full ring, then a 250° arc clockwise from 12 o'clock, since
    // a negative span runs clockwise.
    p.drawArc(mark.adjusted(1, 1, -1, -1), 90 * 16, -250 * 16);
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(mark);
    const QRectF inner = mark.adjusted(3, 3, -3, -3);
    // Pass gets a tick and every other state here (Fail) gets a cross, on an 8 px box inside the
    // disk.
    DrawGlyph(p, state == State::Pass ? Glyph::Ok : Glyph::Cross, inner, look::kOnAccent);
  }
  p.restore();
}

void DrawStepTile(QPainter& p, const QSizeF& size, State state, Glyph glyph, const QString& label) {
  const QRectF r(QPointF(0, 0), size);
  const TileColours c = SurfaceColours(state);
  TileBody(p, r, c);
  if (state == State::Frame) {
    // The device has no such step: a quiet outline only.
    p.setPen(QPen(look::kSurfaceBorder, 1.0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(3.5, 3.5, -3.5, -3.5), 4, 4);
  }
  // A 28 px glyph centred 10 px from the top, with the label in the 18 px band from y = 46.
  DrawGlyph(p, glyph, QRectF((size.width() - 28) / 2, 10, 28, 28), c.glyph);
  p.setPen(c.text);
  // The second argument is true only for Hint.
  p.setFont(look::Sans(11, state == State::Hint));
  p.drawText(QRectF(2, 46, size.width() - 4, 18), Qt::AlignCenter, label);
  if (state == State::Working || state == State::Pass || state == State::Fail) {
    CornerMark(p, r, state, c.border);
  }
}

void DrawToolbarTile(QPainter& p, const QSizeF& size, State state, Glyph glyph,
                     const QString& label) {
  const QRectF r(QPointF(0, 0), size);
  QColor ink = look::kFrameText;
  qreal shift = 0;
  // Plain draws no body, just glyph and label in the frame text colour. Other states draw a body
  // inset 1 px whose border matches its fill, ink the content in the accent colour, and Down moves
  // it 1 px lower.
  if (state != State::Plain) {
    const TileColours c = SurfaceColours(state);
    TileBody(p, r.adjusted(1, 1, -1, -1), {c.fill, c.fill, c.glyph, c.text});
    ink = look::kAccent;
    shift = state == State::Down ? 1 : 0;
  }
  DrawGlyph(p, glyph, QRectF((size.width() - 20) / 2, 5 + shift, 20, 20), ink);
  p.setPen(ink);
  p.setFont(look::CaptionFont());
  p.drawText(QRectF(0, 27 + shift, size.width(), 14), Qt::AlignCenter, label);
}

void DrawWideTile(QPainter& p, const QSizeF& size, State state, Glyph glyph, const QString& label,
                  bool stop) {
  const QRectF r(QPointF(0, 0), size);
  const TileColours c = SurfaceColours(state);
  const qreal shift = state == State::Down ? 1 : 0;
  TileBody(p, r, c);
  const qreal g = 20;
  // Stop tiles always use the fail colour for the glyph; Plain uses the accent colour and other
  // states their own glyph colour.
  const QColor glyph_colour =
      stop ? look::kFail : (state == State::Plain ? look::kAccent : c.glyph);
  // Without a label, as on checksum tiles, only a 16 px glyph is drawn, centred on the tile.
  if (label.isEmpty()) {
    DrawGlyph(p, glyph, QRectF((size.width() - 16) / 2, (size.height() - 16) / 2 + shift, 16, 16),
              glyph_colour);
    return;
  }
  DrawGlyph(p, glyph, QRectF(14, (size.height() - g) / 2 + shift, g, g), glyph_colour);
  p.setPen(c.text);
  p.setFont(look::Sans(12, true));
  p.drawText(QRectF(42, shift, size.width() - 48, size.height()), Qt::AlignVCenter | Qt::AlignLeft,
             label);
}

void DrawBadge(QPainter& p, const QSizeF& size, const std::string& name) {
  QColor ink = look::kPass, fill = look::kPassLight;
  Glyph glyph = Glyph::Ok;
  QString word = QStringLiteral("PASS");
  // Any name other than Wait or Fail draws the PASS badge.
  if (name == "Wait") {
    ink = look::kWorking;
    fill = look::kWorkingLight;
    glyph = Glyph::Wait;
    word = QStringLiteral("WAIT");
  } else if (name == "Fail") {
    ink = look::kFail;
    fill = look::kFailLight;
    glyph = Glyph::Cross;
    word = QStringLiteral("FAIL");
  }
  const QRectF r(QPointF(0, 0), size);
  p.setPen(QPen(ink, 1.5));
  p.setBrush(fill);
  p.drawRoundedRect(r.adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
  DrawGlyph(p, glyph, QRectF(16, (size.height() - 18) / 2, 18, 18), ink);
  p.setPen(ink);
  p.setFont(look::TitleFont());
  p.drawText(QRectF(42, 0, size.width() - 50, size.height()), Qt::AlignVCenter | Qt::AlignLeft,
             word);
}

void DrawBackground(QPainter& p, const QSizeF& size) {
  const QRectF r(QPointF(0, 0), size);
  PaintFrame(p, r);
  p.setPen(QPen(look::kFrameEdge, 1.0));
  p.setBrush(Qt::NoBrush);
  // The -1.5 on the right and bottom places the 1 px edge on the outermost pixel row and column.
  p.drawRect(r.adjusted(0.5, 0.5, -1.5, -1.5));
  // The name plate of the toolbar.
  DrawGlyph(p, Glyph::Chip, QRectF(14, 13, 24, 24), look::kAccentLight);
  p.setPen(look::kFrameText);
  p.setFont(look::TitleFont());
  p.drawText(QRectF(46, 8, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quenlet"));
  p.setPen(look::kFrameMuted);
  p.setFont(look::CaptionFont());
  p.drawText(QRectF(46, 27, 200, 16), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Device programmer"));
}

void DrawPage(QPainter& p, const QSizeF& size) {
  const QRectF r(QPointF(0, 0), size);
  p.setPen(QPen(look::kSurfaceBorder, 1.0));
  p.setBrush(look::kSurface);
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// One glyph per step, in the order of Step.
constexpr Glyph kStepGlyphs[] = {Glyph::Type,    Glyph::Load,    Glyph::Save,   Glyph::Edit,
                                 Glyph::Read,    Glyph::Confirm, Glyph::Erase,  Glyph::Blank,
                                 Glyph::Program, Glyph::Verify,  Glyph::Protect};
// Keeps kStepGlyphs at exactly one entry per Step, since the constructor indexes it by step
// number.
static_assert(std::size(kStepGlyphs) == static_cast<size_t>(Step::Count));

State StackState(size_t layer_index) {
  // Layer 0 is Plain, layer 1 is Hint, and every layer from 2 on is Down.
  return layer_index == 0 ? State::Plain : layer_index == 1 ? State::Hint : State::Down;
}

QSize KindSize(Kind kind) {
  switch (kind) {
    case Kind::Background:
      return SkinPictures::kWindowSize;
    case Kind::Page:
      return SkinPictures::kPageSize;
    case Kind::Toolbar:
      return SkinPictures::kToolbarTileSize;
    case Kind::Run:
      return SkinPictures::kRunTileSize;
    case Kind::Command:
      return SkinPictures::kCommandTileSize;
    case Kind::Checksum:
      return SkinPictures::kChecksumTileSize;
    case Kind::StepTile:
      return SkinPictures::kStepTileSize;
    case Kind::Badge:
      return SkinPictures::kBadgeSize;
    case Kind::Trigger:
      return SkinPictures::kTriggerSize;
  }
  return {};
}

}  // namespace

SkinPictures::SkinPictures(std::string program_dir)
    : skin_dir_(ProgramPaths(std::move(program_dir)).root() + "skin/") {
  specs_["Main"] = {Kind::Background, State::Plain, Glyph::None, {}};
  specs_["Copy_Page"] = {Kind::Page, State::Plain, Glyph::None, {}};
  specs_["Edit_Page"] = {Kind::Page, State::Plain, Glyph::None, {}};
  specs_["Image6"] = {Kind::Trigger, State::Plain, Glyph::None, {}};
  // All result layers share one spec; DrawBadge tells them apart by name.
  for (const std::string& badge : ResultLayers()) {
    specs_[badge] = {Kind::Badge, State::Plain, Glyph::None, {}};
  }
  const Glyph toolbar_glyphs[] = {Glyph::Parameters, Glyph::Options, Glyph::About, Glyph::Exit};
  const Glyph run_glyphs[] = {Glyph::Run, Glyph::AutoRun, Glyph::Stop, Glyph::Sum};
  const Glyph command_glyphs[] = {Glyph::Sum, Glyph::Block, Glyph::Fill, Glyph::Ok};
  // Stack s gets glyphs[s], so each glyph array needs one entry per stack. A name that occurs
  // twice keeps the last spec written.
  auto add_stacks = [&](const auto& stacks, const Glyph* glyphs, auto kind_of) {
    for (size_t s = 0; s < stacks.size(); ++s) {
      const SkinStackLayout& stack = stacks[s];
      const Kind kind = kind_of(stack);
      for (size_t l = 0; l < stack.layers.size(); ++l) {
        specs_[stack.layers[l]] = {
            kind, StackState(l), glyphs[s],
            kind == Kind::Checksum ? QString() : QString::fromStdString(stack.label)};
      }
    }
  };
  add_stacks(ToolbarStacks(), toolbar_glyphs, [](const SkinStackLayout&) { return Kind::Toolbar; });
  add_stacks(RunStacks(), run_glyphs,
             [](const SkinStackLayout& s) { return s.name == "v" ? Kind::Checksum : Kind::Run; });
  add_stacks(EditCommandStacks(), command_glyphs,
             [](const SkinStackLayout&) { return Kind::Command; });
  // Indexed by the Layer value, so the order must follow Layer.
  const State step_states[] = {State::Frame,   State::Fail, State::Pass,
                               State::Working, State::Hint, State::Plain};  // o f p w h n
  for (int s = 0; s < static_cast<int>(Step::Count); ++s) {
    const Step step = static_cast<Step>(s);
    for (int l = 0; l < static_cast<int>(Layer::Count); ++l) {
      specs_[StepPictures::Name(step, static_cast<Layer>(l))] = {
          Kind::StepTile, step_states[l], kStepGlyphs[s], QString(StepLabel(step))};
    }
  }
}

SkinPictures::~SkinPictures() = default;

std::vector<std::string> SkinPictures::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, spec] : specs_) names.push_back(name);
  return names;
}

QSize SkinPictures::Size(const std::string& name) const {
  auto it = specs_.find(name);
  return it == specs_.end() ? QSize() : KindSize(it->second.kind);
}

bool SkinPictures::Overridden(const std::string& name) const {
  // Reads the file on every call; nothing here caches the answer.
  return !ReadPictureFile(skin_dir_ + name + ".png", "PNG").isNull();
}

const QPixmap& SkinPictures::Picture(const std::string& name, qreal ratio) {
  static const QPixmap kNone;
  // Any change in ratio drops every cached pixmap, including ones earlier calls returned by
  // reference.
  if (ratio != cache_ratio_) {
    cache_.clear();
    cache_ratio_ = ratio;
  }
  auto cached = cache_.find(name);
  if (cached != cache_.end()) return cached->second;
  auto spec = specs_.find(name);
  // Unknown names get a null pixmap, which is not cached.
  if (spec == specs_.end()) return kNone;
  return cache_.emplace(name, Render(spec->second, name, ratio)).first->second;
}

QPixmap SkinPictures::Render(const Spec& spec, const std::string& name, qreal ratio) const {
  const QSize size = KindSize(spec.kind);
  // Example: a logical width of 75 at ratio 1.25 gives 93.75, which rounds to 94 pixels.
  const QSize pixels(qRound(size.width() * ratio), qRound(size.height() * ratio));
  const QImage override_png = ReadPictureFile(skin_dir_ + name + ".png", "PNG");
  if (!override_png.isNull()) {
    // The override is stretched to the exact pixel size, ignoring its aspect ratio.
    QPixmap scaled = QPixmap::fromImage(
        override_png.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    scaled.setDevicePixelRatio(ratio);
    return scaled;
  }
  QPixmap pixmap(pixels);
  // With the ratio set before painting, the drawers work in logical units (s) while covering every
  // device pixel.
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QSizeF s(size);
  switch (spec.kind) {
    case Kind::Background:
      DrawBackground(p, s);
      break;
    case Kind::Page:
      DrawPage(p, s);
      break;
    case Kind::Toolbar:
      DrawToolbarTile(p, s, spec.state, spec.glyph, spec.label);
      break;
    case Kind::Run:
    case Kind::Command:
    case Kind::Checksum:
      // Names starting with "Stop" get the fail-coloured glyph.
      DrawWideTile(p, s, spec.state, spec.glyph, spec.label, name.rfind("Stop", 0) == 0);
      break;
    case Kind::StepTile:
      DrawStepTile(p, s, spec.state, spec.glyph, spec.label);
      break;
    case Kind::Badge:
      DrawBadge(p, s, name);
      break;
    case Kind::Trigger:
      p.setPen(Qt::NoPen);
      p.setBrush(look::kSurfaceBorder);
      // A 4 px dot whose corner is 2.5 px in from the top left.
      p.drawEllipse(QRectF(2.5, 2.5, 4, 4));
      break;
  }
  return pixmap;
}

void DrawChipGlyph(QPainter& painter, const QRectF& box, const QColor& colour) {
  // Gives code outside this file the chip glyph without exposing the Glyph enum.
  DrawGlyph(painter, Glyph::Chip, box, colour);
}

}  // namespace quenlet
