/*
 * Carries out the single-shot device operations. Each one checks or reloads the device, pumps once
 * for Stop, fills the parameter block, sends it and runs one operation whose status decides the
 * outcome. Erase and blank check share RunSingleShot and differ in operation code, voltage triple
 * and last address. Protect also writes ProtectBlock as the options area, the checksum button
 * takes its sum from the programmer or the buffer, and the program test uploads buffer bytes and
 * runs the erase operation. Every entry point takes the operation lock first and is refused when
 * the lock is held.
 */
#include "programmer/single_shot_ops.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "programmer/held_data_sum.h"
#include "programmer/operation_frame.h"
#include "programmer/run_controls.h"
#include "programmer/transport.h"
#include "programmer/uploads.h"
#include "state/operation_messages.h"

namespace quenlet {
namespace {

// RunSingleShot reads the two indices after vcc as vpp and vhh, so the three must be consecutive
// in VoltageIndex.
struct SingleShot {
  Step step;
  uint8_t operation;
  VoltageIndex vcc;  // first of the voltage triple
  bool erase;        // last address counts the second area too; user erase vcc
};

// Block words 16-21 of erase and blank check: the start address words when
// the device has a start address, and the operation's last address when it
// fits a page word.
void PutAddressWords(OperationContext& ctx, uint32_t last_address) {
  DeviceParameterBlock& block = ctx.device.Block;
  const bool start = ctx.device.StartAddress != 0;
  const uint16_t address = start ? block.Word(DeviceParameterBlock::kStartAddressLow) : 0;
  const uint16_t number = start ? block.Word(DeviceParameterBlock::kStartAddressHi) : 0;
  // A last address whose successor does not fit 16 bits is sent as 0. For example, 0x7FFF gives
  // 0x7FFF, while 0xFFFF or 0x1FFFF gives 0. The 64-bit sum cannot wrap, even at 0xFFFFFFFF.
  const uint16_t length =
      uint64_t{last_address} + 1 < 0x10000 ? static_cast<uint16_t>(last_address) : 0;
  block.SetPage(address, number, length);
}

// The end of a single-shot operation: request 0x49 with `operation` and the
// status request. `run_fail_text` is told when request 0x49 fails. Erase
// and blank check sound the failure before their message as well
// (`sound_first`).
StepOutcome RunAndCheck(OperationContext& ctx, Step step, uint8_t operation,
                        const char* run_fail_text, bool sound_first) {
  // sound_first is carried only by the run and unread-status failures. A status error keeps the
  // outcome's default.
  if (!RunOp(ctx, operation)) {
    StepOutcome o = StepOutcome::Fail(step, FailedAt::Run, {run_fail_text});
    o.sound_first = sound_first;
    return o;
  }
  ProgrammerStatus status;
  if (!ReadStatus(ctx, status)) {
    StepOutcome o = StepOutcome::Fail(step, FailedAt::StatusUnread);
    o.sound_first = sound_first;
    return o;
  }
  if (!status.Clean()) return StepOutcome::Fail(step, FailedAt::StatusError);
  ctx.view.SetProgressPosition(100);
  return StepOutcome::Pass(step);
}

StepOutcome RunSingleShot(OperationContext& ctx, int mode, const SingleShot& op) {
  OperationGuard guard(ctx.lock);
  if (!guard.Acquired()) return StepOutcome::Refuse(op.step, Refusal::Busy);
  // The reload comes before any picture changes, so a refusal leaves the view as it was.
  if (auto refused = ReloadRefusal(ctx, op.step)) return *refused;
  ctx.view.Hide(op.step, Layer::n);
  ctx.view.Hide(op.step, Layer::h);
  const DeviceParameterBlock& block = ctx.device.Block;
  // Erase also covers the second area: MaxAddress 0x7FFF with ExtAddress 0x100 gives a last
  // address of 0x80FF.
  PutAddressWords(ctx, op.erase ? block.MaxAddress() + block.ExtAddress() : block.MaxAddress());
  ctx.view.SetProgressMax(100);
  ctx.view.SetProgressPosition(0);
  ctx.view.Hide(Indicator::Pass);
  // In mode 2, the passed or failed picture gives way to the working picture while the queue runs.
  if (mode == 2) {
    ctx.view.Hide(op.step, Layer::p);
    ctx.view.Show(op.step, Layer::w);
  }
  // A Stop seen in the pump returns before any request is sent, with the working picture hidden
  // again.
  const bool stopped = PumpSawStop(ctx);
  ctx.view.Hide(op.step, Layer::w);
  if (stopped) return StepOutcome::Stop(op.step);

  uint16_t vcc = DeviceVoltage(ctx, op.vcc);
  const int32_t user_vcc = op.erase ? ctx.state.UserVcc.erase_vcc : ctx.state.UserVcc.vcc;
  // With user voltages on, a non-zero user value replaces the device's vcc; erase uses the user
  // erase value. A zero user value keeps the device's vcc.
  if (ctx.state.UserVoltageOn == 1 && user_vcc != 0) vcc = static_cast<uint16_t>(user_vcc);
  PutVoltages(ctx, vcc, DeviceVoltage(ctx, static_cast<VoltageIndex>(op.vcc + 1)),
              DeviceVoltage(ctx, static_cast<VoltageIndex>(op.vcc + 2)));

  // Told: SendParams has already reported its failure.
  if (!SendParams(ctx)) return StepOutcome::Told(op.step, FailedAt::Params);
  ctx.view.Hide(Indicator::Pass);
  ctx.view.Show(Indicator::Wait);
  ctx.view.SetProgressPosition(50);
  return RunAndCheck(ctx, op.step, op.operation, op_text::kCommand49Fail, true);
}

}  // namespace

StepOutcome erase_1Click(OperationContext& ctx, int mode) {
  return RunSingleShot(ctx, mode, {Step::Erase, operation::kErase, kEraseVcc, true});
}

StepOutcome check_1Click(OperationContext& ctx, int mode) {
  return RunSingleShot(ctx, mode, {Step::Blank, operation::kBlankCheck, kReadVcc, false});
}

StepOutcome protect_1Click(OperationContext& ctx, int mode) {
  const Step step = Step::Protect;
  OperationGuard guard(ctx.lock);
  if (!guard.Acquired()) return StepOutcome::Refuse(step, Refusal::Busy);
  if (auto refused = ReloadRefusal(ctx, step)) return *refused;
  // Protect puts its triple into the block before the Stop pump and writes no address words, so
  // the page words keep their last values.
  PutVoltages(ctx, DeviceVoltage(ctx, kProtectVcc), DeviceVoltage(ctx, kProtectVpp),
              DeviceVoltage(ctx, kProtectVhh));
  ctx.view.SetProgressMax(100);
  ctx.view.SetProgressPosition(0);
  ctx.view.Hide(Indicator::Pass);
  ctx.view.Hide(step, Layer::n);
  ctx.view.Hide(step, Layer::h);
  if (mode == 2) ctx.view.Hide(step, Layer::p);
  const bool stopped = PumpSawStop(ctx);
  ctx.view.Hide(step, Layer::w);
  if (stopped) return StepOutcome::Stop(step);

  if (!SendParams(ctx)) return StepOutcome::Told(step, FailedAt::Params);
  ctx.view.Hide(Indicator::Pass);
  ctx.view.Show(Indicator::Wait);
  ctx.view.SetProgressPosition(50);
  // The order is Announce, the options area write request, the ProtectBlock bulk data, and then
  // the protect operation.
  if (!Announce(ctx)) return StepOutcome::Fail(step, FailedAt::Announce, {op_text::kAnnounceFail});
  if (!SendRequest(ctx.link.transport, request::kAreaWrite, area::kOptions, area::kOptionsSize)) {
    return StepOutcome::Fail(step, FailedAt::AreaWrite);
  }
  if (!WriteBulk(ctx, ctx.state.ProtectBlock)) {
    StepOutcome o = StepOutcome::Fail(step, FailedAt::AreaWrite);
    // Only option-fuse type 1 adds the option-block text to the failure.
    if (ctx.device.Option_Fuse_Type == 1) o.messages = {op_text::kOptionBlockFail};
    return o;
  }
  ctx.view.Hide(Indicator::Pass);
  ctx.view.Show(Indicator::Wait);
  return RunAndCheck(ctx, step, operation::kProtect, op_text::kProtectCommandFail, false);
}

StepOutcome v_HintClick(OperationContext& ctx) {
  const Step none = Step::Count;
  OperationGuard guard(ctx.lock);
  if (!guard.Acquired()) return StepOutcome::Refuse(none, Refusal::Busy);
  ctx.view.ShowCopyPage();
  // The shown sum is captured first, so the field turns red only when the new sum differs from it.
  const std::string before = ctx.view.SumText();

  if (ctx.device.Option_Fuse_Type == 1) {
    // For option-fuse type 1, the unit sums the data it holds. The block gets the read voltages,
    // then the unit is reconnected, sent the default driver and the parameters, and runs the
    // held-sum operation.
    PutReadVoltages(ctx);
    if (!ReconnectUnit(ctx.link)) return NoUnitOutcome(ctx, none);
    // Either failing has said so through the link.
    if (!SendDefaultDriverFile(ctx.link)) return StepOutcome::Told(none, FailedAt::Upload);
    if (!SendParams(ctx)) return StepOutcome::Told(none, FailedAt::Params);
    ProgrammerStatus status;
    StepOutcome sum = RunProgrammerSum(ctx, operation::kChecksumHeldButton, status);
    if (!sum.passed()) return sum;
    ShowSum(ctx, status.Checksum());
  } else {
    const DeviceParameterBlock& block = ctx.device.Block;
    // The size is in bytes: MaxAddress 0x7FFF with ExtAddress 0 gives 0x8000, doubled to 0x10000
    // for word devices. The sum then covers 0 through size-1.
    int64_t size = int64_t{block.MaxAddress()} + block.ExtAddress() + 1;
    if (ctx.device.Width() == DataWidth::Word) size *= 2;
    // After a confirmed dialog load the sum covers the whole device, both areas.
    if (ctx.state.ChecksumDeviceRange == 1) size = ctx.device.IcDeviceSize;
    ShowSum(ctx, ctx.buffer.GetCheckSum(0, size - 1, 0, ctx.messages, ctx.progress));
  }
  // The comparison is by the shown text, so a sum equal to the one already shown stays in the
  // window colour.
  ctx.view.SetSumColour(ctx.view.SumText() == before ? SumColour::WindowText : SumColour::Red);
  EnableRunControls(ctx);
  return StepOutcome::Pass(none);
}

StepOutcome progClick(OperationContext& ctx) {
  const Step step = Step::Program;
  OperationGuard guard(ctx.lock);
  if (!guard.Acquired()) return StepOutcome::Refuse(step, Refusal::Busy);
  // The test erases the chip with the parameters the unit holds; without a
  // device those are all zero.
  if (auto refused = NoDeviceRefusal(ctx, step)) return *refused;
  ctx.view.Hide(step, Layer::n);
  ctx.view.Hide(step, Layer::h);
  const bool stopped = PumpSawStop(ctx);
  ctx.view.Hide(step, Layer::w);
  if (stopped) return StepOutcome::Stop(step);

  if (!Announce(ctx)) return StepOutcome::Fail(step, FailedAt::Announce, {op_text::kAnnounceFail});
  if (!SendRequest(ctx.link.transport, request::kAreaWrite, area::kProgramTest,
                   area::kProgramTestSize)) {
    return StepOutcome::Fail(step, FailedAt::AreaWrite, {op_text::kError47CommandFail});
  }
  // A 10 ms pump sleep separates the area request from its data.
  ctx.pump.Sleep(10);
  // A missing buffer fails after the area request has already gone out.
  if (!ctx.buffer.HasBuffer()) {
    return StepOutcome::Fail(step, FailedAt::Memory, {op_text::kNoMemoryTest});
  }
  // The first 2048 bytes of the buffer; a smaller buffer is padded erased.
  std::array<uint8_t, area::kProgramTestSize> data;
  data.fill(0xFF);
  const auto bytes = ctx.buffer.Bytes();
  // A 512-byte buffer fills the first 512 bytes, and the rest stays 0xFF.
  std::memcpy(data.data(), bytes.data(), std::min(bytes.size(), data.size()));
  if (!WriteBulk(ctx, data)) {
    return StepOutcome::Fail(step, FailedAt::AreaWrite, {op_text::kError47DataFail});
  }
  // The test's run is the erase operation code, using the parameters the unit already holds.
  if (!RunOp(ctx, operation::kErase)) {
    return StepOutcome::Fail(step, FailedAt::Run, {op_text::kProgramCommandFail});
  }
  ProgrammerStatus status;
  if (!ReadStatus(ctx, status)) return StepOutcome::Fail(step, FailedAt::StatusUnread);
  if (!status.Clean()) return StepOutcome::Fail(step, FailedAt::StatusError);
  ctx.view.SetProgressPosition(100);
  return StepOutcome::Pass(step);
}

}  // namespace quenlet
