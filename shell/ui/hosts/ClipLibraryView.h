#pragma once
// What shows the clip library, as the clip chooser's search asks of it: the side panel's clip
// page (its folder, whether it is on screen) and the current clip of the settings.
#include <functional>
#include <string>

#include "window/ClipLibrarySearch.h"

class IClipLibraryHost;
class TClipLibraryBoardPage;

class TShellClipLibraryView final : public IClipLibraryView {
public:
  TShellClipLibraryView(IClipLibraryHost& library, const TClipLibraryBoardPage& page) : FLibrary(library), FPage(page) {}
  // The clip page's folder and whether it is on screen: no folder and not shown until the side
  // panel makes its clip page.
  std::string ShownFolder() override;
  bool PageShown() override;
  // The clip views follow a rescan later: the library marks them changed.
  void LibraryRescanned() override;
  // "RecentClip" of the clip library settings, expanded to a full path.
  std::string RecentClip() override;

private:
  IClipLibraryHost& FLibrary;
  const TClipLibraryBoardPage& FPage;
};
