/*
 * Applies the view options to the document bar, status bar and side panel, and passes the other
 * view commands to full screen, the documents, the toolbars and the document map. The status bar
 * and the side panel each show when their option is on and FullScreenKeeps agrees, which throws
 * until a full screen object is registered. The side panel is made once, then shown or hidden by
 * UpdateSidePanel until FreeSidePanel deletes it.
 */
#include "shell/ui/hosts/ViewCommandHost.h"

#include <stdexcept>
#include <utility>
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

TShellViewCommandHost::TShellViewCommandHost(TMainForm& form, TDocDispatcher& documents, TDocBarLink& docBar,
                                             TToolbarManager& toolbars, std::function<TControlBoard*()> makeBoard)
    : FForm(form), FDocuments(documents), FDocBar(docBar), FToolbars(toolbars), FMakeBoard(std::move(makeBoard)) {}

TFullScreen& TShellViewCommandHost::Screen() const {
  if (!FScreen) throw std::logic_error("no full screen is registered with the view commands");
  return *FScreen;
}

void TShellViewCommandHost::DocBarChanged() {
  FDocBar.ApplyOptions();
  FDocBar.Sync();
}

void TShellViewCommandHost::StatusBarChanged() { FForm.statusBar()->setVisible(StatusBarShown()); }

void TShellViewCommandHost::ToggleFullScreen() { Screen().Toggle(); }

void TShellViewCommandHost::ToggleVavuroRuze() {
  if (TDoc* shown = FDocuments.ShownVavuroRuze())
    FDocuments.CloseDocument(*shown);
  else
    FDocuments.OpenDocumentFile(kVavuroRuzePath, kFormatDetect, omOrdinary);
}

void TShellViewCommandHost::DropDownZoomBox() {
  constexpr int32_t kZoomBox = 206100;
  FToolbars.OpenCommandControl(kZoomBox);
}

bool TShellViewCommandHost::FullScreenKeeps(int32_t bit) const {
  // Outside full screen every bit counts as kept. In full screen with FS_GUI at 0x50, bits 0x10
  // and 0x40 are kept and 0x20 is not.
  return !Screen().Active() || (Options().View.FS_GUI & bit);
}

bool TShellViewCommandHost::StatusBarShown() const { return Options().MainView.StatusBar && FullScreenKeeps(0x40); }

void TShellViewCommandHost::SidePanelChanged() { UpdateSidePanel(); }

void TShellViewCommandHost::UpdateSidePanel() {
  TDoc* doc = FDocuments.ActiveDoc();
  // Not over a print preview, whose pages its commands do not act on.
  const bool shown = Options().View.ControlBoard && doc && !doc->PrintPreview && FullScreenKeeps(0x10);
  if (shown && !FBoard) {
    FBoard = FMakeBoard();
    FForm.SetSidePanel(FBoard);
    FBoard->setVisible(true);
    FForm.SetSidePanelWidth(FBoard->Model().Width());
    FBoard->SetPage(FBoard->Model().Page());
  }
  // The panel is not wanted and was never made, so there is nothing to hide.
  if (!FBoard) return;
  // Read before setVisible changes it, so that the stored width and the hints are renewed on the
  // change from hidden to shown and not on every update.
  const bool wasShown = FBoard->isVisible();
  FBoard->setVisible(shown);
  if (shown) {
    if (!wasShown) {
      FForm.SetSidePanelWidth(FBoard->Model().Width());
      FBoard->UpdateCommandHints();
    }
    FBoard->UpdateButtons(doc);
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

void TShellViewCommandHost::FreeSidePanel() {
  // The map is a page of the board, so the pointer is cleared before the delete; the null checks
  // in the map methods then cover the time during and after it. With FBoard null as well, an
  // update that wants the panel makes a new one.
  DocumentMap = nullptr;
  delete FBoard;
  FBoard = nullptr;
}

bool TShellViewCommandHost::DocumentMapTakesWheel(QPoint screenPoint, const TWheelMessage& message) {
  return DocumentMap && DocumentMap->TakeWheel(screenPoint, message.Delta, (message.KeyState & mkShift) != 0);
}
