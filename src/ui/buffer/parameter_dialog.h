#pragma once
// What the load, save, block, resize, fill and checksum dialogs share: a
// window that mirrors the fields of its logic object. A change runs between the two
// (the widgets' texts into the logic, the change, the logic's fields back
// into the widgets); OK closes the dialog only when the logic accepted its
// fields; Escape and the window system's close are Cancel, so that OK becomes
// "0" and a closed dialog never replays the last confirmed one.
//
// The dialogs that hand their command a request (TRequestDialog) keep what
// OK gave for the command to take once the modal dialog has returned.
#include <functional>
#include <optional>

#include "ui/controls/window_frame.h"

namespace quenlet {

class TParameterDialog : public ProgramDialog {
 public:
  void reject() override { Cancel(); }

 protected:
  // The block, resize, fill and checksum dialogs stay above every window.
  static constexpr WindowStyle kOnTop{WindowKind::Dialog, true};

  TParameterDialog(QWidget* owner, const char* object_name, const char* title,
                   WindowStyle style = {})
      : ProgramDialog(owner, object_name, title, style) {
    setModal(true);
  }

  // The widgets' texts and choices into the logic's fields, and back.
  virtual void Pull() = 0;
  virtual void Push() = 0;
  // The logic's Cancel handler.
  virtual void CancelFields() = 0;

  void Act(const std::function<void()>& change) {
    Pull();
    change();
    Push();
  }
  void Confirm(const std::function<bool()>& ok) {
    bool passed = false;
    Act([&] { passed = ok(); });
    if (passed) accept();
  }
  void Cancel() {
    CancelFields();
    QDialog::reject();
  }
};

template <class Request>
class TRequestDialog : public TParameterDialog {
 public:
  // What OK handed over; nothing for a dialog that was cancelled.
  const std::optional<Request>& Result() const { return result_; }

 protected:
  using TParameterDialog::TParameterDialog;

  // OK: the logic's check of its fields gives the request, or nothing when
  // one was refused; only a request closes the dialog.
  void ConfirmRequest(const std::function<std::optional<Request>()>& ok) {
    Confirm([&] {
      result_ = ok();
      return result_.has_value();
    });
  }

  std::optional<Request> result_;
};

}  // namespace quenlet
