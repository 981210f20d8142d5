// Closing a document window: the question whether to save a modified document, and the close
// itself through the document dispatcher.
#include <string>

#include "core/Messages.h"
#include "core/RichMessage.h"
#include "document/Doc.h"
#include "editing/Operation.h"
#include "editing/UndoHistory.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"

namespace {

// The operation name "Header and Footer": opening a header or footer of a new document.
constexpr uint8_t kHeaderFooterOperation = 51;
// The optional message "Document ... has been modified. Save changes?".
constexpr uint8_t kOptMsgSaveChanges = 6;
// The event sound of closing a document.
constexpr int32_t kCloseSound = 2040;

// The only change is the opening of a header or footer.
bool OnlyHeaderFooterOpened(TDoc& doc) {
  const TUndoHistory& history = UndoHistory(doc);
  return history.Operations.size() == 1 && history.Operations[0]->Kind == kHeaderFooterOperation;
}

}  // namespace

bool TDocForm::FormCloseQuery() {
  if (!FDoc || !FDoc->Modified) return true;
  TDoc& doc = *FDoc;
  if (WindowShell().IsVavuroRuzeDoc(doc) || OnlyHeaderFooterOpened(doc)) return true;
  Activate();
  std::string question = "Document \"" + RichLiteral(doc.FileName.string()) + "\" has been modified. Save changes?";
  MessageDlgInfo.OptionalMsgIndex = kOptMsgSaveChanges;
  const int answer = ShowMessageDlg(question, mtConfirmation, mbYesNoCancel);
  MessageDlgInfo.OptionalMsgIndex = kNoIndex;
  if (answer == mrCancel) return false;
  if (answer == mrYes) return WindowShell().SaveDocument(doc) == 0;
  return true;
}

void TDocForm::FormClose() {
  if (!FDoc) return;
  TDoc& doc = *FDoc;
  TypingHelpers().PlayEvent(kCloseSound, false);
  WindowShell().CloseDocument(doc);
}
