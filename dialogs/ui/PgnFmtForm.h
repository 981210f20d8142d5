#pragma once
// The "Page Numbering Format" form over TPageNumberFormatChoice: the number style and whether a
// section's numbers continue from the previous section or start at a given number.
#include "core/ui/Forms.h"
#include "dialogs/PageNumbers.h"

class QComboBox;
class QGroupBox;
class QRadioButton;
class TUpDownEdit;

class TPgnFmtForm : public TStdDlgForm {
  Q_OBJECT
public:
  explicit TPgnFmtForm(const TPageNumbering& numbering, QWidget* parent = nullptr);
  ~TPgnFmtForm() override;

  QComboBox* NumFmtCmbBx;
  QGroupBox* NumberingGrpBx;
  QRadioButton* ContRadBtn;
  QRadioButton* RestartRadBtn;
  TUpDownEdit* InitNumUpDnEdt;

  const TPageNumberFormatChoice& Choice() const { return FChoice; }

private:
  // The controls show the choice.
  void Display();
  void StartEdited(int32_t value);

  TPageNumberFormatChoice FChoice;
  bool FUpdating = false;
};

// Edits a section's page-numbering format; true on OK, and then a changed style or start is
// written back.
bool EditPageNumberFormat(TPageNumbering& numbering);
