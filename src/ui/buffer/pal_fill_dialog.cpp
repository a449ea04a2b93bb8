/*
 * A modal dialog that collects a fuse range and a fill bit for a FuseMapEditor. SetForm2 stores
 * the editor and loads its texts through FormCreate. Every edit change then goes through
 * ApplyRule, which rewrites the text by the editor's fuse count. OK hands both texts and the
 * checked bit to AcceptFill and closes only on success. Exit, Escape and the close button all run
 * reject, which tells the editor to cancel first.
 */
#include "ui/buffer/pal_fill_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "buffer/fuse_map_editor.h"
#include "ui/controls/dialog_look.h"

namespace quenlet {
namespace {

// Both fuse edits get the given object name, the program's hex font and a fixed 96-pixel width,
// and are parented to the dialog so they are deleted with it.
QLineEdit* FuseEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setFont(look::HexFont());
  edit->setFixedWidth(96);
  return edit;
}

}  // namespace

TPalFillDataForm::TPalFillDataForm(QWidget* parent)
    : ProgramDialog(parent, "PalFillDataForm", "Fill Data") {
  setModal(true);

  edit1_ = FuseEdit("Edit1", this);
  edit2_ = FuseEdit("Edit2", this);
  edit1_->setAccessibleName("Start fuse");
  edit2_->setAccessibleName("End fuse");
  edit1_->installEventFilter(this);
  edit2_->installEventFilter(this);
  // setText inside ApplyRule emits textChanged again; the nested call returns at the equality
  // check once the text needs no further change.
  connect(edit1_, &QLineEdit::textChanged, this, &TPalFillDataForm::Edit1Change);
  connect(edit2_, &QLineEdit::textChanged, this, &TPalFillDataForm::Edit2Change);

  auto* max = new QPushButton("Max", this);
  max->setObjectName("MaxBtn");
  // With autoDefault off, giving Max the focus does not take Enter away from OK, the default
  // button.
  max->setAutoDefault(false);
  connect(max, &QPushButton::clicked, this, &TPalFillDataForm::MaxBtnClick);

  auto* range = new QHBoxLayout;
  range->setSpacing(8);
  range->addWidget(new QLabel("Range : ", this));
  range->addWidget(edit1_);
  range->addWidget(new QLabel("<-->", this));
  range->addWidget(edit2_);
  range->addWidget(max);

  auto* group_box = new QGroupBox("Fill Data ", this);
  group_box->setObjectName("FillGroup");
  auto* bits = new QGridLayout(group_box);
  fill_group_ = new QButtonGroup(this);
  // Each button's id is the bit value itself, so checkedId() can be handed to AcceptFill
  // unchanged.
  for (int bit = 0; bit < 2; ++bit) {
    auto* radio = new QRadioButton(bit == 0 ? "Bit 0" : "Bit 1", group_box);
    fill_group_->addButton(radio, bit);
    bits->addWidget(radio, 0, bit);
  }
  // Bit 0 is checked from the start, so the exclusive group already has a checked id before any
  // editor is set.
  fill_group_->button(0)->setChecked(true);

  QPushButton* ok = MakeDialogButton("BitBtn1", "OK", this);
  ok->setToolTip("Fill");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TPalFillDataForm::BitBtn1Click);
  QPushButton* exit = MakeDialogButton("BitBtn2", "Exit", this);
  exit->setAutoDefault(false);
  connect(exit, &QPushButton::clicked, this, &TPalFillDataForm::BitBtn2Click);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(12);
  layout->addLayout(range);
  layout->addWidget(group_box);
  layout->addLayout(ButtonRow(ok, exit));
  // The fixed size comes from the layout's hint, so the dialog cannot be resized.
  setFixedSize(sizeHint());
}

void TPalFillDataForm::SetForm2(FuseMapEditor* editor) {
  editor_ = editor;
  FormCreate();
}

// created_ is false while the editor's texts are written, so the textChanged slots skip the rule
// for them. Any bit other than 1 selects Bit 0; for example, 2 shows Bit 0. With no editor, the
// edits keep whatever they held.
void TPalFillDataForm::FormCreate() {
  created_ = false;
  if (editor_ != nullptr) {
    const FuseMapEditor::FillTexts texts = editor_->FillDialogTexts();
    edit1_->setText(QString::fromStdString(texts.start));
    edit2_->setText(QString::fromStdString(texts.end));
    fill_group_->button(texts.bit == 1 ? 1 : 0)->setChecked(true);
  }
  created_ = true;
}

// The rule runs only after FormCreate and with an editor set. After a rewrite, the cursor goes to
// the end of the ruled text so typing continues after it.
void TPalFillDataForm::ApplyRule(QLineEdit* edit, const QString& text) {
  if (!created_ || editor_ == nullptr) return;
  const QString ruled =
      QString::fromStdString(FuseNumberText(text.toStdString(), editor_->FuseCount()));
  if (ruled == text) return;
  edit->setText(ruled);
  edit->setCursorPosition(static_cast<int>(ruled.size()));
}

void TPalFillDataForm::Edit1Change(const QString& text) {
  ApplyRule(edit1_, text);
}

void TPalFillDataForm::Edit2Change(const QString& text) {
  ApplyRule(edit2_, text);
}

// created_ stays true here, so the editor's Max texts also pass through ApplyRule on their way
// into the edits.
void TPalFillDataForm::MaxBtnClick() {
  if (editor_ == nullptr) return;
  const FuseMapEditor::FillTexts texts = editor_->MaxTexts();
  edit1_->setText(QString::fromStdString(texts.start));
  edit2_->setText(QString::fromStdString(texts.end));
}

// If AcceptFill refuses, the dialog stays open with the texts as typed, and the user can correct
// them.
void TPalFillDataForm::BitBtn1Click() {
  if (editor_ == nullptr) return;
  if (editor_->AcceptFill(edit1_->text().toStdString(), edit2_->text().toStdString(),
                          fill_group_->checkedId())) {
    accept();
  }
}

void TPalFillDataForm::BitBtn2Click() {
  reject();
}

// The editor hears of the cancel before the dialog closes; without an editor the dialog just
// closes.
void TPalFillDataForm::reject() {
  if (editor_ != nullptr) editor_->CancelFill();
  QDialog::reject();
}

// Only key presses in the two fuse edits are filtered; everything else goes to the base filter.
// Returning false lets the key reach the edit, and true swallows it.
bool TPalFillDataForm::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (event->type() != QEvent::KeyPress || (edit != edit1_ && edit != edit2_)) {
    return QDialog::eventFilter(watched, event);
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  const QString text = key->text();
  // Keys that type nothing (arrows, Delete, shortcuts) are not characters.
  if (text.size() != 1 || !text[0].isPrint()) return false;
  const QChar c = text[0];
  // Digits and upper-case A to F pass through untouched.
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) return false;
  // A lower-case hex letter is swallowed and its upper-case form inserted instead, so 'b' becomes
  // 'B'. Any other printable character is dropped.
  if (c >= 'a' && c <= 'f') edit->insert(QString(c.toUpper()));
  return true;
}

}  // namespace quenlet
