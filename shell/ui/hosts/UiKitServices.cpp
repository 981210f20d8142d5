/*
 * Answers the shared forms by forwarding to the help and toolbar managers and by working out a
 * place from the main window's frame.
 */
#include "shell/ui/hosts/UiKitServices.h"

#include <QStatusBar>

#include "shell/HelpManager.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ToolbarManager.h"

void TShellUiKitServices::ShowHelp(int32_t topic) { FHelp.ShowHelp(topic); }

bool TShellUiKitServices::PlaceAtBottom(int32_t width, int32_t height, bool aboveStatusBar, TWindowOrigin& origin) {
  const QRect frame = FForm.frameGeometry();
  const QStatusBar* bar = FForm.statusBar();
  const int32_t statusHeight = aboveStatusBar && bar && bar->isVisible() ? bar->height() : 0;
  // With the frame at left 100 and 1000 wide, a 400 wide window goes to 100 + 300 = 400.
  origin.Left = frame.left() + (frame.width() - width) / 2;
  origin.Top = frame.top() + frame.height() - height - statusHeight;
  return true;
}

bool TShellUiKitServices::ToolbarListHintsEnabled() { return FToolbars.Option("ComboBoxHints"); }
