/*
 * Runs the real load and save dialog logic without windows, filling in the names and format the
 * test sets. Each dialog call builds fresh logic over one shared session, so the state it keeps
 * carries from one dialog to the next.
 */
#pragma once
// The load and save dialogs as the operator fills them in, without windows:
// their own logic answers, with the names the test gives.
#include <functional>
#include <optional>
#include <string>

#include "app/application.h"
#include "app/load_save_dialogs.h"

namespace quenlet::testing {

class ScriptedDialogs : public ShellLoadSaveWindows {
 public:
  using ShellLoadSaveWindows::ShellLoadSaveWindows;

  std::optional<LoadRequest> RunLoadDialog(const std::optional<std::string>& preset) override {
    // Counted before FormCreate, so a dialog that fails to open still counts.
    ++load_dialogs;
    LoadDialogLogic dialog(Env());
    if (!dialog.FormCreate()) return std::nullopt;
    // A preset name takes the place of load_name.
    dialog.fields().name = preset.value_or(load_name);
    dialog.NameEditChange(dialog.fields().name);
    if (std::optional<LoadRequest> request = dialog.Load()) return request;
    dialog.Cancel();
    return std::nullopt;
  }
  std::optional<SaveRequest> RunSaveDialog() override {
    SaveDialogLogic dialog(Env());
    dialog.FormCreate();
    dialog.fields().name = save_name;
    dialog.fields().format = save_format;
    // The IC-size fill runs before Save so the request carries it.
    dialog.FillICSizeBBClick();
    if (std::optional<SaveRequest> request = dialog.Save()) return request;
    dialog.Cancel();
    return std::nullopt;
  }
  bool TakeShowSummaryRequest() override {
    // Clears the session's flag and always declines, so no summary follows a load.
    session.show_sum_after_load = false;
    return false;
  }
  std::function<void()> TakeBufferSizing() override {
    return session.TakeBufferSizing(app_.operations(), app_);
  }

  LoadSaveSession session;
  std::string load_name;
  std::string save_name;
  int32_t save_format = 0;
  int load_dialogs = 0;

 private:
  LoadSaveDialogEnv Env() { return {app_.operations(), app_, session}; }
};

}  // namespace quenlet::testing
