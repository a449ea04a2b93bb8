#pragma once
// What the "Fill Data" and "Get Check Sum" dialogs decide, without their
// windows, and the editor's Fill Data and Get Sum commands around them.
//
// OK hands the command a request (the range, and the fill's choices), with
// which it fills or sums the buffer, and remembers them in History_1.ini
// [FillDataDlg] / [GetSumDlg] with OK = "1"; Cancel, Escape and the window's
// close remember OK = "0". A refused field shows its message and keeps the
// dialog open with nothing written.
//
// Where the programmer keeps the data itself (Option_Fuse_Type 1) the
// checksum dialog's "IC" asks the programmer for its own sum, and the Get
// Sum command sums nothing in the buffer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "buffer/range_fields.h"

namespace quenlet {

struct OperationContext;

// ---------------------------------------------------------------- Fill Data

// The patterns of "Fill Data Select", by code.
enum FillPatternCode : int32_t {
  kFillAllBit1 = 0,
  kFillAllBit0 = 1,
  kFillRandom = 2,
  kFillSequentialByte = 3,
  kFillSequentialWord = 4,
};

// What the fill dialog hands the Fill Data command.
struct FillRequest {
  int64_t start = 0;  // byte range, end inclusive
  int64_t end = 0;
  bool user_check = false;  // a user value, else the pattern `select`
  int32_t select = kFillAllBit1;
  int32_t user_word = 0;  // the user value's width: 0 byte, 1 word
  uint8_t byte_value = 0;
  uint16_t word_value = 0;
};

struct FillDialogFields {
  RangeFields range;
  int32_t select = kFillAllBit1;
  bool user_check = false;  // "User define[BYTE] :"
  int32_t user_word = 0;    // "User Define": 0 Byte, 1 Word
  std::string user_byte_text = "FF";
  std::string user_word_text = "FFFF";
  // "Max" and "File": off where the programmer keeps the data.
  bool range_enabled = true;

  // A user value replaces the patterns; only the value field of the chosen
  // width takes input.
  bool PatternsEnabled() const { return !user_check; }
  bool ByteValueEnabled() const { return user_check && user_word == 0; }
  bool WordValueEnabled() const { return user_check && user_word != 0; }
};

class FillDialogLogic {
 public:
  explicit FillDialogLogic(OperationContext& ops) : ops_(ops) {}

  // The device range and the last choices from [FillDataDlg].
  void FormCreate();
  // "Max": the whole buffer (not grown).
  void MaxRangeBtnClick();
  // "File": the loaded file; "No File Selected!!" without one.
  void FileRangeBtnClick();
  // "IC": the device range.
  void FillICSizeBBClick();
  // OK: the request when the fields passed and [FillDataDlg] was written.
  std::optional<FillRequest> FillBtnClick();
  void CancelBtnClick();

  FillDialogFields& fields() { return fields_; }
  const FillDialogFields& fields() const { return fields_; }

 private:
  OperationContext& ops_;
  FillDialogFields fields_;
};

// The editor's Fill Data command: the dialog (run_dialog shows it modally
// and returns what was confirmed), then the fill it chose.
void RunFillCommand(OperationContext& ops,
                    const std::function<std::optional<FillRequest>()>& run_dialog);

// ------------------------------------------------------------ Get Check Sum

// What the checksum dialog hands the Get Sum command: the byte range, end
// inclusive.
struct SumRequest {
  int64_t start = 0;
  int64_t end = 0;
};

struct SumDialogFields {
  RangeFields range;
  // Off where the programmer keeps the data: its sum covers the device.
  bool range_enabled = true;  // "Max", "File " and the four address fields
};

class SumDialogLogic {
 public:
  explicit SumDialogLogic(OperationContext& ops) : ops_(ops) {}

  void FormCreate();
  void FillMaxRangeClick();
  // "File ": the loaded file; "No File Seleted!!" without one.
  void FillFileRangeClick();
  // "IC": the device range. Where the programmer keeps the data, first its
  // own sum: the buffer goes to the programmer, which sums it; the sum is
  // shown in the main window's sum field and as a message. A failed request
  // leaves the fields as they were.
  void FillICSizeBBClick();
  // OK: the request when the fields passed and [GetSumDlg] was written.
  std::optional<SumRequest> GetSumBtnClick();
  void ExitBtnClick();

  SumDialogFields& fields() { return fields_; }
  const SumDialogFields& fields() const { return fields_; }

 private:
  OperationContext& ops_;
  SumDialogFields fields_;
};

// The editor's Get Sum command: the dialog, then the buffer's sum of the
// chosen range, end byte included, with its message ("SUM : %08lX").
void RunSumCommand(OperationContext& ops,
                   const std::function<std::optional<SumRequest>()>& run_dialog);

}  // namespace quenlet
