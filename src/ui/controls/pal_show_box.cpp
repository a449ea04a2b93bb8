/*
 * Draws and drives a grid of cells whose values live in a fixed 30 by 50 array, of which only
 * colls_h_ rows by colls_w_ columns are shown. A change of size resets the array. The owner fills
 * it through SetArrValue and then calls DrawAll, which sizes the widget from the cell picture,
 * repaints, reports the focus by signal and refreshes the accessible description. Keys go through
 * KeyDown and the mouse through the press handlers. Both move focus_x_ and focus_y_ or edit
 * values, emit Change for edits, and emit edge signals when a move would leave the grid, so the
 * owner can scroll its data. Painting draws the plain picture for each 0 or 1 cell, and the
 * pressed picture on the focused cell while the widget has focus.
 */
#include "ui/controls/pal_show_box.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/controls/look.h"

namespace quenlet {
namespace {

// A cell with this value does not exist: nothing is painted for it, and the cursor does not enter
// it.
constexpr int kNoCell = 2;

struct CellLook {
  QColor fill;
  QColor rim;
  qreal rim_width;
  QColor inner;  // a second ring inside the rim, or none
};

// An invalid inner colour means no inner ring is drawn.
CellLook LookOf(TPalShowBox::Picture picture) {
  switch (picture) {
    case TPalShowBox::Picture::BitHeigh:
      return {look::kFrameTop, look::kFrameBottom, 1.0, QColor()};
    case TPalShowBox::Picture::BitLow:
      return {look::kSurface, look::kCellRim, 1.0, QColor()};
    case TPalShowBox::Picture::HeighDown:
      return {look::kAccent, look::kAccentDark, 2.0, look::kOnAccent};
    case TPalShowBox::Picture::LowDown:
      return {look::kAccentLight, look::kAccent, 2.0, QColor()};
  }
  return {};
}

}  // namespace

QPixmap TPalShowBox::DrawnPicture(Picture picture, int size, qreal pixel_ratio) {
  // The backing store is in device pixels with the ratio attached, so size 16 at ratio 2 is 32×32
  // pixels but 16×16 in device-independent units.
  QPixmap pixmap(QSize(size, size) * pixel_ratio);
  pixmap.setDevicePixelRatio(pixel_ratio);
  pixmap.fill(Qt::transparent);
  const CellLook look = LookOf(picture);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // One pixel of the grid's background stays between neighbouring cells.
  const qreal inset = 1.0 + look.rim_width / 2;
  // The pen straddles the rectangle's edge, so an inset of 1 + w/2 keeps the stroke's outer edge
  // one unit in. A 2-unit rim gives an inset of 2 and a 12×12 cell inside 16.
  const QRectF cell(inset, inset, size - 2 * inset, size - 2 * inset);
  p.setPen(QPen(look.rim, look.rim_width));
  p.setBrush(look.fill);
  p.drawRoundedRect(cell, 2, 2);
  if (look.inner.isValid()) {
    p.setPen(QPen(look.inner, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(cell.adjusted(2, 2, -2, -2), 1, 1);
  }
  return pixmap;
}

TPalShowBox::TPalShowBox(QWidget* parent) : QWidget(parent) {
  // Falls back to ratio 1 when there is no application object.
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  bit_heigh_ = DrawnPicture(Picture::BitHeigh, 16, ratio);
  bit_low_ = DrawnPicture(Picture::BitLow, 16, ratio);
  heigh_down_ = DrawnPicture(Picture::HeighDown, 16, ratio);
  low_down_ = DrawnPicture(Picture::LowDown, 16, ratio);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName("Fuse grid");
  // Assistive technology reads this as the grid's help.
  setWhatsThis("Arrow keys move, 0 and 1 set a cell, Space or Enter toggles it");
  // cells_ has no initializer, so ResetCells gives every entry a value before anything reads it.
  ResetCells();
  resize(40, 40);
}

void TPalShowBox::SetBitHeigh(const QPixmap& picture) {
  bit_heigh_ = picture;
  DrawAll();
}

void TPalShowBox::SetBitLowPictur(const QPixmap& picture) {
  bit_low_ = picture;
  DrawAll();
}

void TPalShowBox::SetHeighDown(const QPixmap& picture) {
  heigh_down_ = picture;
  DrawAll();
}

void TPalShowBox::SetLowDown(const QPixmap& picture) {
  low_down_ = picture;
  DrawAll();
}

void TPalShowBox::ResetCells() {
  // Every entry first becomes kNoCell, then the visible area becomes 0. Keys that look one cell
  // past the focus therefore see no cell beyond the grid.
  for (auto& row : cells_) std::fill(std::begin(row), std::end(row), kNoCell);
  for (int r = 0; r < colls_h_; ++r) {
    for (int c = 0; c < colls_w_; ++c) cells_[r][c] = 0;
  }
  // The focus stays on the grid when it shrinks.
  focus_x_ = std::min(focus_x_, colls_w_ - 1);
  focus_y_ = std::min(focus_y_, colls_h_ - 1);
}

void TPalShowBox::SetWColls(int columns) {
  // Accepts 1 to kMaxColumns - 1; anything else leaves the grid as it is.
  if (columns < 1 || columns >= kMaxColumns) return;
  colls_w_ = columns;
  ResetCells();
  DrawAll();
}

void TPalShowBox::SetHColls(int rows) {
  if (rows < 1 || rows >= kMaxRows) return;
  colls_h_ = rows;
  ResetCells();
  DrawAll();
}

void TPalShowBox::SetFocusX(int x) {
  if (x < 0 || x >= colls_w_) return;
  focus_x_ = x;
  DrawAll();
}

void TPalShowBox::SetFocusY(int y) {
  if (y < 0 || y >= colls_h_) return;
  focus_y_ = y;
  DrawAll();
}

int TPalShowBox::ReadArrValue(int row, int column) const {
  // The bounds checked are those of the array, not of the visible grid, so a position beyond
  // colls_w_ still returns its stored value.
  if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) return 0;
  return cells_[row][column];
}

void TPalShowBox::SetArrValue(int row, int column, int value) {
  // Only 0, 1 and kNoCell are stored; any other value is ignored.
  if (value < 0 || value > kNoCell) return;
  if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) return;
  cells_[row][column] = value;
}

QSize TPalShowBox::CellSize() const {
  // The "1" picture sets the pitch of every cell. A null or empty picture falls back to 16×16.
  const QSize size =
      bit_heigh_.isNull() ? QSize(16, 16) : bit_heigh_.deviceIndependentSize().toSize();
  return size.isEmpty() ? QSize(16, 16) : size;
}

void TPalShowBox::DrawAll() {
  const QSize cell = CellSize();
  // Four pixels are added for the frame. For example, 10 columns of 16 give a width of 164, and 6
  // rows give a height of 100.
  setFixedSize(cell.width() * colls_w_ + 4, cell.height() * colls_h_ + 4);
  update();
  // Every redraw reports the focus; painting itself never does.
  emit CurrentChange(focus_x_, focus_y_);
  if (describe_) {
    const QString words = describe_(focus_x_, focus_y_);
    // The description is set only when its words change.
    if (words != accessibleDescription()) setAccessibleDescription(words);
  }
}

void TPalShowBox::SetCellDescriber(std::function<QString(int x, int y)> describe) {
  describe_ = std::move(describe);
}

void TPalShowBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width();
  const int h = height();
  p.fillRect(rect(), look::kControlFace);
  p.setPen(look::kControlOutline);
  p.drawRect(0, 0, w - 1, h - 1);
  p.setPen(look::kControlShadow);
  // The shadow runs along the top and left and the highlight along the right and bottom, inside
  // the outline.
  p.drawPolyline(QPolygon({QPoint(w - 2, 1), QPoint(1, 1), QPoint(1, h - 2)}));
  p.setPen(look::kControlHighlight);
  p.drawPolyline(QPolygon({QPoint(w - 2, 1), QPoint(w - 2, h - 2), QPoint(1, h - 2)}));

  const QSize cell = CellSize();
  // Each picture is drawn at its own device-independent size, placed on the pitch from CellSize
  // and offset by kFrame.
  auto draw = [&](int r, int c, const QPixmap& picture) {
    const QSize own = picture.deviceIndependentSize().toSize();
    p.drawPixmap(QRect(QPoint(c * cell.width() + kFrame, r * cell.height() + kFrame), own),
                 picture);
  };
  for (int r = 0; r < colls_h_; ++r) {
    for (int c = 0; c < colls_w_; ++c) {
      // kNoCell matches neither test, so the face colour shows through.
      if (cells_[r][c] == 1) draw(r, c, bit_heigh_);
      if (cells_[r][c] == 0) draw(r, c, bit_low_);
    }
  }
  // The pressed picture overlays the focused cell only while the widget has focus. A focused
  // no-cell stays blank.
  if (focused_) {
    const int value = cells_[focus_y_][focus_x_];
    if (value == 1) draw(focus_y_, focus_x_, heigh_down_);
    if (value == 0) draw(focus_y_, focus_x_, low_down_);
  }
}

void TPalShowBox::Toggle() {
  int& cell = cells_[focus_y_][focus_x_];
  // A no-cell cannot be toggled and emits nothing.
  if (cell == kNoCell) return;
  cell = cell == 0 ? 1 : 0;
  emit Change(focus_x_, focus_y_, cell);
}

void TPalShowBox::KeyDown(int key) {
  switch (key) {
    case Qt::Key_Left:
      // Left at column 0 stays at 0 and emits LeftEvent with x 0 for the owner to scroll.
      if (--focus_x_ < 0) {
        focus_x_ = 0;
        emit LeftEvent(0, focus_y_);
      }
      break;
    case Qt::Key_Right: {
      // The grid's last column, or the last cell before no cell (a map
      // narrower than the grid): the owner decides where the cursor goes.
      const bool last_cell =
          focus_x_ == colls_w_ - 1 ||
          (cells_[focus_y_][focus_x_ + 1] == kNoCell && cells_[focus_y_][focus_x_] != kNoCell);
      // The || short-circuits, so column focus_x_ + 1 is read only below the last column, and
      // because colls_w_ is at most 49 that read stays inside the array.
      if (last_cell) {
        emit RightEvent(focus_x_, focus_y_);
        return;
      }
      // Reached only when the focused cell is itself a no-cell with another to its right; the
      // focus stays where it is.
      if (cells_[focus_y_][focus_x_ + 1] == kNoCell) return;
      ++focus_x_;
      break;
    }
    case Qt::Key_Up:
      // Up at row 0 stays at 0 and emits BarUpEvent.
      if (--focus_y_ < 0) {
        focus_y_ = 0;
        emit BarUpEvent(focus_x_, 0);
      }
      break;
    case Qt::Key_Down:
      // Down at the last row, or above a no-cell, emits BarDownEvent without moving.
      if (focus_y_ + 1 >= colls_h_ || cells_[focus_y_ + 1][focus_x_] == kNoCell) {
        emit BarDownEvent(focus_x_, focus_y_);
      } else {
        ++focus_y_;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // Toggling and then moving right lets repeated Space presses edit a row from left to right.
      // At the end of the row, RightEvent goes to the owner.
      Toggle();
      KeyDown(Qt::Key_Right);
      break;
    case Qt::Key_0:
    case Qt::Key_1: {
      int& cell = cells_[focus_y_][focus_x_];
      if (cell != kNoCell) {
        // Sets the value rather than toggling it, and emits Change even when the value is already
        // there, then advances as Right does.
        cell = key == Qt::Key_1 ? 1 : 0;
        emit Change(focus_x_, focus_y_, cell);
        KeyDown(Qt::Key_Right);
      }
      break;
    }
    case Qt::Key_Home:
      focus_x_ = 0;
      break;
    case Qt::Key_End: {
      // End goes to the last cell before the first no-cell in the row. For the values 0, 1, 2 the
      // count is 2, so the focus goes to column 1.
      int cells = 0;
      while (cells < colls_w_ && cells_[focus_y_][cells] != kNoCell) ++cells;
      // A row of no cells keeps the focus where it is.
      if (cells > 0) focus_x_ = cells - 1;
      break;
    }
    case Qt::Key_PageUp:
      // PageUp first jumps to row 0, and emits PageUpEvent only when the focus is already there.
      if (focus_y_ > 0) {
        focus_y_ = 0;
      } else {
        emit PageUpEvent(focus_x_, focus_y_);
      }
      break;
    case Qt::Key_PageDown:
      // PageDown emits at the last row. Otherwise it jumps to the last row of the column before a
      // no-cell.
      if (focus_y_ == colls_h_ - 1) {
        emit PageDownEvent(focus_x_, focus_y_);
      } else {
        int rows = 0;
        while (rows < colls_h_ && cells_[rows][focus_x_] != kNoCell) ++rows;
        if (rows > 0) focus_y_ = rows - 1;
      }
      break;
    default:
      break;
  }
  // Every key, including unused ones, ends in DrawAll, so CurrentChange is emitted on each press.
  DrawAll();
}

// Must list exactly the keys KeyDown acts on, since keyPressEvent passes every other key on.
bool TPalShowBox::Handles(int key) const {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_0:
    case Qt::Key_1:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

void TPalShowBox::keyPressEvent(QKeyEvent* event) {
  KeyDown(event->key());
  // Keys the grid does not use (Escape, Tab with modifiers, shortcuts) go on
  // to the window that holds it.
  if (!Handles(event->key())) event->ignore();
}

void TPalShowBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const QSize cell = CellSize();
  // The point is taken relative to the first cell.
  const QPoint at = event->position().toPoint() - QPoint(kFrame, kFrame);
  // A press on the frame picks the nearest cell.
  focus_x_ = std::clamp(at.x() < 0 ? 0 : at.x() / cell.width(), 0, colls_w_ - 1);
  focus_y_ = std::clamp(at.y() < 0 ? 0 : at.y() / cell.height(), 0, colls_h_ - 1);
  // Set here as well as in focusInEvent, because setFocus on a widget that already has the focus
  // sends no focus event.
  focused_ = true;
  DrawAll();
}

void TPalShowBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  // Qt delivers the first press before the double click, so the focus already sits on the clicked
  // cell.
  Toggle();
  DrawAll();
}

void TPalShowBox::focusInEvent(QFocusEvent*) {
  focused_ = true;
  // Gaining the focus only repaints, to show the pressed picture. Losing it runs DrawAll, which
  // also emits CurrentChange.
  update();
}

void TPalShowBox::focusOutEvent(QFocusEvent*) {
  focused_ = false;
  DrawAll();
}

}  // namespace quenlet
