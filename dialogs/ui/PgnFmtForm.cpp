/*
 * Edits a page-numbering record through a TPageNumberFormatChoice that holds the state while the
 * dialog is open. Clicks and typed numbers change the choice first, and Display then sets the
 * radio buttons and the number edit from it. FUpdating marks the time in which Display writes to
 * the controls. EditPageNumberFormat stores the choice in the caller's record after OK.
 */
#include "dialogs/ui/PgnFmtForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "core/Messages.h"
#include "core/ui/ValidationEdit.h"

TPgnFmtForm::TPgnFmtForm(const TPageNumbering& numbering, QWidget* parent)
    : TStdDlgForm(parent, 300, 170), FChoice(numbering) {
  setWindowTitle("Page Numbering Format");
  Position = TFormPosition::poScreenCenter;
  NumFmtCmbBx = new QComboBox(this);
  NumFmtCmbBx->setGeometry(12, 26, 276, 24);
  // Styles are added in order from 0, so a row's index is the style number itself and needs no
  // mapping below.
  for (int32_t style = 0; style < kPageNumberStyles; ++style)
    NumFmtCmbBx->addItem(QString::fromStdString(TPageNumberFormatChoice::StyleSample(style)));
  auto* label = new QLabel("Default &format:", this);
  label->setBuddy(NumFmtCmbBx);
  label->setGeometry(12, 8, 276, 16);
  NumberingGrpBx = new QGroupBox("Numbering", this);
  NumberingGrpBx->setGeometry(12, 58, 276, 72);
  ContRadBtn = new QRadioButton("&Continue from previous section", NumberingGrpBx);
  ContRadBtn->setGeometry(10, 20, 256, 20);
  RestartRadBtn = new QRadioButton("Start &at:", NumberingGrpBx);
  RestartRadBtn->setGeometry(10, 44, 100, 20);
  InitNumUpDnEdt = new TUpDownEdit(NumberingGrpBx);
  InitNumUpDnEdt->setGeometry(112, 42, 80, 22);
  InitNumUpDnEdt->Min = 0;
  InitNumUpDnEdt->Max = kMaxPageNumberStart;
  InitNumUpDnEdt->Increment = 1;
  InitNumUpDnEdt->SetNrOfDigitsAfterSeparator(0);

  // The first state is shown before the handlers are connected, so it cannot come back as a change
  // by the user.
  NumFmtCmbBx->setCurrentIndex(FChoice.Style);
  Display();
  connect(NumFmtCmbBx, &QComboBox::currentIndexChanged, this, [this](int index) {
    // A combo box reports -1 when it has no current item, which is not a style.
    if (!FUpdating && index >= 0) FChoice.Style = index;
  });
  // The clicked signal comes from the user and not from setChecked, so Display can set the buttons
  // without starting this handler again.
  connect(ContRadBtn, &QRadioButton::clicked, this, [this] {
    FChoice.ContinueClicked();
    Display();
  });
  connect(RestartRadBtn, &QRadioButton::clicked, this, [this] {
    FChoice.RestartClicked();
    Display();
    InitNumUpDnEdt->setFocus();
  });
  InitNumUpDnEdt->OnValueChanged = [this](TValidationEdit* edit) {
    if (!FUpdating) StartEdited(edit->Value());
  };
}

TPgnFmtForm::~TPgnFmtForm() = default;

void TPgnFmtForm::StartEdited(int32_t value) {
  // A number typed while "Continue" has the focus starts the numbering first.
  if (ContRadBtn->hasFocus()) FChoice.RestartClicked();
  FChoice.StartEdited(value);
  Display();
}

void TPgnFmtForm::Display() {
  // Setting the edit's value may report a change; without the flag that would be taken for typing
  // and lead back here through StartEdited.
  FUpdating = true;
  ContRadBtn->setChecked(FChoice.Continues());
  RestartRadBtn->setChecked(!FChoice.Continues());
  if (FChoice.Continues()) {
    // Behind the empty text stands 0, so that spinning up starts the numbers at 1.
    InitNumUpDnEdt->SetValue(0);
    InitNumUpDnEdt->SetEmpty(true);
  } else {
    InitNumUpDnEdt->SetValue(FChoice.EditValue);
  }
  FUpdating = false;
}

bool EditPageNumberFormat(TPageNumbering& numbering) {
  TPgnFmtForm form(numbering, MainFormWidget());
  if (form.ShowModal() != mrOk) return false;
  form.Choice().Store(numbering);
  return true;
}
