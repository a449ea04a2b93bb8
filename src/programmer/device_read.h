#pragma once
// Reading the device into the data buffer (or, for a fuse device, the fuse
// map): the read step's core with its byte-wide and word-wide routines and
// their second-area counterparts.
#include "programmer/step_outcome.h"

namespace quenlet {

struct OperationContext;

// The read step's core: reloads the device and reads its main area with the
// routine that the high byte of read_mode names (0 or 1 bytes, 4 words),
// then the second area when there is one; enables the run controls. For
// devices of option types 2 and 3 it then has the programmer prepare the
// option page and reads it. Passed when all of it was read (ReadDataValid
// is then 1); failed where it stopped (an unknown routine included);
// refused with nothing sent.
StepOutcome readClick(OperationContext& ctx);

// The routines of readClick; callers hold the operation lock.
StepOutcome ReadDeviceBytes(OperationContext& ctx);
StepOutcome ReadDeviceWords(OperationContext& ctx);
StepOutcome ReadSecondAreaBytes(OperationContext& ctx);
StepOutcome ReadSecondAreaWords(OperationContext& ctx);

}  // namespace quenlet
