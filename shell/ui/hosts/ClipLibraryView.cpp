/*
 * Answers the clip chooser's search from the side panel's clip page and the settings. It keeps no
 * copy of either, so each question sees the page and the settings as they are now.
 */
#include "shell/ui/hosts/ClipLibraryView.h"

#include "core/DataLocations.h"
#include "core/Options.h"
#include "shell/commands/ClipCommands.h"
#include "shell/ui/hosts/ClipLibraryBoardPage.h"

std::string TShellClipLibraryView::ShownFolder() { return FPage.Panel ? FPage.Panel->CurrentFolder() : std::string(); }

bool TShellClipLibraryView::PageShown() { return FPage.ShownPanel() != nullptr; }

void TShellClipLibraryView::LibraryRescanned() { FLibrary.ClipLibraryChanged(); }

std::string TShellClipLibraryView::RecentClip() {
  const std::string& stored = Options().ClipLib.RecentClip;
  return stored.empty() ? std::string() : ExpandStoredPath(stored);
}
