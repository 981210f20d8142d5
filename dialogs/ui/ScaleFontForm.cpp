#include "dialogs/ui/ScaleFontForm.h"

#include <QLabel>

#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"

TScaleFontForm::TScaleFontForm(QWidget* parent, int32_t percent) : TStdDlgForm(parent, 250, 90) {
  setWindowTitle(QStringLiteral("Proportional Font Scaling"));
  Position = TFormPosition::poScreenCenter;
  auto* label = new QLabel(QStringLiteral("&Scale by"), this);
  label->setGeometry(12, 14, 70, 20);
  PercentageUpDnEdt = new TUpDownEdit(this);
  PercentageUpDnEdt->setGeometry(86, 12, 80, 22);
  PercentageUpDnEdt->Min = 1;
  PercentageUpDnEdt->Max = 1000;
  PercentageUpDnEdt->Increment = 1;
  PercentageUpDnEdt->SetNrOfDigitsAfterSeparator(0);
  PercentageUpDnEdt->SetTailString(u"%");
  PercentageUpDnEdt->SetValue(percent);
  PercentageUpDnEdt->ShowValue();
  label->setBuddy(PercentageUpDnEdt);
  PercentageUpDnEdt->setFocus();
  PercentageUpDnEdt->selectAll();
}

void TScaleFontForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  if (PercentageUpDnEdt->IsValid()) return;
  PercentageUpDnEdt->ReportInvalid();
  SetModalResult(mrNone);
}

bool AskFontScale(int32_t& percent) {
  int32_t& last = Options().Internal.LastFntScaleFactor;
  TScaleFontForm form(MainFormWidget(), last);
  if (form.ShowModal() != mrOk) return false;
  last = form.PercentageUpDnEdt->Value();
  if (last == 100) return false;
  percent = last;
  return true;
}
