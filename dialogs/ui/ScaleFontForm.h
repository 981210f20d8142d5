#pragma once
// "Proportional Font Scaling": the percentage every font size of the selection is scaled by,
// 1 to 1000, starting at the last one used.
#include "core/ui/Forms.h"
#include "dialogs/ScaleFontModel.h"

class TUpDownEdit;

class TScaleFontForm : public TStdDlgForm {
  Q_OBJECT
public:
  explicit TScaleFontForm(QWidget* parent);

  TScaleFontModel& Model() { return FModel; }

  TUpDownEdit* PercentageUpDnEdt;

protected:
  // OK keeps the dialog open while the percentage is not a number within the range.
  void DlgButtonsClick(QObject* sender) override;

private:
  TScaleFontModel FModel;
};

// Runs the dialog on the option store's last percentage; true on OK with a percentage other
// than 100, which is also stored as the last one.
bool AskFontScale(int32_t& percent);
