#pragma once
// "Print Envelopes": the printer (or a PDF file), the number of copies and Collate.
#include <memory>

#include "core/ui/Forms.h"
#include "printing/EnvelopePrinting.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class TEnvelopePrintForm : public TStdDlgForm {
  Q_OBJECT
public:
  TEnvelopePrintForm(TEnvelopePrintDialogModel& model, QWidget* parent = nullptr);

  QComboBox* PrinterCmbBx;
  QLineEdit* CopiesEdt;
  QCheckBox* CollateChkBx;

private:
  TEnvelopePrintDialogModel& FModel;
};

// The envelope print dialog, then the device it chose (a PDF file named in a save dialog). False
// when cancelled; true with no device when the printer cannot be used.
bool RunEnvelopePrintDialog(std::unique_ptr<IPrintDevice>& device, TEnvelopePrintRun& run);
