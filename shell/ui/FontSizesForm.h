#pragma once
// "Font Sizes": the list of predefined sizes over TFontSizesModel, the size edit with its
// arrows and the buttons that add, remove and restore sizes.
#include <cstdint>
#include <vector>

#include "core/ui/Forms.h"
#include "shell/settings/FontSizesModel.h"

class QListWidget;
class QPushButton;
class TUpDownEdit;

class TFontSizesForm : public TStdDlgForm {
  Q_OBJECT
public:
  TFontSizesForm(QWidget* parent, const std::vector<int32_t>& sizes);

  const TFontSizesModel& Model() const { return FModel; }

  QListWidget* LstBx;
  TUpDownEdit* UpDnEdt;
  QPushButton *AddBtn, *DelBtn, *RestoreBtn;

  void AddBtnClick();
  void DelBtnClick();
  void RestoreBtnClick();

private:
  // The list from the model, its selection and the state of "Restore &Default".
  void ShowSizes();

  TFontSizesModel FModel;
  bool FShowing = false;
};

// Edits the sizes; on OK they take the list's values and the answer is true.
bool EditFontSizes(std::vector<int32_t>& sizes);
