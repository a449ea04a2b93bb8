/*
 * Gives the device operations their shared steps: the device reload and its refusals, the stop
 * check between steps, voltage setting, and thin wrappers that send the programmer's requests and
 * bulk transfers through the link's transport. ReloadRefusal must run before an operation's work,
 * because it refills the device record that the other helpers read.
 */
#include "programmer/operation_frame.h"

#include <algorithm>

#include "device/ic_ini_loader.h"
#include "platform/program_paths.h"
#include "platform/strprintf.h"
#include "programmer/transport.h"
#include "programmer/uploads.h"
#include "state/operation_messages.h"

namespace quenlet {

// A load that found no device file still passes, so that NoDeviceRefusal can refuse with an
// explanation instead of a bare reload refusal.
bool IcIniReload::Reload() {
  const IcLoadOutcome outcome = loader_.LoadIcParameters(0, 0, 0);
  // A driver that did not go out leaves the unit unfit for the operation.
  return outcome.driver_sent() &&
         (outcome.loaded() || outcome.status == IcLoadStatus::NoDeviceFile);
}

// Reloads first, because HoldsNoDevice only means something after the record has been refilled.
std::optional<StepOutcome> ReloadRefusal(OperationContext& ctx, Step step) {
  if (!ctx.reload.Reload()) return StepOutcome::Refuse(step, Refusal::Reload);
  return NoDeviceRefusal(ctx, step);
}

std::optional<StepOutcome> NoDeviceRefusal(const OperationContext& ctx, Step step) {
  if (!ctx.device.HoldsNoDevice) return std::nullopt;
  return StepOutcome::Refuse(step, Refusal::NoDevice, {NoDeviceFileText(ctx)});
}

// The loader's own diagnosis comes first. Only when it finds nothing wrong is the generic
// cannot-open text built, with backslashes turned to slashes, so dev\chip.ini is shown as
// dev/chip.ini.
std::string NoDeviceFileText(const OperationContext& ctx) {
  const std::string problem =
      DeviceFileProblem(ProgramPaths(ctx.state.ProgramDir), ctx.device.IcIniPath);
  if (!problem.empty()) return problem;
  // The file was mended after the load found no device in it.
  std::string path = ctx.device.IcIniPath;
  std::replace(path.begin(), path.end(), '\\', '/');
  return strprintf(op_text::kCannotOpenFileFormat, path.c_str());
}

bool PumpSawStop(OperationContext& ctx) {
  ctx.pump.PumpOnce();
  // Stop disarms the pass, in this pump or in an earlier one (a box the
  // step showed before its work lets the queue run too).
  const MainFormState& s = ctx.state;
  // True only during a running pass: with PassRunning at 1, a RunArmed of 0 stops the pass even
  // when StopRequest is 0.
  return s.PassRunning == 1 && (s.RunArmed != 1 || s.StopRequest != 0);
}

uint16_t DeviceVoltage(const OperationContext& ctx, VoltageIndex index) {
  return ctx.device.OperationVoltages.at(index);
}

void PutVoltages(OperationContext& ctx, uint16_t vcc, uint16_t vpp, uint16_t vhh) {
  ctx.device.Block.SetCurrentVoltages(vcc, vpp, vhh);
}

// A zero override means the device's own read Vcc; any other value is sent as it is, cut to 16
// bits.
void PutReadVoltages(OperationContext& ctx, int32_t vcc_override) {
  const uint16_t vcc =
      vcc_override != 0 ? static_cast<uint16_t>(vcc_override) : DeviceVoltage(ctx, kReadVcc);
  PutVoltages(ctx, vcc, DeviceVoltage(ctx, kReadVpp), DeviceVoltage(ctx, kReadVhh));
}

void StepFail(OperationContext& ctx) {
  ctx.link.step_fail.StepFail();
}

void ShowMessage(OperationContext& ctx, const char* text) {
  ctx.messages.Show(text);
}

bool SendParams(OperationContext& ctx) {
  return SendDeviceParams(ctx.link);
}

bool Announce(OperationContext& ctx) {
  return SendRequest(ctx.link.transport, request::kAnnounce, 0, 0);
}

bool RunOp(OperationContext& ctx, uint8_t operation) {
  return RunOperation(ctx.link.transport, operation);
}

bool ReadStatus(OperationContext& ctx, ProgrammerStatus& status) {
  return ReadProgrammerStatus(ctx.link.transport, status);
}

bool WritePageRequest(OperationContext& ctx) {
  return SendRequest(ctx.link.transport, request::kPageWrite, area::kPage, area::kPageHalfSize);
}

bool WriteBulk(OperationContext& ctx, std::span<const uint8_t> data) {
  return ctx.link.transport.UsbDataWrite(static_cast<uint32_t>(data.size()), data.data());
}

bool ReadPageRequest(OperationContext& ctx) {
  return SendRequest(ctx.link.transport, request::kPageRead, area::kPage, area::kPageHalfSize);
}

bool ReadBulk(OperationContext& ctx, std::span<uint8_t> data) {
  return ctx.link.transport.UsbDataRead(static_cast<uint32_t>(data.size()), data.data());
}

void ShowSum(OperationContext& ctx, uint32_t sum) {
  // Always eight digits, so 0xABC shows as 00000ABC.
  ctx.view.SetSum(strprintf("%08lX", static_cast<unsigned long>(sum)));
}

}  // namespace quenlet
