#pragma once
// Comparing the device with the data buffer (or fuse map): verify after
// programming, confirm after a read, the confirm step, and the second-area
// counterparts. Devices whose programmer keeps the data have the programmer
// compare against the uploaded buffer instead.
//
// Each passes when no byte differs and every status was clean; a compare
// that finds differences fails at FailedAt::Differs with the count and the
// first differing address; stopped or refused, nothing was sent.
#include <cstdint>

#include "programmer/step_outcome.h"
#include "programmer/step_pictures.h"

namespace quenlet {

struct OperationContext;

// Mode 0 a step picture, 1 a run sequence, 2 a passed or failed picture.
StepOutcome verify_1Click(OperationContext& ctx, int mode);
StepOutcome ConfirmDevice(OperationContext& ctx, int mode);
// The confirm step: confirm of the main area, then of the second area.
StepOutcome confirm_nClick(OperationContext& ctx);

// The second areas, right after the main area's compare passed (the record
// it loaded serves).
StepOutcome VerifySecondArea(OperationContext& ctx);
StepOutcome ConfirmSecondArea(OperationContext& ctx);

// Devices whose programmer keeps the data, inside an operation that holds
// the lock: the step at work (`_w` over `_n` and `_h`), the read voltages
// (vcc replaced by `vcc_override` when that is not 0) and the buffer
// uploaded with them. Passed, or the upload's failure or stop for `step`:
// then nothing more may be sent.
StepOutcome PrepareHeldDataCompare(OperationContext& ctx, Step step, int32_t vcc_override = 0);

// The texts a programmer-side compare tells for what failed; null tells none.
struct HeldCompareTexts {
  const char* run_failed;        // request 0x49
  const char* status_not_clean;  // status bytes 0 or 1 not 0
  const char* status_unreadable;
};

// Devices whose programmer keeps the data: one compare of the device with
// the data uploaded to it (operation 6 and the status request), inside an
// operation that holds the lock. Every failure, an unreadable status
// included, is the step's, with the fail sound before its text.
StepOutcome HeldDataCompare(OperationContext& ctx, Step step, const HeldCompareTexts& texts);

}  // namespace quenlet
