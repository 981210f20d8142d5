#pragma once
// Keeps the main window's document bar in step with the document dispatcher: a tab a document
// in list order, the active one pressed and in view, docked by "DocBarAlign" with "DocBarRows"
// rows, shown by "DocBar" (command 6100 toggles it). What the user does on the bar goes back to
// the dispatcher and the commands: activation, closing (command 140), reordering. The Vavuro Ruze,
// while its window is shown, has the last tab, with the picture of its collecting command; it
// stands outside the document list, so it is never moved.
#include <memory>

#include "shell/CommandDispatcher.h"

class TDoc;
class TDocBar;
class TDocDispatcher;
class TMainForm;
class TToolbarButtonImages;

class TDocBarLink final : public ICommandRangeExecutor {
public:
  TDocBarLink(TMainForm& form, TDocDispatcher& documents, TCommandDispatcher& commands,
              const TToolbarButtonImages& images);
  ~TDocBarLink() override;

  TDocBar& Bar() { return *FBar; }
  // The tabs follow the document list (rebuilt when it changed) and the active document.
  void Sync();
  // Docking, rows and flatness from the options.
  void ApplyOptions();

  void ExecuteCommand(int32_t command) override;

private:
  // A document of the list or the shown Vavuro Ruze.
  bool HasTab(const TDoc& doc) const;

  TMainForm& FForm;
  TDocDispatcher& FDocuments;
  TCommandDispatcher& FCommands;
  const TToolbarButtonImages& FImages;
  TDocBar* FBar;  // owned by the main window
  int FLastCount = -1;
  TDoc* FLastActive = nullptr;
};

// The text of the information shown when something other than files is dropped on a tab.
extern const char* const kMsgDropOnDocButton;
