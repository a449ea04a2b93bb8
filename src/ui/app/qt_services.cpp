#include "ui/app/qt_services.h"

#include <dlfcn.h>

#include <QApplication>
#include <QCoreApplication>
#include <QThread>

#include "app/application.h"
#include "platform/program_paths.h"
#include "ui/controls/display_text.h"
#include "ui/controls/message_box_window.h"

namespace quenlet {

QWidget* QtMessages::Owner() const {
  // Over the dialog that is up, so that the box is neither placed away from
  // it nor stacked under it.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
  return parent_;
}

void QtMessages::Show(const std::string& text) {
  RunMessageBox(QString::fromUtf8(Application::kTitle), DisplayText(text), MessageButtons::Ok,
                MessageIcon::None, Owner());
}

MessageResult QtMessages::Box(const std::string& text, const std::string& caption,
                              MessageButtons buttons, MessageIcon icon) {
  return RunMessageBox(DisplayText(caption), DisplayText(text), buttons, icon, Owner());
}

void QtMessages::ShowError(const std::string& text) {
  RunMessageBox(QString::fromUtf8(Application::kTitle), DisplayText(text), MessageButtons::Ok,
                MessageIcon::Stop, Owner());
}

void QtEventPump::PumpOnce() {
  QCoreApplication::processEvents();
}

void QtEventPump::Sleep(int milliseconds) {
  if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

ToneSound::ToneSound(std::string module)
    : module_(module.empty() ? ExecutableDirectory() + kToneModuleName : std::move(module)) {}

// The module stays loaded: the audio libraries it brought keep threads of
// their own that may outlive the player.
ToneSound::~ToneSound() = default;

bool ToneSound::Beep(uint32_t type) {
  if (!tried_) {
    tried_ = true;
    // A name without a leading '/' would send dlopen through the search path.
    void* module =
        module_.front() == '/' ? ::dlopen(module_.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    auto make =
        module ? reinterpret_cast<MakeTonePlayer>(::dlsym(module, kToneModuleExport)) : nullptr;
    if (make) {
      player_.reset(make());
    } else {
      const char* why = module ? ::dlerror() : "not an absolute path";
      qWarning("quenlet: the bell stands in for the tones: %s", why ? why : module_.c_str());
    }
  }
  const TonePlayer::Outcome outcome = player_ ? player_->Play(type) : TonePlayer::Outcome::NoDevice;
  if (outcome == TonePlayer::Outcome::NoDevice) QApplication::beep();
  return outcome != TonePlayer::Outcome::Refused;
}

}  // namespace quenlet
