/*
 * Carries the envelope command from its form to the result. ShowEnvelopeForm works out whether
 * envelope pages are selected, runs the form on the program-wide envelope options, and then either
 * builds address pairs for the document or passes the form to PrintEnvelopes. That method prints
 * the selected pages in place or builds new envelopes from the form's texts. The form must stay
 * alive until the end, because its texts are read after it closes.
 */
#include "printing/ui/EnvelopeFormDialog.h"

#include <memory>
#include <stdexcept>

#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/Forms.h"
#include "dialogs/ui/AddressBookFlows.h"
#include "dialogs/ui/EnvelopeForm.h"
#include "document/Doc.h"
#include "editing/AttributeQueries.h"
#include "printing/EnvelopePrinting.h"
#include "printing/ui/EnvelopePrintForm.h"

namespace {

std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

void TEnvelopeFormDialog::ShowEnvelopeForm(TDoc* active, const std::function<TDoc*()>& newDocument) {
  bool selected = false;
  if (active) {
    selected = FindSelectedEnvelopes(*active);
    // A selection made by the user is left alone; just a bare caret in a document that has
    // envelope pages is moved.
    if (!selected && !active->Edit.HasSelection() && CountEnvelopePages(*active) > 0) {
      // The caret goes to the last envelope page, and the test runs again.
      TDocRange main;
      GetMainTextRange(*active, main);
      active->Edit.Caret = TDocPos{main.End.Par, 0, 0, 0};
      active->Edit.Selection.SetRange(main.End.Par, 0, main.End.Par, 0);
      selected = FindSelectedEnvelopes(*active);
    }
  }
  TEnvelopeOptions& options = Options().Internal.Envelopes;
  TEnvelopeForm form(options, selected, MainFormWidget());
  form.ShowModal();
  // Written back before the action is looked at, so the options are kept even when the form is
  // closed without printing or adding.
  options = form.Model().Options;
  if (form.Action() == TEnvelopeAction::Print) {
    PrintEnvelopes(active, form);
    return;
  }
  if (form.Action() != TEnvelopeAction::AddToDocument) return;
  // newDocument is called only without an active document; an empty callback or a null result ends
  // the command quietly.
  TDoc* doc = active ? active : newDocument ? newDocument() : nullptr;
  if (!doc) return;
  std::vector<TEnvelopeAddresses> envelopes;
  for (const QString& delivery : form.DeliveryTexts()) envelopes.push_back(EnvelopeAddressesFor(*doc, delivery, form.ReturnText()));
  AddEnvelopesToDocument(*doc, envelopes);
  if (form.Model().Addressee == eaSingle) OfferToStoreDeliveryAddress(Utf8(form.DeliveryText()));
}

void TEnvelopeFormDialog::PrintEnvelopes(TDoc* active, TEnvelopeForm& form) {
  std::unique_ptr<IPrintDevice> device;
  TEnvelopePrintRun run;
  if (!RunEnvelopePrintDialog(device, run)) return;
  if (!device) {
    ShowErrorMsg(kCannotInitializePrinter);
    return;
  }
  const bool selected = form.Model().Addressee == eaSelected;
  TPrintOutcome outcome;
  // Selected pages need the document they lie in; without one, the other branch prints from the
  // form's texts.
  if (selected && active) {
    int32_t first = 0, last = 0;
    SelectedEnvelopePages(*active, first, last);
    FPrintUi.SetPrinting(*active, true);
    // The printing flag has to be cleared on an exception too, or the document would stay marked
    // as printing.
    try {
      outcome = PrintEnvelopePages(*active, first, last, *device, run, FPrintUi);
    } catch (...) {
      FPrintUi.SetPrinting(*active, false);
      throw;
    }
    // The device goes first, so its destructor still runs while the document counts as printing.
    device.reset();
    FPrintUi.SetPrinting(*active, false);
  } else {
    // The scratch document takes the code page of the active document's language.
    TDoc* language = active;
    // Owns the substitute document; language merely borrows it, so plain must outlive the loop
    // below.
    std::unique_ptr<TDoc> plain;
    if (!language) {
      plain = std::make_unique<TDoc>(true);
      plain->InitNew();
      language = plain.get();
    }
    std::vector<TEnvelopeAddresses> envelopes;
    for (const QString& delivery : form.DeliveryTexts())
      envelopes.push_back(EnvelopeAddressesFor(*language, delivery, form.ReturnText()));
    outcome = PrintNewEnvelopes(envelopes, *device, run, FPrintUi);
    device.reset();
  }
  if (outcome == TPrintOutcome::Printed && form.Model().Addressee == eaSingle)
    OfferToStoreDeliveryAddress(Utf8(form.DeliveryText()));
}
