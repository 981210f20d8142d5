/*
 * Asks for a whole percentage and lets TScaleFontModel judge the typed text when the dialog is
 * confirmed. A refused text brings a warning and leaves the dialog open; AskFontScale then takes
 * the result from the model.
 */
#include "dialogs/ui/ScaleFontForm.h"

#include <QLabel>

#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"

namespace {

constexpr int32_t kScaleFontHelp = 17000;

}  // namespace

TScaleFontForm::TScaleFontForm(QWidget* parent) : TStdDlgForm(parent, 250, 90) {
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
  PercentageUpDnEdt->SetValue(FModel.Percent());
  PercentageUpDnEdt->ShowValue();
  label->setBuddy(PercentageUpDnEdt);
  PercentageUpDnEdt->setFocus();
  PercentageUpDnEdt->selectAll();
  SetHelpTopic(kScaleFontHelp);
}

void TScaleFontForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  // The model gets the text as it stands in the edit, not the edit's number, so the decision on
  // what counts as a percentage lies in Accept.
  FModel.SetText(PercentageUpDnEdt->text().toStdString());
  if (FModel.Accept()) return;
  PercentageUpDnEdt->setFocus();
  ShowWarningMsg(FModel.Refusal());
  // Takes back the result the button stands for, so the dialog stays open.
  SetModalResult(mrNone);
}

bool AskFontScale(int32_t& percent) {
  TScaleFontForm form(MainFormWidget());
  if (form.ShowModal() != mrOk) return false;
  // OK is not yet a yes: the model answers false for 100, which would change nothing.
  return form.Model().Result(percent);
}
