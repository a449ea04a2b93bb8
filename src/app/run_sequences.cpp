#include "app/run_sequences.h"

#include <algorithm>
#include <optional>

#include "app/application.h"
#include "app/skin_engine.h"
#include "programmer/device_compare.h"
#include "programmer/device_program.h"
#include "programmer/operation_context.h"
#include "programmer/run_controls.h"
#include "programmer/not_connected.h"
#include "programmer/single_shot_ops.h"
#include "programmer/uploads.h"
#include "state/operation_messages.h"

namespace quenlet {
namespace {

struct PassStep {
  RunBox box;
  StepOutcome (*core)(OperationContext&, int mode);
  StepOutcome (*second_area)(OperationContext&);  // the follow-up on the device's second area
};

constexpr PassStep kPassSteps[] = {
    {RunBox::CheckBox1, erase_1Click, nullptr},
    {RunBox::CheckBox2, check_1Click, nullptr},
    {RunBox::CheckBox3, program_1Click, ProgramSecondArea},
    {RunBox::CheckBox4, verify_1Click, VerifySecondArea},
    {RunBox::CheckBox5, protect_1Click, nullptr},
};

// A restored tick stays on a box the device's steps disabled: such a step
// must not run.
bool Selected(const StepPictures& view, RunBox box) {
  return view.BoxTicked(box) && view.BoxEnabled(box);
}

bool AnySelected(const StepPictures& view) {
  return std::any_of(std::begin(kPassSteps), std::end(kPassSteps),
                     [&](const PassStep& step) { return Selected(view, step.box); });
}

// The pass is running for the scope, whatever Stop does to RunArmed.
class PassScope {
 public:
  explicit PassScope(MainFormState& s) : s_(s) { s_.PassRunning = 1; }
  ~PassScope() { s_.PassRunning = 0; }
  PassScope(const PassScope&) = delete;
  PassScope& operator=(const PassScope&) = delete;

 private:
  MainFormState& s_;
};

// One pass over the selected steps, to its presented end.
PassEnd RunPass(OperationContext& ctx, OutcomePresenter& presenter, StepContext context) {
  MainFormState& s = ctx.state;
  StepPictures& view = ctx.view;
  PassScope running(s);
  s.RunArmed = 0;
  // A new pass owes nothing to the one before: a Fail left by a stop goes.
  s.RunFailed = 0;
  view.Hide(Indicator::Fail);
  RefreshStepButtons(ctx, 2);
  const bool any_step = AnySelected(view);
  if (any_step) s.RunArmed = s.RunReady;

  bool stopped = false;
  for (const PassStep& step : kPassSteps) {
    if (s.RunArmed != 1) break;
    if (!Selected(view, step.box)) continue;
    StepOutcome outcome = step.core(ctx, 1);
    if (outcome.passed() && step.second_area != nullptr && ctx.device.SecondAreaFollows()) {
      outcome = step.second_area(ctx);
    }
    presenter.Present(outcome, context);
    if (outcome.outcome == Outcome::Stopped) {
      stopped = true;
      break;
    }
    if (!outcome.passed()) {
      s.RunArmed = 0;
      s.RunFailed = 1;
      // A stop's hold lasts until the pass ends, and a failure ends it too.
      s.RunReady = 1;
      presenter.PresentPass(PassEnd::Failed, context);
      return PassEnd::Failed;
    }
  }
  PassEnd end = PassEnd::NothingRun;
  if (!stopped && s.RunArmed == 1) {
    // The counting pump: a Stop taken here still stops the pass.
    ctx.pump.PumpOnce();
    stopped = s.RunArmed != 1;
    if (!stopped) end = PassEnd::Counted;
  }
  s.RunArmed = 0;
  if (stopped || s.RunFailed == 1) end = PassEnd::Stopped;
  if (end == PassEnd::Counted) s.RunFailed = 0;
  presenter.PresentPass(end, context);
  s.RunReady = 1;
  return end;
}

// Nothing when another operation runs.
std::optional<PassEnd> AutoRunPass(OperationContext& ctx, OutcomePresenter& presenter) {
  if (ctx.lock.Busy()) return std::nullopt;
  return RunPass(ctx, presenter, StepContext::AutoRun);
}

}  // namespace

bool AutoRunSequence(OperationContext& ctx, OutcomePresenter& presenter) {
  const std::optional<PassEnd> end = AutoRunPass(ctx, presenter);
  return end && *end != PassEnd::Failed;
}

bool AutoRunSequence(Application& app) {
  return AutoRunSequence(app.operations(), app.presenter());
}

void Run_HintClick(OperationContext& ctx, OutcomePresenter& presenter) {
  if (ctx.lock.Busy()) return;
  RunPass(ctx, presenter, StepContext::Run);
}

void Run_HintClick(Application& app) {
  Run_HintClick(app.operations(), app.presenter());
}

bool AutoRun_HintClick(Application& app) {
  OperationContext& ctx = app.operations();
  if (app.NoDeviceChosen()) {
    app.presenter().FailSound();
    ctx.messages.Show(op_text::kNoDeviceChosen);
    return false;
  }
  if (AutoRunSequence(app)) return true;
  if (ctx.lock.Busy()) return false;
  // A unit pulled during the session keeps its open handle: only a fresh
  // open tells whether one is there.
  if (!ReconnectUnit(ctx.link)) {
    ShowNotConnected(ctx.messages, ctx.link.transport, ctx.state.NotConnectedText);
  }
  return false;
}

void RunOnceSequence(Application& app) {
  SkinEngine& skin = app.skin();
  skin.HoverImage("Run", "");
  Run_HintClick(app);
  skin.ReleaseImage("Run_Hint", "UP");
}

void RunBatchSequence(Application& app) {
  SkinEngine& skin = app.skin();
  skin.HoverImage("AutoRun", "");
  if (app.NoDeviceChosen()) {
    app.presenter().FailSound();
    return;
  }
  AutoRun_HintClick(app);
  // Released as the button's own mouse-up does: pressing the hover picture
  // here would leave it hidden and the button drawn pressed for good.
  skin.ReleaseImage("AutoRun_Hint", "UP");
}

void Stop_HintClick(Application& app) {
  MainFormState& s = app.state();
  OutcomePresenter& presenter = app.presenter();
  presenter.FailSound();
  // A pass is stopped from its start (its first pump comes before it arms)
  // to its counting.
  if (s.RunArmed != 1 && s.PassRunning != 1) return;
  s.StopRequest = 1;
  s.RunFailed = 1;
  presenter.StopShown();
  s.RunReady = 0;
  s.RunArmed = 0;
  s.StopRequest = 0;
}

void ZeroBtnClick(MainFormState& state) {
  if (state.ExitInProgress == 1) return;
  state.PassCount = 0;
}

void InstallRunSequences(Application& app) {
  ShellCommands& c = app.commands();
  c.run = [&app] {
    if (!app.SaidNoDeviceChosen()) Run_HintClick(app);
  };
  c.auto_run = [&app] { AutoRun_HintClick(app); };
  c.stop = [&app] { Stop_HintClick(app); };
  c.zero_counter = [&app] { ZeroBtnClick(app.state()); };
}

}  // namespace quenlet
