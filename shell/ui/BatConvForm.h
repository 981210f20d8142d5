#pragma once
// "Batch Conversion": the source types, the source folder (with its subfolders or not), the
// target format and the destination folder, over the dialog's model (shell/documents/
// BatConvModel.h). OK keeps the dialog open, with the model's message, while the choices do not
// make a run.
#include <array>

#include "core/ui/Forms.h"
#include "shell/documents/BatConvModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TBatConvForm : public TStdDlgForm {
  Q_OBJECT
public:
  explicit TBatConvForm(QWidget* parent);

  TBatConvModel& Model() { return FModel; }
  // The controls show the model (after Open).
  void ShowModel();

  // Tags 1..6 in the order of kBatchSourceNames.
  std::array<QCheckBox*, kBatchSourceTypeCount> TypeBoxes{};
  QLineEdit* SrcPathEdt;
  QPushButton* SrcBtn;
  QCheckBox* SubFoldChkBx;
  QComboBox* DestFmtCmbBx;
  QLineEdit* DestPathEdt;
  QPushButton* DestBtn;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  // The folder pickers.
  void SrcBtnClick();
  void DestBtnClick();
  // The controls into the model.
  void TakeControls();

  TBatConvModel FModel;
};

inline constexpr const char* kBatConvSourceCaption = "Choose a folder with documents to convert:";
inline constexpr const char* kBatConvDestinationCaption = "Choose a folder to save converted documents to:";
