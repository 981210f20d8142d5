#include "shell/ui/DispatcherHost.h"

#include <QApplication>

#include <stdexcept>

#include "core/Messages.h"
#include "core/OptionsHolder.h"
#include "core/RichMessage.h"
#include "dialogs/ui/DocPropertiesForm.h"
#include "dialogs/ui/EncPswdForSavingForm.h"
#include "document/Doc.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocProjects.h"
#include "shell/desktop/FileAssociations.h"
#include "shell/ui/HelperRunner.h"
#include "shell/ui/MainForm.h"
#include "window/DocForm.h"

TLoadUi& TShellDispatcherHost::LoadUi() { return FForm; }

void TShellDispatcherHost::InvalidateCommandStates() { FForm.InvalidateCommandStates(); }

void TShellDispatcherHost::UpdateCommandStates() { FForm.UpdateCommandStates(); }

void TShellDispatcherHost::DocListsChanged() {
  std::vector<AnsiString> recent = OptionsHolder().RecentDocs.Paths();
  FForm.SetRecentDocuments(std::move(recent));
  if (Dispatcher == nullptr) return;
  std::vector<AnsiString> captions;
  int active = -1;
  for (const auto& entry : Dispatcher->Docs()) {
    if (entry->Doc.get() == Dispatcher->ActiveDoc()) active = static_cast<int>(captions.size());
    captions.push_back(Dispatcher->CaptionOf(*entry));
  }
  FForm.SetOpenWindows(std::move(captions), active);
  if (OnDocListsChanged) OnDocListsChanged();
}

bool TShellDispatcherHost::InsertFileAtSelection(TDoc& doc, const std::filesystem::path& file) {
  if (!InsertFile) throw std::logic_error("inserting a file needs the editing subsystem's paste action");
  return InsertFile(doc, file);
}

bool TShellDispatcherHost::InsertHyperlinkToFile(TDoc& doc, const std::filesystem::path& file) {
  if (!InsertHyperlink) throw std::logic_error("inserting a hyperlink needs the editing subsystem's field action");
  return InsertHyperlink(doc, file);
}

void TShellDispatcherHost::CentreForPicture(TDoc&) {
  FCommands.ExecuteCommand(9081);
  FCommands.ExecuteCommand(4220);
}

bool TShellDispatcherHost::AskPasswordForSaving(std::string& password) { return ::AskPasswordForSaving(password); }

bool TShellDispatcherHost::EditDocProperties(TDocProperties& properties) { return ::EditDocProperties(properties); }

void TShellDispatcherHost::DocOpened(TDoc& doc) {
  if (OnDocOpened) OnDocOpened(doc);
}

void TShellDispatcherHost::LastDocumentClosed() {
  if (OnLastDocumentClosed) OnLastDocumentClosed();
}

void TShellDispatcherHost::DocClosing(TDoc& doc) {
  if (OnDocClosing) OnDocClosing(doc);
}

TDoc& TShellDispatcherHost::VavuroRuzeDocument() {
  return VavuroRuze ? VavuroRuze() : IDocDispatcherHost::VavuroRuzeDocument();
}

bool TShellDispatcherHost::QueryCloseDoc(TDoc& doc) {
  // A document in a window asks through its window.
  if (auto* form = dynamic_cast<TDocForm*>(doc.Window())) return form->FormCloseQuery();
  if (!doc.Modified) return true;
  const std::string question =
      "Document \"" + RichLiteral(doc.FileName.string()) + "\" has been modified. Save changes?";
  MessageDlgInfo.OptionalMsgIndex = 6;
  const int answer = ShowMessageDlg(question, mtConfirmation, mbYesNoCancel);
  MessageDlgInfo.OptionalMsgIndex = kNoIndex;
  if (answer == mrCancel) return false;
  // Yes saves the document asked about, whichever document is active.
  if (answer == mrYes) {
    if (!SaveDocument) throw std::logic_error("no file commands are registered to save the document before it closes");
    return SaveDocument(doc);
  }
  return true;
}

void TShellDispatcherHost::ProjectChanged() {
  const QString base = QStringLiteral("Quillora Word Processor");
  if (Dispatcher != nullptr && Dispatcher->Project) {
    const std::string name = std::filesystem::path(Dispatcher->Project->FileName).stem().string();
    FForm.setWindowTitle(QStringLiteral("%1 - [Project \"%2\"]").arg(base, QString::fromStdString(name)));
  } else {
    FForm.setWindowTitle(base);
  }
}

void TShellDispatcherHost::ExecuteCommand(int32_t command) { FCommands.ExecuteCommand(command); }

void TShellDispatcherHost::PostQuit() {
  QMetaObject::invokeMethod(&FForm, [this] { FForm.close(); }, Qt::QueuedConnection);
}

void TShellDispatcherHost::AssociateExtension(const std::string& extension) {
  TQtHelperRunner helpers;
  TFileAssociations::ForCurrentUser(helpers).AssociateFileTypes(extension);
}
