/*
 * Answers the background work's questions about the program's state and carries out its small jobs
 * through the main window, the clipboard manager, the documents and the font manager. Most answers
 * are read from those objects at the moment of asking; the exception is FEnding, which SetEnding
 * turns on and nothing here turns off.
 */
#include "shell/ui/hosts/IdleHost.h"

#include <QApplication>

#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/Options.h"
#include "files/SaveCommands.h"
#include "files/SavingOptions.h"
#include "window/VavuroRuze.h"
#include "language/SpellcheckerDownload.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/commands/FullScreen.h"
#include "shell/ui/DocBar.h"
#include "shell/ui/DocBarLink.h"
#include "shell/ui/MainForm.h"
#include "window/ClipboardManager.h"

bool TShellIdleHost::Terminating() { return FEnding; }

bool TShellIdleHost::StartingUp() { return !FForm.StartUpDone(); }

bool TShellIdleHost::CancellableOperationRunning() { return FForm.StatusMode() == 1; }

bool TShellIdleHost::PaintingSuppressed() { return !FForm.updatesEnabled(); }

bool TShellIdleHost::CommandStatesInvalid() { return FForm.CommandStatesInvalid(); }

void TShellIdleHost::InvalidateCommandStates() {
  FForm.InvalidateCommandStates();
}

void TShellIdleHost::UpdateCommandStates() {
  FForm.UpdateCommandStates();
}

void TShellIdleHost::SortFontCache() {
  if (FontManager) FontManager->SortFontCache();
}

void TShellIdleHost::CollectClipboard() {
  TClipboardManager::TCollectionState state;
  // The active document and the window's state are taken together here, so the clipboard manager
  // gets both in one record.
  state.ActiveDoc = FDocuments.ActiveDoc();
  // A modal dialog holds the main window.
  state.MainWindowEnabled = FForm.isEnabled() && QApplication::activeModalWidget() == nullptr;
  FClipboard.CollectClipboard(state);
}

void TShellIdleHost::CheckInstalledFonts() {
  // FontsChanged runs only after the font system reports a change; without a font manager there is
  // nothing to check.
  if (FontManager && FontManager->FontSystem().InstalledFontsChanged()) FontManager->FontsChanged();
}

bool TShellIdleHost::IsVavuroRuze(const TDoc& doc) { return FClipboard.IsVavuroRuze(doc); }

TDoc* TShellIdleHost::LoadedVavuroRuze() {
  // The loaded test comes first, so GetVavuroRuze is called only when there is one. Null means
  // none is loaded, and SaveVavuroRuze then does nothing.
  return FClipboard.VavuroRuzeLoaded() ? &FClipboard.GetVavuroRuze().Document() : nullptr;
}

void TShellIdleHost::SaveVavuroRuze() {
  if (TDoc* doc = LoadedVavuroRuze()) ::SaveVavuroRuze(*doc, TSaveServices{});
}

void TShellIdleHost::LeaveHoveredDocTab() {
  FDocBar.Bar().LeaveHoveredTab();
}

bool TShellIdleHost::CountsShown() {
  // Outside full screen the status bar alone decides. In full screen bit 0x40 must be set as well:
  // an FS_GUI of 0x41 shows the counts, 0x3F does not.
  return StatusBarCountsShown() && (!FScreen.Active() || (Options().View.FS_GUI & 0x40));
}

bool TShellIdleHost::ReadyForQuestions() {
  return FForm.isEnabled() && QApplication::activeModalWidget() == nullptr &&
         QApplication::activePopupWidget() == nullptr;
}

void TShellIdleHost::OfferMissingSpellcheckers() {
  if (OfferSpellcheckerDownload()) FForm.close();
}
