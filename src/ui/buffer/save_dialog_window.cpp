/*
 * A Save File dialog whose widgets mirror the fields of a SaveDialogLogic. Build creates the
 * widgets; the constructor then loads the name history, lets the logic set its first fields and
 * pushes them into the widgets. Browse and the range buttons wrap one logic call in Act: the
 * widgets are pulled, the call runs, then the fields are pushed back. Save pulls and asks the
 * logic for a SaveRequest; only a request is pushed, records the name history and closes the
 * dialog. Cancel, Escape and the close button run the logic's Cancel.
 */
#include "ui/buffer/save_dialog_window.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/file_chooser.h"
#include "programmer/operation_context.h"
#include "ui/buffer/hex_address_edit.h"
#include "ui/controls/dialog_look.h"
#include "ui/controls/history_combo_box.h"

namespace quenlet {
namespace {

// The INI section that holds the history of saved file names.
constexpr const char* kSaveHistorySection = "BinSaveFileHistory";

}  // namespace

// The order matters: Build must run before anything touches the widgets. The INI name is set
// before the history is read, and FormCreate runs before Push so the widgets show the logic's
// first fields.
TLoadSaveDlg::TLoadSaveDlg(LoadSaveDialogEnv env, FileChooser& files,
                           const std::string& history_ini_file, QWidget* owner)
    : TRequestDialog(owner, "LoadSaveDlg", "Save File"), logic_(env), env_(env), files_(files) {
  Build();
  name_edit_->SetIniFileName(history_ini_file);
  name_edit_->ReadIniFile();
  logic_.FormCreate();
  Push();
}

void TLoadSaveDlg::Build() {
  name_edit_ = MakeNameEdit(kSaveHistorySection, "Name", 320, this);
  browse_ = MakeDialogButton("BitBtn1", "Browse", this);

  // The ids of this group are the format values: Pull stores checkedId() as the format, and Push
  // looks the format up as a button id.
  format_group_ = new QButtonGroup(this);
  QGroupBox* format_box = MakeFormatGroup(kSaveFormatTexts, format_group_, this);

  source_start_ = MakeHexEdit("SourceSAdd", "Start address", kAddressDigits, this);
  source_end_ = MakeHexEdit("SourceEAdd", "End address", kAddressDigits, this);
  fill_file_ = MakeDialogButton("FillFileBtn", "File", this);
  fill_max_ = MakeDialogButton("FillMaxBtn", "Max", this);
  fill_ic_ = MakeDialogButton("FillICSizeBB", "IC", this);
  // The three range buttons share a 56-pixel minimum width.
  for (QPushButton* b : {fill_file_, fill_max_, fill_ic_}) b->setMinimumWidth(56);

  auto* range = new QGridLayout;
  range->setHorizontalSpacing(8);
  range->addWidget(new QLabel("Save Range  :", this), 0, 0, 1, 3);
  range->addWidget(new QLabel("Start Address [HEX-Byte]:", this), 1, 1);
  range->addWidget(source_start_, 1, 2);
  range->addWidget(new QLabel("End Address [HEX-Byte] :", this), 2, 1);
  range->addWidget(source_end_, 2, 2);
  // Column 0 is an empty 12-pixel indent under the "Save Range" heading; the labels and edits sit
  // in columns 1 and 2.
  range->setColumnMinimumWidth(0, 12);
  auto* range_buttons = new QHBoxLayout;
  range_buttons->setSpacing(8);
  range_buttons->addStretch();
  range_buttons->addWidget(fill_file_);
  range_buttons->addWidget(fill_max_);
  range_buttons->addWidget(fill_ic_);
  range->addLayout(range_buttons, 3, 1, 1, 2);

  auto* right = new QVBoxLayout;
  right->addLayout(range);
  right->addStretch();
  auto* middle = new QHBoxLayout;
  middle->setSpacing(12);
  middle->addWidget(format_box);
  middle->addLayout(right, 1);

  save_ = MakeDialogButton("BitBtn2", "Save", this);
  cancel_ = MakeDialogButton("BitBtn3", "Cancel", this);
  save_->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(10);
  layout->addLayout(NameRow("Name :", name_edit_, browse_, this));
  layout->addLayout(middle);
  layout->addLayout(ButtonRow(save_, cancel_));

  connect(browse_, &QPushButton::clicked, this, &TLoadSaveDlg::BitBtn1Click);
  connect(save_, &QPushButton::clicked, this, &TLoadSaveDlg::BitBtn2Click);
  connect(cancel_, &QPushButton::clicked, this, &TLoadSaveDlg::BitBtn3Click);
  connect(fill_file_, &QPushButton::clicked, this, &TLoadSaveDlg::FillFileBtnClick);
  connect(fill_max_, &QPushButton::clicked, this, &TLoadSaveDlg::FillMaxBtnClick);
  connect(fill_ic_, &QPushButton::clicked, this, &TLoadSaveDlg::FillICSizeBBClick);
}

// With no format checked, checkedId() gives -1, and that value is stored as the format.
void TLoadSaveDlg::Pull() {
  SaveDialogFields& f = logic_.fields();
  f.name = name_edit_->Text();
  f.source_start = source_start_->Text();
  f.source_end = source_end_->Text();
  f.format = format_group_->checkedId();
}

// Texts are written only where they differ from the widget. A format with no matching button
// leaves the current choice checked.
void TLoadSaveDlg::Push() {
  const SaveDialogFields& f = logic_.fields();
  if (name_edit_->Text() != f.name) name_edit_->SetText(f.name);
  SetIfDifferent(source_start_, f.source_start);
  SetIfDifferent(source_end_, f.source_end);
  if (QAbstractButton* format = format_group_->button(f.format)) format->setChecked(true);
}

// The chooser runs first with the current name. The chosen path then goes to the logic inside Act,
// so the widgets are pulled before the call and refreshed after it.
void TLoadSaveDlg::BitBtn1Click() {
  const std::string path = files_.ChooseSave(BrowseRequest(env_, true, name_edit_->Text()));
  Act([&] { logic_.BrowseChosen(path); });
}

// result_ is set on every Save. A refusal leaves it empty and the dialog open, and the widgets are
// not pushed back.
void TLoadSaveDlg::BitBtn2Click() {
  Pull();
  result_ = logic_.Save();
  if (!result_) return;
  Push();
  name_edit_->WriteIniFile();
  // The name history is written only for an accepted save.
  accept();
}

void TLoadSaveDlg::BitBtn3Click() {
  Cancel();
}

// Each range button is one logic call between Pull and Push.
void TLoadSaveDlg::FillMaxBtnClick() {
  Act([&] { logic_.FillMaxBtnClick(); });
}

void TLoadSaveDlg::FillFileBtnClick() {
  Act([&] { logic_.FillFileBtnClick(); });
}

void TLoadSaveDlg::FillICSizeBBClick() {
  Act([&] { logic_.FillICSizeBBClick(); });
}

}  // namespace quenlet
