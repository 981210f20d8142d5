#pragma once
// The "Picture" form over TObjectFormatModel: the size and scale of the selected pictures, the
// lock of their aspect ratio, fitting them to the page, and what is known of their files.
#include <memory>
#include <vector>

#include "core/ui/Forms.h"
#include "dialogs/ObjectFormatModel.h"

class QCheckBox;
class QLabel;
class TUpDownEdit;
class TValidationEdit;

class TObjectFormatForm : public TStdDlgForm {
  Q_OBJECT
public:
  explicit TObjectFormatForm(std::unique_ptr<TObjectFormatModel> model, QWidget* parent = nullptr);
  ~TObjectFormatForm() override;

  TObjectFormatModel& Model() { return *FModel; }

  TUpDownEdit* WidthEdt;
  TUpDownEdit* HeightEdt;
  TUpDownEdit* ZoomWidthEdt;
  TUpDownEdit* ZoomHeightEdt;
  QCheckBox* LockAspectChkBx;
  QCheckBox* FitPageChkBx;
  QLabel* GraphFormatLbl;
  QLabel* FileSizeLbl;
  QLabel* OrigSizeLbl;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void EditChanged(TUpDownEdit* edit);
  // Shows the model in the controls; the edit being typed in keeps its text.
  void Refresh(const TUpDownEdit* typing);

  std::unique_ptr<TObjectFormatModel> FModel;
  int32_t FUnit;
  bool FRefreshing = false;
};

// The Picture dialog on the records; on OK they hold the dialog's choices.
bool EditPictureFormat(std::vector<TPictureFormatRecord>& records, const TPictureInfo& info);
