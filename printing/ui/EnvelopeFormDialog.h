#pragma once
// The envelope command's dialog and what its buttons do: "&Add to Document" puts the envelopes at
// the end of the active document's main text (a new document when none is active) as one undo
// step; Print prints them through the envelope print dialog, or prints the envelope pages
// selected in the document; after an envelope for one addressee the delivery address is offered
// to the address books.
#include <functional>

#include "editing/Envelopes.h"

class IPrintUi;
class TEnvelopeForm;

class TEnvelopeFormDialog final : public TEnvelopeDialog {
public:
  // The program's print run (progress, the printing flag of the document windows).
  explicit TEnvelopeFormDialog(IPrintUi& printUi) : FPrintUi(printUi) {}

  void ShowEnvelopeForm(TDoc* active, const std::function<TDoc*()>& newDocument) override;

private:
  IPrintUi& FPrintUi;
  void PrintEnvelopes(TDoc* active, TEnvelopeForm& form);
};
