/*
 * Declares the two request dialogs. Each holds its logic object, a set of range edits and pointers
 * to its controls. The public accessors hand those controls to other code, and the slots are the
 * button handlers. Pull, Push and CancelFields override the request dialog's hooks.
 */
#pragma once
// The "Fill Data" and "Get Check Sum" dialogs, modal and above the main
// window (TParameterDialog). The logic is FillDialogLogic / SumDialogLogic
// (app/fill_sum_dialogs.h); these windows only mirror its fields.
#include "app/fill_sum_dialogs.h"
#include "ui/buffer/parameter_dialog.h"
#include "ui/buffer/range_grid.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;

namespace quenlet {

class HexAddressEdit;

// The base is templated on FillRequest. Every value the user picks is kept in logic_'s fields
// rather than in the window.
class TFillDataDialog : public TRequestDialog<FillRequest> {
  Q_OBJECT

 public:
  explicit TFillDataDialog(OperationContext& ops, QWidget* owner = nullptr);

  FillDialogLogic& Logic() { return logic_; }

  // The four range edits come from range_, which MakeRangeGrid fills; the other controls are the
  // members set in Build.
  HexAddressEdit* SAddEdit8() const { return range_.start8; }
  HexAddressEdit* EAddEdit8() const { return range_.end8; }
  HexAddressEdit* SAddEdit16() const { return range_.start16; }
  HexAddressEdit* EAddEdit16() const { return range_.end16; }
  QGroupBox* FillDataGroupBox() const { return pattern_box_; }
  QButtonGroup* FillDataGroup() const { return pattern_group_; }
  QCheckBox* UserCheckBox() const { return user_check_; }
  QGroupBox* DefSetRadioGroupBox() const { return width_box_; }
  QButtonGroup* DefSetRadioGroup() const { return width_group_; }
  HexAddressEdit* UserDefineEdit() const { return user_byte_; }
  HexAddressEdit* UserDefWordEdit() const { return user_word_; }
  QPushButton* FillICSizeBB() const { return fill_ic_; }
  QPushButton* MaxRangeBtn() const { return fill_max_; }
  QPushButton* FileRangeBtn() const { return fill_file_; }
  QPushButton* FillBtn() const { return ok_; }
  QPushButton* CancelBtn() const { return cancel_; }

 public slots:
  void FillBtnClick();    // OK
  void CancelBtnClick();  // Cancel
  void FillICSizeBBClick();
  void MaxRangeBtnClick();
  void FileRangeBtnClick();

 private:
  void Build();
  void Pull() override;
  void Push() override;
  // Cancelling is passed on to the logic's own cancel handler.
  void CancelFields() override { logic_.CancelBtnClick(); }

  // Built from ops in the constructor's initialiser list, before Build runs, so Build and Push can
  // use it.
  FillDialogLogic logic_;
  RangeEdits range_;
  // These stay null until Build sets them, so Push and Pull must not run before Build.
  QGroupBox* pattern_box_ = nullptr;
  QButtonGroup* pattern_group_ = nullptr;
  QCheckBox* user_check_ = nullptr;
  QGroupBox* width_box_ = nullptr;
  QButtonGroup* width_group_ = nullptr;
  HexAddressEdit* user_byte_ = nullptr;
  HexAddressEdit* user_word_ = nullptr;
  QPushButton* fill_ic_ = nullptr;
  QPushButton* fill_max_ = nullptr;
  QPushButton* fill_file_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// Follows the same pattern for a SumRequest, with only a range to edit and no pattern or
// user-value controls.
class TGetSumDialog : public TRequestDialog<SumRequest> {
  Q_OBJECT

 public:
  explicit TGetSumDialog(OperationContext& ops, QWidget* owner = nullptr);

  SumDialogLogic& Logic() { return logic_; }

  HexAddressEdit* StardAddEdit() const { return range_.start8; }
  HexAddressEdit* EndAddEdit() const { return range_.end8; }
  HexAddressEdit* StartAddEdit16() const { return range_.start16; }
  HexAddressEdit* EndStartAdd16() const { return range_.end16; }
  QPushButton* FillMaxRange() const { return fill_max_; }
  QPushButton* FillFileRange() const { return fill_file_; }
  QPushButton* FillICSizeBB() const { return fill_ic_; }
  QPushButton* GetSumBtn() const { return ok_; }
  QPushButton* ExitBtn() const { return cancel_; }

 public slots:
  void GetSumBtnClick();  // OK
  void ExitBtnClick();    // Cancel
  void FillMaxRangeClick();
  void FillFileRangeClick();
  void FillICSizeBBClick();

 private:
  void Pull() override;
  void Push() override;
  // Here the logic's ExitBtnClick is the cancel handler.
  void CancelFields() override { logic_.ExitBtnClick(); }

  SumDialogLogic logic_;
  RangeEdits range_;
  // These stay null until the constructor body creates them.
  QPushButton* fill_max_ = nullptr;
  QPushButton* fill_file_ = nullptr;
  QPushButton* fill_ic_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace quenlet
