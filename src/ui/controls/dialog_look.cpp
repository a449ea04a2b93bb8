/*
 * Builds the widgets and layouts the buffer dialogs share: a palette and font for the whole
 * dialog, named buttons, a file-name field backed by a history, grids of radio buttons whose
 * button-group ids are their positions, and the label/field/button and confirm/cancel rows. Each
 * widget builder creates its widget under the given parent and returns it. Layouts are created
 * without a parent, and the caller adds them to its own layout.
 */
#include "ui/controls/dialog_look.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "ui/controls/history_combo_box.h"

namespace quenlet {

void ApplyDialogLook(QWidget* dialog) {
  // The surface colour is laid over the dialog's current palette, and autofill makes the
  // background actually paint it. Child widgets inherit both the palette and the font.
  dialog->setPalette(look::Palette(dialog->palette(), look::kSurface));
  dialog->setAutoFillBackground(true);
  dialog->setFont(look::LabelFont());
}

QPushButton* MakeDialogButton(const char* name, const char* text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setAccessibleName(text);
  // A common minimum width keeps short captions such as "OK" as wide as their neighbours in a row.
  button->setMinimumWidth(88);
  return button;
}

THistoryComboBox* MakeNameEdit(const char* section, const char* accessible_name, int min_width,
                               QWidget* parent) {
  auto* edit = new THistoryComboBox(parent);
  edit->setObjectName("NameEdit");
  edit->SetIniSection(section);
  edit->SetMaxHistoryLength(10);
  edit->setAccessibleName(accessible_name);
  edit->setMinimumWidth(min_width);
  return edit;
}

QGroupBox* MakeRadioGroup(const char* name, const char* title, std::span<const char* const> texts,
                          int columns, QButtonGroup* group, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(name);
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(16);
  // Ceiling division, so columns fill top to bottom. For example, 5 texts in 2 columns give 3
  // rows, and radio 3 lands at row 0, column 1 (3 % 3, 3 / 3).
  const int rows = (static_cast<int>(texts.size()) + columns - 1) / columns;
  for (int code = 0; code < static_cast<int>(texts.size()); ++code) {
    auto* radio = new QRadioButton(texts[size_t(code)], box);
    group->addButton(radio, code);
    grid->addWidget(radio, code % rows, code / rows);
  }
  // Room to spare goes below the buttons, not between them.
  grid->setRowStretch(rows, 1);
  return box;
}

QGroupBox* MakeFormatGroup(std::span<const char* const> texts, QButtonGroup* group,
                           QWidget* parent) {
  return MakeRadioGroup("FormatGroup", "Format", texts, 1, group, parent);
}

QHBoxLayout* NameRow(const char* label, QWidget* field, QWidget* button, QWidget* parent) {
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  auto* caption = new QLabel(label, parent);
  caption->setBuddy(field);
  row->addWidget(caption);
  // Stretch 1 gives the field all the spare width of the row, while the label and the button keep
  // their size hints.
  row->addWidget(field, 1);
  row->addWidget(button);
  return row;
}

QHBoxLayout* ButtonRow(QPushButton* confirm, QPushButton* cancel) {
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  // The leading stretch pushes the buttons to the right edge. A null cancel leaves the confirming
  // button alone.
  row->addStretch();
  row->addWidget(confirm);
  if (cancel) row->addWidget(cancel);
  return row;
}

}  // namespace quenlet
