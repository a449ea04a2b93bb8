#pragma once
// Programming the device from the data buffer (or, for a fuse device, the
// fuse map): the main memory area, and the second memory area that the
// program step runs after it.
#include "programmer/step_outcome.h"

namespace quenlet {

struct OperationContext;

// Mode 0 a step picture, 1 a run sequence, 2 a passed or failed picture.
// Passed when every page was programmed with a clean status; failed where
// it stopped; stopped with nothing sent when the operator stopped the pass
// in the pump before the first page; refused with nothing sent.
StepOutcome program_1Click(OperationContext& ctx, int mode);

// The device's second memory area, from the buffer bytes directly behind the
// main area's, right after program_1Click passed (the record it loaded
// serves). Same outcomes.
StepOutcome ProgramSecondArea(OperationContext& ctx);

}  // namespace quenlet
