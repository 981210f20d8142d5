#pragma once
#include "shell/desktop/EmergencyClose.h"

class TClipboardManager;
class TDocDispatcher;
class TFileCommandExecutor;
class TMainForm;

// What the emergency close asks of the main window and the save commands.
class TShellEmergencyHost final : public IEmergencyHost {
public:
  TShellEmergencyHost(TMainForm& form, TDocDispatcher& documents, TFileCommandExecutor& fileCommands,
                      TClipboardManager& clipboard)
      : FForm(form), FDocuments(documents), FFileCommands(fileCommands), FClipboard(clipboard) {}
  void MinimizeMainWindow() override;
  void RestoreMainWindow() override;
  bool SaveDocumentAs(TDoc& doc, const std::filesystem::path& name) override;
  bool IsVavuroRuze(const TDoc& doc) override;
  // Its window has left the area; the document and the collection go with the object.
  void VavuroRuzeClosed() override;
  // A progress the failed operation left in the status bar ends.
  void ResetStatusNesting() override;

private:
  TMainForm& FForm;
  TDocDispatcher& FDocuments;
  TFileCommandExecutor& FFileCommands;
  TClipboardManager& FClipboard;
  Qt::WindowStates FSavedState;
};
