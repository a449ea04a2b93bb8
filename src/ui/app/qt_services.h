#pragma once
// The Qt side of what the operator sees and hears: message boxes over the
// main window, the event pump, and the pass and fail tones.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/user_interfaces.h"
#include "ui/app/tone_player.h"

namespace quenlet {

// Modal message boxes in the program's look (MessageBoxWindow), over the
// dialog that is up, else over the main window once it exists. Plain boxes
// carry the program's title ("Quenlet") as caption; the error display is a
// box with the stop icon.
class QtMessages : public Messages {
 public:
  void SetParent(QWidget* parent) { parent_ = parent; }
  void Show(const std::string& text) override;
  MessageResult Box(const std::string& text, const std::string& caption, MessageButtons buttons,
                    MessageIcon icon) override;
  void ShowError(const std::string& text) override;

 private:
  QWidget* Owner() const;

  QPointer<QWidget> parent_;
};

// Lets the GUI thread's queue run once; sleeps on it.
class QtEventPump : public EventPump {
 public:
  void PumpOnce() override;
  void Sleep(int milliseconds) override;
};

// Pass and fail sound different: generated tones through the audio output
// (the standard beep a short high tone, the stop beep a longer low one),
// played by the tones' module (tone_player.h), which the first tone opens.
// Tones asked for while one plays follow it. Without the module, or on a
// machine without any audio device, the system bell rings instead and that
// counts as success; false only when the audio system refuses the sound.
class ToneSound : public Sound {
 public:
  // `module`: the tones' module, by default beside the executable.
  explicit ToneSound(std::string module = {});
  ~ToneSound() override;
  bool Beep(uint32_t type) override;
  // Whether the module is open (from the first tone on, where it loads).
  bool Loaded() const { return player_ != nullptr; }

 private:
  std::string module_;
  bool tried_ = false;
  std::unique_ptr<TonePlayer> player_;
};

}  // namespace quenlet
