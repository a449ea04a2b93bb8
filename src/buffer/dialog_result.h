#pragma once
// How the parameter dialogs hand over their results: each gives its command
// what the operator confirmed in memory (a request such as LoadRequest or
// BlockRequest, or nothing when it was cancelled), and remembers its fields
// with OK ("1" on confirm, "0" on cancel) in its own section of
// History_1.ini, where its next showing and later starts of the program
// read them. No command reads a dialog's result back from the file.
#include <exception>
#include <string>

#include "platform/user_interfaces.h"

namespace quenlet {

class IniBatch;

// A dialog's confirmed section in one replace of the INI file: all of it,
// or nothing after the message "<path> cannot be written." / "ERROR".
bool WriteDialogSection(const IniBatch& batch, const std::string& ini_path, Messages& messages);

// Runs a command's modal dialog, which returns what the operator confirmed:
// true or a request, false or nothing for a cancelled dialog. An error
// raised inside it goes to the error display, and counts as a cancel.
template <class RunDialog>
auto RunDialogGuarded(Messages& messages, const RunDialog& run_dialog) -> decltype(run_dialog()) {
  try {
    return run_dialog();
  } catch (const std::exception& error) {
    messages.ShowError(error.what());
    return {};
  }
}

}  // namespace quenlet
