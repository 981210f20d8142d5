#pragma once
// The clip chooser's view of the clip library (IClipLibrarySearch) over the library's tree: the
// tree is scanned before a search when it was never scanned, or when the clip page of the side
// panel (which keeps it up to date itself) is not the one shown; the clip views are then told to
// refresh.
#include <cstdint>
#include <string>
#include <vector>

#include "window/ClipChooser.h"

class TClipLibrary;
class TClipLibFolder;

// What shows the clip library, as the search asks of it.
class IClipLibraryView {
public:
  virtual ~IClipLibraryView() = default;
  // The folder the clip page shows (a path ending with "/"); empty when there is no page.
  virtual std::string ShownFolder() = 0;
  // The clip page is the side panel's page on screen.
  virtual bool PageShown() = 0;
  // Someone else rescanned the library: the clip views follow it later.
  virtual void LibraryRescanned() = 0;
  // The current clip ("RecentClip"), a full path or empty.
  virtual std::string RecentClip() = 0;
};

class TClipLibrarySearch final : public IClipLibrarySearch {
public:
  TClipLibrarySearch(TClipLibrary& library, IClipLibraryView& view) : FLibrary(library), FView(view) {}
  std::vector<std::string> SearchClips(int32_t kind, const WideString& name) override;
  std::vector<std::string> FolderEntries(const std::string& folder) override;
  bool InPictureFolder(const std::string& clip) override;
  // The folder searches of kind 3 look in: the page's folder, else the current clip's, else the
  // library folder.
  TClipLibFolder* CurrentFolder();

private:
  // Scans the library when a search may not trust the tree; false when there is none.
  bool EnsureScanned();

  TClipLibrary& FLibrary;
  IClipLibraryView& FView;
};
