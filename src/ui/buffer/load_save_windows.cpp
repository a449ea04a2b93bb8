/*
 * Implements LoadSaveWindows over Qt. It runs the load and save dialogs modally, and it routes the
 * commands' field reads and writes to the host, to the operation context's view and to the summary
 * window. A single LoadSaveSession lives here and reaches each dialog through Env. Whatever a
 * dialog leaves in the session, such as the deferred name-history write, the show-summary request
 * or the buffer sizing, is taken out afterwards by the Take methods.
 */
#include "ui/buffer/load_save_windows.h"

#include <QWidget>

#include <utility>

#include "programmer/operation_context.h"
#include "ui/buffer/load_dialog_window.h"
#include "ui/buffer/save_dialog_window.h"
#include "ui/buffer/show_sum_window.h"
#include "ui/controls/window_placement.h"

namespace quenlet {

QtLoadSaveWindows::QtLoadSaveWindows(QWidget* main_window, OperationContext& ops,
                                     LoadSaveHost& host, FileChooser& files, TShowSum& show_sum,
                                     std::string history_ini_file)
    : main_window_(main_window),
      ops_(ops),
      host_(host),
      files_(files),
      show_sum_(show_sum),
      history_ini_file_(std::move(history_ini_file)) {}

std::optional<LoadRequest> QtLoadSaveWindows::RunLoadDialog(
    const std::optional<std::string>& preset_name) {
  // A new dialog is built for each run and is destroyed when this function returns. If no device
  // was chosen, nullopt comes back without the dialog being shown.
  TLoadDlg dialog(Env(), files_, history_ini_file_, main_window_);
  if (!dialog.Created()) return std::nullopt;
  if (preset_name) dialog.SetFileName(*preset_name);
  PlaceWindow(dialog, WindowPlacement::AtOffset(main_window_, kLoadDialogOffset));
  dialog.exec();
  // Read after exec returns and before the dialog goes out of scope.
  return dialog.Result();
}

std::optional<SaveRequest> QtLoadSaveWindows::RunSaveDialog() {
  TLoadSaveDlg dialog(Env(), files_, history_ini_file_, main_window_);
  PlaceWindow(dialog, WindowPlacement::OverMainWindow(main_window_));
  dialog.exec();
  return dialog.Result();
}

std::string QtLoadSaveWindows::LoadPathText() const {
  return host_.LoadPathText();
}

void QtLoadSaveWindows::SetLoadPathText(const std::string& text) {
  host_.SetLoadPathText(text);
}

std::string QtLoadSaveWindows::SumText() const {
  return ops_.view.SumText();
}

void QtLoadSaveWindows::SetSumText(const std::string& text) {
  ops_.view.SetSum(text);
}

void QtLoadSaveWindows::SetSumRed(bool red) {
  ops_.view.SetSumColour(red ? SumColour::Red : SumColour::WindowText);
}

void QtLoadSaveWindows::SetSummary(const LoadSummary& summary) {
  show_sum_.SetSummary(summary);
}

void QtLoadSaveWindows::ShowSummaryModal() {
  show_sum_.ShowModal();
}

bool QtLoadSaveWindows::TakeShowSummaryRequest() {
  // Read and cleared together, so each request is answered once.
  const bool asked = session_.show_sum_after_load;
  session_.show_sum_after_load = false;
  return asked;
}

void QtLoadSaveWindows::RedrawView() {
  // refresh_editor may be unset, and then nothing is redrawn.
  if (ops_.refresh_editor) ops_.refresh_editor();
}

int64_t QtLoadSaveWindows::MainWindowHandle() const {
  return host_.MainWindowHandle();
}

std::function<void()> QtLoadSaveWindows::TakeBufferSizing() {
  return session_.TakeBufferSizing(ops_, host_);
}

std::function<bool()> QtLoadSaveWindows::TakeNameHistoryWrite() {
  // exchange leaves the session's slot null, so a deferred write is handed out only once; when
  // none was stored, the result is null.
  return std::exchange(session_.name_history_write, nullptr);
}

}  // namespace quenlet
