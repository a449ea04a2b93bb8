/*
 * Simulates a USB bus for the programmer transport: a list of bus devices is enumerated into
 * visible numbers, and only the unit's entry carries transfers, which go in-process to
 * SimulatedUnit. Enumerate rebuilds the number-to-position map that descriptor reads, opens, names
 * and closes go through, so it must run before them. Descriptor reads, opens and closes are logged
 * in order. While a device is followed, each control transfer first fits the simulated chip to the
 * selected device record.
 */
#include "programmer/simulated_backend.h"

#include "platform/strprintf.h"
#include "programmer/transport.h"

namespace quenlet {

SimulatedBackend::SimulatedBackend() {
  // The default bus holds one device, the unit, so it enumerates as number 0.
  bus_ = {SimulatedBusDevice{kProgrammerProductId, true}};
}

void SimulatedBackend::SetBus(std::vector<SimulatedBusDevice> devices) {
  // Any open handle is closed first, because open_position_ indexes the old list. visible_ is
  // emptied, so numbers stay invalid until the next Enumerate.
  Close();
  bus_ = std::move(devices);
  visible_.clear();
}

void SimulatedBackend::SetUnitPresent(bool present) {
  unit_present_ = present;
  // Replug clears a pull caused by a transfer fault. Setting the unit absent leaves an open handle
  // in place, but its transfers fail.
  if (present) unit_.Replug();
}

bool SimulatedBackend::UnitPresent() const {
  return unit_present_ && !unit_.Pulled();
}

int SimulatedBackend::Enumerate() {
  visible_.clear();
  for (int i = 0; i < static_cast<int>(bus_.size()); ++i) {
    // An absent unit is skipped, so the numbers after it shift down: bus [other, unit, other] with
    // no unit gives visible [0, 2].
    if (bus_[i].is_unit && !UnitPresent()) continue;
    visible_.push_back(i);
  }
  return static_cast<int>(visible_.size());
}

bool SimulatedBackend::ReadDeviceDescriptor(int number, DeviceDescriptor& descriptor) {
  bus_log_.push_back("descriptor " + std::to_string(number));
  // The request is logged even when the number is out of range.
  if (number < 0 || number >= static_cast<int>(visible_.size())) return false;
  const SimulatedBusDevice& d = bus_[visible_[number]];
  // This is a USB 2.0 device descriptor with vendor 0x1234 and the entry's product id in
  // little-endian order: product 0x5678 gives bytes 0x78, 0x56.
  descriptor = {18,
                1,
                0x00,
                0x02,
                0,
                0,
                0,
                64,
                0x34,
                0x12,
                static_cast<uint8_t>(d.product_id & 0xFF),
                static_cast<uint8_t>(d.product_id >> 8),
                0x00,
                0x01,
                1,
                2,
                3,
                1};
  return true;
}

bool SimulatedBackend::Open(int number) {
  Close();
  bus_log_.push_back("open " + std::to_string(number));
  // The failure is cleared first, so an out-of-range number reports no problem. A refusing device
  // leaves its problem for LastOpenFailure.
  last_failure_ = {};
  if (number < 0 || number >= static_cast<int>(visible_.size())) return false;
  const int position = visible_[number];
  last_failure_ = {bus_[position].refuses, {}};
  if (bus_[position].refuses != UsbOpenProblem::None) return false;
  open_position_ = position;
  if (bus_[position].is_unit) unit_.Attached();
  return true;
}

void SimulatedBackend::SetUnitRefuses(UsbOpenProblem problem) {
  for (SimulatedBusDevice& d : bus_) {
    if (d.is_unit) d.refuses = problem;
  }
}

std::string SimulatedBackend::DeviceName(int number) const {
  if (number < 0 || number >= static_cast<int>(visible_.size())) {
    return "#" + std::to_string(number);
  }
  // The bus address is the bus position plus one, not the visible number.
  return strprintf("001/%03d (1234:%04x)", visible_[number] + 1,
                   unsigned{bus_[visible_[number]].product_id});
}

void SimulatedBackend::Close() {
  if (open_position_ < 0) return;
  // Logs the visible numbers that map to the open position. If a later Enumerate dropped the
  // position, nothing is logged.
  for (int n = 0; n < static_cast<int>(visible_.size()); ++n) {
    if (visible_[n] == open_position_) bus_log_.push_back("close " + std::to_string(n));
  }
  if (bus_[open_position_].is_unit) unit_.Detached();
  open_position_ = -1;
}

bool SimulatedBackend::UnitReachable() const {
  return open_position_ >= 0 && bus_[open_position_].is_unit && UnitPresent();
}

int SimulatedBackend::ControlTransfer(const VendorRequest& request, uint8_t* data) {
  if (!UnitReachable()) return -1;
  // Fitting before every control transfer makes the chip reflect the record as it stands at that
  // moment.
  if (followed_device_) FitChipToDevice();
  return unit_.Control(request, data);
}

int64_t SimulatedBackend::BulkRead(uint8_t* data, uint32_t count) {
  return UnitReachable() ? unit_.BulkIn(data, count) : -1;
}

int64_t SimulatedBackend::BulkWrite(const uint8_t* data, uint32_t count) {
  return UnitReachable() ? unit_.BulkOut(data, count) : -1;
}

void SimulatedBackend::FollowDevice(const SelectedDevice* device, const MainFormState* state) {
  followed_device_ = device;
  followed_state_ = state;
  fitted_ = false;
}

void SimulatedBackend::FitChipToDevice() {
  const SelectedDevice& d = *followed_device_;
  VirtualChip& chip = unit_.chip();
  // A blank chip is inserted only on the first fit, or when the path, name or width changed. Data
  // written by earlier operations survives while the device stays the same.
  if (!fitted_ || d.IcIniPath != fitted_path_ || d.Name != fitted_name_ ||
      d.Data_Width != fitted_width_) {
    fitted_ = true;
    fitted_path_ = d.IcIniPath;
    fitted_name_ = d.Name;
    fitted_width_ = d.Data_Width;
    chip.SetWordWide(d.Width() == DataWidth::Word);
    chip.InsertBlank();
  }
  // These come from the record as it stands, which a load fills in steps.
  chip.set_contacts(d.PinMap);
  if (followed_state_) chip.set_id_codes(followed_state_->ExpectedIdCodes);
}

}  // namespace quenlet
