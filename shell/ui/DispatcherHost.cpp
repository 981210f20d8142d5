/*
 * Connects document code to the shell around it: document events go out to registered followers,
 * command requests go to the dispatcher, and captions, recent files and titles go to the main
 * form. Most methods only forward. The real decisions are in QueryCloseDoc, which settles whether
 * a document may close and needs the routine given to ProvideSaving when the answer is to save.
 */
#include "shell/ui/DispatcherHost.h"

#include <QApplication>

#include <algorithm>
#include <stdexcept>

#include "core/Messages.h"
#include "core/CodePages.h"
#include "core/OptionsHolder.h"
#include "core/RichMessage.h"
#include "dialogs/ui/DocPropertiesForm.h"
#include "dialogs/ui/EncPswdForSavingForm.h"
#include "document/Doc.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/InsertFile.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocProjects.h"
#include "shell/desktop/FileAssociations.h"
#include "shell/ui/HelperRunner.h"
#include "shell/ui/MainForm.h"
#include "window/ClipboardManager.h"
#include "window/VavuroRuze.h"
#include "window/DocForm.h"

void TShellDispatcherHost::Follow(TDocEvents events, TTeardown& made) { FFollowers.Follow(std::move(events), made); }

// Accepts one save routine at a time. Both checks come before the assignment, so a refused call
// leaves the present routine in place. The step added to the teardown clears it, after which
// another may be provided; that step uses this object, which must therefore still exist when it
// runs.
void TShellDispatcherHost::ProvideSaving(std::function<bool(TDoc&)> save, TTeardown& made) {
  if (!save) throw std::invalid_argument("saving is provided without a routine that saves");
  if (FSave) throw std::logic_error("saving is provided twice");
  FSave = std::move(save);
  made.Then([this] { FSave = nullptr; });
}

void TShellDispatcherHost::MainTextLeft(TDoc& doc) { FFollowers.Tell(&TDocEvents::MainTextLeft, doc); }

TLoadUi& TShellDispatcherHost::LoadUi() { return FForm; }

void TShellDispatcherHost::InvalidateCommandStates() { FForm.InvalidateCommandStates(); }

void TShellDispatcherHost::UpdateCommandStates() { FForm.UpdateCommandStates(); }

// Rebuilds both lists in full on each call. Followers are told last, when the form already has the
// new lists.
void TShellDispatcherHost::DocListsChanged() {
  std::vector<AnsiString> recent = OptionsHolder().RecentDocs.Paths();
  FForm.SetRecentDocuments(std::move(recent));
  std::vector<AnsiString> captions;
  int active = -1;
  for (const auto& entry : FDocuments.Docs()) {
    // Taken before the caption is added, so the current size is this document's index: with two
    // captions collected, the third document gets 2. It stays -1 when no entry is the active
    // document.
    if (entry->Doc.get() == FDocuments.ActiveDoc()) active = static_cast<int>(captions.size());
    captions.push_back(FDocuments.CaptionOf(*entry));
  }
  FForm.SetOpenWindows(std::move(captions), active);
  FFollowers.Tell(&TDocEvents::ListsChanged);
}

bool TShellDispatcherHost::InsertFileAtSelection(TDoc& doc, const std::filesystem::path& file) {
  return InsertFile(doc, file, kFormatDetect);
}

// A file dropped as a link becomes a hyperlink to it at the caret (its name typed when nothing
// is selected).
bool TShellDispatcherHost::InsertHyperlinkToFile(TDoc& doc, const std::filesystem::path& file) {
  // The arguments go to the global ExecuteCommand; the leading colons are needed because the
  // member of that name, which takes a command number, would hide it.
  TInsertHyperlinkArgs args;
  Utf8ToWide(file.string(), args.Target);
  ::ExecuteCommand(doc, args);
  return true;
}

void TShellDispatcherHost::CentreForPicture(TDoc&) {
  FCommands.ExecuteCommand(9081);
  FCommands.ExecuteCommand(4220);
}

// The leading colons matter: without them the name would mean this method, which would call itself
// without end. The same holds for EditDocProperties below.
bool TShellDispatcherHost::AskPasswordForSaving(std::string& password) { return ::AskPasswordForSaving(password); }

bool TShellDispatcherHost::EditDocProperties(TDocProperties& properties) { return ::EditDocProperties(properties); }

void TShellDispatcherHost::DocOpened(TDoc& doc) { FFollowers.Tell(&TDocEvents::Opened, doc); }

void TShellDispatcherHost::LastDocumentClosed() { FFollowers.Tell(&TDocEvents::LastClosed); }

void TShellDispatcherHost::DocClosing(TDoc& doc) { FFollowers.Tell(&TDocEvents::Closing, doc); }

TDoc& TShellDispatcherHost::VavuroRuzeDocument() { return FClipboard.GetVavuroRuze().Document(); }

// True means the document may close. The cast gives null for a document without a window as well
// as for another kind of window, and both go on to the question here.
bool TShellDispatcherHost::QueryCloseDoc(TDoc& doc) {
  // A document in a window asks through its window.
  if (auto* form = dynamic_cast<TDocForm*>(doc.Window())) return form->FormCloseQuery();
  if (!doc.Modified) return true;
  const std::string question =
      "Document \"" + RichLiteral(doc.FileName.string()) + "\" has been modified. Save changes?";
  // This setting is shared by all message dialogs, so it is put back right after the question and
  // does not carry over to the next message.
  MessageDlgInfo.OptionalMsgIndex = 6;
  const int answer = ShowMessageDlg(question, mtConfirmation, mbYesNoCancel);
  MessageDlgInfo.OptionalMsgIndex = kNoIndex;
  if (answer == mrCancel) return false;
  // Yes saves the document asked about, whichever document is active.
  if (answer == mrYes) {
    // Throwing here keeps the document from being closed as if its changes had been saved.
    if (!FSave) throw std::logic_error("no file commands are registered to save the document before it closes");
    // The save routine's answer decides: false keeps the document open.
    return FSave(doc);
  }
  // The answer was No, so the document closes without its changes being saved.
  return true;
}

void TShellDispatcherHost::ProjectChanged() {
  const QString base = QStringLiteral("Quillora Word Processor");
  if (FDocuments.Project) {
    // The stem drops the folder and the last extension, so "books/Novel.prj" shows as "Novel".
    const std::string name = std::filesystem::path(FDocuments.Project->FileName).stem().string();
    // Both values are filled in by one call, so a project name that contains "%1" is shown as it
    // stands and not replaced.
    FForm.setWindowTitle(QStringLiteral("%1 - [Project \"%2\"]").arg(base, QString::fromStdString(name)));
  } else {
    FForm.setWindowTitle(base);
  }
}

void TShellDispatcherHost::ExecuteCommand(int32_t command) { FCommands.ExecuteCommand(command); }

void TShellDispatcherHost::PostQuit() {
  // Queued, so the form closes from the event loop after the current call has returned, not in the
  // middle of the command that asked for it.
  QMetaObject::invokeMethod(&FForm, [this] { FForm.close(); }, Qt::QueuedConnection);
}

void TShellDispatcherHost::AssociateExtension(const std::string& extension) {
  TQtHelperRunner helpers;
  TFileAssociations::ForCurrentUser(helpers).AssociateFileTypes(extension);
}
