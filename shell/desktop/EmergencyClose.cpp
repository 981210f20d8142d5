/*
 * Closes a document after a failed operation, in two steps. OperationFailed only notes the
 * document and the message; RunPending later takes the note, tells the user, offers a save under
 * another name and closes. Each risky step has its own catch, so a failure in one does not keep
 * the next from running.
 */
#include "shell/desktop/EmergencyClose.h"

#include "core/Messages.h"
#include "core/RichMessage.h"
#include "document/Doc.h"
#include "shell/documents/DocDispatcher.h"

namespace fs = std::filesystem;

namespace {

const char* const kMsgClosing =
    "Exception with message\r\"%s\"\rraised while executing sensitive operation. Document \"%s\" will be closed.";
const char* const kMsgOfferSave =
    "Document \"%s\" was modified. Quillora could try to save it under a different name. Would you like to save "
    "this document under a different name?";

}  // namespace

fs::path TEmergencyClose::EmergencyName(const fs::path& file) {
  fs::path name = file;
  name.replace_extension();
  // Only the last extension moves to the end: "/a/Letter.v2.rtf" becomes "/a/Letter.v2_Emergency
  // saving.rtf".
  return fs::path(name.string() + "_Emergency saving" + file.extension().string());
}

void TEmergencyClose::OperationFailed(TDoc& doc, const std::string& message) {
  // Failures reported while the close itself runs are dropped, so the close cannot queue another
  // one or change FMessage under its own dialogs.
  if (FRunning || FPendingDoc) return;
  FPendingDoc = &doc;
  FMessage = message;
}

void TEmergencyClose::RunPending() {
  TDoc* doc = FPendingDoc;
  FPendingDoc = nullptr;
  if (!doc || FRunning) return;
  // The Vavuro Ruze's document is none of the open documents (it has no entry even while its
  // window is shown).
  const bool vavuroRuze = FHost.IsVavuroRuze(*doc);
  // A document without an entry is no longer open, so there is nothing left to close.
  if (!vavuroRuze && !FDocuments.Entry(*doc)) return;
  FRunning = true;
  try {
    doc->ReformatAllPars();
  } catch (...) {
  }
  FHost.MinimizeMainWindow();
  const std::string fileName = doc->FileName.string();
  ShowErrorMsg(FillInValues(kMsgClosing, {FMessage, fileName}));
  if (doc->Modified && !vavuroRuze &&
      ShowMessageDlg(FillInValues(kMsgOfferSave, {fileName}), mtError, mbYesNo) == mrYes) {
    try {
      FHost.SaveDocumentAs(*doc, EmergencyName(doc->FileName));
    } catch (...) {
    }
  }
  try {
    FDocuments.CloseDocument(*doc);
    if (vavuroRuze) FHost.VavuroRuzeClosed();
  } catch (...) {
  }
  FDocuments.ResetSensitiveOperations();
  FHost.ResetStatusNesting();
  FRunning = false;
  FHost.RestoreMainWindow();
}
