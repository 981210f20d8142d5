#pragma once
#include "shell/desktop/IdleWork.h"

class TClipboardManager;
class TDocBarLink;
class TDocDispatcher;
class TFullScreen;
class TMainForm;

// The main window and the program as the background work sees them.
class TShellIdleHost final : public IIdleHost {
public:
  TShellIdleHost(TMainForm& form, TClipboardManager& clipboard, TDocDispatcher& documents, TDocBarLink& docBar,
                 const TFullScreen& screen)
      : FForm(form), FClipboard(clipboard), FDocuments(documents), FDocBar(docBar), FScreen(screen) {}
  // The program ends: from now on every idle pass is told it is terminating.
  void SetEnding() { FEnding = true; }
  bool Terminating() override;
  bool StartingUp() override;
  // The status bar shows a progress: an operation runs that lets events through.
  bool CancellableOperationRunning() override;
  // The main window does not update (a long change is under way).
  bool PaintingSuppressed() override;
  bool CommandStatesInvalid() override;
  void InvalidateCommandStates() override;
  void UpdateCommandStates() override;
  void SortFontCache() override;
  void CollectClipboard() override;
  void CheckInstalledFonts() override;
  bool IsVavuroRuze(const TDoc& doc) override;
  TDoc* LoadedVavuroRuze() override;
  // Saved as at the program's end, to the Vavuro Ruze's own file.
  void SaveVavuroRuze() override;
  void LeaveHoveredDocTab() override;
  // Full screen hides the counts with the status bar unless "FS_GUI" keeps it.
  bool CountsShown() override;
  // No modal dialog and no pop-up menu is up, and the main window is enabled.
  bool ReadyForQuestions() override;
  // The language tools' offer (nothing is downloaded; the answer never closes the program).
  void OfferMissingSpellcheckers() override;

private:
  TMainForm& FForm;
  TClipboardManager& FClipboard;
  TDocDispatcher& FDocuments;
  TDocBarLink& FDocBar;
  const TFullScreen& FScreen;
  bool FEnding = false;
};
