#include "editing/Paste.h"

#include "core/Options.h"
#include "document/Doc.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/ImportDocument.h"
#include "editing/InsertFile.h"
#include "editing/PasteClipboard.h"
#include "editing/PasteData.h"
#include "editing/PasteSources.h"
#include "editing/Selection.h"
#include "editing/Typing.h"
#include "platform/Clipboard.h"

namespace {

constexpr int32_t kClipboardTimeout = 10000;

// Closes the clipboard however the paste ends.
class TClipboardSession {
public:
  explicit TClipboardSession(TPasteClipboard& clipboard) : FClipboard(clipboard) {}
  ~TClipboardSession() { FClipboard.Close(); }
  TClipboardSession(const TClipboardSession&) = delete;
  TClipboardSession& operator=(const TClipboardSession&) = delete;

private:
  TPasteClipboard& FClipboard;
};

// Whether the clip goes in as plain text.
bool PlainTextSwitch(TPasteClipboard& clipboard, const TPasteData& data) {
  const bool offersText = clipboard.HasFormat(cfText) || clipboard.HasFormat(cfUnicodeText);
  if (data.PasteMode == 3380 && offersText) return true;
  if (data.RequestedFormat == cfText || data.RequestedFormat == cfUnicodeText) return true;
  if (data.RequestedFormat != 0) return false;
  return clipboard.HasPlainTextOnly();
}

// The source consisted of whole words (smart spacing may apply).
bool WholeWordSource(const TPasteState& state) {
  switch (state.Data.SourceKind) {
    case psClipboard: return !PasteClipboard().HasFormat(cfNonWholeWords);
    case psRichTextBuffer: return (state.Data.PasteOptions & 2) == 0;
    case psCharacter: return false;
    default: return true;
  }
}

void PasteClipboardContent(TDoc& doc, TPasteData& data) {
  TPasteClipboard& clipboard = PasteClipboard();
  if (!clipboard.Open(kClipboardTimeout)) return;
  TClipboardSession session(clipboard);
  if (clipboard.GetDataKind() == cdkFiles && !doc.IsWindowless())
    throw std::logic_error("pasting a file list needs the document dispatcher's file drop, which is not wired yet");
  TPasteState state(doc, data);
  state.PlainText = PlainTextSwitch(clipboard, data);
  if (!clipboard.HasPasteableData()) return;
  state.Selection.Assign(doc.Edit.Selection);
  GetCaretPageTextArea(doc, state.AreaWidth, state.AreaHeight);
  LoadPasteSource(state, doc.Edit.Caret, true);
  if (state.Result.Failed) return;
  if (data.PasteOptions & 1) CollapseToSelectionStart(doc);
  TScopedFlag notTyped(doc, dfNotTypedInput);
  PasteOrdinary(state);
}

}  // namespace

void PasteOrdinary(TPasteState& state) {
  TDoc& doc = state.Target;
  const int32_t mode = state.Data.PasteMode;
  const bool wise = Options().Edit.WiseCutPaste && state.Data.SourceKind != psCharacter && WholeWordSource(state) &&
                    !state.Result.IsPicture && !doc.IsWindowless() && (mode == 3360 || mode == 3380);
  uint16_t flags = wise ? idSmartSpacing : 0;
  const bool clipboardText = state.PlainText && state.Data.SourceKind <= psClipboardHistory;
  TScopedFlag text(doc, dfClipboardText, clipboardText || doc.Flag(dfClipboardText));
  TDoc& temp = *state.Temp;
  // A clip that ends in a table row goes in whole: the row keeps its end, and the paragraph at
  // the insertion point follows the table.
  const int32_t count = temp.StoryCount(stMain);
  const int32_t n = temp.IsTablePar(temp.StoryEnd(stMain)) ? count : count - 1;
  TMemory content;
  bool isText = false;
  ImportDocumentContent(doc, temp, n, content, isText);
  if (content.Size() == 0) return;
  if (isText) {
    const TEditText wide(reinterpret_cast<const char*>(content.Data()), static_cast<size_t>(content.Size()));
    TypeText(doc, wide, static_cast<uint16_t>(flags | idWide));
    return;
  }
  InsertStreamAtSelection(doc, content, n, flags);
}

void Paste(TDoc& doc, TPasteData& data) {
  switch (data.SourceKind) {
    case psClipboard: PasteClipboardContent(doc, data); return;
    default: PasteWithoutClipboard(doc, data); return;
  }
}

void RegisterPasteActions() {
  RegisterEditAction<TPasteArgs>([](TDoc& doc, TPasteArgs& a) {
    if (a.Data) Paste(doc, *a.Data);
  });
}
