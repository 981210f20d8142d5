#pragma once
// Envelopes (edit action 46): a section of its own at the caret, sized as the envelope options
// say, with empty headers and footers, the address styles and the placed delivery and return
// addresses.
#include <cstdint>

#include "core/Types.h"

class TDoc;

// The addresses, lines separated by CR LF in the code page of the typing attributes; an empty
// return address places none.
struct TEnvelopeAddresses {
  AnsiString Delivery;
  AnsiString Return;
};

// The envelope at the caret: reused when the caret stands in the empty first paragraph of its
// section and reuse is set or the document has several sections, else a new section starts at
// the caret.
void CreateEnvelope(TDoc& doc, const TEnvelopeAddresses& addresses, bool reuse);

// Registers edit action 46.
void RegisterEnvelopeActions();
