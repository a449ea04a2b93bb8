/*
 * Turns the outcomes that operations report into the step's picture layers, the Pass, Wait and
 * Fail box, the sounds and the screen-reader summaries. Present handles one step outcome and
 * PresentPass the end of a Run or AutoRun pass. Each stores its summary before it draws and then
 * calls the presented handler, so a listener always reads the new text.
 */
#include "app/outcome_presenter.h"

#include "app/run_sequences.h"
#include "platform/strprintf.h"
#include "platform/user_interfaces.h"
#include "programmer/step_fail.h"
#include "state/main_form_state.h"

namespace quenlet {
namespace {

// Step::Count marks an outcome with no tile: it gets a summary and its messages but no layers, no
// Pass and no pass sound.
bool HasTile(Step step) {
  return step != Step::Count;
}

// After a status error of a read, verify or confirm: the Copy page ready
// for a new start.
void RestoreCopyPage(StepPictures& view, Step step, bool with_erase_and_blank) {
  view.Enable(Control::Panel7, true);
  view.Enable(Control::CopyReadBtn, true);
  view.Show(step, Layer::n);
  view.Show(step, Layer::w);
  for (Layer layer : {Layer::n, Layer::h, Layer::w}) view.Show(Step::Load, layer);
  // True only for RestorePage::StepEraseAndBlank; then the Erase and Blank buttons and tiles come
  // back as well.
  if (with_erase_and_blank) {
    view.Enable(Control::CopyEraseBtn, true);
    view.Enable(Control::CopyCheckBtn, true);
    for (Step s : {Step::Erase, Step::Blank}) {
      for (Layer layer : {Layer::n, Layer::h, Layer::w}) view.Show(s, layer);
    }
  }
}

}  // namespace

void OutcomePresenter::Present(const StepOutcome& outcome, StepContext context, bool pass_sound) {
  // A refusal because another operation is busy changes nothing, summary included, and the
  // presented handler is not called.
  if (outcome.outcome == Outcome::Refused && outcome.refusal == Refusal::Busy) return;
  step_summary_[static_cast<size_t>(outcome.step)] = outcome.Summary();
  ShowStepResult(outcome);
  switch (outcome.outcome) {
    case Outcome::Passed:
      if (HasTile(outcome.step)) view_.Show(Indicator::Pass);
      // Only a single step sounds its own pass. Inside a Run or AutoRun pass the sound is left to
      // PresentPass, and pass_sound false silences it.
      if (context == StepContext::Single && pass_sound && HasTile(outcome.step) &&
          state_.SoundOn == 1) {
        PlayPassSound(sound_);
      }
      break;
    case Outcome::Stopped:
      break;
    case Outcome::Failed:
    case Outcome::Refused:
      view_.Hide(Indicator::Pass);
      view_.Hide(Indicator::Wait);
      // sound_first and sound_after let an outcome put its fail sound before its messages, after
      // them, or on both sides.
      if (outcome.sound_first) StepFail();
      for (const std::string& text : outcome.messages) messages_.Show(text);
      if (outcome.sound_after) StepFail();
      break;
  }
  Presented();
}

void OutcomePresenter::ShowStepResult(const StepOutcome& outcome) {
  const Step step = outcome.step;
  if (!HasTile(step)) return;
  switch (outcome.outcome) {
    case Outcome::Passed:
      for (Layer layer : {Layer::n, Layer::h, Layer::w, Layer::f}) view_.Hide(step, layer);
      view_.Show(step, Layer::p);
      break;
    case Outcome::Stopped:
      // Nothing was done: the step looks as it did before.
      view_.Hide(step, Layer::w);
      view_.Show(step, Layer::n);
      view_.Show(step, Layer::h);
      break;
    case Outcome::Failed:
    case Outcome::Refused:
      // The failure on top, where the operator looks.
      for (Layer layer : {Layer::n, Layer::h, Layer::w, Layer::p}) view_.Hide(step, layer);
      view_.Show(step, Layer::f);
      if (outcome.restore != RestorePage::None) {
        RestoreCopyPage(view_, step, outcome.restore == RestorePage::StepEraseAndBlank);
      }
      break;
  }
}

void OutcomePresenter::StepFail() {
  quenlet::StepFail(view_, state_, sound_, pump_);
}

void OutcomePresenter::PresentPass(PassEnd end, StepContext context) {
  const char* said = "PASS";
  switch (end) {
    case PassEnd::Counted:
      // Only a counted pass raises PassCount. The pass sound plays here for Run only, so AutoRun
      // ends a counted pass silently.
      ++state_.PassCount;
      view_.Hide(Indicator::Fail);
      view_.Show(Indicator::Pass);
      view_.Show(Indicator::Wait);
      if (context == StepContext::Run && state_.SoundOn == 1) PlayPassSound(sound_);
      break;
    case PassEnd::NothingRun:
      // Nothing was asked of the chip: AutoRun still ends on Pass, Run is silent.
      if (context == StepContext::AutoRun) view_.Show(Indicator::Pass);
      said = "nothing run";
      break;
    case PassEnd::Failed:
    case PassEnd::Stopped:
      StepFail();
      view_.Hide(Indicator::Pass);
      view_.Show(Indicator::Fail);
      said = end == PassEnd::Failed ? "FAIL" : "stopped";
      break;
  }
  // After three counted passes and then a failure, this reads "Last pass: FAIL, 3 passes".
  pass_summary_ = strprintf("Last pass: %s, %u passes", said, state_.PassCount);
  Presented();
}

void OutcomePresenter::FailSound() {
  PlayFailSound(sound_, pump_, state_.SoundKind);
}

void OutcomePresenter::StopShown() {
  view_.Hide(Indicator::Pass);
  view_.Hide(Indicator::Wait);
  view_.Show(Indicator::Fail);
  messages_.Show(kUserStopText);
}

const std::string& OutcomePresenter::StepSummary(Step step) const {
  // step_summary_ holds Count + 1 entries, so Step::Count is a valid index; any entry stays empty
  // until its step is presented.
  return step_summary_[static_cast<size_t>(step)];
}

}  // namespace quenlet
