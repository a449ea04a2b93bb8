/*
 * Builds the verify-error window: a list in a margin-free panel above a row holding STOP and
 * Cancel. Only Cancel is connected, to BitBtn2Click, which closes the window.
 */
#include "ui/app/verify_error.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls/dialog_look.h"

namespace quenlet {

TVerify_error::TVerify_error(QWidget* parent)
    : ProgramDialog(parent, "Verify_error", QStringLiteral("Verify Error")) {
  resize(kSize);

  auto* panel = new QWidget(this);
  panel->setObjectName("verify_message");
  list_ = new QListWidget(panel);
  // The list's object name is spelled as its accessor verify_meaasge is, so a lookup by name and
  // the accessor find the same widget.
  list_->setObjectName("verify_meaasge");
  list_->setAccessibleName(QStringLiteral("Verify errors"));
  list_->setFont(look::HexFont());
  auto* panel_layout = new QVBoxLayout(panel);
  panel_layout->setContentsMargins(0, 0, 0, 0);
  panel_layout->addWidget(list_);

  // STOP has no action of its own.
  stop_ = MakeDialogButton("BitBtn1", "STOP", this);
  // Without auto-default, STOP does not become the default button while it has the focus.
  stop_->setAutoDefault(false);
  cancel_ = MakeDialogButton("BitBtn2", "Cancel", this);
  connect(cancel_, &QPushButton::clicked, this, &TVerify_error::BitBtn2Click);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(12);
  layout->addWidget(panel, 1);
  layout->addLayout(ButtonRow(stop_, cancel_));
}

void TVerify_error::BitBtn2Click() {
  close();
}

}  // namespace quenlet
