#pragma once
// The programmer's own sum of the data it holds, for devices whose
// programmer keeps the data (Option_Fuse_Type 1): the buffer goes up,
// operation 0x0B sums it inside the programmer and the status block carries
// the 16-bit result. The device dialog's OK, the checksum dialog, the load
// step and the project run all ask for it; each keeps its own reconnect,
// voltages and what it does afterwards, and presents the outcome.
#include <cstdint>

#include "programmer/protocol.h"
#include "programmer/step_outcome.h"

namespace quenlet {

struct OperationContext;

// Under the operation guard: uploads the buffer, runs operation 0x0B and
// reads the status; on a clean status SumEdit shows the programmer's sum in
// 8 hexadecimal digits, in the window-text colour when it equals
// LastChecksum, else red with LastChecksum taking it. With
// `read_info_block` the programmer's 256-byte option block is then read
// into InfoBlock (left as it was when the read fails). SumEdit is left as
// it was by every failure before the sum. The outcome is of no step
// (Step::Count); a refused start sends nothing. `uploaded`, when given,
// tells whether the buffer reached the unit.
StepOutcome RunHeldDataSum(OperationContext& ctx, bool read_info_block, bool* uploaded = nullptr);

// --- the pieces the other held-data paths share ---

// Inside a running operation: the buffer upload, request 0x49 with
// `operation` and the status request. `status` holds the reply when it passed.
StepOutcome RunProgrammerSum(OperationContext& ctx, uint8_t operation, ProgrammerStatus& status);

// Request 0x46 (0x0E00, 0x0100) and the 256-byte bulk read into InfoBlock,
// which changes only when both succeeded. Shows nothing: returns nullptr,
// or the text of the failed step.
const char* ReadInfoBlock(OperationContext& ctx);
// The outcome of ReadInfoBlock's failure `text` for `step`: the fail sound, then the text.
StepOutcome InfoBlockFailed(Step step, const char* text);

// SumEdit := `sum` in 8 hexadecimal digits, coloured by LastChecksum: equal
// window text, else red and LastChecksum := sum.
void ShowSumAgainstLast(OperationContext& ctx, uint32_t sum);

// No unit answered a reconnect: the fail sound, then NotConnectedText.
StepOutcome NoUnitOutcome(const OperationContext& ctx, Step step);

}  // namespace quenlet
