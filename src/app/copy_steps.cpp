#include "app/copy_steps.h"

#include <array>
#include <memory>

#include "app/application.h"
#include "buffer/load_pipeline.h"
#include "buffer/save_pipeline.h"
#include "programmer/device_compare.h"
#include "programmer/device_program.h"
#include "programmer/device_read.h"
#include "programmer/held_data_sum.h"
#include "programmer/operation_context.h"
#include "programmer/operation_frame.h"
#include "programmer/run_controls.h"
#include "programmer/single_shot_ops.h"
#include "programmer/uploads.h"
#include "state/operation_messages.h"

namespace quenlet {
namespace {

// After Read and Load: a project keeps its run boxes' ticks, a device chosen
// in the dialog gets every step it has ticked.
int RefreshModeAfterLoad(const OperationContext& ctx) {
  return ctx.state.ProjectActive == 1 ? 2 : 0;
}

}  // namespace

CopySteps::CopySteps(OperationContext& ctx, CopyStepHooks hooks)
    : ctx_(ctx), hooks_(std::move(hooks)) {}

void CopySteps::Present(const StepOutcome& outcome, bool pass_sound) {
  ctx_.outcomes.Present(outcome, StepContext::Single, pass_sound);
}

void CopySteps::Click(Step step, Layer layer) {
  const bool normal = layer == Layer::n;
  const bool result = layer == Layer::p || layer == Layer::f;
  switch (step) {
    case Step::Erase:
    case Step::Blank:
    case Step::Protect:
      if (normal) {
        RefreshStepButtons(ctx_, 2);
        if (step == Step::Erase) Present(erase_1Click(ctx_, 0));
        if (step == Step::Blank) Present(check_1Click(ctx_, 0));
        if (step == Step::Protect) Present(protect_1Click(ctx_, 0));
      } else if (result) {
        GuardedCall(step, layer);
      }
      break;
    case Step::Program:
      if (normal) {
        RefreshStepButtons(ctx_, 2);
        ProgramStep(0);
      } else if (result) {
        GuardedCall(step, layer);
      }
      break;
    case Step::Verify:
      if (normal) {
        VerifyStep();
      } else if (result) {
        GuardedCall(step, layer);
      }
      break;
    case Step::Read:
      if (normal) {
        ReadStep(false);
      } else if (result) {
        GuardedCall(step, layer);
      }
      break;
    case Step::Confirm:
      if (normal) {
        Present(confirm_nClick(ctx_));
      } else if (result) {
        ConfirmStep();
      }
      break;
    case Step::Load:
    case Step::Save:
      if (normal) {
        ctx_.view.Hide(step, Layer::n);
      } else if (layer == Layer::h) {
        step == Step::Load ? LoadStep() : SaveStep();
      }
      break;
    case Step::Edit:
      if (normal || layer == Layer::h) EditStep(layer == Layer::h);
      break;
    default:
      break;
  }
}

void CopySteps::GuardedCall(Step step, Layer layer) {
  StepPictures& view = ctx_.view;
  const bool keep_mode = (step == Step::Verify && layer == Layer::p) || step == Step::Read;
  RefreshStepButtons(ctx_, keep_mode ? 2 : 1);
  if (step == Step::Verify) {
    view.Hide(step, Layer::n);
    view.Hide(step, Layer::h);
    view.Show(step, Layer::w);
  } else if (step == Step::Read) {
    view.Hide(step, Layer::n);
    view.Hide(step, Layer::h);
    view.Hide(step, Layer::w);
    view.Show(step, Layer::p);
  } else {
    view.Show(step, Layer::n);
    view.Show(step, Layer::w);
  }
  // The step runs again: no Pass is claimed for it before it has passed.
  view.Hide(Indicator::Pass);
  view.Show(Indicator::Wait);

  switch (step) {
    case Step::Erase:
      Present(erase_1Click(ctx_, 2));
      break;
    case Step::Blank:
      Present(check_1Click(ctx_, 2));
      break;
    case Step::Program:
      ProgramStep(2);
      break;
    case Step::Protect:
      Present(protect_1Click(ctx_, 2));
      break;
    case Step::Verify:
      // A high-voltage margin pass is never in progress here (margin verify
      // is not offered), so the verify always runs.
      if (ctx_.device.Option_Fuse_Type == 1 || ctx_.state.MarginPass != 2) VerifyStep();
      break;
    case Step::Read:
      ReadStep(true);
      break;
    default:
      break;
  }
}

void CopySteps::ProgramStep(int mode) {
  StepOutcome outcome = program_1Click(ctx_, mode);
  const bool second = outcome.passed() && ctx_.device.SecondAreaFollows();
  if (second) outcome = ProgramSecondArea(ctx_);
  Present(outcome);
  if (second && outcome.outcome == Outcome::Failed) {
    // A second area that failed ends the step as a failed pass step would.
    StepFail(ctx_);
    ctx_.state.RunFailed = 1;
  }
}

void CopySteps::VerifyStep() {
  RefreshStepButtons(ctx_, 2);
  if (ctx_.device.Option_Fuse_Type != 1) {
    ctx_.state.MarginPass = 1;
    StepOutcome outcome = verify_1Click(ctx_, 0);
    if (outcome.passed() && ctx_.device.SecondAreaFollows()) outcome = VerifySecondArea(ctx_);
    Present(outcome);
    return;
  }
  // The programmer verifies the device against the data it holds.
  const Step step = Step::Verify;
  OperationGuard guard(ctx_.lock);
  if (!guard.Acquired()) return;
  StepOutcome outcome = PrepareHeldDataCompare(ctx_, step);
  if (outcome.passed()) {
    outcome = HeldDataCompare(ctx_, step, {op_text::kError49CommandFail, nullptr, nullptr});
  }
  Present(outcome);
}

void CopySteps::ReadStep(bool pass_sound) {
  StepPictures& view = ctx_.view;
  view.Hide(Step::Read, Layer::n);
  view.Hide(Step::Read, Layer::h);
  view.Show(Step::Read, Layer::w);
  view.Show(Step::Read, Layer::p);
  view.Show(Step::Read, Layer::f);
  view.Hide(Indicator::Pass);
  RefreshStepButtons(ctx_, RefreshModeAfterLoad(ctx_));
  const StepOutcome read = readClick(ctx_);
  const bool confirm =
      read.passed() && ctx_.record.ReadDataValid == 1 && view.BoxTicked(RunBox::check_confirm);
  // With a confirm to follow, the step's one pass sound is the confirm's.
  Present(read, pass_sound && !confirm);
  if (confirm) Present(AutoConfirm());
}

StepOutcome CopySteps::AutoConfirm() {
  StepOutcome outcome;
  if (ctx_.device.Option_Fuse_Type != 1) {
    outcome = ConfirmDevice(ctx_, 2);
    if (outcome.passed() && ctx_.device.SecondAreaFollows()) outcome = ConfirmSecondArea(ctx_);
  } else {
    outcome = HeldConfirm(true);
  }
  // A second confirm needs a new read.
  ctx_.record.ReadDataValid = 0;
  return outcome;
}

StepOutcome CopySteps::HeldConfirm(bool automatic) {
  // Two programmer-side compares against the data in the buffer, one after
  // the other. The read's automatic confirm tells its failures in its own
  // words, an unreadable status included.
  const Step step = Step::Confirm;
  OperationGuard guard(ctx_.lock);
  if (!guard.Acquired()) return StepOutcome::Refuse(step, Refusal::Busy);
  // No voltage of the user's is ever 0 V: 0 stands for none, the read vcc.
  const int32_t vcc = automatic && ctx_.state.ProgrammerHasData == 1 ? ctx_.state.UserVcc.vcc : 0;
  StepOutcome outcome = PrepareHeldDataCompare(ctx_, step, vcc);
  const std::array<HeldCompareTexts, 2> texts =
      automatic
          ? std::array<HeldCompareTexts, 2>{{{op_text::kCommandFail49, op_text::kCommandFail42,
                                              op_text::kCommandFail42},
                                             {op_text::kCommandFail49, nullptr,
                                              op_text::kCommandFail42}}}
          : std::array<HeldCompareTexts, 2>{{{op_text::kError49CommandFail, nullptr, nullptr},
                                             {op_text::kError49CommandFail, nullptr, nullptr}}};
  for (const HeldCompareTexts& run : texts) {
    if (!outcome.passed()) break;
    outcome = HeldDataCompare(ctx_, step, run);
  }
  return outcome;
}

void CopySteps::ConfirmStep() {
  StepPictures& view = ctx_.view;
  const Step step = Step::Confirm;
  RefreshStepButtons(ctx_, 2);
  view.Show(step, Layer::n);
  view.Show(step, Layer::w);
  view.Hide(Indicator::Pass);
  view.Show(Indicator::Wait);

  StepOutcome outcome;
  if (ctx_.device.Option_Fuse_Type == 1) {
    // The read voltages go up with the data, so the compares run at them.
    outcome = HeldConfirm(false);
  } else {
    outcome = ConfirmDevice(ctx_, 2);
    if (outcome.passed() && ctx_.device.SecondAreaFollows()) outcome = ConfirmSecondArea(ctx_);
  }
  Present(outcome);
}

void CopySteps::LoadStep() {
  StepPictures& view = ctx_.view;
  if (ctx_.state.FuseMode == 1) {
    if (hooks_.fuse.load) hooks_.fuse.load();
    view.Show(Indicator::Multi);
    view.Show(Indicator::Multi_Hint);
    RefreshStepButtons(ctx_, RefreshModeAfterLoad(ctx_));
    return;
  }
  view.Hide(Step::Type, Layer::h);
  // Only data that really arrived goes on: a damaged file or a cancelled
  // dialog leaves the unit and the sum alone.
  const LoadStepResult load = hooks_.load_file ? hooks_.load_file() : LoadStepResult{};
  if (load.loaded) {
    if (ctx_.device.Option_Fuse_Type == 1) {
      const StepOutcome download = DownloadToProgrammer(load.driver_failed);
      if (!download.passed()) {
        Present(download);
        return;
      }
    }
    EnableRunControls(ctx_);
    view.Show(Indicator::Multi);
    view.Show(Indicator::Multi_Hint);
    RefreshStepButtons(ctx_, RefreshModeAfterLoad(ctx_));
  }
  // The dialog wanted a device first: the Type step, which comes back here
  // once it has one. One round trip, whatever the dialogs leave behind.
  if (ctx_.state.LoadNeedsDevice == 1 && !load_waits_for_type_ && hooks_.type_step) {
    load_waits_for_type_ = true;
    hooks_.type_step();
    load_waits_for_type_ = false;
  }
}

StepOutcome CopySteps::DownloadToProgrammer(bool driver_failed) {
  const Step none = Step::Count;
  ProgrammerLink& link = ctx_.link;
  if (!ReconnectUnit(link)) {
    StepOutcome o = NoUnitOutcome(ctx_, none);
    o.sound_first = false;
    return o;
  }
  // The load's device reload could not send the driver to the unit (it has
  // said so): the unit is unfit for the download, and nothing goes out.
  if (driver_failed) return StepOutcome::Told(none, FailedAt::Upload);
  // Each failing has told why.
  if (!UploadAlgorithm(link) || !SendDeviceParams(link) || !SendDefaultDriverFile(link)) {
    return StepOutcome::Told(none, FailedAt::Upload);
  }
  PutReadVoltages(ctx_);
  StepOutcome sum = RunHeldDataSum(ctx_, true);
  if (sum.at == FailedAt::StatusError || sum.at == FailedAt::StatusUnread) {
    // The programmer refused the data it holds: the program step shows it.
    sum.step = Step::Program;
  }
  if (!sum.passed()) return sum;
  ctx_.state.ProgrammerHasData = 1;
  if (ctx_.option_pages) ctx_.option_pages->StoreUserPageValues();
  return sum;
}

void CopySteps::SaveStep() {
  if (ctx_.state.FuseMode == 1) {
    if (hooks_.fuse.save) hooks_.fuse.save();
  } else if (hooks_.save_file) {
    hooks_.save_file();
  }
}

void CopySteps::EditStep(bool fuse_editor) {
  if (fuse_editor && ctx_.state.FuseMode == 1) {
    if (hooks_.copy_page) hooks_.copy_page();
    EnableRunControls(ctx_);
    if (hooks_.fuse.show) hooks_.fuse.show();
    return;
  }
  if (hooks_.edit_page) hooks_.edit_page();
}

void InstallCopySteps(Application& app, FuseEditorSteps fuse) {
  CopyStepHooks hooks;
  hooks.load_file = [&app] {
    const uint64_t loads = app.loader().Loads();
    LoadSaveContext context = app.LoadSave();
    LoadStepResult result;
    result.loaded = LoadFileClick(context);
    result.driver_failed =
        app.loader().Loads() != loads && app.loader().LastOutcome().driver == DriverUpload::Failed;
    return result;
  };
  hooks.save_file = [&app] {
    LoadSaveContext context = app.LoadSave();
    SaveFileClick(context);
  };
  hooks.type_step = [&app] {
    if (const auto& type = app.commands().step(Step::Type)) type(Layer::h);
  };
  hooks.edit_page = [&app] { app.EditClick(); };
  hooks.copy_page = [&app] { app.CopyBtnClick(); };
  hooks.fuse = std::move(fuse);
  // The checksum button beside the sum field: the sum shows the result, no
  // pass sound.
  app.commands().checksum = [&app] {
    app.presenter().Present(v_HintClick(app.operations()), StepContext::Single, false);
  };
  auto steps = std::make_shared<CopySteps>(app.operations(), std::move(hooks));
  for (Step step : {Step::Load, Step::Save, Step::Edit, Step::Read, Step::Confirm, Step::Erase,
                    Step::Blank, Step::Program, Step::Verify, Step::Protect}) {
    app.commands().step(step) = [steps, step](Layer layer) { steps->Click(step, layer); };
  }
}

}  // namespace quenlet
