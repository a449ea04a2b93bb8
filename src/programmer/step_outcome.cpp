/*
 * Turns a StepOutcome into the one-line text read out for it, and builds outcomes through
 * factories. Each factory starts from Pass, so the step is set in one place and every other field
 * keeps its declared default. Summary picks its text by outcome. A failure prefers the first
 * operator message and falls back to a fixed phrase per FailedAt, taken from Where.
 */
#include "programmer/step_outcome.h"

#include "platform/strprintf.h"

namespace quenlet {
namespace {

// Fallback phrase for a failure with no messages. Differs never reaches here because Summary
// handles it first, and None lands on the default "failed".
const char* Where(FailedAt at) {
  switch (at) {
    case FailedAt::Memory:
      return "not enough memory";
    case FailedAt::Geometry:
      return "the device file gives nothing to transfer";
    case FailedAt::Unit:
      return "no unit answered";
    case FailedAt::Params:
      return "the parameter block (request 0x47) was not taken";
    case FailedAt::Announce:
      return "request 0x43 failed";
    case FailedAt::AreaWrite:
      return "request 0x47 or its data failed";
    case FailedAt::WriteRequest:
      return "request 0x4C failed";
    case FailedAt::WriteBulk:
      return "a data write failed";
    case FailedAt::Run:
      return "request 0x49 failed";
    case FailedAt::StatusUnread:
      return "the status (request 0x42) could not be read";
    case FailedAt::StatusError:
      return "the unit reported an error";
    case FailedAt::ReadRequest:
      return "request 0x4B failed";
    case FailedAt::ReadBulk:
      return "a data read failed";
    case FailedAt::InfoRequest:
      return "request 0x46 failed";
    case FailedAt::InfoRead:
      return "the option block read failed";
    case FailedAt::Upload:
      return "the data upload failed";
    default:
      return "failed";
  }
}

}  // namespace

std::string StepOutcome::Summary() const {
  switch (outcome) {
    case Outcome::Passed:
      return "passed";
    case Outcome::Stopped:
      return "stopped";
    case Outcome::Refused:
      // Busy ignores any messages. Reload, NoDevice and None use the first message, or the load
      // text when there is none.
      if (refusal == Refusal::Busy) return "not started: another operation runs";
      return messages.empty() ? std::string("not started: the device could not be loaded")
                              : "not started: " + messages.front();
    case Outcome::Failed:
      break;
  }
  // Differs example: 3 differences with the first at 0x1A2 gives "failed: 3 bytes differ, the
  // first at 00001A2", with the address padded to seven hex digits.
  if (at == FailedAt::Differs) {
    return strprintf("failed: %llu bytes differ, the first at %07llX",
                     static_cast<unsigned long long>(differences),
                     static_cast<unsigned long long>(first_difference));
  }
  return std::string("failed: ") + (messages.empty() ? Where(at) : messages.front());
}

StepOutcome StepOutcome::Pass(Step step) {
  StepOutcome o;
  o.step = step;
  return o;
}

StepOutcome StepOutcome::Stop(Step step) {
  StepOutcome o = Pass(step);
  o.outcome = Outcome::Stopped;
  return o;
}

StepOutcome StepOutcome::Refuse(Step step, Refusal why, std::vector<std::string> messages) {
  StepOutcome o = Pass(step);
  o.outcome = Outcome::Refused;
  o.refusal = why;
  o.messages = std::move(messages);
  return o;
}

StepOutcome StepOutcome::Fail(Step step, FailedAt at, std::vector<std::string> messages) {
  StepOutcome o = Pass(step);
  o.outcome = Outcome::Failed;
  o.at = at;
  o.messages = std::move(messages);
  return o;
}

// Passes no messages, so Summary falls back to the phrase from Where.
StepOutcome StepOutcome::Told(Step step, FailedAt at) {
  StepOutcome o = Fail(step, at);
  o.sound_after = false;
  return o;
}

// sound_after is cleared so the fail sound plays once, before the messages.
StepOutcome StepOutcome::SoundedFirst(Step step, FailedAt at, std::vector<std::string> messages) {
  StepOutcome o = Fail(step, at, std::move(messages));
  o.sound_first = true;
  o.sound_after = false;
  return o;
}

}  // namespace quenlet
