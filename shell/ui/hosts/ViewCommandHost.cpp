#include "shell/ui/hosts/ViewCommandHost.h"

#include <stdexcept>
#include <QStatusBar>

#include "core/Options.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/commands/FullScreen.h"
#include "document/Doc.h"
#include "shell/ui/ControlBoard.h"
#include "shell/ui/DocBarLink.h"
#include "shell/ui/DocumentMapPanel.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ToolbarManager.h"
#include "window/DocForm.h"
#include "window/VavuroRuze.h"

void TShellViewCommandHost::DocBarChanged() {
  if (DocBar) {
    DocBar->ApplyOptions();
    DocBar->Sync();
  }
}

void TShellViewCommandHost::StatusBarChanged() {
  if (FForm) FForm->statusBar()->setVisible(StatusBarShown());
}

void TShellViewCommandHost::ToggleFullScreen() {
  if (Screen) Screen->Toggle();
}

void TShellViewCommandHost::ToggleVavuroRuze() {
  if (!Documents) throw std::logic_error("no document dispatcher is registered to show the Vavuro Ruze");
  if (TDoc* shown = Documents->ShownVavuroRuze())
    Documents->CloseDocument(*shown);
  else
    Documents->OpenDocumentFile(kVavuroRuzePath, kFormatDetect, omOrdinary);
}

void TShellViewCommandHost::DropDownZoomBox() {
  constexpr int32_t kZoomBox = 206100;
  if (Toolbars) Toolbars->OpenCommandControl(kZoomBox);
}

bool TShellViewCommandHost::FullScreenKeeps(int32_t bit) const {
  return !Screen || !Screen->Active() || (Options().View.FS_GUI & bit);
}

bool TShellViewCommandHost::StatusBarShown() const { return Options().MainView.StatusBar && FullScreenKeeps(0x40); }

void TShellViewCommandHost::SidePanelChanged() { UpdateSidePanel(); }

void TShellViewCommandHost::UpdateSidePanel() {
  if (!FForm) return;
  TDoc* doc = Documents ? Documents->ActiveDoc() : nullptr;
  // Not over a print preview, whose pages its commands do not act on.
  const bool shown = Options().View.ControlBoard && doc && !doc->PrintPreview && FullScreenKeeps(0x10);
  if (shown && !Board) {
    if (!MakeBoard) throw std::logic_error("no side panel is registered");
    Board = MakeBoard();
    FForm->SetSidePanel(Board);
    Board->setVisible(true);
    FForm->SetSidePanelWidth(Board->Model().Width());
    Board->SetPage(Board->Model().Page());
  }
  if (!Board) return;
  const bool wasShown = Board->isVisible();
  Board->setVisible(shown);
  if (shown) {
    if (!wasShown) {
      FForm->SetSidePanelWidth(Board->Model().Width());
      Board->UpdateCommandHints();
    }
    Board->UpdateButtons(doc);
  } else if (DocumentMap) {
    DocumentMap->Refresh(nullptr);
  }
}

void TShellViewCommandHost::DocumentMapChanged() {
  if (DocumentMap) DocumentMap->OptionsChanged();
}

void TShellViewCommandHost::RunDocumentMapCommand(int32_t command) {
  if (DocumentMap && DocumentMap->isVisible()) DocumentMap->RunCommand(command);
}

bool TShellViewCommandHost::DocumentMapHasEntries() const {
  return DocumentMap && DocumentMap->isVisible() && DocumentMap->HasEntries();
}

bool TShellViewCommandHost::DocumentMapTakesWheel(QPoint screenPoint, const TWheelMessage& message) {
  return DocumentMap && DocumentMap->TakeWheel(screenPoint, message.Delta, (message.KeyState & mkShift) != 0);
}
