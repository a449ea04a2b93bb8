#pragma once
// The upload of the device's data from the buffer into the programmer's RAM,
// for devices whose programmer keeps the data itself: it then sums the data
// or verifies the device against it. No operation is started here.
#include "programmer/step_outcome.h"

namespace quenlet {

struct OperationContext;

// Sends every block of the device's data (both memory areas, as they lie in
// the buffer) with request 0x43 and two 0x4C page writes per 64 KB page.
// Passed when every block went out; a failure (FailedAt::Upload, of no
// step) carries its message; stopped with nothing sent when the operator
// stopped the pass in the pump before the first block; refused with
// nothing sent when another operation runs. Draws nothing: the step that uploads shows its own
// work.
StepOutcome UploadBufferToProgrammer(OperationContext& ctx);

// The same for an operation that is already running (it holds the lock).
StepOutcome RunBufferUpload(OperationContext& ctx);

}  // namespace quenlet
