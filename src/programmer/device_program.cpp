/*
 * Programs the device's main or second memory area. It plans a Program or ProgramSecond block
 * operation, readies its source in Prepare and runs the plan through the block engine; RunFailure
 * turns a failed run into an outcome of the Program step. Both entry points take the operation
 * lock, check for a refusal, plan before touching voltages, and check the pump for a stop before
 * anything is sent. Byte-wide devices update the pictures per page through BytePageHooks;
 * word-wide devices get one WordStart for the whole run.
 */
#include "programmer/device_program.h"

#include <optional>

#include "programmer/block_engine.h"
#include "programmer/operation_frame.h"
#include "state/operation_messages.h"

namespace quenlet {
namespace {

constexpr Step kStep = Step::Program;

// Block bytes 32-37 of programming: the device's program triple; with user
// voltages on, the user program VCC (when set) and the user program VPP
// (even when 0).
void PutProgramVoltages(OperationContext& ctx) {
  uint16_t vcc = DeviceVoltage(ctx, kProgramVcc);
  uint16_t vpp = DeviceVoltage(ctx, kProgramVpp);
  // A zero user program VCC keeps the device's value, but the user VPP replaces the device's as it
  // stands.
  if (ctx.state.UserVoltageOn == 1) {
    if (ctx.state.UserVcc.program_vcc != 0)
      vcc = static_cast<uint16_t>(ctx.state.UserVcc.program_vcc);
    vpp = static_cast<uint16_t>(ctx.state.UserVcc.program_vpp);
  }
  // The VHH always comes from the device.
  PutVoltages(ctx, vcc, vpp, DeviceVoltage(ctx, kProgramVhh));
}

// name_halves is true only for the second area. There a failure in bulk half 1 gets the
// second-half text, while the main area always names the first half. Only NoStaging clears
// ReadDataValid.
StepOutcome RunFailure(OperationContext& ctx, const BlockRunResult& result, bool name_halves) {
  switch (result.failure) {
    case BlockFailure::Params:  // the link has told it
      return StepOutcome::Told(kStep, FailedAt::Params);
    case BlockFailure::NoSource:
      return StepOutcome::Fail(kStep, FailedAt::Memory, {op_text::kNoMemory});
    case BlockFailure::NoStaging:
      ctx.record.ReadDataValid = 0;
      return StepOutcome::Fail(kStep, FailedAt::Memory, {op_text::kNoStaging64K});
    case BlockFailure::Announce:
      return StepOutcome::Fail(kStep, FailedAt::Announce, {op_text::kAnnounceFail});
    case BlockFailure::WriteRequest:
      return StepOutcome::Fail(kStep, FailedAt::WriteRequest, {op_text::kPageWriteRequestFail});
    case BlockFailure::WriteBulk:
      return StepOutcome::Fail(kStep, FailedAt::WriteBulk,
                               {name_halves && result.half == 1 ? op_text::kSecondHalfWriteFail
                                                                : op_text::kFirstHalfWriteFail});
    case BlockFailure::Run:
      return StepOutcome::Fail(kStep, FailedAt::Run, {op_text::kProgramRunFail});
    case BlockFailure::StatusUnread:
      return StepOutcome::Fail(kStep, FailedAt::StatusUnread);
    // StatusError, and any kind not listed, carries no text, like StatusUnread.
    default:  // the status reports an error
      return StepOutcome::Fail(kStep, FailedAt::StatusError);
  }
}

// Plans and readies the data; the failure when that cannot be done.
std::optional<StepOutcome> Prepare(OperationContext& ctx, BlockOperation operation,
                                   std::optional<BlockPlan>& plan) {
  PlanOutcome outcome = PlanBlocks(DeviceGeometry::Of(ctx.device, ctx.state), operation);
  if (!outcome.plan) return StepOutcome::Fail(kStep, FailedAt::Geometry, {outcome.error});
  const BlockFailure ready = PrepareSource(ctx, *outcome.plan);
  if (ready == BlockFailure::SourceTooSmall) {
    // A buffer that could not grow has shown its own message.
    return StepOutcome::Fail(kStep, FailedAt::Memory);
  }
  // Any other PrepareSource failure shows kNoMemory, whatever its kind.
  if (ready != BlockFailure::None) {
    return StepOutcome::Fail(kStep, FailedAt::Memory, {op_text::kNoMemory});
  }
  plan = std::move(outcome.plan);
  return std::nullopt;
}

// The progress of a word-wide device: the whole block moves under one Wait.
void WordStart(OperationContext& ctx) {
  ctx.view.Hide(Indicator::Pass);
  ctx.view.Show(Indicator::Wait);
  ctx.view.Show(kStep, Layer::w);
  ctx.view.Hide(kStep, Layer::p);
  ctx.view.Hide(kStep, Layer::f);
}

// The progress of a byte-wide device's pages: Wait while they move, the
// step at work while the unit programs each.
BlockHooks BytePageHooks(OperationContext& ctx, bool move_progress) {
  BlockHooks hooks;
  if (move_progress) {
    hooks.page_start = [&ctx](const PageTransfer& page) {
      ctx.view.SetProgressPosition(page.block_number);
    };
  }
  hooks.after_params = [&ctx](const PageTransfer&) {
    ctx.view.Hide(Indicator::Pass);
    ctx.view.Show(Indicator::Wait);
  };
  hooks.before_run = [&ctx](const PageTransfer&) { ctx.view.Show(kStep, Layer::w); };
  return hooks;
}

}  // namespace

StepOutcome program_1Click(OperationContext& ctx, int mode) {
  OperationGuard guard(ctx.lock);
  if (!guard.Acquired()) return StepOutcome::Refuse(kStep, Refusal::Busy);
  if (auto refused = ReloadRefusal(ctx, kStep)) return *refused;
  std::optional<BlockPlan> plan;
  if (auto failed = Prepare(ctx, BlockOperation::Program, plan)) return *failed;
  ctx.view.Hide(Indicator::Pass);
  ctx.view.Hide(kStep, Layer::n);
  ctx.view.Hide(kStep, Layer::h);
  ctx.view.Show(kStep, Layer::w);
  PutProgramVoltages(ctx);

  if (mode == 0 || mode == 2) {
    ctx.record.StepCode = 5;
    ctx.record.StepCaller = mode;
  }
  if (mode == 2) {
    ctx.view.Hide(kStep, Layer::p);
    ctx.view.Show(kStep, Layer::w);
  }
  // The stop check comes after the voltages were put but before anything was sent. The step
  // picture is hidden whether or not a stop was seen.
  const bool stopped = PumpSawStop(ctx);
  ctx.view.Hide(kStep, Layer::w);
  if (stopped) return StepOutcome::Stop(kStep);

  const bool byte_wide = ctx.device.Width() == DataWidth::Byte;
  // Byte-wide devices get a bar counting blocks from 0; word-wide devices get only the Wait
  // picture.
  if (byte_wide) {
    ctx.view.SetProgressMax(static_cast<int32_t>(plan->block_count));
    ctx.view.SetProgressPosition(0);
  } else {
    WordStart(ctx);
  }
  const BlockRunResult result =
      RunBlockPlan(ctx, *plan, byte_wide ? BytePageHooks(ctx, true) : BlockHooks{});
  if (!result.ok()) return RunFailure(ctx, result, false);
  // A pass fills the bar to block_count.
  ctx.view.SetProgressPosition(static_cast<int32_t>(plan->block_count));
  return StepOutcome::Pass(kStep);
}

StepOutcome ProgramSecondArea(OperationContext& ctx) {
  OperationGuard guard(ctx.lock);
  if (!guard.Acquired()) return StepOutcome::Refuse(kStep, Refusal::Busy);
  if (auto refused = NoDeviceRefusal(ctx, kStep)) return *refused;
  std::optional<BlockPlan> plan;
  if (auto failed = Prepare(ctx, BlockOperation::ProgramSecond, plan)) return *failed;
  // Voltages are put straight after planning, and the step picture is not shown before the stop
  // check; the bar is neither reset nor moved.
  PutProgramVoltages(ctx);
  ctx.view.Hide(kStep, Layer::n);
  ctx.view.Hide(kStep, Layer::h);
  const bool stopped = PumpSawStop(ctx);
  ctx.view.Hide(kStep, Layer::w);
  if (stopped) return StepOutcome::Stop(kStep);

  const bool byte_wide = ctx.device.Width() == DataWidth::Byte;
  if (!byte_wide) WordStart(ctx);
  const BlockRunResult result =
      RunBlockPlan(ctx, *plan, byte_wide ? BytePageHooks(ctx, false) : BlockHooks{});
  if (!result.ok()) return RunFailure(ctx, result, true);
  return StepOutcome::Pass(kStep);
}

}  // namespace quenlet
