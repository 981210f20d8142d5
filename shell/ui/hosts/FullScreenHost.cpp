/*
 * Puts the main window into full screen and back, and applies which bars are visible. Entering
 * saves the state and geometry that leaving reads, so switching off needs an earlier switching on.
 */
#include "shell/ui/hosts/FullScreenHost.h"

#include <QStatusBar>

#include "core/Options.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/DocBar.h"
#include "shell/ui/DocBarLink.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ToolbarManager.h"
#include "shell/ui/hosts/ViewCommandHost.h"

void TShellFullScreenHost::SetMainWindowFullScreen(bool on) {
  if (on) {
    FSavedState = FForm.windowState();
    FSavedGeometry = FForm.geometry();
    FForm.showFullScreen();
  } else {
    FForm.showNormal();
    // The geometry is set while the window is normal and maximizing comes last, so the saved
    // rectangle does not override the maximized size.
    FForm.setGeometry(FSavedGeometry);
    if (FSavedState & Qt::WindowMaximized) FForm.showMaximized();
  }
}

void TShellFullScreenHost::FurnitureChanged() {
  FForm.statusBar()->setVisible(FView.StatusBarShown());
  FView.DocBar().Bar().setVisible(Options().View.DocBar && FView.FullScreenKeeps(0x20));
  FToolbars.BuildToolbars();
  // The document windows' rulers and scroll bars follow "FS_GUI".
  FDocuments.UpdateDocWindows();
}
