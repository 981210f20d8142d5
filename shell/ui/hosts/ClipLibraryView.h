#pragma once
// What shows the clip library, as the clip chooser's search asks of it: the side panel's clip
// page (its folder, whether it is on screen) and the current clip of the settings.
#include <functional>
#include <string>

#include "window/ClipLibrarySearch.h"

class TShellClipLibraryView final : public IClipLibraryView {
public:
  std::string ShownFolder() override;
  bool PageShown() override;
  void LibraryRescanned() override;
  // "RecentClip" of the clip library settings, expanded to a full path.
  std::string RecentClip() override;
  // The clip page's folder and whether it is on screen; unset until the side panel makes its
  // clip page (no folder, not shown).
  std::function<std::string()> PageFolder;
  std::function<bool()> PageVisible;
  // The clip views follow a rescan later (the main window's clip-library-changed flag).
  std::function<void()> Rescanned;
};
