/*
 * Turns a print request into job settings and an output device. RunPrintDialog either takes the
 * printer from the command line or builds a model from the document, the stored print options and
 * the printer list, lets the form edit it, stores the answers and opens the device. The two device
 * helpers also serve other print dialogs. The last chosen printer is state shared by all calls in
 * the process.
 */
#include "printing/ui/PrintDialog.h"

#include <algorithm>

#include "core/CommandLine.h"
#include "core/FileDialogs.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/Section.h"
#include "platform/ui/QtPrintDevice.h"
#include "printing/PrintDialogModel.h"
#include "printing/PrintJob.h"
#include "printing/ui/PrintForm.h"
#include "printing/ui/TwoSidedForms.h"

// Returns a reference to a function-local static, so callers both read and assign the one value
// through it.
std::string& LastChosenPrinter() {
  static std::string printer;
  return printer;
}

std::unique_ptr<IPrintDevice> AskPdfPrintDevice(const std::filesystem::path& proposed) {
  TSaveDialog dialog;
  dialog.Title = "Print to File";
  dialog.Filter = "PDF Files (*.pdf)|*.pdf|";
  dialog.DefaultExt = "pdf";
  dialog.FileName = proposed.filename();
  // A bare name such as "Envelopes.pdf" has no parent path, and the dialog then keeps its own
  // starting folder.
  if (proposed.has_parent_path()) dialog.SetInitialDir(proposed.parent_path());
  if (!dialog.Execute()) return nullptr;
  return TQtPrintDevice::ForPdfFile(dialog.FileName);
}

std::unique_ptr<IPrintDevice> PrinterPrintDevice(const std::string& name) {
  std::unique_ptr<TQtPrintDevice> device = TQtPrintDevice::ForPrinter(name);
  if (!device->IsValid()) return nullptr;
  return device;
}

namespace {

std::unique_ptr<IPrintDevice> PdfDevice(const TDoc& doc) {
  std::filesystem::path name = doc.FileName.empty() ? std::filesystem::path("Document") : doc.FileName;
  // Only the last extension is replaced: "a.b.txt" proposes "a.b.pdf", and an unnamed document
  // "Document.pdf".
  name.replace_extension(".pdf");
  return AskPdfPrintDevice(name);
}

std::unique_ptr<IPrintDevice> PrinterDevice(const std::string& name) { return PrinterPrintDevice(name); }

}  // namespace

bool RunPrintDialog(TDoc& doc, const TPrintDialogRequest& request, TPrintJobSettings& settings,
                    std::unique_ptr<IPrintDevice>& device) {
  device.reset();
  // The command line's printer: no dialog, one side, one copy. The name only ever reaches the
  // printing system's list of printers.
  if (HasSwitch(swPrintTo)) {
    const std::vector<std::string>& args = CommandLine().Args();
    settings.TwoSided = false;
    settings.Copies = settings.CopiesTyped = 1;
    // With too few arguments the device stays null while the result is still true, which callers
    // take as an unusable printer.
    if (args.size() > 2) device = PrinterDevice(args[2]);
    return true;
  }
  std::vector<std::string> printers =
      request.UsePrinterList || !request.Printers.empty() ? request.Printers : TQtPrintDevice::PrinterNames();
  const auto last = std::find(printers.begin(), printers.end(), LastChosenPrinter());
  // Moves the one entry to the front and keeps the order of the rest: A, B, C with C chosen last
  // becomes C, A, B.
  if (last != printers.end()) std::rotate(printers.begin(), last, last + 1);

  const int32_t pageCount = doc.PageCount();
  // The inner max keeps the upper bound at 0 or more: with no pages it would be -1, below the
  // lower bound, which std::clamp does not allow.
  TPrintDialogModel model(pageCount, request.EnvelopePages, std::clamp(CaretPageIndex(doc), 0, std::max(0, pageCount - 1)),
                          doc.Edit.HasSelection(), Options().Print, printers);
  const TSection* first = doc.SectionAt(0);
  TPrintForm form(model, first ? first->Page.Width : 12240, first ? first->Page.Height : 15840, MainFormWidget());
  form.EditProfile = [](TTwoSidedProfile& profile, const std::string& printer) {
    return RunTwoSidedWizard(profile, printer);
  };
  // Unseen runs skip ShowModal and with it the checks behind OK; the model's starting values are
  // stored as they are.
  const bool unseen = CommandLine().StartMode() == 2 && HasSwitch(swNoPrintDialog);
  if (!unseen && form.ShowModal() != mrOk) return false;
  model.Store(settings, Options().Print);
  // Remembered before the device is opened, so the choice stays even if the save dialog is then
  // cancelled.
  LastChosenPrinter() = model.PrinterName();
  device = model.PrintsToFile() ? PdfDevice(doc) : PrinterDevice(model.PrinterName());
  // A save dialog cancelled cancels the print.
  return device || !model.PrintsToFile();
}
