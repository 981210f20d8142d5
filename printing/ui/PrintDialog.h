#pragma once
// The print dialog of a document: the form over the model, then the device it chose (a CUPS
// queue, or a PDF file named in a save dialog). With the command line's PrintTo the printer
// named there is used without a dialog, one-sided; with Print and NoPrintDialog the dialog's
// choices are taken as they come, unseen.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "printing/PrintSettings.h"

class IPrintDevice;
class TDoc;

struct TPrintDialogRequest {
  int32_t EnvelopePages = 0;
  // The printers offered (the default first); the system's list when empty.
  std::vector<std::string> Printers;
  bool UsePrinterList = false;  // take Printers as given even when empty (tests)
};

// False when the user cancelled; true with no device when the printer cannot be used.
bool RunPrintDialog(TDoc& doc, const TPrintDialogRequest& request, TPrintJobSettings& settings,
                    std::unique_ptr<IPrintDevice>& device);

// The printer chosen last in this run, offered first next time ("" none).
std::string& LastChosenPrinter();

// The PDF file device after the save dialog proposing the name (nullptr when cancelled), and a
// printer's device (nullptr when the system does not know it).
std::unique_ptr<IPrintDevice> AskPdfPrintDevice(const std::filesystem::path& proposed);
std::unique_ptr<IPrintDevice> PrinterPrintDevice(const std::string& name);
