/*
 * Backs the engineering panel's buttons. Each button either sends one raw request to the
 * programmer unit or runs one device step, and shows the result in a message box, the buffer
 * editor or the outcome view. Transfers of the unit's raw memory area go through a local block the
 * size of that area, which is copied from and back into the start of the data buffer, so a failed
 * transfer leaves the buffer untouched. Typed requests first ask for up to three hexadecimal
 * numbers and send nothing when one is refused. Button12Click stores the component-table length
 * that Button21Click later reads, and Button2Click sets the length that Button1Click hands to the
 * test library.
 */
#include "programmer/engineering_panel.h"

#include <algorithm>
#include <span>

#include "buffer/hex_input.h"
#include "platform/hex_number.h"
#include "platform/input_box.h"
#include "platform/strprintf.h"
#include "platform/test_library.h"
#include "programmer/device_compare.h"
#include "programmer/device_program.h"
#include "programmer/held_data_sum.h"
#include "programmer/operation_context.h"
#include "programmer/operation_frame.h"
#include "programmer/protocol.h"
#include "programmer/reply_text.h"
#include "programmer/single_shot_ops.h"
#include "programmer/uploads.h"

namespace quenlet {
namespace {

constexpr uint16_t kSramArea = area::kRawMemory;
constexpr uint16_t kSramSize = area::kRawMemorySize;
static_assert(kSramSize == kSramBlockSize);
constexpr uint32_t kTypedLimit = 0x10000;  // typed numbers must fit in 16 bits

// Little-endian: the bytes 0x34, 0x12 give 0x1234.
uint16_t Word(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}

}  // namespace

// Copies at most one record into a zeroed array, so a short reply reads as zeros past its end
// instead of reading past `bytes`. The name is the first 10 bytes and the version the next 4, each
// cut at the first NUL, and the state is the word at offset 14.
FirmwareRecordFields ParseFirmwareRecord(const uint8_t* bytes, size_t received) {
  std::array<uint8_t, kFirmwareRecordSize> record{};
  std::copy_n(bytes, std::min<size_t>(received, record.size()), record.begin());
  FirmwareRecordFields fields;
  fields.name = UpToNul(record.data(), 10);
  fields.version = UpToNul(record.data() + 10, 4);
  fields.state = Word(record.data() + 14);
  // Without the whole record there is no count to read.
  fields.components = received >= kFirmwareRecordSize ? Word(record.data() + 16) : 0;
  return fields;
}

// The state is shown as four hexadecimal digits and the component count in decimal.
std::string FirmwareRecordMessage(const FirmwareRecordFields& f) {
  return strprintf("版本名稱=%s\n版本號碼=%s\n系統狀態=%04X\n元件數目=%u", f.name.c_str(),
                   f.version.c_str(), unsigned{f.state}, unsigned{f.components});
}

// Shows the four words at offsets 0, 2, 4 and 6 of the status block, each as four hexadecimal
// digits; the remaining bytes are not shown.
std::string StatusMessage(const std::array<uint8_t, 16>& s) {
  return strprintf("系統狀態=%04X\n錯誤地址(H)=%04X\n錯誤地址(L)=%04X\n錯誤資料=%04X",
                   unsigned{Word(&s[0])}, unsigned{Word(&s[2])}, unsigned{Word(&s[4])},
                   unsigned{Word(&s[6])});
}

EngineeringPanel::EngineeringPanel(OperationContext& ctx, InputBox& input)
    : ctx_(ctx), input_(input) {}

void EngineeringPanel::Fail(const char* text) {
  StepFail(ctx_);
  ctx_.messages.Show(text);
}

// Every buffer transfer checks this first; with no buffer it fails with the no-memory text and
// nothing is sent.
bool EngineeringPanel::HaveBuffer() {
  if (ctx_.buffer.HasBuffer()) return true;
  Fail(panel_text::kNoMemory);
  return false;
}

void EngineeringPanel::RefreshEditor() {
  if (ctx_.refresh_editor) ctx_.refresh_editor();
}

// Only a failed reconnect reports anything, and its outcome belongs to no step (Step::Count).
void EngineeringPanel::Button6Click() {
  if (!ReconnectUnit(ctx_.link)) ctx_.outcomes.Present(NoUnitOutcome(ctx_, Step::Count));
}

// The static_assert above makes this local block the same size as the return type; when the buffer
// is shorter, the rest of the block stays zero.
std::array<uint8_t, kSramBlockSize> EngineeringPanel::BufferStart() const {
  std::array<uint8_t, kSramSize> block{};
  const auto bytes = ctx_.buffer.Bytes();
  std::copy_n(bytes.begin(), std::min(block.size(), bytes.size()), block.begin());
  return block;
}

// Copies as much as fits: a block longer than the buffer is cut at the buffer's end, and a shorter
// one changes only that many bytes at the buffer's start.
void EngineeringPanel::PutBufferStart(std::span<const uint8_t> block) {
  const auto bytes = ctx_.buffer.Bytes();
  std::copy_n(block.begin(), std::min(block.size(), bytes.size()), bytes.begin());
}

// The command stage names the raw area and its size, and the data stage then runs in the direction
// `into_buffer` picks. The first stage that fails shows its own text and stops the rest. The
// editor is redrawn whether or not the move worked.
bool EngineeringPanel::MoveSram(uint8_t request, bool into_buffer) {
  if (!HaveBuffer()) return false;
  Transport& t = ctx_.link.transport;
  // Through a block of its own: a short transfer leaves the buffer as it was.
  std::array<uint8_t, kSramSize> block = BufferStart();
  bool ok = false;
  if (!t.UsbVendorCmdWrite(request, kSramArea, kSramSize, 0, nullptr)) {
    Fail(panel_text::kCommandWriteFail);
  } else if (into_buffer && !t.UsbDataRead(kSramSize, block.data())) {
    Fail(panel_text::kDataReadFail);
  } else if (!into_buffer && !t.UsbDataWrite(kSramSize, block.data())) {
    Fail(panel_text::kDataWriteFail);
  } else {
    if (into_buffer) PutBufferStart(block);
    ok = true;
  }
  RefreshEditor();
  return ok;
}

bool EngineeringPanel::ReadSram(uint8_t request) {
  return MoveSram(request, true);
}

bool EngineeringPanel::WriteSram(uint8_t request) {
  return MoveSram(request, false);
}

void EngineeringPanel::Button7Click() {
  ReadSram(request::kAreaRead);
}

void EngineeringPanel::Button8Click() {
  WriteSram(request::kAreaWrite);
}

void EngineeringPanel::Button9Click() {
  // 0x4C moves the raw area back as a read, like 0x46.
  ReadSram(request::kPageWrite);
}

// A length above kMaxTypedDataStage is refused with a message before anything is sent. Otherwise
// the data stage is `length` zero bytes, and a zero length passes no data pointer.
bool EngineeringPanel::VendorCmd(uint8_t request, uint16_t value, uint16_t index, uint16_t length) {
  if (length > kMaxTypedDataStage) {
    ctx_.messages.Show(strprintf(panel_text::kDataStageTooLongFormat, unsigned{length},
                                 unsigned{kMaxTypedDataStage}, unsigned{request}));
    return false;
  }
  const std::vector<uint8_t> data(length, 0);
  return ctx_.link.transport.UsbVendorCmdWrite(request, value, index, length,
                                               length > 0 ? data.data() : nullptr);
}

// Asks each prompt in order and stops at the first refused answer, so the later prompts are never
// shown; on success there is one number per prompt.
std::optional<std::vector<uint16_t>> EngineeringPanel::AskNumbers(
    std::initializer_list<std::pair<const char*, const char*>> prompts) {
  std::vector<uint16_t> numbers;
  for (const auto& [prompt, default_text] : prompts) {
    const std::string text = input_.Ask(panel_text::kInputCaption, prompt, default_text);
    // Sixteen bits at most: a wider or negative number is refused.
    const std::optional<uint64_t> value =
        ReadHexNumber(text, kTypedLimit - 1, HexOverflow::kRefuse);
    if (!value) {
      ReportBoundError(ctx_.messages);
      return std::nullopt;
    }
    numbers.push_back(static_cast<uint16_t>(*value));
  }
  return numbers;
}

// The address goes out as the request's value, the index as its index, and the size as the length
// of a zero-filled data stage.
void EngineeringPanel::TypedRequest(uint8_t request) {
  const auto n = AskNumbers({{panel_text::kAddrPrompt, panel_text::kNumberDefault},
                             {panel_text::kIndexPrompt, panel_text::kNumberDefault},
                             {panel_text::kSizePrompt, panel_text::kNumberDefault}});
  if (n) VendorCmd(request, (*n)[0], (*n)[1], (*n)[2]);
}

// The announce request takes only a value and an index, with no data stage.
void EngineeringPanel::Button15Click() {
  const auto n = AskNumbers({{panel_text::kAddrPrompt, panel_text::kPageAddrDefault},
                             {panel_text::kIndexPrompt, panel_text::kPageIndexDefault}});
  if (n) VendorCmd(request::kAnnounce, (*n)[0], (*n)[1], 0);
}

void EngineeringPanel::Button18Click() {
  TypedRequest(request::kRaw);
}

void EngineeringPanel::Button19Click() {
  TypedRequest(request::kRun);
}

void EngineeringPanel::Button20Click() {
  TypedRequest(request::kPrepare);
}

// A failed read shows nothing and leaves ProgrammerInfoWord as it was.
void EngineeringPanel::Button12Click() {
  std::array<uint8_t, kFirmwareRecordSize> record{};
  uint16_t received = 0;
  if (!ctx_.link.transport.UsbVendorCmdRead(request::kFirmwareRecord, 0, 0, kFirmwareRecordSize,
                                            record.data(), &received)) {
    return;
  }
  const FirmwareRecordFields fields = ParseFirmwareRecord(record.data(), received);
  ctx_.messages.Show(FirmwareRecordMessage(fields));
  // Stores the component-table length for Button21Click: the count times the record size, held at
  // 0xFFFF when the product does not fit in 16 bits.
  ctx_.link.ProgrammerInfoWord =
      static_cast<uint16_t>(std::min<uint32_t>(fields.components * kComponentRecordSize, 0xFFFF));
}

void EngineeringPanel::Button13Click() {
  ProgrammerStatus status;
  // A status that cannot be read shows nothing.
  if (!ReadProgrammerStatus(ctx_.link.transport, status)) return;
  ctx_.messages.Show(StatusMessage(status.bytes));
}

void EngineeringPanel::Button16Click() {
  if (!HaveBuffer()) return;
  std::array<uint8_t, kSramSize> block{};
  uint16_t received = 0;
  if (ctx_.link.transport.UsbVendorCmdRead(request::kRawRead, kSramArea, 0, kSramSize, block.data(),
                                           &received)) {
    // Only the bytes that arrived go into the buffer, so a short read changes only that much of
    // the buffer's start.
    PutBufferStart(std::span(block).first(received));
  }
  RefreshEditor();
}

void EngineeringPanel::Button17Click() {
  if (!HaveBuffer()) return;
  const std::array<uint8_t, kSramSize> block = BufferStart();
  // Sends the block one word per request, word n being bytes 2n and 2n+1 read little-endian, with
  // the word's number and its value as the request's two arguments.
  for (uint16_t word = 0; word < kSramSize / 2; ++word) {
    // A unit that stopped answering is not asked 255 more times.
    if (!SendRequest(ctx_.link.transport, request::kRawWordWrite, word, Word(&block[word * 2]))) {
      break;
    }
  }
}

void EngineeringPanel::Button21Click() {
  if (!HaveBuffer()) return;
  // Uses the length Button12Click last stored; until a firmware record has been read, it is
  // whatever ProgrammerInfoWord already holds.
  const uint16_t length = ctx_.link.ProgrammerInfoWord;
  std::vector<uint8_t> block(length, 0);
  uint16_t received = 0;
  if (ctx_.link.transport.UsbVendorCmdRead(request::kPageRead, 0, 0, length, block.data(),
                                           &received)) {
    // The kept table is cut to what arrived; after a failed read, component_table_ keeps its
    // earlier contents.
    block.resize(received);
    component_table_ = std::move(block);
  }
  RefreshEditor();
}

void EngineeringPanel::CallLibrary(void** field, uint32_t length) {
  // The library gets a copy of the length: what it writes there is not ours.
  // No library, or no export, is a failure even when the field is set.
  const TestLibraryCall call =
      CallTestLibrary(ctx_.state.ProgramDir + kTestLibraryName, field, &length);
  if (call != TestLibraryCall::Called || *field == nullptr) Fail(panel_text::kReturnValueFail);
}

void EngineeringPanel::Button1Click() {
  // A pointer an earlier call left may point into the unloaded library; it
  // must not count as this call's result.
  hand_over_pointer_ = nullptr;
  // Uses the length Button2Click last stored.
  CallLibrary(&hand_over_pointer_, hand_over_length_);
}

// Hands the library the buffer's start and its size, capped at kTestLibraryMaxLength; with no
// buffer they are null and 0. The editor is redrawn after the call either way.
void EngineeringPanel::Button2Click() {
  const bool has = ctx_.buffer.HasBuffer();
  hand_over_handle_ = has ? ctx_.buffer.Bytes().data() : nullptr;
  hand_over_length_ = has ? std::min(ctx_.buffer.BufSize(), kTestLibraryMaxLength) : 0;
  CallLibrary(&hand_over_handle_, hand_over_length_);
  RefreshEditor();
}

// Each step button below runs its step with 0 as the second argument and passes the step's outcome
// straight to the outcome view.
void EngineeringPanel::EraseClick() {
  ctx_.outcomes.Present(erase_1Click(ctx_, 0));
}

void EngineeringPanel::checkClick() {
  ctx_.outcomes.Present(check_1Click(ctx_, 0));
}

void EngineeringPanel::programClick() {
  ctx_.outcomes.Present(program_1Click(ctx_, 0));
}

void EngineeringPanel::verifyClick() {
  ctx_.outcomes.Present(verify_1Click(ctx_, 0));
}

void EngineeringPanel::ProtClick() {
  ctx_.outcomes.Present(protect_1Click(ctx_, 0));
}

void EngineeringPanel::progClick() {
  ctx_.outcomes.Present(quenlet::progClick(ctx_));
}

}  // namespace quenlet
