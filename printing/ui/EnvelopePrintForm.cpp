/*
 * Lets the user choose printer, copies and collation for envelopes and turns the answers into a
 * run and a device. The controls write each change straight into the dialog model, which
 * RunEnvelopePrintDialog owns and reads once the form closes with OK. The model is held by
 * reference and must therefore outlive the form.
 */
#include "printing/ui/EnvelopePrintForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/ui/QtPrintDevice.h"
#include "printing/ui/PrintDialog.h"

namespace {
constexpr int32_t kHelpPrintEnvelopes = 36000;
}

TEnvelopePrintForm::TEnvelopePrintForm(TEnvelopePrintDialogModel& model, QWidget* parent)
    : TStdDlgForm(parent, 462, 210), FModel(model) {
  setWindowTitle(QStringLiteral("Print Envelopes"));
  SetHelpTopic(kHelpPrintEnvelopes);
  Position = TFormPosition::poScreenCenter;
  auto* printer = new QGroupBox(QStringLiteral("Printer"), this);
  printer->setGeometry(10, 6, 442, 60);
  auto* nameLbl = new QLabel(QStringLiteral("&Name:"), printer);
  nameLbl->setGeometry(10, 26, 50, 22);
  PrinterCmbBx = new QComboBox(printer);
  PrinterCmbBx->setGeometry(64, 24, 366, 24);
  nameLbl->setBuddy(PrinterCmbBx);
  for (const std::string& name : FModel.Printers) PrinterCmbBx->addItem(QString::fromStdString(name));
  PrinterCmbBx->setCurrentIndex(FModel.PrinterIndex);
  auto* copies = new QGroupBox(QStringLiteral("Copies"), this);
  copies->setGeometry(10, 72, 442, 84);
  auto* copiesLbl = new QLabel(QStringLiteral("Number of &copies:"), copies);
  copiesLbl->setGeometry(10, 26, 130, 22);
  CopiesEdt = new QLineEdit(QStringLiteral("1"), copies);
  CopiesEdt->setGeometry(146, 24, 80, 22);
  // Seven characters hold a typed count to 9999999 at the most, which fits in 32 bits.
  CopiesEdt->setMaxLength(7);
  copiesLbl->setBuddy(CopiesEdt);
  CollateChkBx = new QCheckBox(QStringLiteral("C&ollate"), copies);
  CollateChkBx->setGeometry(10, 54, 200, 20);
  CollateChkBx->setChecked(FModel.Collate);
  // Connected after the starting values are set, so filling the controls does not write back into
  // the model.
  connect(PrinterCmbBx, &QComboBox::currentIndexChanged, this, [this](int index) { FModel.PrinterIndex = index; });
  connect(CopiesEdt, &QLineEdit::textEdited, this, [this](const QString& text) { FModel.CopiesText = text.toStdString(); });
  connect(CollateChkBx, &QCheckBox::toggled, this, [this](bool on) { FModel.Collate = on; });
}

bool RunEnvelopePrintDialog(std::unique_ptr<IPrintDevice>& device, TEnvelopePrintRun& run) {
  // Cleared first, so a cancelled dialog cannot leave the caller with an earlier device.
  device.reset();
  TEnvelopePrintDialogModel model(TQtPrintDevice::PrinterNames());
  TEnvelopePrintForm form(model, MainFormWidget());
  if (form.ShowModal() != mrOk) return false;
  run = model.Store();
  // A null device has two meanings: for a PDF it counts as a cancelled save dialog and gives
  // false, for a printer it gives true and the caller reports the failure.
  device = model.PrintsToFile() ? AskPdfPrintDevice("Envelopes.pdf") : PrinterPrintDevice(model.PrinterName());
  // A save dialog cancelled cancels the print.
  return device || !model.PrintsToFile();
}
