#include "shell/ui/hosts/ClipLibraryView.h"

#include "core/DataLocations.h"
#include "core/Options.h"

std::string TShellClipLibraryView::ShownFolder() { return PageFolder ? PageFolder() : std::string(); }

bool TShellClipLibraryView::PageShown() { return PageVisible && PageVisible(); }

void TShellClipLibraryView::LibraryRescanned() {
  if (Rescanned) Rescanned();
}

std::string TShellClipLibraryView::RecentClip() {
  const std::string& stored = Options().ClipLib.RecentClip;
  return stored.empty() ? std::string() : ExpandStoredPath(stored);
}
