#pragma once
// Envelopes (edit action 46): a section of its own at the caret, sized as the envelope options
// say, with empty headers and footers, the address styles and the placed delivery and return
// addresses.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Types.h"

class TDoc;
class TStyleList;

// The built-in ids of the two address styles.
inline constexpr int32_t kEnvelopeAddressStyle = 36;  // "Envelope Address"
inline constexpr int32_t kEnvelopeReturnStyle = 37;   // "Envelope Return"
// The index of the address style of the built-in id (or of its name) in the list; -1 when absent.
int32_t FindAddressStyle(const TStyleList& styles, int32_t builtinId);
// Reads the address fonts' rich text into the scratch document; false when it is empty,
// unreadable or lacks one of the two address styles.
bool ReadAddressTemplate(TDoc& scratch, const AnsiString& text);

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

// The envelope pages at the end of the document: going back from the last page (never counting
// the first), the pages with a line of a paragraph in an address style, up to the first page
// without one. The document is paginated to its end first.
int32_t CountEnvelopePages(TDoc& doc);
// Selects the envelope pages at the end of the document (from the first one's first paragraph
// to the end of the main text); false when there is none.
bool SelectAttachedEnvelopes(TDoc& doc);
// The caret stands in the main text and the selection (a single range), else the caret's page,
// holds a paragraph in an address style.
bool FindSelectedEnvelopes(TDoc& doc);

// An envelope added to the user's document: header or footer editing ends, the caret goes to the
// end of the main text and edit action 46 places the envelope there as one undo step. scratch:
// a new windowless document of envelopes only, whose empty first paragraph takes the first one.
void AddEnvelopeToDocument(TDoc& doc, const TEnvelopeAddresses& addresses, bool scratch = false);
// Several envelopes, in order, at the end of the main text; one undo removes them all.
void AddEnvelopesToDocument(TDoc& doc, const std::vector<TEnvelopeAddresses>& envelopes, bool scratch = false);

// The envelope dialog of the envelope command, provided by the program's start-up.
class TEnvelopeDialog {
public:
  virtual ~TEnvelopeDialog();
  // active: the active document (nullptr: none); newDocument makes one when the envelope is to
  // be added without one.
  virtual void ShowEnvelopeForm(TDoc* active, const std::function<TDoc*()>& newDocument) = 0;
};
void RegisterEnvelopeDialog(TEnvelopeDialog* dialog);
// The envelope command: the registered dialog; none registered is an error (std::logic_error).
void ShowEnvelopeDialog(TDoc* active, const std::function<TDoc*()>& newDocument);

// Registers edit action 46.
void RegisterEnvelopeActions();
