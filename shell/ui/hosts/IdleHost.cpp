#include "shell/ui/hosts/IdleHost.h"

#include <QApplication>

#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/Options.h"
#include "language/SpellcheckerDownload.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/commands/FullScreen.h"
#include "shell/ui/DocBar.h"
#include "shell/ui/DocBarLink.h"
#include "shell/ui/MainForm.h"
#include "window/ClipboardManager.h"

bool TShellIdleHost::Terminating() { return !FForm || Ending; }

bool TShellIdleHost::StartingUp() { return FForm && !FForm->StartUpDone(); }

bool TShellIdleHost::CancellableOperationRunning() { return FForm && FForm->StatusMode() == 1; }

bool TShellIdleHost::PaintingSuppressed() { return FForm && !FForm->updatesEnabled(); }

bool TShellIdleHost::CommandStatesInvalid() { return FForm && FForm->CommandStatesInvalid(); }

void TShellIdleHost::InvalidateCommandStates() {
  if (FForm) FForm->InvalidateCommandStates();
}

void TShellIdleHost::UpdateCommandStates() {
  if (FForm) FForm->UpdateCommandStates();
}

void TShellIdleHost::SortFontCache() {
  if (FontManager) FontManager->SortFontCache();
}

void TShellIdleHost::CollectClipboard() {
  if (!Clipboard) return;
  TClipboardManager::TCollectionState state;
  state.ActiveDoc = Documents ? Documents->ActiveDoc() : nullptr;
  // A modal dialog holds the main window.
  state.MainWindowEnabled = FForm && FForm->isEnabled() && QApplication::activeModalWidget() == nullptr;
  Clipboard->CollectClipboard(state);
}

void TShellIdleHost::CheckInstalledFonts() {
  if (FontManager && FontManager->FontSystem().InstalledFontsChanged()) FontManager->FontsChanged();
}

bool TShellIdleHost::IsVavuroRuze(const TDoc& doc) { return Clipboard && Clipboard->IsVavuroRuze(doc); }

void TShellIdleHost::LeaveHoveredDocTab() {
  if (DocBar) DocBar->Bar().LeaveHoveredTab();
}

bool TShellIdleHost::CountsShown() {
  return StatusBarCountsShown() && (!Screen || !Screen->Active() || (Options().View.FS_GUI & 0x40));
}

bool TShellIdleHost::ReadyForQuestions() {
  return FForm && FForm->isEnabled() && QApplication::activeModalWidget() == nullptr &&
         QApplication::activePopupWidget() == nullptr;
}

void TShellIdleHost::OfferMissingSpellcheckers() {
  if (OfferSpellcheckerDownload() && FForm) FForm->close();
}
