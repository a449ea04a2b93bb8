#pragma once
// The program as main() runs it: the services of what the operator sees
// and hears, the application object, the main window and the windows it
// opens, made in the start-up order. Window tests build the same program
// on a program folder of their own.
#include <memory>
#include <string>

#include "programmer/backend_choice.h"

namespace quenlet {

class Application;
class DeviceDialogHost;
class HardwareCommands;
class OptionCommands;
class PeripheryWindows;
class QtFileChooser;
class QtLoadSaveWindows;
class QtMessages;
class TMainForm;
class TProgressWindow;

// The Qt application's style, palette and font, the one frame on every
// window (window_frame.h), and no display name in captions.
void UseProgramLook();

class Program {
 public:
  // What the start throws, it throws; the caller shows it with `messages`,
  // which outlives the program for that.
  Program(QtMessages& messages, const std::string& program_dir, BackendChoice backend);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Application& app();
  TMainForm& window();
  QtMessages& messages();
  TProgressWindow& progress();
  QtFileChooser& files();
  QtLoadSaveWindows& load_save();
  HardwareCommands& hardware();
  DeviceDialogHost& device_dialog();
  PeripheryWindows& periphery();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace quenlet
