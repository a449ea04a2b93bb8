/*
 * Builds the Dump Edit window. It shows two tabs of address, hex and character grids over one
 * HexView, a Buffer Info tab, a corner panel with the Options and swap buttons, and a popup menu
 * of commands. Scroll-bar actions, wheel turns, edits and buffer change notices all end in
 * SyncBars and RefreshView. RefreshView either paints at once or leaves one single-shot timer to
 * paint later, depending on RepaintThrottle. Menu commands go through RunCommand, which does
 * nothing without a buffer and afterwards brings the active tab up to date. The buffer's DataMode
 * is written as CommonDataSelect to the history INI file at construction and on show, and 0 is
 * written on close.
 */
#include "ui/buffer/main_edit.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <climits>

#include "buffer/buffer_info.h"
#include "buffer/data_buffer.h"
#include "platform/ini_file.h"
#include "platform/user_interfaces.h"
#include "state/main_form_state.h"
#include "ui/buffer/hex_grid.h"
#include "ui/controls/look.h"

namespace quenlet {
namespace {

// Shorthand for turning the buffer's std::string texts into QString for the labels.
QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// The Options button's glyph: three menu lines, drawn for 1x and 2x screens.
QIcon MenuGlyph() {
  QIcon icon;
  // One pixmap per device pixel ratio, with both drawn in the same 16-unit logical coordinates, so
  // the icon has a sharp version for 1x and for 2x screens.
  for (int scale : {1, 2}) {
    QPixmap pixmap(16 * scale, 16 * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(look::kText, 2, Qt::SolidLine, Qt::RoundCap));
    for (int y : {4, 8, 12}) painter.drawLine(QPointF(3, y), QPointF(13, y));
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

TMainEdit::TMainEdit(DataBuffer& buffer, MainFormState& state, Messages& messages,
                     Progress& progress, QWidget* parent)
    : QWidget(parent),
      buffer_(buffer),
      state_(state),
      messages_(messages),
      progress_(progress),
      view_(buffer) {
  setObjectName("MainEdit");
  setWindowTitle("Dump Edit");
  setFixedSize(kClientWidth, kClientHeight);
  setFont(look::LabelFont());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, look::kSurface);
  palette.setColor(QPalette::WindowText, look::kText);
  setPalette(palette);
  setAutoFillBackground(true);

  // The editor's own settings first, as the window has always set them up.
  buffer_.SetDataMode(kDataEveryByte);
  buffer_.SetFileStartAdd(0);
  buffer_.SetFileSize(0);

  // The tab order must match the Page enum: MainEditPageChange compares currentIndex() with
  // kBufInfSheet, so the info tab has to be added third.
  pages_ = new QTabWidget(this);
  pages_->setObjectName("MainEditPage");
  pages_->addTab(
      BuildViewPage(HexGrid::Address8, HexGrid::Hex8, HexGrid::Char8, bar8_, "Edit8BitSheet"),
      "8 Bits");
  pages_->addTab(
      BuildViewPage(HexGrid::Address16, HexGrid::Hex16, HexGrid::Char16, bar16_, "Edit16BitSheet"),
      "16 Bits");
  pages_->addTab(BuildInfoPage(), "Buffer Info");
  pages_->setCornerWidget(BuildButtonPanel(), Qt::TopRightCorner);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pages_);
  connect(pages_, &QTabWidget::currentChanged, this, [this] { MainEditPageChange(); });

  BuildMenu();

  // Holds at most one deferred refresh. RefreshView starts it only when the throttle asks for a
  // wait, and stops it when it paints at once.
  repaint_timer_ = new QTimer(this);
  repaint_timer_->setSingleShot(true);
  // The pending paint goes through the throttle too: it paints only once
  // the interval is over by the throttle's clock.
  connect(repaint_timer_, &QTimer::timeout, this, [this] { RefreshView(); });
  buffer_.SetChangeHandler([this](BufferChange change) { BufferChanged(change); });

  // Brings the bars' range and the grids' selection descriptions in line with the buffer before
  // anything is shown.
  SyncBars();
  for (THexGrid* grid : grids_) grid->DescribeSelection();
  WriteCommonDataSelect(buffer_.DataMode());
}

TMainEdit::~TMainEdit() {
  // The change handler captures this, so it is cleared here to keep the buffer from calling into a
  // destroyed window.
  buffer_.SetChangeHandler(nullptr);
}

QWidget* TMainEdit::BuildViewPage(HexGrid address, HexGrid hex, HexGrid chars, QScrollBar*& bar,
                                  const char* name) {
  auto* page = new QWidget;
  page->setObjectName(name);
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(3, 4, 3, 0);
  row->setSpacing(2);
  // grids_ is indexed by HexGrid, so each page fills its own three slots. The SelectionMoved
  // lambda copies kinds and so updates only the grids of the page it belongs to.
  const HexGrid kinds[] = {address, hex, chars};
  for (HexGrid kind : kinds) {
    auto* grid = new THexGrid(view_, kind, page);
    grids_[size_t(kind)] = grid;
    row->addWidget(grid, 0, Qt::AlignTop);
    connect(grid, &THexGrid::Edited, this, [this](HexView::Typed typed) {
      // An edit that jumped to another row also needs the bars moved; any other edit only
      // repaints.
      if (typed == HexView::Typed::Jumped) SyncBars();
      RefreshView();
    });
    connect(grid, &THexGrid::SelectionMoved, this, [this, kinds] {
      for (HexGrid k : kinds) {
        grids_[size_t(k)]->update();
        grids_[size_t(k)]->DescribeSelection();
      }
    });
    connect(grid, &THexGrid::WheelTurned, this, &TMainEdit::Wheel);
    connect(grid, &THexGrid::MenuRequested, this, &TMainEdit::ShowMenu);
  }
  bar = new QScrollBar(Qt::Vertical, page);
  bar->setObjectName(address == HexGrid::Address8 ? "Edit8BitScrollBar" : "Edit16BitScrollBar");
  bar->setAccessibleName(address == HexGrid::Address8 ? "8-bit view position"
                                                      : "16-bit view position");
  // The view moves when the thumb is let go, not while it is dragged.
  bar->setTracking(false);
  bar->setSingleStep(1);
  bar->setPageStep(HexView::kScreenRows);
  // The hex grid already exists at this point, so the bar can take its height.
  bar->setFixedHeight(grids_[size_t(hex)]->height());
  bar->installEventFilter(this);
  // The lambdas capture this copy of the pointer; capturing the reference parameter instead would
  // leave them pointing at a variable of this call.
  QScrollBar* self = bar;
  connect(bar, &QScrollBar::actionTriggered, this,
          [this, self](int action) { BarAction(self, action); });
  connect(bar, &QScrollBar::sliderReleased, this, [this, self] {
    int position = self->sliderPosition();
    // The position that Scroll writes back is not used here, because Scroll itself resyncs both
    // bars through SyncBars.
    Scroll(int(ScrollCode::EndScroll), position);
  });
  row->addWidget(bar, 0, Qt::AlignTop);
  row->addStretch(1);
  return page;
}

QWidget* TMainEdit::BuildInfoPage() {
  auto* page = new QWidget;
  page->setObjectName("BufInfSheet");
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(16, 12, 16, 12);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(8);
  // Shared row counter for add; the row after the last one gets the stretch, so the rows pack at
  // the top.
  int line = 0;
  auto value = [&](const char* name, const char* description) {
    auto* label = new QLabel(page);
    label->setObjectName(name);
    label->setAccessibleDescription(description);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
  };
  auto add = [&](const char* caption, QLabel* label, bool mono) {
    if (mono) label->setFont(look::HexFont());
    auto* left = new QLabel(caption, page);
    grid->addWidget(left, line, 0);
    grid->addWidget(label, line, 1);
    ++line;
  };
  file_name_label_ = value("LastLoadFileNameLabel", "Last loaded file");
  file_format_label_ = value("FileFormatLabel", "File format");
  check_sum_label_ = value("CheckSumLabel", "Check sum");
  sum_range_label_ = value("SumSaddLabel", "Check sum range");
  buf_size_label_ = value("BufSizeLabel", "Buffer size");
  start_label_ = value("StartAddLabel", "File start address");
  end_label_ = value("EndAddressLabel", "File end address");
  file_name_label_->setWordWrap(true);
  // Every row a caption and its value; the two sum lines read as the
  // program's whole texts, caption and value side by side.
  add("Last Load File :", file_name_label_, false);
  add("File Format :", file_format_label_, false);
  add(kCheckSumCaption, check_sum_label_, true);
  add(kSumRangeCaption, sum_range_label_, true);
  add("Buffer Size :", buf_size_label_, true);
  add("Start Address :", start_label_, true);
  add("End Address :", end_label_, true);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(line, 1);
  return page;
}

QWidget* TMainEdit::BuildButtonPanel() {
  auto* panel = new QWidget;
  panel->setObjectName("DC_Panel");
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 2, 0);
  row->setSpacing(2);
  options_ = new QToolButton(panel);
  options_->setObjectName("Options");
  options_->setText("Options");
  options_->setToolTip("Options");
  options_->setIcon(MenuGlyph());
  options_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  options_->setAccessibleName("Options");
  options_->setFixedHeight(22);
  connect(options_, &QToolButton::clicked, this, &TMainEdit::OptionsClick);
  row->addWidget(options_);
  struct Button {
    const char* name;
    const char* text;
    // Pointer to the slot that the button's clicked signal is connected to.
    void (TMainEdit::*click)();
  };
  const Button buttons[] = {
      {"ByteSwapButton", "Byte Swap", &TMainEdit::ByteSwapButtonClick},
      {"WordSwapButton", "Word Swap", &TMainEdit::WordSwapButtonClick},
      {"DoubleSwapButton", "Double Swap", &TMainEdit::DoubleSwapButtonClick},
  };
  for (const Button& b : buttons) {
    // Tool buttons: their compact size leaves the tabs room beside them.
    auto* button = new QToolButton(panel);
    button->setText(b.text);
    button->setObjectName(b.name);
    button->setAccessibleName(b.text);
    button->setFixedHeight(22);
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QToolButton::clicked, this, b.click);
    row->addWidget(button);
  }
  return panel;
}

void TMainEdit::BuildMenu() {
  menu_ = new QMenu(this);
  menu_->setObjectName("PopupMenu");
  auto add = [this](QMenu* menu, const char* name, const char* text, void (TMainEdit::*click)()) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    // A null slot leaves the item disabled; Search, Search Next and Data Set's All are built this
    // way.
    if (click) {
      connect(action, &QAction::triggered, this, click);
    } else {
      action->setEnabled(false);  // no action behind it
    }
    return action;
  };
  QMenu* action = menu_->addMenu("Action");
  action->setObjectName("Action");
  add(action, "LoadFile", "Load", &TMainEdit::LoadFileClick);
  add(action, "SaveFile", "Save", &TMainEdit::SaveFileClick);
  add(menu_, "GetSum", "Get Sum", &TMainEdit::GetSumClick);
  add(menu_, "FillData", "Fill Data", &TMainEdit::FillDataClick);
  add(menu_, "Block", "Block", &TMainEdit::BlockClick);
  add(menu_, "Resize", "Resize", &TMainEdit::ResizeClick);
  menu_->addSeparator();
  add(menu_, "Search", "Search", nullptr);
  add(menu_, "SearchNext", "Search Next", nullptr);
  menu_->addSeparator();
  QMenu* data_set = menu_->addMenu("Data Set");
  data_set->setObjectName("DataSet");
  add(data_set, "All", "All", nullptr);
  add(data_set, "Even", "Even", &TMainEdit::EvenClick);
  add(data_set, "Odd", "Odd", &TMainEdit::OddClick);
  add(data_set, "SwapByte", "Swap Byte", &TMainEdit::SwapByteClick);
}

// ---- drawing ----------------------------------------------------------------

void TMainEdit::RefreshView() {
  if (!buffer_.HasBuffer()) return;
  // A zero wait paints now and stops any pending timer, so the same change is not painted twice.
  // Otherwise a timer that is already running is left alone, so repeated calls during the wait do
  // not push the paint further back.
  const auto wait = throttle_.Refresh();
  if (wait.count() == 0) {
    repaint_timer_->stop();
    PaintNow();
  } else if (!repaint_timer_->isActive()) {
    repaint_timer_->start(wait);
  }
}

void TMainEdit::PaintNow() {
  throttle_.Painted();
  SyncBars();
  for (THexGrid* grid : grids_) {
    grid->update();
    grid->DescribeSelection();
  }
}

void TMainEdit::SyncBars() {
  // QScrollBar works in int while the view counts rows in int64_t, so rows past INT_MAX are
  // clamped; a LastStartRow above INT_MAX gives a bar whose maximum is INT_MAX.
  const int last = int(std::min<int64_t>(view_.LastStartRow(), INT_MAX));
  const int position = int(std::min<int64_t>(view_.BarPosition(), INT_MAX));
  for (QScrollBar* bar : {bar8_, bar16_}) {
    // Blocks the bar's signals while its range and value are set, so syncing emits nothing from
    // either bar.
    const QSignalBlocker blocker(bar);
    bar->setRange(0, last);
    bar->setValue(position);
  }
}

void TMainEdit::PaintDC() {
  if (!buffer_.HasBuffer()) return;
  // On a view tab MainEditPageChange already asks for a refresh; the repeated request goes through
  // the throttle as well.
  MainEditPageChange();
  RefreshView();
  update();
}

void TMainEdit::MainEditPageChange() {
  if (!buffer_.HasBuffer()) return;
  // A view tab only needs a refresh; the info tab rereads its texts from the buffer and the
  // history INI file.
  if (pages_->currentIndex() != kBufInfSheet) {
    RefreshView();
    return;
  }
  const BufferInfoTexts texts = ReadBufferInfo(buffer_, state_.HistoryIniFile);
  file_name_label_->setText(Q(texts.file_name));
  file_format_label_->setText(Q(texts.file_format));
  check_sum_label_->setText(Q(texts.check_sum));
  sum_range_label_->setText(Q(texts.sum_range));
  buf_size_label_->setText(Q(texts.buffer_size));
  start_label_->setText(Q(texts.start_address));
  end_label_->setText(Q(texts.end_address));
}

int32_t TMainEdit::ReturnDataMode() const {
  return buffer_.DataMode();
}

void TMainEdit::BufferChanged(BufferChange change) {
  // A resize drops any half-typed entry before the bars and grids follow the buffer's new size.
  if (change == BufferChange::Resized) view_.CancelEntry();
  SyncBars();
  RefreshView();
}

// ---- scrolling --------------------------------------------------------------

void TMainEdit::Scroll(int code, int& position) {
  if (!buffer_.HasBuffer()) return;
  // The view returns the row it settled on, which is clamped as in SyncBars and handed back
  // through position.
  position = int(std::min<int64_t>(view_.Scroll(static_cast<ScrollCode>(code), position), INT_MAX));
  SyncBars();
  RefreshView();
}

void TMainEdit::Edit8BitScrollBarScroll(int code, int& position) {
  Scroll(code, position);
}

void TMainEdit::Edit16BitScrollBarScroll(int code, int& position) {
  Scroll(code, position);
}

void TMainEdit::BarAction(QScrollBar* bar, int action) {
  // When actionTriggered fires, Qt has already moved sliderPosition for the action. Home and End
  // therefore arrive as EndScroll at the new position, while line and page steps are applied by
  // the view from its own row.
  int code = 0;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      code = int(ScrollCode::LineUp);
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      code = int(ScrollCode::LineDown);
      break;
    case QAbstractSlider::SliderPageStepSub:
      code = int(ScrollCode::PageUp);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      code = int(ScrollCode::PageDown);
      break;
    case QAbstractSlider::SliderToMinimum:
    case QAbstractSlider::SliderToMaximum:
      code = int(ScrollCode::EndScroll);
      break;
    case QAbstractSlider::SliderMove:
      // While the thumb is dragged nothing moves; its release ends the scroll.
      if (bar->isSliderDown()) return;
      code = int(ScrollCode::EndScroll);
      break;
    // Any other action, such as SliderNoAction, is ignored.
    default:
      return;
  }
  int position = bar->sliderPosition();
  Scroll(code, position);
  // What the action itself would have done gives way to the view's row.
  bar->setSliderPosition(position);
}

void TMainEdit::Wheel(int angle_delta) {
  if (!buffer_.HasBuffer()) return;
  // A zero return means the view did not move, so no resync or paint is needed.
  if (view_.Wheel(angle_delta) == 0) return;
  SyncBars();
  RefreshView();
}

bool TMainEdit::eventFilter(QObject* watched, QEvent* event) {
  // Over the bars too, the wheel moves by notches as over the grids.
  if (event->type() == QEvent::Wheel && (watched == bar8_ || watched == bar16_)) {
    Wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
    // Returning true consumes the event, so the bar does not also step itself by its own rules.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- commands ---------------------------------------------------------------

void TMainEdit::RunCommand(const std::function<void()>& command) {
  // An unset Commands member is skipped. After a command the active tab is refreshed, so the info
  // tab shows what the command changed.
  if (!buffer_.HasBuffer() || !command) return;
  command();
  MainEditPageChange();
}

void TMainEdit::LoadFileClick() {
  RunCommand(commands_.LoadFile);
}
void TMainEdit::SaveFileClick() {
  RunCommand(commands_.SaveFile);
}
void TMainEdit::GetSumClick() {
  RunCommand(commands_.GetSum);
}
void TMainEdit::FillDataClick() {
  RunCommand(commands_.FillData);
}
void TMainEdit::BlockClick() {
  RunCommand(commands_.Block);
}
void TMainEdit::ResizeClick() {
  RunCommand(commands_.Resize);
}

void TMainEdit::SetDataSet(int32_t mode) {
  // Both in-place operations need a buffer and the write gate's consent; a gate that says no makes
  // the click do nothing.
  if (!buffer_.HasBuffer() || !view_.MayWrite()) return;
  buffer_.SetDataSetInPlace(mode, progress_);
}

void TMainEdit::Swap(int32_t mode) {
  if (!buffer_.HasBuffer() || !view_.MayWrite()) return;
  buffer_.SwapInPlace(mode, progress_);
}

void TMainEdit::EvenClick() {
  SetDataSet(kDataEvenBytes);
}
void TMainEdit::OddClick() {
  SetDataSet(kDataOddBytes);
}
void TMainEdit::SwapByteClick() {
  // The Swap Byte menu item goes through SetDataSet with kDataSwapPairs, not through Swap.
  SetDataSet(kDataSwapPairs);
}
void TMainEdit::ByteSwapButtonClick() {
  Swap(kDataByteSwap);
}
void TMainEdit::WordSwapButtonClick() {
  Swap(kDataWordSwap);
}
void TMainEdit::DoubleSwapButtonClick() {
  Swap(kDataDoubleSwap);
}

void TMainEdit::ShowMenu(QPoint global_position) {
  if (!buffer_.HasBuffer()) return;
  menu_->popup(global_position);
}

void TMainEdit::OptionsClick() {
  // The popup opens at the Options button's bottom-left corner, mapped to global coordinates.
  ShowMenu(options_->mapToGlobal(QPoint(0, options_->height())));
}

// ---- window -------------------------------------------------------------------

void TMainEdit::WriteCommonDataSelect(int32_t value) {
  // Nothing is written without a buffer or without an INI path.
  if (!buffer_.HasBuffer() || state_.HistoryIniFile.empty()) return;
  IniFile(state_.HistoryIniFile).WriteInteger("CommonParameterSet", "CommonDataSelect", value);
}

void TMainEdit::showEvent(QShowEvent* event) {
  WriteCommonDataSelect(buffer_.DataMode());
  QWidget::showEvent(event);
}

void TMainEdit::closeEvent(QCloseEvent* event) {
  // The confirmation is asked only when the view has unsaved changes, and any answer other than Ok
  // keeps the window open.
  if (view_.Modified() &&
      messages_.Box("Are you sure to close file ?", "CLOSE", MessageButtons::OkCancel,
                    MessageIcon::None) != MessageResult::Ok) {
    event->ignore();
    return;
  }
  // 0 is written on close, and the close handler runs before the event is accepted.
  WriteCommonDataSelect(0);
  if (close_handler_) close_handler_();
  event->accept();
}

}  // namespace quenlet
