#pragma once
// The document dispatcher's host in the program: the main window (status bar, menus, caption),
// the command dispatcher, the password dialog and the edit actions, which the editing
// subsystem provides (a missing one is an error that names it).
#include <filesystem>
#include <functional>

#include "shell/documents/DocDispatcher.h"

class TCommandDispatcher;
class TMainForm;

class TShellDispatcherHost final : public IDocDispatcherHost {
public:
  TShellDispatcherHost(TMainForm& form, TCommandDispatcher& commands) : FForm(form), FCommands(commands) {}
  // The dispatcher whose lists the menus show (set once it exists).
  TDocDispatcher* Dispatcher = nullptr;
  // The edit actions of the editing subsystem.
  std::function<bool(TDoc&, const std::filesystem::path&)> InsertFile, InsertHyperlink;
  // After the menus' lists: the document bar follows the list.
  std::function<void()> OnDocListsChanged;
  std::function<void()> OnLastDocumentClosed;
  // A document joined the open ones / is about to be freed (spelling as you type follows).
  std::function<void(TDoc&)> OnDocOpened, OnDocClosing;
  // The Vavuro Ruze's document, from the clipboard manager.
  std::function<TDoc&()> VavuroRuze;
  // Save for that document (the file commands); true when it was saved.
  std::function<bool(TDoc&)> SaveDocument;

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
};
