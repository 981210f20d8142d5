#pragma once
// The "Columns" form over TColumnsChoice: five preset layouts drawn as miniature pages, the
// number of columns, a line between them, three rows of widths and spacings with a scroll bar
// over further columns, equal widths, the "Apply to" choice and a preview of the page.
#include <memory>

#include "core/ui/Forms.h"
#include "dialogs/Columns.h"
#include "document/Doc.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QScrollBar;
class TDlgFormManager;
class TUpDownEdit;

class TColumnEditForm : public TStdDlgForm {
  Q_OBJECT
public:
  // choices: the "Apply to" items; applyTo: the one shown first (else the first item).
  TColumnEditForm(const TSectFormat& format, const TPageParams& page, const TApplyToChoices& choices, int32_t applyTo,
                  QWidget* parent = nullptr);
  ~TColumnEditForm() override;

  QWidget* PresetLstBx[kColumnPresets];
  TUpDownEdit* ColCountUpDnEdt;
  QCheckBox* LineBetweenChkBx;
  QLabel* ColNoLbl;
  QLabel* ColWidthLbl;
  QLabel* ColSpacingLbl;
  QScrollBar* ScrlBar;
  QLabel* ColLbl[kColumnRows];
  TUpDownEdit* ColWidthUpDnEdt[kColumnRows];
  TUpDownEdit* ColSpacingUpDnEdt[kColumnRows];
  QCheckBox* EqualWidthChkBx;
  QComboBox* ApplyToCmbBx;
  QGroupBox* PreviewGrpBx;
  QWidget* PreviewImg;

  const TColumnsChoice& Choice() const { return FChoice; }
  // The chosen "Apply to" code.
  int32_t ApplyTo() const;
  // A preset box was clicked: its layout becomes the working one.
  void PresetClicked(int index);

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void GetDataFromControl(QObject* sender);
  void SetDataToControls();

  TColumnsChoice FChoice;
  TDlgFormManager* FManager;
};

// The columns dialog; on OK the format and the "Apply to" code are written back.
bool EditColumns(TSectFormat& format, const TPageParams& page, const TApplyToChoices& choices, int32_t& applyTo);
