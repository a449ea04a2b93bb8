/*
 * Uploads the device's data to the programmer by planning the Upload block operation, readying its
 * data source and running the plan through the block engine. Each engine failure kind becomes a
 * StepOutcome with no step (Step::Count). UploadBufferToProgrammer takes the operation lock first;
 * RunBufferUpload expects its caller to hold it already. Most failures go through UploadFailed,
 * which adds the early sound.
 */
#include "programmer/buffer_upload.h"

#include "programmer/block_engine.h"
#include "programmer/operation_frame.h"
#include "state/operation_messages.h"

namespace quenlet {
namespace {

// The upload's failures sound before and after their message.
StepOutcome UploadFailed(const char* text) {
  StepOutcome o = StepOutcome::Fail(Step::Count, FailedAt::Upload, {text});
  o.sound_first = true;
  return o;
}

}  // namespace

StepOutcome UploadBufferToProgrammer(OperationContext& ctx) {
  OperationGuard guard(ctx.lock);
  if (!guard.Acquired()) return StepOutcome::Refuse(Step::Count, Refusal::Busy);
  return RunBufferUpload(ctx);
}

StepOutcome RunBufferUpload(OperationContext& ctx) {
  const PlanOutcome outcome =
      PlanBlocks(DeviceGeometry::Of(ctx.device, ctx.state), BlockOperation::Upload);
  if (!outcome.plan) return UploadFailed(outcome.error.c_str());
  const BlockPlan& plan = *outcome.plan;

  // The stop is checked before PrepareSource, so a stop leaves the buffer ungrown and nothing on
  // the link.
  if (PumpSawStop(ctx)) return StepOutcome::Stop(Step::Count);
  switch (PrepareSource(ctx, plan)) {
    case BlockFailure::None:
      break;
    case BlockFailure::SourceTooSmall:  // the buffer has shown why it cannot grow
      return StepOutcome::Fail(Step::Count, FailedAt::Upload);
    default:
      return UploadFailed(op_text::kNoMemory);
  }

  const BlockRunResult result = RunBlockPlan(ctx, plan);
  switch (result.failure) {
    case BlockFailure::None:
      return StepOutcome::Pass(Step::Count);
    case BlockFailure::Params:  // the link has told it
      return StepOutcome::Told(Step::Count, FailedAt::Upload);
    case BlockFailure::NoSource:
      return UploadFailed(op_text::kNoMemory);
    case BlockFailure::NoStaging:
      return UploadFailed(op_text::kNoStaging64K);
    case BlockFailure::Announce:
      return UploadFailed(op_text::kAnnounceFail);
    case BlockFailure::WriteRequest:
      return UploadFailed(op_text::kPageWriteRequestFail);
    // WriteBulk, and any other kind not listed above, gets the first-half text whichever bulk half
    // failed.
    default:  // a bulk write
      return UploadFailed(op_text::kFirstHalfWriteFail);
  }
}

}  // namespace quenlet
