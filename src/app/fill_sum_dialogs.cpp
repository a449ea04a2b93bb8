/*
 * Holds the decisions of the Fill Data and Get Check Sum dialogs and the two editor commands that
 * run them. Each dialog's FormCreate seeds the range fields from the device, and its range buttons
 * reset them. Its OK checks the fields and writes its history section, and only then returns a
 * request. Each command runs its dialog through RunDialogGuarded and works on the buffer with the
 * request, between showing and closing the progress. Where Option_Fuse_Type is 1, range_enabled is
 * false, and the sum comes from the programmer instead of the buffer.
 */
#include "app/fill_sum_dialogs.h"

#include "buffer/dialog_result.h"
#include "buffer/hex_input.h"
#include "platform/ini_file.h"
#include "platform/strprintf.h"
#include "programmer/held_data_sum.h"
#include "programmer/operation_context.h"

namespace quenlet {
namespace {

constexpr const char* kFillDataDlg = "FillDataDlg";
constexpr const char* kGetSumDlg = "GetSumDlg";

}  // namespace

// ---------------------------------------------------------------- Fill Data

void FillDialogLogic::FormCreate() {
  SetDeviceRange(fields_.range, ops_.device);
  fields_.range_enabled = ops_.device.Option_Fuse_Type != 1;

  const IniFile ini(ops_.state.HistoryIniFile);
  const int32_t select = ini.ReadInteger(kFillDataDlg, "Select", kFillAllBit1);
  // A recorded code outside kFillAllBit1..kFillSequentialWord, such as 7, selects all bits 1
  // instead of no pattern.
  fields_.select = select >= kFillAllBit1 && select <= kFillSequentialWord ? select : kFillAllBit1;
  // Only what the fields can hold: a byte, a word.
  fields_.user_byte_text =
      strprintf("%02X", unsigned(ini.ReadInteger(kFillDataDlg, "UserData", 255)) & 0xFFu);
  fields_.user_word_text =
      strprintf("%04X", unsigned(ini.ReadInteger(kFillDataDlg, "UserWordData", 65535)) & 0xFFFFu);
  fields_.user_check = ini.ReadInteger(kFillDataDlg, "UserCheck", 0) == 1;
  // The width is restored only with the user value ticked; otherwise it keeps its byte default.
  if (fields_.user_check) {
    fields_.user_word = ini.ReadInteger(kFillDataDlg, "UserByteWordSel", 0) == 1 ? 1 : 0;
  }
}

void FillDialogLogic::MaxRangeBtnClick() {
  SetBufferRange(fields_.range, ops_.buffer);
}

void FillDialogLogic::FileRangeBtnClick() {
  SetFileRange(fields_.range, ops_.buffer, ops_.messages, "No File Selected!!");
}

void FillDialogLogic::FillICSizeBBClick() {
  SetDeviceRange(fields_.range, ops_.device);
}

std::optional<FillRequest> FillDialogLogic::FillBtnClick() {
  DataBuffer& buffer = ops_.buffer;
  Messages& messages = ops_.messages;
  // These two checks run before ResetEditorView, so a range they refuse leaves the editor view
  // untouched.
  if (!CheckRangeOrReset(fields_.range, buffer, ops_.device, messages) ||
      !CheckRangeOrder(fields_.range, messages)) {
    return std::nullopt;
  }
  ResetEditorView(buffer);
  uint64_t start = 0, end = 0, byte = 0, word = 0;
  // Both value fields are checked even when no user value is ticked, so an invalid hidden field
  // still refuses OK. A 0x100 in the byte field fails because it is not below 0x100.
  if (!CheckRangeInBuffer(fields_.range, buffer.BufSize(), start, end, messages) ||
      !CheckHexBelow(fields_.user_byte_text, 0x100, byte, &messages) ||
      !CheckHexBelow(fields_.user_word_text, 0x10000, word, &messages)) {
    return std::nullopt;
  }

  // Remembered for the next showing.
  IniBatch batch;
  batch.WriteInteger(kFillDataDlg, "StartAdd", static_cast<int32_t>(start));
  batch.WriteInteger(kFillDataDlg, "EndAdd", static_cast<int32_t>(end));
  batch.WriteInteger(kFillDataDlg, "UserCheck", fields_.user_check ? 1 : 0);
  batch.WriteInteger(kFillDataDlg, "Select", fields_.select);
  batch.WriteInteger(kFillDataDlg, "UserData", static_cast<int32_t>(byte));
  batch.WriteInteger(kFillDataDlg, "UserWordData", static_cast<int32_t>(word));
  batch.WriteString(kFillDataDlg, "OK", "1");
  batch.WriteInteger(kFillDataDlg, "UserByteWordSel", fields_.user_word);
  // A failed history write refuses OK, so no fill runs without its record.
  if (!WriteDialogSection(batch, ops_.state.HistoryIniFile, messages)) return std::nullopt;
  FillRequest request;
  request.start = static_cast<int64_t>(start);
  request.end = static_cast<int64_t>(end);
  request.user_check = fields_.user_check;
  request.select = fields_.select;
  request.user_word = fields_.user_word;
  request.byte_value = static_cast<uint8_t>(byte);
  request.word_value = static_cast<uint16_t>(word);
  return request;
}

void FillDialogLogic::CancelBtnClick() {
  IniFile(ops_.state.HistoryIniFile).WriteString(kFillDataDlg, "OK", "0");
}

void RunFillCommand(OperationContext& ops,
                    const std::function<std::optional<FillRequest>()>& run_dialog) {
  const std::optional<FillRequest> request = RunDialogGuarded(ops.messages, run_dialog);
  if (!request) return;
  DataBuffer& buffer = ops.buffer;
  const int64_t start = request->start;
  const int64_t end = request->end;
  // A request whose end is 0 or less returns before the progress is shown, and nothing is filled.
  if (end <= 0) return;

  Progress& progress = ops.progress;
  progress.Show();
  if (!request->user_check) {
    const int32_t select = request->select;
    switch (select) {
      case kFillAllBit1:
        buffer.FillBuffer(start, end, 0xFF, progress);
        break;
      case kFillAllBit0:
        buffer.FillBuffer(start, end, 0x00, progress);
        break;
      case kFillRandom:
      case kFillSequentialByte:
      case kFillSequentialWord:
        // The three pattern codes become 0, 1 and 2 for FillPattern: kFillSequentialWord (4) minus
        // kFillRandom (2) gives 2.
        buffer.FillPattern(start, end, static_cast<uint8_t>(select - kFillRandom), progress);
        break;
      default:
        break;
    }
  } else if (request->user_word == 0) {
    buffer.FillBuffer(start, end, request->byte_value, progress);
  } else {
    buffer.FillBufferWord(start, end, request->word_value, progress);
  }
  progress.Close();
}

// ------------------------------------------------------------ Get Check Sum

void SumDialogLogic::FormCreate() {
  SetDeviceRange(fields_.range, ops_.device);
  fields_.range_enabled = ops_.device.Option_Fuse_Type != 1;
}

void SumDialogLogic::FillMaxRangeClick() {
  SetBufferRange(fields_.range, ops_.buffer);
}

void SumDialogLogic::FillFileRangeClick() {
  SetFileRange(fields_.range, ops_.buffer, ops_.messages, "No File Seleted!!");
}

void SumDialogLogic::FillICSizeBBClick() {
  if (ops_.device.Option_Fuse_Type == 1) {
    const StepOutcome sum = RunHeldDataSum(ops_, false);
    // The sum field shows a sum that came: no pass sound.
    ops_.outcomes.Present(sum, StepContext::Single, false);
    // A failed sum returns before SetDeviceRange, so the fields keep what they had. A passed one
    // is repeated as a message with the sum field's text.
    if (!sum.passed()) return;
    ops_.messages.Show(ops_.view.SumText());
  }
  SetDeviceRange(fields_.range, ops_.device);
}

std::optional<SumRequest> SumDialogLogic::GetSumBtnClick() {
  Messages& messages = ops_.messages;
  uint64_t start = 0, end = 0;
  // Unlike the fill's OK, nothing resets a refused range here: the order is checked first, then
  // that both addresses lie in the buffer.
  if (!CheckRangeOrder(fields_.range, messages) ||
      !CheckRangeInBuffer(fields_.range, ops_.buffer.BufSize(), start, end, messages)) {
    return std::nullopt;
  }
  // Remembered for the next showing.
  IniBatch batch;
  batch.WriteInteger(kGetSumDlg, "StartAdd", static_cast<int32_t>(start));
  batch.WriteInteger(kGetSumDlg, "EndAdd", static_cast<int32_t>(end));
  batch.WriteString(kGetSumDlg, "OK", "1");
  if (!WriteDialogSection(batch, ops_.state.HistoryIniFile, messages)) return std::nullopt;
  return SumRequest{static_cast<int64_t>(start), static_cast<int64_t>(end)};
}

void SumDialogLogic::ExitBtnClick() {
  IniFile(ops_.state.HistoryIniFile).WriteString(kGetSumDlg, "OK", "0");
}

void RunSumCommand(OperationContext& ops,
                   const std::function<std::optional<SumRequest>()>& run_dialog) {
  const std::optional<SumRequest> request = RunDialogGuarded(ops.messages, run_dialog);
  // The programmer's own sum came from the dialog's "IC".
  if (!request || ops.device.Option_Fuse_Type == 1) return;
  // An end of 0 or less sums nothing and shows no message.
  if (request->end <= 0) return;
  ops.progress.Show();
  // The range as typed: its end byte counts, also when the range is exactly
  // one device long.
  ops.buffer.SumRange(request->start, request->end, 1, ops.messages, ops.progress);
  ops.progress.Close();
}

}  // namespace quenlet
