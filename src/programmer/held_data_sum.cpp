/*
 * Computes the programmer-side sum in three steps that must run in order inside one operation: the
 * buffer upload, the operation request, and the status read. The 16-bit checksum from the status
 * is then shown against the last one. The option-block read and the outcome helpers are shared
 * with the other held-data paths.
 */
#include "programmer/held_data_sum.h"

#include <array>

#include "programmer/buffer_upload.h"
#include "programmer/not_connected.h"
#include "programmer/operation_frame.h"
#include "programmer/transport.h"
#include "programmer/uploads.h"
#include "state/operation_messages.h"

namespace quenlet {

// Returns the first failure: an upload failure exactly as the upload reported it, then a failed
// operation request, an unread status, or a status that is not clean.
StepOutcome RunProgrammerSum(OperationContext& ctx, uint8_t operation, ProgrammerStatus& status) {
  const Step none = Step::Count;
  StepOutcome upload = RunBufferUpload(ctx);
  if (!upload.passed()) return upload;
  if (!RunOp(ctx, operation)) {
    return StepOutcome::SoundedFirst(none, FailedAt::Run, {op_text::kError49CommandFail});
  }
  // A status that cannot be read is no sum: showing one would pass off the
  // previous device's value as this one's.
  if (!ReadStatus(ctx, status)) return StepOutcome::Fail(none, FailedAt::StatusUnread);
  if (!status.Clean()) return StepOutcome::Fail(none, FailedAt::StatusError);
  return StepOutcome::Pass(none);
}

const char* ReadInfoBlock(OperationContext& ctx) {
  if (!SendRequest(ctx.link.transport, request::kAreaRead, area::kOptions, area::kOptionsSize)) {
    return op_text::kInfoReadRequestFail;
  }
  std::array<uint8_t, area::kOptionsSize> block{};
  if (!ReadBulk(ctx, block)) return op_text::kOptionBlockFail;
  ctx.state.InfoBlock = block;
  return nullptr;
}

StepOutcome InfoBlockFailed(Step step, const char* text) {
  // Tells the two failures apart by the returned pointer, so ReadInfoBlock must return the op_text
  // constants themselves and not copies.
  const FailedAt at =
      text == op_text::kInfoReadRequestFail ? FailedAt::InfoRequest : FailedAt::InfoRead;
  return StepOutcome::SoundedFirst(step, at, {text});
}

void ShowSumAgainstLast(OperationContext& ctx, uint32_t sum) {
  ShowSum(ctx, sum);
  // Compared as a signed 32-bit value because LastChecksum is one. A sum of 0x1234 after a
  // LastChecksum of 0x1234 stays in window text; after any other value it turns red and is stored.
  const int32_t value = static_cast<int32_t>(sum);
  const bool same = value == ctx.state.LastChecksum;
  ctx.view.SetSumColour(same ? SumColour::WindowText : SumColour::Red);
  if (!same) ctx.state.LastChecksum = value;
}

StepOutcome NoUnitOutcome(const OperationContext& ctx, Step step) {
  return StepOutcome::SoundedFirst(
      step, FailedAt::Unit, {NotConnectedMessage(ctx.link.transport, ctx.state.NotConnectedText)});
}

StepOutcome RunHeldDataSum(OperationContext& ctx, bool read_info_block, bool* uploaded) {
  const Step none = Step::Count;
  if (uploaded != nullptr) *uploaded = false;
  OperationGuard guard(ctx.lock);
  if (!guard.Acquired()) return StepOutcome::Refuse(none, Refusal::Busy);
  ProgrammerStatus status;
  StepOutcome sum = RunProgrammerSum(ctx, operation::kChecksumHeld, status);
  // A failure at any later stage still means the upload got through.
  if (uploaded != nullptr) *uploaded = sum.passed() || sum.at != FailedAt::Upload;
  if (!sum.passed()) return sum;
  ShowSumAgainstLast(ctx, status.Checksum());
  if (!read_info_block) return sum;
  if (const char* failure = ReadInfoBlock(ctx)) return InfoBlockFailed(none, failure);
  return sum;
}

}  // namespace quenlet
