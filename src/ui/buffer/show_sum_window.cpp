/*
 * A read-only window that shows a load summary: the file's and the device's check sum, start and
 * end address. Each value appears as 8 hex digits in its own edit, in two group boxes. SetSummary
 * fills the edits, ShowModal places the window over the main window and runs it modally, and OK
 * closes it.
 */
#include "ui/buffer/show_sum_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/strprintf.h"
#include "ui/buffer/hex_address_edit.h"
#include "ui/controls/dialog_look.h"
#include "ui/controls/window_placement.h"

namespace quenlet {
namespace {

// Each edit shows "00000000" until SetSummary runs. Its maximum length of 8 matches the width Hex8
// writes.
QLineEdit* HexEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit("00000000", parent);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  edit->setMaxLength(8);
  edit->setFont(look::HexFont());
  edit->setFixedWidth(HexFieldWidth());
  return edit;
}

// The value is written as 8 zero-padded upper-case hex digits, so 0x1A2B gives "00001A2B". The
// cast to unsigned long matches %lX.
QString Hex8(uint32_t value) {
  return QString::fromStdString(strprintf("%08lX", static_cast<unsigned long>(value)));
}

}  // namespace

TShowSum::TShowSum(QWidget* owner) : ProgramDialog(owner, "ShowSum", "Check Sum") {
  auto* file_box = new QGroupBox(this);
  auto* file_form = new QFormLayout(file_box);
  file_check_sum_ = HexEdit("FileCheckSumEdit", file_box);
  file_start_ = HexEdit("FileStartAddressEdit", file_box);
  file_end_ = HexEdit("FileEndAddressEdit", file_box);
  file_form->addRow("File Check Sum", file_check_sum_);
  file_form->addRow("Start Address", file_start_);
  file_form->addRow("End Address", file_end_);

  auto* device_box = new QGroupBox(this);
  auto* device_form = new QFormLayout(device_box);
  device_check_sum_ = HexEdit("DeviceCheckSumEdit", device_box);
  device_start_ = HexEdit("DeviceStartAddressEdit", device_box);
  device_end_ = HexEdit("DeviceEndAddressEdit", device_box);
  device_form->addRow("Device Check Sum", device_check_sum_);
  device_form->addRow("Start Address", device_start_);
  device_form->addRow("End Address", device_end_);

  QPushButton* ok = MakeDialogButton("OK", "OK", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TShowSum::OKClick);

  auto* boxes = new QHBoxLayout;
  boxes->setSpacing(12);
  boxes->addWidget(file_box);
  boxes->addWidget(device_box);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(12);
  layout->addLayout(boxes);
  // The row has OK only; no second button is passed.
  layout->addLayout(ButtonRow(ok, nullptr));
}

void TShowSum::SetSummary(const LoadSummary& summary) {
  file_check_sum_->setText(Hex8(summary.file_sum));
  file_start_->setText(Hex8(summary.file_start));
  file_end_->setText(Hex8(summary.file_end));
  device_check_sum_->setText(Hex8(summary.device_sum));
  device_start_->setText(Hex8(summary.device_start));
  device_end_->setText(Hex8(summary.device_end));
}

// exec() blocks until OK, Escape or the close button ends the dialog.
void TShowSum::ShowModal() {
  // Over the main window where it is now: the window lives for the run.
  PlaceWindow(*this, WindowPlacement::OverMainWindow(parentWidget()));
  exec();
}

void TShowSum::OKClick() {
  accept();
}

}  // namespace quenlet
