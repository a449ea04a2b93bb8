#include "programmer/device_read.h"

#include <optional>

#include "platform/strprintf.h"
#include "programmer/block_engine.h"
#include "programmer/held_data_sum.h"
#include "programmer/operation_frame.h"
#include "programmer/run_controls.h"
#include "programmer/transport.h"
#include "state/operation_messages.h"

namespace quenlet {
namespace {

constexpr Step kStep = Step::Read;

// The four read routines differ in their messages.
enum class Routine { MainBytes, MainWords, SecondBytes, SecondWords };

bool Words(Routine r) {
  return r == Routine::MainWords || r == Routine::SecondWords;
}

BlockOperation OperationOf(Routine r) {
  switch (r) {
    case Routine::MainBytes:
      return BlockOperation::ReadBytes;
    case Routine::MainWords:
      return BlockOperation::ReadWords;
    case Routine::SecondBytes:
      return BlockOperation::ReadSecondBytes;
    default:
      return BlockOperation::ReadSecondWords;
  }
}

// The reads sound their failure before the message, and after it again
// only when request 0x49 failed; every failure of a read leaves the
// buffer's contents unconfirmed.
StepOutcome Failed(OperationContext& ctx, FailedAt at, const char* text) {
  ctx.record.ReadDataValid = 0;
  StepOutcome o = StepOutcome::Fail(kStep, at);
  if (text != nullptr) o.messages = {text};
  o.sound_first = true;
  o.sound_after = at == FailedAt::Run;
  return o;
}

const char* StatusText(Routine r, const ProgrammerStatus& status, bool second_half) {
  if (r == Routine::SecondBytes) return op_text::kIcErrorTwoSpaces;
  if (status.OperationErrors() == 0 && status.SystemErrors() == 4) return op_text::kProtectedUpper;
  return Words(r) && second_half ? op_text::kIcErrorComma : op_text::kIcErrorTwoSpaces;
}

StepOutcome ReadFailure(OperationContext& ctx, Routine r, const BlockPlan& plan,
                        const BlockRunResult& result) {
  const bool words = Words(r);
  switch (result.failure) {
    case BlockFailure::Params:  // the link has told it
      ctx.record.ReadDataValid = 0;
      return StepOutcome::Told(kStep, FailedAt::Params);
    case BlockFailure::NoSource:
      return Failed(ctx, FailedAt::Memory,
                    r == Routine::SecondBytes ? nullptr : op_text::kNoMemory);
    case BlockFailure::SourceTooSmall:
      return Failed(ctx, FailedAt::Memory, nullptr);
    case BlockFailure::NoStaging:
      return Failed(ctx, FailedAt::Memory,
                    words ? op_text::kNoStaging128K : op_text::kNoStaging64K);
    case BlockFailure::Run:
      return Failed(ctx, FailedAt::Run,
                    r == Routine::MainBytes ? op_text::kReadRunFail : op_text::kCommand49Fail);
    case BlockFailure::StatusError: {
      const bool second_half = plan.pages[result.page].block_address != 0;
      StepOutcome o = Failed(ctx, FailedAt::StatusError, StatusText(r, result.status, second_half));
      // The Copy page is ready for a new start.
      ctx.state.RunReady = 1;
      o.restore = RestorePage::StepEraseAndBlank;
      return o;
    }
    case BlockFailure::ReadRequest:
      return Failed(ctx, FailedAt::ReadRequest, words ? op_text::kPageReadRequestFail : nullptr);
    case BlockFailure::ReadBulk:
      return Failed(ctx, FailedAt::ReadBulk, words ? op_text::kPageReadDataFail : nullptr);
    default:  // the status could not be read
      return Failed(ctx, FailedAt::StatusUnread, nullptr);
  }
}

// Runs one routine's plan into `plan_out` and `result`; the failure when it failed.
std::optional<StepOutcome> RunRead(OperationContext& ctx, Routine r, BlockPlan& plan_out,
                                   BlockRunResult& result) {
  PlanOutcome outcome = PlanBlocks(DeviceGeometry::Of(ctx.device, ctx.state), OperationOf(r));
  if (!outcome.plan) return Failed(ctx, FailedAt::Geometry, outcome.error.c_str());
  plan_out = std::move(*outcome.plan);
  const BlockFailure ready = PrepareSource(ctx, plan_out);
  if (ready != BlockFailure::None) {
    BlockRunResult failed;
    failed.failure = ready;
    return ReadFailure(ctx, r, plan_out, failed);
  }

  // Read voltages; the user VCC replaces the device's in all but the main
  // byte routine.
  PutReadVoltages(
      ctx, r != Routine::MainBytes && ctx.state.UserVoltageOn == 1 ? ctx.state.UserVcc.vcc : 0);

  BlockHooks hooks;
  const bool into_fuses = plan_out.source == DataSource::FuseMap;
  if (r == Routine::MainBytes) {
    ctx.view.SetProgressPosition(0);
    ctx.view.SetProgressMax(static_cast<int32_t>(plan_out.block_count));
    hooks.page_start = [&ctx](const PageTransfer& page) {
      ctx.view.SetProgressPosition(page.block_number);
    };
  }
  // The editor is redrawn once per block.
  const BlockPlan& plan = plan_out;
  hooks.page_done = [&ctx, &plan, into_fuses](const PageTransfer& page) {
    if (into_fuses || !ctx.refresh_editor) return;
    const bool last_of_block =
        &page == &plan.pages.back() || (&page + 1)->block_number != page.block_number;
    if (last_of_block) ctx.refresh_editor();
  };
  result = RunBlockPlan(ctx, plan_out, hooks);
  if (!result.ok()) return ReadFailure(ctx, r, plan_out, result);
  ctx.state.LaneReadSum += result.lane_sum;
  ctx.record.ReadSum += result.placed_sum;
  return std::nullopt;
}

// The checksum of the buffer range the editor shows after a read.
uint32_t BufferSum(OperationContext& ctx, int64_t start, int64_t end) {
  return ctx.buffer.GetCheckSum(start, end, 0, ctx.messages, ctx.progress);
}

void ShowMultiButtons(OperationContext& ctx) {
  ctx.view.Show(Indicator::Multi);
  ctx.view.Show(Indicator::Multi_Hint);
}

}  // namespace

StepOutcome ReadDeviceBytes(OperationContext& ctx) {
  ctx.state.LaneReadSum = 0;
  BlockPlan plan;
  BlockRunResult result;
  if (auto failed = RunRead(ctx, Routine::MainBytes, plan, result)) return *failed;
  ctx.record.ReadDataValid = 1;

  if (plan.source == DataSource::FuseMap) {
    ctx.fuse_map.NotifyChanged();
    const uint32_t sum = ctx.fuse_map.CheckSum();
    const bool changed = ctx.fuse_map.TakeShownSum(sum);
    ctx.view.SetSumColour(changed ? SumColour::Red : SumColour::WindowText);
    ShowSum(ctx, sum);
  } else {
    const uint32_t sum = BufferSum(ctx, ctx.device.StartAddress, ctx.device.Block.MaxAddress());
    // With lanes the buffer range holds other lanes too: the sum is that of
    // the bytes this read placed.
    ShowSum(ctx, ctx.state.Lane.code() != 0 ? ctx.state.LaneReadSum : sum);
  }
  ctx.view.SetProgressPosition(static_cast<int32_t>(plan.block_count));
  ShowMultiButtons(ctx);
  return StepOutcome::Pass(kStep);
}

StepOutcome ReadDeviceWords(OperationContext& ctx) {
  BlockPlan plan;
  BlockRunResult result;
  if (auto failed = RunRead(ctx, Routine::MainWords, plan, result)) return *failed;
  ctx.record.ReadDataValid = 1;
  if (ctx.device.Option_Fuse_Type == 1) {
    // Devices whose programmer keeps the data: the option block read back
    // into InfoBlock and the programmer's own sum shown.
    if (const char* failure = ReadInfoBlock(ctx)) {
      ctx.record.ReadDataValid = 0;
      return InfoBlockFailed(kStep, failure);
    }
    if (ctx.option_pages != nullptr) ctx.option_pages->StoreUserPageValues();
    ShowSumAgainstLast(ctx, result.status.Checksum());
  } else {
    ShowSum(ctx, BufferSum(ctx, ctx.device.StartAddress, static_cast<int64_t>(plan.extent) - 1));
  }
  ShowMultiButtons(ctx);
  return StepOutcome::Pass(kStep);
}

StepOutcome ReadSecondAreaBytes(OperationContext& ctx) {
  BlockPlan plan;
  BlockRunResult result;
  if (auto failed = RunRead(ctx, Routine::SecondBytes, plan, result)) return *failed;
  ctx.record.ReadDataValid = 1;
  const DeviceParameterBlock& block = ctx.device.Block;
  // The editor's sum range covers both areas.
  BufferSum(ctx, 0, int64_t{block.MaxAddress()} + block.ExtAddress() + 1);
  ShowSum(ctx, ctx.record.ReadSum);
  return StepOutcome::Pass(kStep);
}

StepOutcome ReadSecondAreaWords(OperationContext& ctx) {
  BlockPlan plan;
  BlockRunResult result;
  if (auto failed = RunRead(ctx, Routine::SecondWords, plan, result)) return *failed;
  ctx.record.ReadDataValid = 1;
  const DeviceParameterBlock& block = ctx.device.Block;
  BufferSum(ctx, 0, 2 * (int64_t{block.MaxAddress()} + 1) + static_cast<int64_t>(plan.extent) - 1);
  ShowSum(ctx, ctx.record.ReadSum);
  ShowMultiButtons(ctx);
  return StepOutcome::Pass(kStep);
}

StepOutcome readClick(OperationContext& ctx) {
  OperationGuard guard(ctx.lock);
  if (!guard.Acquired()) return StepOutcome::Refuse(kStep, Refusal::Busy);
  ctx.state.ChecksumDeviceRange = 0;
  if (auto refused = ReloadRefusal(ctx, kStep)) {
    ctx.record.ReadDataValid = 0;
    return *refused;
  }
  ctx.record.StepCode = 1;
  ctx.view.Hide(kStep, Layer::w);
  ctx.record.ReadSum = 0;

  const uint16_t read_mode = ctx.device.Block.Word(DeviceParameterBlock::kReadMode);
  const int routine = read_mode >> 8;
  const bool second = ctx.device.SecondAreaFollows();
  StepOutcome o;
  if (routine == 0 || routine == 1) {
    o = ReadDeviceBytes(ctx);
    if (o.passed() && second) o = ReadSecondAreaBytes(ctx);
  } else if (routine == 4) {
    o = ReadDeviceWords(ctx);
    if (o.passed() && second) o = ReadSecondAreaWords(ctx);
  } else {
    const std::string text = strprintf(op_text::kUnknownReadRoutineFormat, read_mode);
    o = Failed(ctx, FailedAt::Geometry, text.c_str());
  }

  EnableRunControls(ctx);
  ctx.view.EnableBox(RunBox::check_confirm, true);

  const uint16_t kind = ctx.device.Option_Fuse_Type;
  if (o.passed() && (kind == 2 || kind == 3)) {
    // The programmer prepares the device's option page; no status follows.
    // A page that could not be prepared or read fails the read: its values
    // would not be the chip's.
    if (!RunOp(ctx, operation::kChecksumHeld)) {
      ctx.record.ReadDataValid = 0;
      return StepOutcome::SoundedFirst(kStep, FailedAt::Run, {op_text::kError49CommandFail});
    }
    if (ctx.option_pages != nullptr) {
      if (const char* failure = ctx.option_pages->ReadUserPageFromDevice()) {
        ctx.record.ReadDataValid = 0;
        return InfoBlockFailed(kStep, failure);
      }
    }
  }
  return o;
}

}  // namespace quenlet
