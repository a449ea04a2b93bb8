#pragma once
// The frame every device operation shares: refusing a start while another
// operation runs, reloading the device, the pump before the device work
// that sees the operator's Stop, putting the operation's voltages into the
// parameter block, and the requests in the form the operations use.
// Operations report what happened (StepOutcome) and draw only their
// progress; the presenter shows the result.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "device/selected_device.h"
#include "programmer/operation_context.h"
#include "programmer/protocol.h"
#include "programmer/step_outcome.h"

namespace quenlet {

// The device record reloaded from its file and holding a device; otherwise
// the step's refusal (what is wrong with a file that holds no device is its
// message; the loader has said why a reload failed).
std::optional<StepOutcome> ReloadRefusal(OperationContext& ctx, Step step);
// The refusal of a record that holds no device, without a reload (the
// second areas and the program test go by the last load).
std::optional<StepOutcome> NoDeviceRefusal(const OperationContext& ctx, Step step);
// What is wrong with the device file of a record that holds no device.
std::string NoDeviceFileText(const OperationContext& ctx);

// Lets the queue run once before a step's device work (windows repaint, the
// operator's Stop is seen). True when a pass is running and the operator
// has stopped it, in this pump or before: the step then sends nothing.
bool PumpSawStop(OperationContext& ctx);

uint16_t DeviceVoltage(const OperationContext& ctx, VoltageIndex index);
// Block bytes 32-37.
void PutVoltages(OperationContext& ctx, uint16_t vcc, uint16_t vpp, uint16_t vhh);
// read_vcc, read_vpp, read_vhh; with `vcc_override` non-zero it replaces vcc.
void PutReadVoltages(OperationContext& ctx, int32_t vcc_override = 0);

// The common failure indication outside a step's outcome (hides Pass and
// Wait, the fail sound when sounds are on), through the presenter.
void StepFail(OperationContext& ctx);

// Shows `text` as a plain message box.
void ShowMessage(OperationContext& ctx, const char* text);

// --- requests in the operations' form; each is one request (and its data) ---
bool SendParams(OperationContext& ctx);                            // 0x47 + 128 bytes
bool Announce(OperationContext& ctx);                              // 0x43 (0, 0)
bool RunOp(OperationContext& ctx, uint8_t operation);              // 0x49 (0x4000, op << 8)
bool ReadStatus(OperationContext& ctx, ProgrammerStatus& status);  // 0x42, 16 bytes
bool WritePageRequest(OperationContext& ctx);                      // 0x4C alone
bool WriteBulk(OperationContext& ctx, std::span<const uint8_t> data);
bool ReadPageRequest(OperationContext& ctx);  // 0x4B alone
bool ReadBulk(OperationContext& ctx, std::span<uint8_t> data);

// The checksum field shows `sum` as 8 hexadecimal digits.
void ShowSum(OperationContext& ctx, uint32_t sum);

}  // namespace quenlet
