/*
 * Compares the device with the buffer or fuse map, for verify, confirm and their second-area
 * forms. A Dress picks the step, the block operation, confirm's failure rules and whether the main
 * area is meant. PlanCompare plans and readies the source. RunCompare runs the plan through the
 * block engine, stores the mismatch count in the record and maps any failure through
 * CompareFailure. Devices with Option_Fuse_Type 1 instead upload the buffer and have the
 * programmer compare it (PrepareHeldDataCompare, then HeldDataCompare). The click handlers take
 * the operation lock and check for a refusal before anything is planned.
 */
#include "programmer/device_compare.h"

#include <optional>
#include <vector>

#include "programmer/block_engine.h"
#include "programmer/buffer_upload.h"
#include "programmer/operation_frame.h"
#include "programmer/run_controls.h"
#include "state/operation_messages.h"

namespace quenlet {
namespace {

// One compare in its dress: the step whose pictures it shows, and whether it
// follows confirm's failure rules (the fail sound before the message,
// confirm's status texts) and restores the Copy page after a status error.
struct Dress {
  Step step;
  BlockOperation operation;
  bool confirm_rules;
  // True only for the main area: only then does a status error set RunReady and restore a page,
  // and only then does a pass fill the progress bar.
  bool main_area;
};

// The second-area dresses keep Verify's or Confirm's step and rules but plan CompareSecond.
constexpr Dress kVerify{Step::Verify, BlockOperation::Verify, false, true};
constexpr Dress kConfirm{Step::Confirm, BlockOperation::Confirm, true, true};
constexpr Dress kVerifySecond{Step::Verify, BlockOperation::CompareSecond, false, false};
constexpr Dress kConfirmSecond{Step::Confirm, BlockOperation::CompareSecond, true, false};

// Chooses the protected texts in StatusTexts: no operation errors and SystemErrors() of exactly 4.
bool Protected(const ProgrammerStatus& s) {
  return s.OperationErrors() == 0 && s.SystemErrors() == 4;
}

// The status texts of a compare whose status reports an error.
std::vector<std::string> StatusTexts(const Dress& dress, bool word_wide, bool second_half,
                                     const ProgrammerStatus& status) {
  // Verify always gets the one protected text. Confirm chooses by width and, for word-wide
  // devices, by whether the failing page's block address is nonzero. For example, a byte-wide
  // confirm with a protected status gives {kProtectedUpper, kProtectedCantRead}.
  if (dress.operation == BlockOperation::Verify) return {op_text::kProtectedCantRead};
  if (!word_wide) {
    return {Protected(status) ? op_text::kProtectedUpper : op_text::kIcErrorComma,
            op_text::kProtectedCantRead};
  }
  if (!second_half) {
    return {Protected(status) ? op_text::kProtectedCantRead : op_text::kIcErrorPlain};
  }
  return {Protected(status) ? op_text::kProtectedUpper : op_text::kIcErrorComma};
}

// A compare's failure as its dress tells it: confirm sounds before its
// messages, and after them only when request 0x49 failed.
StepOutcome Failed(const Dress& dress, FailedAt at, std::vector<std::string> texts) {
  StepOutcome o = StepOutcome::Fail(dress.step, at, std::move(texts));
  o.sound_first = dress.confirm_rules;
  // Verify dresses sound only after the messages, at every failure point.
  o.sound_after = !dress.confirm_rules || at == FailedAt::Run;
  return o;
}

StepOutcome CompareFailure(OperationContext& ctx, const Dress& dress, const BlockPlan* plan,
                           const BlockRunResult& result) {
  const bool word_wide = ctx.device.Width() == DataWidth::Word;
  // This runs before the switch, so every failure kind of a word-wide device, Params included,
  // marks the read data unconfirmed.
  if (word_wide) ctx.record.ReadDataValid = 0;
  switch (result.failure) {
    case BlockFailure::Params:  // the link has told it
      return StepOutcome::Told(dress.step, FailedAt::Params);
    case BlockFailure::NoSource:
      return Failed(dress, FailedAt::Memory, {op_text::kNoMemory});
    case BlockFailure::NoStaging:
      return Failed(dress, FailedAt::Memory, {op_text::kNoStaging64K});
    case BlockFailure::Run:
      return Failed(dress, FailedAt::Run, {op_text::kCommand49Fail});
    case BlockFailure::StatusError: {
      // plan is null for failures coming from PlanCompare; second_half is then false.
      const bool second_half = plan && plan->pages[result.page].block_address != 0;
      StepOutcome o = Failed(dress, FailedAt::StatusError,
                             StatusTexts(dress, word_wide, second_half, result.status));
      if (dress.main_area) {
        // The Copy page is ready for a new start.
        ctx.state.RunReady = 1;
        // Confirm asks for RestorePage::StepEraseAndBlank and verify for RestorePage::Step.
        // Second-area dresses restore nothing and leave RunReady as it was.
        o.restore = dress.confirm_rules ? RestorePage::StepEraseAndBlank : RestorePage::Step;
      }
      return o;
    }
    case BlockFailure::ReadRequest:
      return Failed(dress, FailedAt::ReadRequest, {op_text::kPageReadRequestFail});
    case BlockFailure::ReadBulk:
      return Failed(dress, FailedAt::ReadBulk, {op_text::kPageReadDataFail});
    case BlockFailure::SourceTooSmall:  // the buffer has shown why it cannot grow
      return Failed(dress, FailedAt::Memory, {});
    default:  // the status could not be read
      // StatusUnread lands here, as does any kind not listed, always without text.
      return Failed(dress, FailedAt::StatusUnread, {});
  }
}

// The plan of a compare with its data ready; the failure when there is none.
std::optional<StepOutcome> PlanCompare(OperationContext& ctx, const Dress& dress,
                                       std::optional<BlockPlan>& plan) {
  // On nullopt the out-param holds the readied plan, which callers then dereference. A
  // PrepareSource failure goes through CompareFailure with no plan, so it gets the same texts as a
  // run failure of that kind.
  PlanOutcome outcome = PlanBlocks(DeviceGeometry::Of(ctx.device, ctx.state), dress.operation);
  if (!outcome.plan) return Failed(dress, FailedAt::Geometry, {outcome.error});
  const BlockFailure ready = PrepareSource(ctx, *outcome.plan);
  if (ready != BlockFailure::None) {
    BlockRunResult failed;
    failed.failure = ready;
    return CompareFailure(ctx, dress, nullptr, failed);
  }
  // Moved only after PrepareSource succeeded, so the out-param stays empty on every failure.
  plan = std::move(outcome.plan);
  return std::nullopt;
}

StepOutcome RunCompare(OperationContext& ctx, const Dress& dress, const BlockPlan& plan,
                       const BlockHooks& hooks) {
  const BlockRunResult result = RunBlockPlan(ctx, plan, hooks);
  // Stored whatever the outcome, so a failed run also overwrites the previous count.
  ctx.record.Mismatches = result.mismatches;
  if (!result.ok()) return CompareFailure(ctx, dress, &plan, result);
  // A clean run with differences fails at Differs. For example, 3 differing bytes with the first
  // at source index 0x10 give differences 3 and first_difference 0x10.
  if (result.mismatches != 0) {
    StepOutcome o = StepOutcome::Fail(dress.step, FailedAt::Differs);
    o.differences = result.mismatches;
    o.first_difference = result.first_mismatch;
    return o;
  }
  // Second-area compares leave the bar where the main area left it.
  if (dress.main_area) ctx.view.SetProgressPosition(ctx.view.ProgressMax());
  return StepOutcome::Pass(dress.step);
}

BlockHooks ProgressHooks(OperationContext& ctx) {
  BlockHooks hooks;
  // Each page sets its block number as the position, so all pages of one block show the same
  // value. The lambda holds ctx by reference, so the hooks must not outlive the call.
  hooks.page_start = [&ctx](const PageTransfer& page) {
    ctx.view.SetProgressPosition(page.block_number);
  };
  return hooks;
}

StepOutcome VerifyHeldData(OperationContext& ctx) {
  const Step step = Step::Verify;
  // Upload first; on its failure or stop, the programmer compare is never started.
  StepOutcome o = PrepareHeldDataCompare(ctx, step);
  if (!o.passed()) return o;
  // A failed run and an unclean status both show kCommandFail49; an unreadable status shows no
  // text.
  o = HeldDataCompare(ctx, step, {op_text::kCommandFail49, op_text::kCommandFail49, nullptr});
  if (o.passed()) ctx.view.SetProgressPosition(ctx.view.ProgressMax());
  return o;
}

StepOutcome RunConfirmDevice(OperationContext& ctx, int mode) {
  const Dress& dress = kConfirm;
  StepPictures& view = ctx.view;
  // A 0 keeps the device's VCC, so the user VCC is used only when the programmer holds data.
  PutReadVoltages(ctx, ctx.state.ProgrammerHasData != 0 ? ctx.state.UserVcc.vcc : 0);
  std::optional<BlockPlan> plan;
  if (auto failed = PlanCompare(ctx, dress, plan)) return *failed;
  view.Hide(dress.step, Layer::n);
  view.Hide(dress.step, Layer::h);
  view.Hide(Indicator::Pass);
  view.Show(dress.step, Layer::w);
  // Mode 0 shows all of the Read step's pictures; mode 2 hides them only when the last read was
  // confirmed.
  if (mode == 0) {
    for (Layer layer : {Layer::n, Layer::h, Layer::w}) view.Show(Step::Read, layer);
  } else if (mode == 2 && ctx.record.ReadDataValid == 1) {
    for (Layer layer : {Layer::n, Layer::h, Layer::w}) view.Hide(Step::Read, layer);
  }
  if (mode == 0 || mode == 2) {
    ctx.record.StepCode = 2;
    ctx.record.StepCaller = mode;
  }
  // The stop check follows planning and readying, so a stop may come after a grown buffer but
  // never after a transfer.
  if (PumpSawStop(ctx)) return StepOutcome::Stop(dress.step);
  view.Show(dress.step, Layer::w);
  view.Show(Indicator::Wait);
  view.Hide(Indicator::Pass);
  view.SetProgressPosition(0);
  // The bar runs from 0 to block_count, driven by the block numbers that ProgressHooks sets.
  view.SetProgressMax(static_cast<int32_t>(plan->block_count));
  return RunCompare(ctx, dress, *plan, ProgressHooks(ctx));
}

StepOutcome RunSecondCompare(OperationContext& ctx, const Dress& dress) {
  PutReadVoltages(ctx);
  std::optional<BlockPlan> plan;
  if (auto failed = PlanCompare(ctx, dress, plan)) return *failed;
  if (PumpSawStop(ctx)) return StepOutcome::Stop(dress.step);
  ctx.view.Show(dress.step, Layer::w);
  return RunCompare(ctx, dress, *plan, {});
}

}  // namespace

StepOutcome PrepareHeldDataCompare(OperationContext& ctx, Step step, int32_t vcc_override) {
  ctx.view.Hide(step, Layer::n);
  ctx.view.Hide(step, Layer::h);
  ctx.view.Show(step, Layer::w);
  PutReadVoltages(ctx, vcc_override);
  StepOutcome upload = RunBufferUpload(ctx);
  // Relabelled with the caller's step, since RunBufferUpload reports Step::Count.
  upload.step = step;
  return upload;
}

StepOutcome HeldDataCompare(OperationContext& ctx, Step step, const HeldCompareTexts& texts) {
  // A null text gives an outcome with no messages that still sounds first.
  auto fail = [&](FailedAt at, const char* text) {
    return StepOutcome::SoundedFirst(
        step, at, text ? std::vector<std::string>{text} : std::vector<std::string>{});
  };
  // The checks run in order (run, status read, status clean), and the first failure ends the
  // compare.
  if (!RunOp(ctx, operation::kVerifyHeld)) return fail(FailedAt::Run, texts.run_failed);
  ProgrammerStatus status;
  if (!ReadStatus(ctx, status)) return fail(FailedAt::StatusUnread, texts.status_unreadable);
  if (!status.Clean()) return fail(FailedAt::StatusError, texts.status_not_clean);
  return StepOutcome::Pass(step);
}

StepOutcome verify_1Click(OperationContext& ctx, int mode) {
  const Dress& dress = kVerify;
  OperationGuard guard(ctx.lock);
  if (!guard.Acquired()) return StepOutcome::Refuse(dress.step, Refusal::Busy);
  if (auto refused = ReloadRefusal(ctx, dress.step)) return *refused;
  // Fuse-type 1 devices take the programmer-side compare and skip the block plan entirely.
  if (ctx.device.Option_Fuse_Type == 1) return VerifyHeldData(ctx);

  StepPictures& view = ctx.view;
  PutReadVoltages(ctx);
  std::optional<BlockPlan> plan;
  if (auto failed = PlanCompare(ctx, dress, plan)) return *failed;
  view.Hide(dress.step, Layer::n);
  view.Hide(dress.step, Layer::h);
  view.Hide(Indicator::Pass);
  view.Show(dress.step, Layer::w);
  if (mode == 0 || mode == 2) {
    ctx.record.StepCode = 6;
    ctx.record.StepCaller = mode;
  }
  if (PumpSawStop(ctx)) return StepOutcome::Stop(dress.step);
  view.Show(dress.step, Layer::w);
  view.Show(Indicator::Wait);
  view.Hide(Indicator::Pass);
  view.SetProgressMax(100);
  // The bar starts at 1 of 100; ProgressHooks then sets each page's block number, and a pass sets
  // the maximum.
  view.SetProgressPosition(1);
  return RunCompare(ctx, dress, *plan, ProgressHooks(ctx));
}

StepOutcome ConfirmDevice(OperationContext& ctx, int mode) {
  OperationGuard guard(ctx.lock);
  if (!guard.Acquired()) return StepOutcome::Refuse(Step::Confirm, Refusal::Busy);
  if (auto refused = ReloadRefusal(ctx, Step::Confirm)) return *refused;
  return RunConfirmDevice(ctx, mode);
}

StepOutcome confirm_nClick(OperationContext& ctx) {
  const Step step = Step::Confirm;
  OperationGuard guard(ctx.lock);
  if (!guard.Acquired()) return StepOutcome::Refuse(step, Refusal::Busy);
  // This runs before the refusal check, so the buttons are refreshed even when the step is
  // refused.
  RefreshStepButtons(ctx, 2);
  if (auto refused = ReloadRefusal(ctx, step)) return *refused;
  ctx.view.Hide(Indicator::Pass);
  ctx.view.Show(Indicator::Wait);

  if (ctx.device.Option_Fuse_Type != 1) {
    // The second area counts only after the main area passed: a pass there
    // must not cover a failure here.
    StepOutcome o = RunConfirmDevice(ctx, 0);
    if (o.passed() && ctx.device.HasSecondArea()) o = RunSecondCompare(ctx, kConfirmSecond);
    return o;
  }
  ctx.view.Hide(step, Layer::n);
  ctx.view.Hide(step, Layer::h);
  ctx.view.Show(step, Layer::w);
  ctx.view.Show(Indicator::Wait);
  // For fuse-type 1 devices the buffer is uploaded once, then compared twice. Each round resends
  // the read voltages and the parameter block, and the first round that fails ends the loop with
  // its outcome.
  StepOutcome o = RunBufferUpload(ctx);
  o.step = step;
  // Two programmer-side compares, one after the other.
  for (int run = 0; o.passed() && run < 2; ++run) {
    PutReadVoltages(ctx);
    // Told carries no text: the link has already shown why the parameter upload failed.
    if (!SendParams(ctx)) return StepOutcome::Told(step, FailedAt::Params);
    // Only a failed run shows text here; an unclean or unreadable status shows none.
    o = HeldDataCompare(ctx, step, {op_text::kCommandFail, nullptr, nullptr});
  }
  return o;
}

StepOutcome VerifySecondArea(OperationContext& ctx) {
  OperationGuard guard(ctx.lock);
  if (!guard.Acquired()) return StepOutcome::Refuse(Step::Verify, Refusal::Busy);
  // Only a device is checked, not a reload, since these follow the main-area compare.
  if (auto refused = NoDeviceRefusal(ctx, Step::Verify)) return *refused;
  return RunSecondCompare(ctx, kVerifySecond);
}

StepOutcome ConfirmSecondArea(OperationContext& ctx) {
  OperationGuard guard(ctx.lock);
  if (!guard.Acquired()) return StepOutcome::Refuse(Step::Confirm, Refusal::Busy);
  if (auto refused = NoDeviceRefusal(ctx, Step::Confirm)) return *refused;
  return RunSecondCompare(ctx, kConfirmSecond);
}

}  // namespace quenlet
