#pragma once
// The one place that shows how device work ended. The operations report
// outcomes (StepOutcome) and draw only their progress; this presenter turns
// each outcome into the step's result pictures, the result box (Pass, Wait,
// Fail), the pass and fail sounds and the pass counter, and keeps what a
// screen reader says of the last result. The link's common failure
// indication (a transfer that failed) comes here too.
//
// Its rules, whoever ran the step:
//  - a step that passed shows `_p` and Pass; a single step sounds the pass
//    once (a step of two memory areas only when both passed); a step of a
//    pass never sounds on its own;
//  - a step that failed or was refused shows `_f` on top, never Pass, and
//    tells its messages between its fail sounds;
//  - a step the operator stopped before its device work looks as before it
//    began;
//  - a pass counts only when it ran to its end with no stop seen; a failed
//    or stopped pass shows Fail.
#include <array>
#include <functional>
#include <string>

#include "programmer/step_fail_sink.h"
#include "programmer/step_outcome.h"
#include "programmer/step_pictures.h"

namespace quenlet {

class EventPump;
class Messages;
class Sound;
struct MainFormState;

// How a Run or AutoRun pass ended.
enum class PassEnd {
  Counted,     // every ticked step passed: the counter goes up
  NothingRun,  // no step was ticked
  Failed,      // a step failed
  Stopped,     // the operator stopped it
};

class OutcomePresenter : public OutcomeView, public StepFailSink {
 public:
  OutcomePresenter(StepPictures& view, MainFormState& state, Sound& sound, EventPump& pump,
                   Messages& messages)
      : view_(view), state_(state), sound_(sound), pump_(pump), messages_(messages) {}

  void Present(const StepOutcome& outcome, StepContext context = StepContext::Single,
               bool pass_sound = true) override;
  // The common failure indication: Pass and Wait hidden, the fail sound of
  // the chosen kind when sounds are on.
  void StepFail() override;

  // The end of a Run (`context` Run) or AutoRun pass.
  void PresentPass(PassEnd end, StepContext context);
  // The fail sound of the chosen kind, whatever the sound option (Stop, a
  // pass asked for with no device).
  void FailSound();
  // A pass stopped by the operator: Fail and "User Stop".
  void StopShown();

  // What a screen reader says of the last result of `step` ("passed",
  // "failed: ...", empty before any), and of the last pass.
  const std::string& StepSummary(Step step) const;
  const std::string& PassSummary() const { return pass_summary_; }
  // Called after each presentation.
  void SetPresentedHandler(std::function<void()> handler) { presented_ = std::move(handler); }

 private:
  void ShowStepResult(const StepOutcome& outcome);
  void Presented() {
    if (presented_) presented_();
  }

  StepPictures& view_;
  MainFormState& state_;
  Sound& sound_;
  EventPump& pump_;
  Messages& messages_;
  std::array<std::string, static_cast<size_t>(Step::Count) + 1> step_summary_;
  std::string pass_summary_;
  std::function<void()> presented_;
};

}  // namespace quenlet
