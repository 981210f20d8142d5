#pragma once
// The document dispatcher's host in the program: the main window (status bar, menus, caption),
// the command dispatcher, the password dialog, the clipboard's Vavuro Ruze and the edit actions
// of dropped files. What follows the documents subscribes; the file commands provide saving.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "shell/documents/DocDispatcher.h"
#include "shell/ui/startup/Followers.h"

class TClipboardManager;
class TCommandDispatcher;
class TMainForm;

// What a follower of the open documents is told; an event it leaves empty is not its concern.
struct TDocEvents {
  // A document joined the open ones / is about to be freed.
  std::function<void(TDoc&)> Opened, Closing;
  // After the menus' lists of documents changed.
  std::function<void()> ListsChanged;
  // The last document closed.
  std::function<void()> LastClosed;
  // Editing of a document's headers and footers begins: what works on the main text stops.
  std::function<void(TDoc&)> MainTextLeft;
};

class TShellDispatcherHost final : public IDocDispatcherHost {
public:
  // The dispatcher may still be in the making: it is asked only once documents come and go.
  TShellDispatcherHost(TMainForm& form, TCommandDispatcher& commands, TDocDispatcher& documents,
                       TClipboardManager& clipboard)
      : FForm(form), FCommands(commands), FDocuments(documents), FClipboard(clipboard) {}
  TShellDispatcherHost(const TShellDispatcherHost&) = delete;
  TShellDispatcherHost& operator=(const TShellDispatcherHost&) = delete;

  // The follower is told of the documents from now until the teardown reaches this point; the
  // followers are told in the order they began to follow.
  void Follow(TDocEvents events, TTeardown& made);
  // The file commands save a document the user chose to save as it closes, until the teardown
  // reaches this point; asked before, the question is an error that names them.
  void ProvideSaving(std::function<bool(TDoc&)> save, TTeardown& made);
  // Tells the followers that header/footer editing of the document begins.
  void MainTextLeft(TDoc& doc);

  TLoadUi& LoadUi() override;
  void InvalidateCommandStates() override;
  void UpdateCommandStates() override;
  void DocListsChanged() override;
  void LastDocumentClosed() override;
  void DocOpened(TDoc& doc) override;
  void DocClosing(TDoc& doc) override;
  bool InsertFileAtSelection(TDoc& doc, const std::filesystem::path& file) override;
  bool InsertHyperlinkToFile(TDoc& doc, const std::filesystem::path& file) override;
  void CentreForPicture(TDoc& doc) override;
  bool AskPasswordForSaving(std::string& password) override;
  bool EditDocProperties(TDocProperties& properties) override;
  bool QueryCloseDoc(TDoc& doc) override;
  void ProjectChanged() override;
  void ExecuteCommand(int32_t command) override;
  void PostQuit() override;
  void AssociateExtension(const std::string& extension) override;
  TDoc& VavuroRuzeDocument() override;

private:
  TMainForm& FForm;
  TCommandDispatcher& FCommands;
  TDocDispatcher& FDocuments;
  TClipboardManager& FClipboard;
  TFollowers<TDocEvents> FFollowers;
  std::function<bool(TDoc&)> FSave;
};
