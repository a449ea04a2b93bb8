// The buffer editor window on the offscreen platform: typing through the
// grids, the bars and the wheel over both views, coalesced repaints, the
// information page, the popup and buttons, closing; and its screenshots.
#include "ui/buffer/main_edit.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

#include "buffer/data_buffer.h"
#include "platform/ini_file.h"
#include "platform/strprintf.h"
#include "state/main_form_state.h"
#include "support/fakes.h"
#include "support/temp_dir.h"
#include "ui/buffer/hex_grid.h"
#include "ui/screenshot.h"

namespace quenlet {
namespace {

using testing::FakeMessages;

// Large enough that the bars, the wheel and the paging keys have rows to move over.
constexpr int64_t k16MiB = 16ll * 1024 * 1024;

class MainEditTest : public testing::TempDirTest {
 protected:
  // The program directory and history file point into the temporary directory before the editor is
  // built, because opening the editor already writes to that history file.
  void SetUp() override {
    TempDirTest::SetUp();
    state.ProgramDir = dir_.string() + "/";
    state.HistoryIniFile = Path("History_1.ini");
    edit = std::make_unique<TMainEdit>(buffer, state, messages, progress);
    edit->show();
    edit->activateWindow();
    // Key and mouse clicks reach the grids only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(edit.get()));
  }
  void TearDown() override {
    // The editor is destroyed before the base fixture tears down the temporary directory it was
    // given.
    edit.reset();
    TempDirTest::TearDown();
  }

  THexGrid* Grid(HexGrid grid) { return edit->Grid(grid); }
  // Clicks the centre of a cell. Row 0 is the grid's heading, so row 1 is the first row of data.
  void ClickCell(HexGrid grid, int row, int column) {
    const QPoint at = Grid(grid)->CellRect(row, column).center().toPoint();
    QTest::mouseClick(Grid(grid), Qt::LeftButton, {}, at);
  }
  // Sends a synthetic wheel event to the widget's centre and returns once it is handled. A delta
  // of 120 is one full notch, by Qt's convention.
  void WheelOver(QWidget* widget, int delta) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
  }
  void Resize(int64_t n) { ASSERT_TRUE(buffer.ResizeBuffer(n, messages)); }
  std::string Ini(const char* section, const char* key) {
    return IniFile(Path("History_1.ini")).ReadString(section, key, "<none>");
  }
  // Finds a popup action by object name, or null if there is none.
  QAction* MenuAction(const char* name) { return edit->PopupMenu()->findChild<QAction*>(name); }

  DataBuffer buffer;
  MainFormState state;
  FakeMessages messages;
  NullProgress progress;
  // Built in SetUp over the four fields above.
  std::unique_ptr<TMainEdit> edit;
};

TEST_F(MainEditTest, IsTheDumpEditWindowWithItsPagesGridsAndCommands) {
  EXPECT_EQ(edit->windowTitle(), "Dump Edit");
  // The window opens at a fixed size.
  EXPECT_EQ(edit->size(), QSize(535, 305));
  QTabWidget* pages = edit->MainEditPage();
  ASSERT_EQ(pages->count(), 3);
  EXPECT_EQ(pages->tabText(0), "8 Bits");
  EXPECT_EQ(pages->tabText(1), "16 Bits");
  EXPECT_EQ(pages->tabText(2), "Buffer Info");
  for (const char* name : {"AddressGB8bit", "HexCodeSG8bit", "ASCIICode8bitSG", "AddressSG16Bit",
                           "HexCodeSG16Bit", "ASCIICode16BisSG"}) {
    auto* grid = edit->findChild<THexGrid*>(name);
    ASSERT_NE(grid, nullptr) << name;
    EXPECT_FALSE(grid->accessibleName().isEmpty()) << name;
  }
  for (const char* name : {"ByteSwapButton", "WordSwapButton", "DoubleSwapButton"}) {
    auto* button = edit->findChild<QToolButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_FALSE(button->accessibleName().isEmpty());
  }
  for (const char* name : {"LoadFile", "SaveFile", "GetSum", "FillData", "Block", "Resize",
                           "Search", "SearchNext", "All", "Even", "Odd", "SwapByte"}) {
    EXPECT_NE(MenuAction(name), nullptr) << name;
  }
  // All and Search start disabled.
  EXPECT_FALSE(MenuAction("All")->isEnabled());
  EXPECT_FALSE(MenuAction("Search")->isEnabled());
  EXPECT_EQ(MenuAction("SwapByte")->text(), "Swap Byte");
  // Opening: the data-set mode is remembered for the option pages.
  EXPECT_EQ(Ini("CommonParameterSet", "CommonDataSelect"), "0");
}

TEST_F(MainEditTest, KeystrokesTypedIntoTheGridsReachTheBuffer) {
  ClickCell(HexGrid::Hex8, 2, 3);
  // After "1g" the byte reads 0x10 and the selection has moved one column on.
  QTest::keyClicks(Grid(HexGrid::Hex8), "1g");  // the first keystroke counts
  // Grid row 2 is the second data row, byte 16, so column 3 is byte 19.
  EXPECT_EQ(buffer.Bytes()[16 + 3], 0x10);
  // The twin character grid's selection follows to column 4.
  EXPECT_EQ(edit->View().SelectedColumn(HexGrid::Char8), 4) << "the twin follows";

  edit->MainEditPage()->setCurrentIndex(TMainEdit::kEdit16BitSheet);
  ClickCell(HexGrid::Char16, 1, 0);
  // In the 16-bit character view, column 0 is byte 1 of word 0.
  QTest::keyClicks(Grid(HexGrid::Char16), "A");
  EXPECT_EQ(buffer.Bytes()[1], 0x41);
  ClickCell(HexGrid::Hex16, 3, 2);
  // Backspace removes the "a", so "bc" completes the entry as 12BC. The word is stored low byte
  // first: 0xBC at offset 36 and 0x12 at 37.
  QTest::keyClicks(Grid(HexGrid::Hex16), "12a");
  QTest::keyClick(Grid(HexGrid::Hex16), Qt::Key_Backspace);
  QTest::keyClicks(Grid(HexGrid::Hex16), "bc");
  EXPECT_EQ(buffer.Bytes()[32 + 4], 0xBC);
  EXPECT_EQ(buffer.Bytes()[32 + 5], 0x12);
  QTest::keyClick(Grid(HexGrid::Hex16), Qt::Key_Down);
  // Down moves the twin grid's selection with the hex grid's.
  EXPECT_EQ(edit->View().SelectedRow(HexGrid::Char16), 4);
}

TEST_F(MainEditTest, AddressDigitsTypedIntoTheAddressGridMoveBothBars) {
  Resize(k16MiB);
  ClickCell(HexGrid::Address8, 1, 2);
  QTest::keyClicks(Grid(HexGrid::Address8), "1");
  // Typing "1" at address digit 2 jumps to offset 0x10000, which at 16 bytes per row puts both
  // bars at row 0x1000.
  EXPECT_EQ(edit->View().RowOffset(1), 0x0010000);
  EXPECT_EQ(edit->Edit8BitScrollBar()->value(), 0x1000);
  EXPECT_EQ(edit->Edit16BitScrollBar()->value(), 0x1000);
}

TEST_F(MainEditTest, WheelMovesBothViewsOncePerFullNotch) {
  Resize(k16MiB);
  struct Step {
    HexGrid over;
    int delta;
    int64_t row;
  };
  // Each full notch moves 16 rows. Steps of −30 add up: three of them leave the view where it is,
  // and the fourth completes 120 and moves it. A step of +120 moves back.
  const Step steps[] = {
      {HexGrid::Char16, -120, 16},  // one notch over the 16-bit characters moves both views
      {HexGrid::Hex8, -240, 48},    // two notches in one event move two screens
      {HexGrid::Address8, -30, 48}, {HexGrid::Address8, -30, 48},
      {HexGrid::Address8, -30, 48}, {HexGrid::Address8, -30, 64},  // a touchpad's small steps
      {HexGrid::Hex16, 120, 48},
  };
  for (const Step& s : steps) {
    WheelOver(Grid(s.over), s.delta);
    EXPECT_EQ(edit->View().TopRow(), s.row) << s.delta;
    EXPECT_EQ(edit->Edit8BitScrollBar()->value(), s.row);
    EXPECT_EQ(edit->Edit16BitScrollBar()->value(), s.row);
  }
  // The wheel over a bar moves the view just as it does over a grid.
  WheelOver(edit->Edit8BitScrollBar(), -120);  // over a bar as over the grids
  EXPECT_EQ(edit->View().TopRow(), 64);
}

// A digit typed before the view moved does not complete a byte after it,
// however the view was moved.
TEST_F(MainEditTest, AHalfTypedByteDoesNotSurviveAMoveOfTheView) {
  Resize(k16MiB);
  QScrollBar* bar = edit->Edit8BitScrollBar();
  struct Move {
    const char* name;
    std::function<void()> act;
  };
  const Move moves[] = {
      {"wheel", [&] { WheelOver(Grid(HexGrid::Hex8), -120); }},
      {"bar dragged",
       [&] {
         // The view moves only when the thumb is released, so the drag has to be pressed, moved
         // and let go.
         bar->setSliderDown(true);
         bar->setSliderPosition(bar->value() + 0x900);
         bar->setSliderDown(false);
       }},
      {"bar paged", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }},
      {"Page Down", [&] { QTest::keyClick(Grid(HexGrid::Hex8), Qt::Key_PageDown); }},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    ClickCell(HexGrid::Hex8, 2, 3);
    // A single digit is left pending before each move.
    QTest::keyClicks(Grid(HexGrid::Hex8), "4");
    const int64_t row = edit->View().TopRow();
    m.act();
    ASSERT_NE(edit->View().TopRow(), row);
    QTest::keyClicks(Grid(HexGrid::Hex8), "2");
    // After the move, the pending entry starts again from the new digit.
    EXPECT_EQ(edit->View().Entry(), "2");
    const auto bytes = buffer.Bytes();
    // No half-typed byte reached the buffer. Every byte is still zero.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), int64_t(bytes.size()));
    // The entry is cleared so that each pass starts alike.
    edit->View().CancelEntry();
  }
}

// Page Up and Down, Home and End and, with Ctrl, the buffer's start and end
// from the keyboard in both views; the bars follow, and each grid's
// accessible description names the rows shown and the selected cell.
TEST_F(MainEditTest, KeysPageTheViewAndTheGridsSayWhere) {
  Resize(k16MiB);
  auto bytes = buffer.Bytes();
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + (i >> 4));
  const char text[] = "Page Down moves one screen.";
  // The text is copied without its terminating NUL, so offset 0x125 holds 'D', which is 0x44.
  std::copy(std::begin(text), std::end(text) - 1, bytes.begin() + 0x120);
  auto description = [&](HexGrid grid) {
    return QAccessible::queryAccessibleInterface(Grid(grid))
        ->text(QAccessible::Description)
        .toStdString();
  };
  auto key = [&](HexGrid grid, Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(Grid(grid), k, modifiers);
  };
  auto expect_at = [&](int64_t top, int row, int column) {
    EXPECT_EQ(edit->View().TopRow(), top);
    EXPECT_EQ(edit->Edit8BitScrollBar()->value(), top);
    EXPECT_EQ(edit->Edit16BitScrollBar()->value(), top);
    EXPECT_EQ(edit->View().SelectedRow(HexGrid::Hex8), row);
    EXPECT_EQ(edit->View().SelectedColumn(HexGrid::Hex8), column);
  };
  // The highest top row the view can reach.
  const int64_t last = edit->View().LastStartRow();

  // Row 3, column 5 is byte 0x25: row 1 is offset 0 and each row adds 16.
  ClickCell(HexGrid::Hex8, 3, 5);
  EXPECT_EQ(description(HexGrid::Hex8),
            "Bytes 0000000 to 00000FF, 0000025: " + strprintf("%02X", bytes[0x25]));
  key(HexGrid::Hex8, Qt::Key_PageDown);
  // Page Down moves one screen of 16 rows and keeps the selected cell's place on screen.
  expect_at(16, 3, 5);
  EXPECT_EQ(description(HexGrid::Hex8), "Bytes 0000100 to 00001FF, 0000125: 44");
  EXPECT_EQ(description(HexGrid::Char8), "Bytes 0000100 to 00001FF, 0000125: 'D' 44");
  EXPECT_TRUE(testing::SaveScreenshot(*edit, "main_edit_after_page_down"));
  key(HexGrid::Hex8, Qt::Key_End);
  expect_at(16, 3, 15);
  key(HexGrid::Char8, Qt::Key_Home);
  // Home in the character grid moves the hex grid's selection too, because the selection is
  // shared.
  expect_at(16, 3, 0);
  key(HexGrid::Hex8, Qt::Key_End, Qt::ControlModifier);
  // Ctrl+End shows the last start row with the final cell selected: row 16, column 15.
  expect_at(last, 16, 15);
  key(HexGrid::Hex8, Qt::Key_PageDown);  // no further than the bars go
  expect_at(last, 16, 15);
  key(HexGrid::Hex8, Qt::Key_PageUp);
  expect_at(last - 16, 16, 15);
  key(HexGrid::Hex8, Qt::Key_Home, Qt::ControlModifier);
  // Ctrl+Home returns to the first data cell.
  expect_at(0, 1, 0);

  // The 16-bit view pages the same shared row and names word addresses.
  edit->MainEditPage()->setCurrentIndex(TMainEdit::kEdit16BitSheet);
  ClickCell(HexGrid::Hex16, 2, 1);
  key(HexGrid::Hex16, Qt::Key_PageDown);
  key(HexGrid::Hex16, Qt::Key_PageDown);
  EXPECT_EQ(edit->View().TopRow(), 32);
  EXPECT_EQ(edit->Edit8BitScrollBar()->value(), 32);
  // Top row 32 × 8 words per row is 0x100. Sixteen rows show 0x80 words, up to 0x17F, and row 2,
  // column 1 is word 0x100 + 8 + 1 = 0x109.
  EXPECT_EQ(description(HexGrid::Hex16).substr(0, 35), "Words 0000100 to 000017F, 0000109: ");
  key(HexGrid::Hex16, Qt::Key_End);
  EXPECT_EQ(edit->View().SelectedColumn(HexGrid::Hex16), 7);
  // Each word takes two character columns, so hex column 7 matches character column 14.
  EXPECT_EQ(edit->View().SelectedColumn(HexGrid::Char16), 14);
}

TEST_F(MainEditTest, BarsRangeOverTheLastStartRowAndFollowEachOther) {
  Resize(k16MiB);
  QScrollBar* bar8 = edit->Edit8BitScrollBar();
  QScrollBar* bar16 = edit->Edit16BitScrollBar();
  const int last = int(edit->View().LastStartRow());
  // Both bars end at the last start row, not at the last row.
  EXPECT_EQ(bar8->maximum(), last);
  EXPECT_EQ(bar16->maximum(), last);

  bar16->triggerAction(QAbstractSlider::SliderPageStepAdd);
  // The bar's page step moves 15 rows, and the other bar follows.
  EXPECT_EQ(edit->View().TopRow(), 15);
  EXPECT_EQ(bar8->value(), 15);
  bar8->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(bar16->value(), 16);
  bar8->triggerAction(QAbstractSlider::SliderToMaximum);
  // Paging past the maximum leaves the view at the last start row.
  bar8->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(edit->View().TopRow(), last);
  EXPECT_EQ(bar16->value(), last);

  // Dragging moves the view only when the thumb is let go.
  bar16->setSliderDown(true);
  bar16->setSliderPosition(0x9000);
  EXPECT_EQ(edit->View().TopRow(), last);
  bar16->setSliderDown(false);
  EXPECT_EQ(edit->View().TopRow(), 0x9000);
  EXPECT_EQ(buffer.ViewPage(), 1);
  // The buffer reports page 1 with a top row of 0x9000 − 0x7FFF = 0x1001.
  EXPECT_EQ(buffer.ViewTopRow(), 0x9000 - 0x7FFF);
  EXPECT_EQ(bar8->value(), 0x9000);

  int position = 5;
  // Called directly, the 8-bit bar's handler passes position 5 on to the 16-bit bar.
  edit->Edit8BitScrollBarScroll(8, position);
  EXPECT_EQ(bar16->value(), 5);

  // A resize takes the view back to the top and the bars to the new size.
  Resize(0);
  // The bars take the new size's range and return to the top.
  EXPECT_EQ(bar8->maximum(), 64 - 16);
  EXPECT_EQ(bar8->value(), 0);
}

// Paint events a widget received.
class PaintCounter : public QObject {
 public:
  // Counts the Paint events that reach the widget. The filter returns false, so the widget still
  // paints as usual.
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};

// A device read refreshes the editor once per 64 KB block and lets the
// queue run between blocks: 8192 blocks within one second of the throttle's
// clock paint the grids about 20 times, and the last refresh is painted
// once its interval is over.
TEST_F(MainEditTest, RefreshesAreCoalescedToOnePaintPer50Milliseconds) {
  using Clock = RepaintThrottle::Clock;
  // A fake clock drives the throttle, so the test sets what time the throttle sees.
  Clock::time_point now{};
  edit->SetClock([&] { return now; });
  QTest::qWait(60);  // nothing pending from the opening
  PaintCounter hex(Grid(HexGrid::Hex8));
  for (int i = 0; i < 8192; ++i) {
    // 8192 refreshes spread over one fake second. For example, i = 4096 falls at 500,000 µs.
    now = Clock::time_point{} + std::chrono::microseconds(1'000'000ll * i / 8192);
    edit->RefreshView();
    QCoreApplication::processEvents();
  }
  const int painted = hex.paints;
  // One second in 50 ms intervals allows 20 paints, and timing at the edges may leave 19.
  EXPECT_LE(painted, 20);
  EXPECT_GE(painted, 19);
  QTest::qWait(60);
  // Real time passes here but the fake clock does not, so the pending refresh must stay unpainted.
  EXPECT_EQ(hex.paints, painted) << "painted before the interval was over";
  now += RepaintThrottle::kInterval;
  // One more interval on the fake clock lets exactly one more paint through.
  QTRY_COMPARE_WITH_TIMEOUT(hex.paints, painted + 1, 1000);
}

TEST_F(MainEditTest, InformationPageShowsTheLoadAndTheStoredSums) {
  // A stored Format of "6" is shown as Tektlonix HEX.
  IniFile(Path("History_1.ini")).WriteString("LoadDlg", "Format", "6");
  buffer.Bytes()[5] = 0x80;
  // Byte 5 is the only nonzero byte in the range, so the stored sum is 0x80.
  buffer.GetCheckSum(0, 0xFF, 0, messages, progress);
  buffer.SetFileStartAdd(0x40);
  buffer.SetFileSize(0x1040);
  edit->MainEditPage()->setCurrentIndex(TMainEdit::kBufInfSheet);
  auto text = [&](const char* name) {
    auto* label = edit->findChild<QLabel*>(name);
    return label ? label->text() : QString("<missing>");
  };
  EXPECT_EQ(text("LastLoadFileNameLabel"), "None");
  EXPECT_EQ(text("FileFormatLabel"), "Tektlonix HEX");
  // The sum lines read as they stand, caption and value side by side.
  auto row = [&](const char* name) {
    auto* label = edit->findChild<QLabel*>(name);
    if (!label) return QString("<missing>");
    auto* grid = static_cast<QGridLayout*>(label->parentWidget()->layout());
    int r = 0, c = 0, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(label), &r, &c, &rs, &cs);
    auto* caption = static_cast<QLabel*>(grid->itemAtPosition(r, 0)->widget());
    return caption->text() + " " + label->text();
  };
  EXPECT_EQ(row("CheckSumLabel"), "Check Sum : 00000080 H");
  EXPECT_EQ(row("SumSaddLabel"), "Get Sum Range : 0000000H <---> 00000FFH");
  EXPECT_EQ(text("BufSizeLabel"), "0002000");
  EXPECT_EQ(text("StartAddLabel"), "0000040");
  EXPECT_EQ(text("EndAddressLabel"), "0001040");
}

TEST_F(MainEditTest, SwapButtonsAndDataSetItemsWorkOnTheWholeBuffer) {
  buffer.Bytes()[0] = 0x01;
  buffer.Bytes()[1] = 0x02;
  QTest::mouseClick(edit->findChild<QToolButton*>("ByteSwapButton"), Qt::LeftButton);
  EXPECT_EQ(buffer.Bytes()[0], 0x02);
  EXPECT_EQ(buffer.Bytes()[1], 0x01);
  // Swapping acts on the bytes and leaves the data-set mode unchanged.
  EXPECT_EQ(buffer.DataMode(), 0) << "the swap buttons keep the data-set mode";
  MenuAction("Odd")->trigger();
  EXPECT_EQ(buffer.DataMode(), kDataOddBytes);
  // In odd mode, index 0 reads 0x01, the byte the swap put at index 1.
  EXPECT_EQ(buffer.Bytes()[0], 0x01);
  EXPECT_EQ(edit->ReturnDataMode(), kDataOddBytes);
}

TEST_F(MainEditTest, PopupCommandsCallTheirHooksAndRefreshTheActivePage) {
  std::vector<std::string> ran;
  TMainEdit::Commands commands;
  commands.Block = [&] {
    ran.push_back("Block");
    buffer.SetFileSize(0x77);
  };
  commands.GetSum = [&] { ran.push_back("GetSum"); };
  edit->SetCommands(commands);
  edit->MainEditPage()->setCurrentIndex(TMainEdit::kBufInfSheet);
  MenuAction("Block")->trigger();
  MenuAction("GetSum")->trigger();
  // A command with no hook set does nothing.
  MenuAction("LoadFile")->trigger();  // no hook yet: nothing happens
  EXPECT_EQ(ran, (std::vector<std::string>{"Block", "GetSum"}));
  // The Block hook's new size appears on the active information page, so that page was refreshed
  // after the command.
  EXPECT_EQ(edit->findChild<QLabel*>("EndAddressLabel")->text(), "0000077");

  // The Options button opens the popup, which is closed again so it does not stay open after the
  // test.
  QTest::mouseClick(edit->findChild<QWidget*>("Options"), Qt::LeftButton);
  EXPECT_TRUE(edit->PopupMenu()->isVisible());
  edit->PopupMenu()->close();
}

TEST_F(MainEditTest, ClosingAfterTypingAsksAndCancelKeepsTheWindow) {
  int closed = 0;
  edit->SetCloseHandler([&] { ++closed; });
  buffer.SetDataMode(kDataEvenBytes);
  edit->hide();
  // Reopening writes the current data-set mode, "1" for even bytes, to the history file.
  edit->show();
  EXPECT_EQ(Ini("CommonParameterSet", "CommonDataSelect"), "1");

  ClickCell(HexGrid::Char8, 1, 0);
  QTest::keyClicks(Grid(HexGrid::Char8), "x");
  ASSERT_TRUE(edit->View().Modified());
  messages.answers = {MessageResult::Cancel};
  // With the edit unsaved and Cancel answered, close() fails and the window stays open.
  EXPECT_FALSE(edit->close());
  EXPECT_TRUE(edit->isVisible());
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, "Are you sure to close file ?");
  EXPECT_EQ(messages.boxes[0].caption, "CLOSE");
  EXPECT_EQ(messages.boxes[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(closed, 0);

  messages.answers = {MessageResult::Ok};
  EXPECT_TRUE(edit->close());
  // After OK, the close handler runs once and the data-set entry goes back to "0".
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Ini("CommonParameterSet", "CommonDataSelect"), "0");
}

TEST_F(MainEditTest, ClosingUntouchedAsksNothing) {
  // Without an edit, closing asks nothing.
  EXPECT_TRUE(edit->close());
  EXPECT_TRUE(messages.boxes.empty());
}

// ---- screenshots -------------------------------------------------------------

TEST_F(MainEditTest, Screenshots) {
  Resize(0x10000);
  const char text[] = "Quenlet buffer editor: 8-bit and 16-bit views of the data buffer.";
  auto bytes = buffer.Bytes();
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + (i >> 4));
  std::copy(std::begin(text), std::end(text) - 1, bytes.begin() + 0x120);
  // The view starts at row 0x10 so the text at 0x120 is on screen.
  edit->View().SetTopRow(0x10);
  IniFile ini(Path("History_1.ini"));
  // The information page takes its file name and format from this history entry.
  ini.WriteString("LoadDlg", "Name", "/home/operator/images/27C512.hex");
  ini.WriteString("LoadDlg", "Format", "4");
  buffer.GetCheckSum(0, 0xFFFF, 0, messages, progress);
  buffer.SetFileSize(0x10000);

  ClickCell(HexGrid::Hex8, 3, 5);
  QTest::keyClicks(Grid(HexGrid::Hex8), "4");  // a digit waiting for its twin
  edit->RefreshView();
  EXPECT_TRUE(testing::SaveScreenshot(*edit, "main_edit_8bit"));

  edit->MainEditPage()->setCurrentIndex(TMainEdit::kEdit16BitSheet);
  ClickCell(HexGrid::Char16, 4, 6);
  EXPECT_TRUE(testing::SaveScreenshot(*edit, "main_edit_16bit"));

  // A target past the buffer's end leaves the view at the end.
  edit->View().JumpTo(0xFFFFFFF);  // the end: the last row is blank
  edit->RefreshView();
  EXPECT_TRUE(testing::SaveScreenshot(*edit, "main_edit_16bit_end"));

  edit->MainEditPage()->setCurrentIndex(TMainEdit::kBufInfSheet);
  EXPECT_TRUE(testing::SaveScreenshot(*edit, "main_edit_information"));
}

}  // namespace
}  // namespace quenlet
