/*
 * Switches full screen on and off. Toggle flips FActive first, ends a side-by-side pair, and on
 * entry records the state and rectangle of each document window before the host resizes the main
 * window. On leaving, the recorded places are put back after the resize. dfLayoutChanging is set
 * throughout the rearranging and cleared before the furniture and the command states are
 * refreshed.
 */
#include "shell/commands/FullScreen.h"

#include "core/MessageServices.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/commands/WindowCommands.h"

namespace {

constexpr int32_t kSoundFullScreen = 3020;
constexpr int32_t kPickFormatTool = 6;

}  // namespace

TFullScreen::TFullScreen(TCommandDispatcher& commands, TDocDispatcher& documents, IDocWindowArea& area,
                         TWindowCommandExecutor& windows, IFullScreenHost& host)
    : FCommands(commands), FDocuments(documents), FArea(area), FWindows(windows), FHost(host) {}

void TFullScreen::Toggle() {
  MessageShell().PlayEventSound(kSoundFullScreen);
  FActive = !FActive;
  FDocuments.Flags |= dfLayoutChanging;
  // A side-by-side pair ends for the change and is put side by side again afterwards.
  TDoc* first = FDocuments.SideBySideFirst;
  TDoc* second = FDocuments.SideBySideSecond;
  const bool sideBySide = FWindows.SideBySideActive() && first && second;
  if (sideBySide) FWindows.SideBySide(nullptr, nullptr);
  if (FActive) {
    FPlacements.clear();
    for (const auto& entry : FDocuments.Docs())
      FPlacements[entry->Doc.get()] = {FArea.WindowState(*entry->Doc), FArea.WindowRect(*entry->Doc)};
  }
  FHost.SetMainWindowFullScreen(FActive);
  if (FActive) {
    if (!sideBySide)
      if (TDoc* active = FDocuments.ActiveDoc()) FArea.SetWindowState(*active, wsMaximized);
  } else {
    for (const auto& entry : FDocuments.Docs()) {
      auto saved = FPlacements.find(entry->Doc.get());
      // A document opened during full screen has no recorded place and stays as it is.
      if (saved == FPlacements.end()) continue;
      // The window is made normal first so that the rectangle applies to its normal state; the
      // recorded state, perhaps maximised, goes on last.
      FArea.SetWindowState(*entry->Doc, wsNormal);
      FArea.SetWindowRect(*entry->Doc, saved->second.Rect);
      FArea.SetWindowState(*entry->Doc, saved->second.State);
    }
    FPlacements.clear();
    if (!sideBySide)
      if (TDoc* active = FDocuments.ActiveDoc()) FDocuments.ActivateDoc(*active);
  }
  // The main window takes its new size first: the pair is arranged in it from the idle pass.
  if (sideBySide) FWindows.RequestSideBySide(first, second);
  FDocuments.Flags &= static_cast<uint16_t>(~dfLayoutChanging);
  FHost.FurnitureChanged();
  FCommands.Environment().UpdateCommandStates();
  if (FActive && CommandManager().StateSource().MouseMode() == kPickFormatTool) FCommands.ExecuteCommand(700);
}
