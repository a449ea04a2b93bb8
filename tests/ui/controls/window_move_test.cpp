// A window moves only when its own background or title band is dragged
// the system's drag distance: a click or a wobble there never moves it
// (nor leaves a window manager moving it), as the main window's
// background does.
#include "ui/controls/window_move.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWindow>

#include "ui/controls/window_frame.h"
#include "ui/dialog_script.h"

namespace quenlet::testing {
namespace {

TEST(WindowMoveTest, ADialogsTitleBandMovesItOnlyWhenDragged) {
  QDialog dialog;
  DressWindow(dialog, "Moved", "Moved");
  dialog.resize(300, 200);
  dialog.show();
  Settle();
  QWidget* band = dialog.findChild<QWidget*>("TitleBand");
  ASSERT_NE(band, nullptr);
  const QPoint on_band = band->rect().center();
  const QPoint start = dialog.pos();
  const int small = std::max(1, QApplication::startDragDistance() / 3);

  SendMouse(band, QEvent::MouseButtonPress, on_band, Qt::LeftButton, Qt::LeftButton);
  SendMouse(band, QEvent::MouseMove, on_band + QPoint(small, 0), Qt::NoButton, Qt::LeftButton);
  SendMouse(band, QEvent::MouseButtonRelease, on_band + QPoint(small, 0), Qt::LeftButton,
            Qt::NoButton);
  EXPECT_EQ(dialog.pos(), start);

  const QPoint far(60, 40);
  SendMouse(band, QEvent::MouseButtonPress, on_band, Qt::LeftButton, Qt::LeftButton);
  SendMouse(band, QEvent::MouseMove, on_band + far, Qt::NoButton, Qt::LeftButton,
            band->mapToGlobal(on_band) + far);
  SendMouse(band, QEvent::MouseButtonRelease, on_band + far, Qt::LeftButton, Qt::NoButton,
            band->mapToGlobal(on_band) + far);
  EXPECT_NE(dialog.pos(), start);
}

}  // namespace
}  // namespace quenlet::testing
