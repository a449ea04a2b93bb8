/*
 * Finds and holds the programmer unit over a USB backend and wraps its control and bulk transfers.
 * OpenProgrammer walks the backend's enumerated devices and takes the first matching one that
 * opens. Each failed open goes to PassedOver, which keeps the first failure the operator could act
 * on. Every transfer first calls ReopenIfClosed, so a closed handle triggers one fresh search,
 * then checks open_ before touching the backend.
 */
#include "programmer/transport.h"

#include "platform/strprintf.h"

namespace quenlet {

namespace {

// Reason text for the debug account. The stack's detail is appended in parentheses only when it is
// not empty, and None and Failed both fall back to the generic phrase.
std::string Because(const UsbOpenFailure& failure) {
  const std::string named = failure.detail.empty() ? "" : " (" + failure.detail + ")";
  switch (failure.problem) {
    case UsbOpenProblem::None:
      break;
    case UsbOpenProblem::NotUsable:
      return "it has no bulk IN and OUT endpoint on interface 0";
    case UsbOpenProblem::KernelDriver:
      return "a kernel driver holds its interface 0";
    case UsbOpenProblem::NoAccess:
      return "this user may not open it" + named + ": no udev rule for it, or not in its group";
    case UsbOpenProblem::Busy:
      return "another program holds its interface 0" + named;
    case UsbOpenProblem::Gone:
      return "it went away while it was being opened" + named;
    case UsbOpenProblem::Failed:
      break;
  }
  return "it cannot be opened" + named;
}

}  // namespace

bool Transport::OpenProgrammer(uint16_t product_id) {
  if (open_) return true;
  // Cleared before the search so a problem from an earlier search never survives it.
  unit_problem_.reset();
  const int count = backend_.Enumerate();
  const bool debugging = backend_.Debugging();
  if (debugging) {
    backend_.DebugLine(strprintf("USB search for product id %04x: %d devices", product_id, count));
  }
  for (int number = 0; number < count; ++number) {
    DeviceDescriptor descriptor{};
    if (!backend_.ReadDeviceDescriptor(number, descriptor)) {
      if (debugging) {
        backend_.DebugLine("USB device " + backend_.DeviceName(number) +
                           " passed over: its device descriptor cannot be read");
      }
      continue;
    }
    if (const uint16_t id = DescriptorProductId(descriptor); id != product_id) {
      if (debugging) {
        backend_.DebugLine("USB device " + backend_.DeviceName(number) +
                           strprintf(" passed over: product id %04x, not %04x", id, product_id));
      }
      continue;
    }
    if (!backend_.Open(number)) {
      PassedOver(number, backend_.LastOpenFailure());
      continue;
    }
    if (debugging) backend_.DebugLine("USB device " + backend_.DeviceName(number) + " taken");
    // A device taken after others failed to open drops their recorded problem, so unit_problem
    // stays empty whenever the search succeeds.
    unit_problem_.reset();
    open_ = true;
    return true;
  }
  open_ = false;
  return false;
}

void Transport::PassedOver(int number, const UsbOpenFailure& failure) {
  const std::string name = backend_.DeviceName(number);
  if (backend_.Debugging()) {
    backend_.DebugLine("USB device " + name + " passed over: " + Because(failure));
  }
  const bool another_product = failure.problem == UsbOpenProblem::NotUsable ||
                               failure.problem == UsbOpenProblem::KernelDriver;
  // Only the first operator-fixable failure of a search is kept; later ones are only logged.
  if (!another_product && !unit_problem_) {
    unit_problem_ = UnitOpenProblem{failure.problem, name, failure.detail};
  }
}

bool Transport::CloseProgrammer() {
  if (!open_) return false;
  backend_.Close();
  open_ = false;
  return true;
}

void Transport::ReopenIfClosed() {
  if (!open_) OpenProgrammer(kProgrammerProductId);
}

bool Transport::UsbVendorCmdRead(uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                                 uint8_t* data, uint16_t* received) {
  // Zeroed first so any failure, including the argument check, reports nothing received.
  if (received) *received = 0;
  if (length > 0 && !data) return false;
  ReopenIfClosed();
  if (!open_) return false;
  VendorRequest setup{kVendorRequestIn, request, value, index, length};
  int moved = backend_.ControlTransfer(setup, data);
  if (moved < 0) return false;
  // A backend count beyond the requested length is reported as length; for example, 70 moved for
  // 64 asked gives 64.
  if (received) *received = static_cast<uint16_t>(moved > length ? length : moved);
  return true;
}

bool Transport::UsbVendorCmdWrite(uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                                  const uint8_t* data) {
  if (length > 0 && !data) return false;
  ReopenIfClosed();
  if (!open_) return false;
  VendorRequest setup{kVendorRequestOut, request, value, index, length};
  // Host-to-device: the backend only reads the data stage.
  return backend_.ControlTransfer(setup, const_cast<uint8_t*>(data)) >= 0;
}

bool Transport::UsbDataRead(uint32_t count, uint8_t* data) {
  if (count > 0 && !data) return false;
  ReopenIfClosed();
  if (!open_) return false;
  int64_t moved = backend_.BulkRead(data, count);
  // A short transfer counts as failure. A zero count with null data passes as long as the backend
  // returns 0 or more.
  return moved >= 0 && static_cast<uint64_t>(moved) >= count;
}

bool Transport::UsbDataWrite(uint32_t count, const uint8_t* data) {
  if (count > 0 && !data) return false;
  ReopenIfClosed();
  if (!open_) return false;
  int64_t moved = backend_.BulkWrite(data, count);
  return moved >= 0 && static_cast<uint64_t>(moved) >= count;
}

}  // namespace quenlet
