#pragma once
// The device operations that move no data pages: erase, blank check and
// protect, the Copy page's checksum button and the engineering panel's
// program test.
//
// Mode of a core: 0 a plain click on the step picture or a test button, 1 a
// run sequence, 2 a click on the step's passed or failed picture (which also
// shows the working picture while the message queue runs).
//
// A core passes only when its requests and the status request succeeded
// with status bytes 0 and 1 both 0. It is stopped, with nothing sent, when
// the operator stopped the pass in the pump before its device work, and
// refused, with nothing sent, when another operation runs or the device
// could not be reloaded.
#include "programmer/step_outcome.h"

namespace quenlet {

struct OperationContext;

StepOutcome erase_1Click(OperationContext& ctx, int mode);
StepOutcome check_1Click(OperationContext& ctx, int mode);
StepOutcome protect_1Click(OperationContext& ctx, int mode);

// The checksum button of the buffer page: the programmer's sum of the data it
// holds (devices whose programmer keeps the data), else the buffer's sum
// over the device size; shown in the checksum field, red when it changed.
// The outcome is of no step (Step::Count).
StepOutcome v_HintClick(OperationContext& ctx);

// The hidden program test: a 2048-byte upload from the buffer, then
// operation 2. Passed when the status came back clean.
StepOutcome progClick(OperationContext& ctx);

}  // namespace quenlet
