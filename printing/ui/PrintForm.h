#pragma once
// The "Print" dialog over TPrintDialogModel: the printer (the system's queues and "Print to file
// (PDF)"), the range, odd and even pages, reverse order, two-sided printing and its options,
// booklets and cut lines, copies and Collate, pages per sheet and the actual paper size. OK
// checks the two-sided profile, the page list and the paper before it closes.
#include <functional>
#include <string>
#include <vector>

#include "core/ui/Forms.h"
#include "printing/PrintDialogModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TPrintForm : public TStdDlgForm {
  Q_OBJECT
public:
  // firstPageWidth/Height: the document's first section's page (the paper question).
  TPrintForm(TPrintDialogModel& model, int32_t firstPageWidth, int32_t firstPageHeight, QWidget* parent = nullptr);
  ~TPrintForm() override;

  // The two-sided options of a printer (the wizard): true on OK, the profile then holds them.
  std::function<bool(TTwoSidedProfile& profile, const std::string& printer)> EditProfile;

  QComboBox* PrinterCmbBx;
  QRadioButton* AllRadBtn;
  QRadioButton* CurrentRadBtn;
  QRadioButton* SelectionRadBtn;
  QRadioButton* PagesRadBtn;
  QLineEdit* PagesEdt;
  QCheckBox* ReverseChkBx;
  QComboBox* PrintCmbBx;
  QCheckBox* TwoSidedChkBx;
  QPushButton* OptionsBtn;
  QCheckBox* BookletChkBx;
  QComboBox* BookletSizeCmbBx;
  QLabel* BookletSizeLbl;
  QCheckBox* CutLinesChkBx;
  QLineEdit* CopiesEdt;
  QCheckBox* CollateChkBx;
  QLabel* PagesPerSheetLbl;
  QComboBox* PagesPerSheetCmbBx;
  QComboBox* PaperSizeCmbBx;

  // "Op&tions...": the wizard for the selected printer; its answers go to the top of the list.
  bool EditTwoSidedProfile();

protected:
  void DlgButtonsClick(QObject* sender) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The controls show the model.
  void Display();
  // OK's checks, in order; false keeps the dialog open.
  bool EnsureTwoSidedProfile();
  bool CheckPageRanges();
  bool CheckPaperSize();

  TPrintDialogModel& FModel;
  int32_t FFirstPageWidth;
  int32_t FFirstPageHeight;
  bool FUpdating = false;
};
