#include "ui/buffer/buffer_dialogs.h"

#include <QPointer>

#include "app/block_dialogs.h"
#include "app/fill_sum_dialogs.h"
#include "buffer/dialog_result.h"
#include "programmer/operation_context.h"
#include "ui/buffer/block_dialog_window.h"
#include "ui/buffer/fill_sum_dialog_windows.h"
#include "ui/controls/window_placement.h"

namespace quenlet {
namespace {

// What a closed dialog hands its command: its request (nothing unless it
// was confirmed), or for the resize dialog, which does its work itself,
// only whether it was confirmed.
template <class Dialog>
auto Confirmed(const Dialog& dialog, bool /*accepted*/) {
  return dialog.Result();
}
bool Confirmed(const TResizeBufDialog& /*dialog*/, bool accepted) {
  return accepted;
}

// Shows a fresh dialog of type Dialog modally, centred over its owner; it
// is deleted on return. What the operator confirmed.
template <class Dialog>
auto Modal(OperationContext& ops, const QPointer<QWidget>& owner) {
  return [&ops, owner] {
    Dialog dialog(ops, owner.data());
    PlaceWindow(dialog, WindowPlacement::OverMainWindow(owner.data()));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    return Confirmed(dialog, accepted);
  };
}

}  // namespace

void AddBufferDialogCommands(TMainEdit::Commands& commands, OperationContext& ops, QWidget* owner) {
  const QPointer<QWidget> main_window(owner);
  commands.Block = [&ops, main_window] {
    RunBlockCommand(ops, Modal<TBlockDialog>(ops, main_window));
  };
  commands.Resize = [&ops, main_window] {
    RunDialogGuarded(ops.messages, Modal<TResizeBufDialog>(ops, main_window));
  };
  commands.FillData = [&ops, main_window] {
    RunFillCommand(ops, Modal<TFillDataDialog>(ops, main_window));
  };
  commands.GetSum = [&ops, main_window] {
    RunSumCommand(ops, Modal<TGetSumDialog>(ops, main_window));
  };
}

}  // namespace quenlet
