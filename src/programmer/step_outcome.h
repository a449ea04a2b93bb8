#pragma once
// What a device operation did, as the operation reports it. The operations
// draw only their progress (the working picture, Wait, the progress bar);
// the program's one presenter turns an outcome into the step's result
// pictures, the result box, the sounds and the pass counter, so that no
// operation can decide on its own that a step passed.
#include <cstdint>
#include <string>
#include <vector>

#include "programmer/step_pictures.h"

namespace quenlet {

enum class Outcome {
  Passed,
  Failed,   // a request failed, the status reported an error, or the chip differs
  Stopped,  // the operator's Stop was seen before the step began its device work
  Refused,  // nothing was sent: the device could not be reloaded, or another operation runs
};

// Where a failed operation stopped.
enum class FailedAt {
  None,
  Memory,        // no data buffer or fuse map, no staging block, a buffer that could not grow
  Geometry,      // the device's sizes or read routine give nothing to transfer
  Unit,          // no unit answered a reconnect
  Params,        // request 0x47 with the parameter block
  Announce,      // request 0x43
  AreaWrite,     // request 0x47 for an area, or the bulk write that follows it
  WriteRequest,  // request 0x4C
  WriteBulk,     // a 32 KB bulk write
  Run,           // request 0x49
  StatusUnread,  // request 0x42 failed or came back short
  StatusError,   // status bytes 0 or 1 not 0
  ReadRequest,   // request 0x4B
  ReadBulk,      // a 32 KB bulk read
  InfoRequest,   // request 0x46
  InfoRead,      // the 256-byte read after request 0x46
  Upload,        // the buffer upload before a held-data operation
  Differs,       // the device differs from the buffer
};

enum class Refusal {
  None,
  Busy,      // another operation runs: nothing is shown
  Reload,    // the device record could not be reloaded (the loader has said why)
  NoDevice,  // the record holds no device (its file is gone or holds no device)
};

// After a status error of a read, verify or confirm the Copy page is made
// ready for a new start: the step's normal picture and the load step, and
// for read and confirm also erase and blank check.
enum class RestorePage { None, Step, StepEraseAndBlank };

struct StepOutcome {
  Outcome outcome = Outcome::Passed;
  Step step = Step::Count;
  FailedAt at = FailedAt::None;
  Refusal refusal = Refusal::None;
  // Differs: the buffer address of the first differing byte, and how many differ.
  uint64_t first_difference = 0;
  uint64_t differences = 0;
  // What the operator is told of a failure or refusal, in the program's
  // order: the fail sound before the messages (the reads and confirm), the
  // messages, the failure picture, and the fail sound after it unless the
  // link has sounded it already.
  bool sound_first = false;
  std::vector<std::string> messages;
  bool sound_after = true;
  RestorePage restore = RestorePage::None;

  bool passed() const { return outcome == Outcome::Passed; }
  // What a screen reader says of it: "passed", "failed: ...", "stopped", ...
  std::string Summary() const;

  static StepOutcome Pass(Step step);
  static StepOutcome Stop(Step step);
  static StepOutcome Refuse(Step step, Refusal why, std::vector<std::string> messages = {});
  static StepOutcome Fail(Step step, FailedAt at, std::vector<std::string> messages = {});
  // A failure the link has told already (its message and fail sound): only
  // the step's failure picture is left to show.
  static StepOutcome Told(Step step, FailedAt at);
  // A failure told with the fail sound before its messages and none after.
  static StepOutcome SoundedFirst(Step step, FailedAt at, std::vector<std::string> messages);
};

// Who ran the step: a single step of the operator's, or a step of a Run or
// AutoRun pass (which shows its own Pass at the pass's end).
enum class StepContext { Single, Run, AutoRun };

// The program's presenter, as the callers of the operations reach it.
class OutcomeView {
 public:
  virtual ~OutcomeView() = default;
  // `pass_sound`: whether a pass of this step sounds (a single step's own
  // rule); steps of a pass never sound on their own.
  virtual void Present(const StepOutcome& outcome, StepContext context = StepContext::Single,
                       bool pass_sound = true) = 0;
};

}  // namespace quenlet
