/*
 * Builds one device record in `stored`, copies it into `device`, and fills the buffer with a
 * pattern. `reload` then restores `device` from `stored` whenever an operation asks for a reload.
 * Members are built in the order they are declared, and later ones take earlier ones by reference:
 * transport takes sim, presenter and link take the fakes, and ctx takes them all. Reordering the
 * declarations would hand members that are not yet built to those constructors.
 */
#pragma once
// A byte-wide device of a given size on the in-process simulated unit, with
// the whole operation context around it and a patterned buffer to program:
// what the device-operation benchmarks run over.
#include <cstdint>

#include "app/outcome_presenter.h"
#include "buffer/data_buffer.h"
#include "buffer/fuse_map.h"
#include "device/selected_device.h"
#include "programmer/operation_context.h"
#include "programmer/simulated_backend.h"
#include "programmer/step_fail.h"
#include "programmer/step_pictures.h"
#include "programmer/transport.h"
#include "state/main_form_state.h"
#include "support/fakes.h"

namespace quenlet::bench {

// Every reload puts the stored record back, as a device file would.
class KeepRecord : public DeviceReload {
 public:
  KeepRecord(SelectedDevice& target, const SelectedDevice& stored)
      : target_(target), stored_(stored) {}
  bool Reload() override {
    // Copies the whole record, so any change an operation made to the live device is undone.
    target_ = stored_;
    return true;
  }

 private:
  SelectedDevice& target_;
  const SelectedDevice& stored_;
};

class QuietWindow : public MainWindowControl {
 public:
  void Close() override {}
  void SetSramButtonsEnabled(bool) override {}
};

struct OpsBench {
  explicit OpsBench(uint32_t device_bytes) {
    stored.Data_Width = "0x00FF";
    // The last address is split into 16-bit halves; for 16 MiB, 0xFFFFFF gives hi 0x00FF and low
    // 0xFFFF.
    stored.Block.SetWord(DeviceParameterBlock::kMaxAddressHi,
                         static_cast<uint16_t>((device_bytes - 1) >> 16));
    stored.Block.SetWord(DeviceParameterBlock::kMaxAddressLow,
                         static_cast<uint16_t>((device_bytes - 1) & 0xFFFF));
    stored.IcDeviceSize = device_bytes;
    stored.IcBufferSize = device_bytes;
    device = stored;
    buffer.ResizeBuffer(device_bytes, messages);
    auto bytes = buffer.Bytes();
    // Adding i >> 16 shifts the pattern in each 64 KiB block, so blocks differ: byte 0 is 0x00,
    // byte 0x10000 is (0x70000 + 1) & 0xFF = 0x01.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 16));
  }

  SelectedDevice stored;
  SelectedDevice device;
  KeepRecord reload{device, stored};
  MainFormState state;
  SimulatedBackend sim;
  Transport transport{sim};
  testing::FakeMessages messages;
  testing::FakeSound sound;
  testing::FakeEventPump pump;
  testing::FakeProgress progress;
  StepPictures view;
  OutcomePresenter presenter{view, state, sound, pump, messages};
  QuietWindow window;
  ProgrammerLink link{transport, state, device, messages, presenter, view, window};
  DataBuffer buffer;
  FuseMap fuse_map;
  OperationLock lock;
  OperationRecord record;
  OperationContext ctx{state,    device, reload, buffer,   fuse_map, link,   view,    presenter,
                       messages, sound,  pump,   progress, lock,     record, nullptr, {}};
};

}  // namespace quenlet::bench
