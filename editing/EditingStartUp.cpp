/*
 * Connects the document model to editing at start-up: the edit actions are registered, and the
 * model receives three stateless objects that it calls through its own interfaces. The word, link
 * and sentence lookups turn a paragraph and index into a document position and pass it to the text
 * queries, while the caret object forwards to the editing routine. Stopping replaces those three
 * objects and two field hooks with null pointers.
 */
#include "editing/EditingStartUp.h"

#include <algorithm>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Par.h"
#include "document/Services.h"
#include "document/WordQueries.h"
#include "document/layout/PageFields.h"
#include "editing/Bookmarks.h"
#include "editing/CaretMoves.h"
#include "editing/DocumentSettingsCommands.h"
#include "editing/Envelopes.h"
#include "editing/InsertFile.h"
#include "editing/Paste.h"
#include "editing/FieldCommands.h"
#include "editing/FieldRegistry.h"
#include "editing/FieldUpdate.h"
#include "editing/Hyperlinks.h"
#include "editing/ListCommands.h"
#include "editing/NoteCommands.h"
#include "editing/PageNumbering.h"
#include "editing/ParagraphCommands.h"
#include "editing/PictureCommands.h"
#include "editing/SectionCommands.h"
#include "editing/TableEditActions.h"
#include "editing/TextConversion.h"
#include "editing/TableOfContents.h"
#include "editing/TextEditActions.h"
#include "editing/TextQueries.h"

namespace {

// The document a paragraph stands in; nullptr for scratch paragraphs and paragraphs of other
// owners.
TDoc* DocOfPar(const TPar& par) {
  TDoc* doc = dynamic_cast<TDoc*>(par.Owner);
  // The owner's paragraph at this index must be this very object. A paragraph with an outdated
  // Index, or one that was never put into the list, fails the comparison, so no position is built
  // that points at other text.
  return doc && doc->ParAt(par.Index) == &par ? doc : nullptr;
}

class TEditingWordQueries final : public TWordQueries {
public:
  void WordAt(TPar& par, int32_t index, int32_t& start, int32_t& count) const override {
    // Set before the document check, so that a paragraph outside a document yields an empty word
    // at the asked index.
    start = index;
    count = 0;
    TDoc* doc = DocOfPar(par);
    if (!doc) return;
    TDocSpan span;
    GetWordAt(*doc, TDocPos{par.Index, index, 0, 0}, span);
    start = span.Pos.Char;
    count = span.Count;
  }
  bool IsLinkTextAt(TPar& par, int32_t index) const override {
    TDoc* doc = DocOfPar(par);
    if (!doc) return false;
    TDocSpan span;
    GetLinkTextAt(*doc, TDocPos{par.Index, index, 0, 0}, span);
    return span.Count > 0;
  }
};

class TEditingSentenceQueries final : public TSentenceQueries {
public:
  WideString FirstSentence(TDoc& doc, int32_t index) const override {
    const TPar* par = doc.ParAt(index);
    // A missing paragraph or one without characters gives an empty string before any sentence is
    // looked for.
    if (!par || par->CharCount() == 0) return {};
    TDocRange sentence;
    GetSentenceRange(doc, TDocPos{index, 0, 0, 0}, sentence);
    return GetRangeTextW(doc, sentence, true);
  }
};

class TEditingCaretMoves final : public TCaretMoves {
public:
  void SetCaretPos(TDoc& doc, const TDocPos& pos, const TViewFollow& follow) const override {
    ::SetCaretPos(doc, pos, 0, follow);
  }
};

// Registered by address; their static lifetime keeps the pointers valid until StopEditing replaces
// them.
const TEditingWordQueries gWordQueries;
const TEditingSentenceQueries gSentenceQueries;
const TEditingCaretMoves gCaretMoves;

}  // namespace

void StartEditing() {
  RegisterTextEditActions();
  RegisterParagraphCommandActions();
  RegisterTextConversionActions();
  RegisterPageNumberingActions();
  RegisterPictureCommandActions();
  RegisterEnvelopeActions();
  RegisterDocumentSettingsActions();
  RegisterPasteActions();
  RegisterFieldRegistry();
  RegisterFieldCommands();
  RegisterBookmarkCommands();
  RegisterHyperlinkCommands();
  RegisterFieldUpdate();
  RegisterTableOfContents();
  RegisterListEditActions();
  RegisterSectionEditActions();
  RegisterNoteEditActions();
  RegisterTableEditActions();
  RegisterWordQueries(&gWordQueries);
  RegisterSentenceQueries(&gSentenceQueries);
  RegisterCaretMoves(&gCaretMoves);
}

void StopEditing() {
  UnregisterTableEditing();
  RegisterCaretMoves(nullptr);
  RegisterSentenceQueries(nullptr);
  RegisterWordQueries(nullptr);
  RegisterFieldIndex(nullptr);
  RegisterPageFieldUpdater(nullptr);
}
