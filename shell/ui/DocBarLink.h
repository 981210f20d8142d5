#pragma once
// Keeps the main window's document bar in step with the document dispatcher: a tab a document
// in list order, the active one pressed and in view, docked by "DocBarAlign" with "DocBarRows"
// rows, shown by "DocBar" (command 6100 toggles it). What the user does on the bar goes back to
// the dispatcher and the commands: activation, closing (command 140), reordering.
#include <memory>

#include "shell/CommandDispatcher.h"

class TDoc;
class TDocBar;
class TDocDispatcher;
class TMainForm;

class TDocBarLink final : public ICommandRangeExecutor {
public:
  TDocBarLink(TMainForm& form, TDocDispatcher& documents, TCommandDispatcher& commands);
  ~TDocBarLink() override;

  TDocBar& Bar() { return *FBar; }
  // The tabs follow the document list (rebuilt when it changed) and the active document.
  void Sync();
  // Docking, rows and flatness from the options.
  void ApplyOptions();

  void ExecuteCommand(int32_t command) override;

private:
  TMainForm& FForm;
  TDocDispatcher& FDocuments;
  TCommandDispatcher& FCommands;
  TDocBar* FBar;  // owned by the main window
  int FLastCount = -1;
  TDoc* FLastActive = nullptr;
};

// The text of the information shown when something other than files is dropped on a tab.
extern const char* const kMsgDropOnDocButton;
