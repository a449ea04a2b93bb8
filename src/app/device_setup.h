#pragma once
// The device dialog's OK after the choice is recorded: the Copy page's
// steps are offered again, the buffer is sized and the programmer
// configured for the new device, and the checksum field shows the device's
// sum: the programmer's own for devices whose programmer keeps the data,
// else the buffer's over the device range.
#include <functional>

#include "device/ic_ini_loader.h"
#include "device/select_ic_logic.h"

namespace quenlet {

struct OperationContext;

class ProgrammerDeviceSetup : public DeviceSetup {
 public:
  // `load_device` loads the chosen device and sizes the buffer for it
  // (Application::LoadDeviceAndSizeBuffer).
  ProgrammerDeviceSetup(OperationContext& ctx, std::function<IcLoadOutcome()> load_device)
      : ctx_(ctx), load_device_(std::move(load_device)) {}

  // A load whose driver upload failed at a unit that answered leaves the
  // device chosen and its values loaded, but sends nothing more: the upload
  // has said why, once. With no unit at all the device is chosen as in
  // DEMO mode.
  void Apply(bool part_changed) override;

 private:
  OperationContext& ctx_;
  std::function<IcLoadOutcome()> load_device_;
};

}  // namespace quenlet
