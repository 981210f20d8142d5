#pragma once
// The list gallery's picture bullets and the bullet picture chooser's first folder, taken from
// the program's clip library: the clips of its folders "Images/Bullets" and "Images/Checkmarks"
// as a fresh scan finds them.
#include <functional>

#include "dialogs/ListGallery.h"

class TClipLibrary;

class TShellBulletPictureFolders final : public IBulletPictureFolders {
public:
  explicit TShellBulletPictureFolders(TClipLibrary& library) : FLibrary(library) {}

  // The library is scanned again first, so that clips added since the last scan count; the
  // clips of "Images/<name>" in the library's clip order, as full paths.
  std::vector<std::filesystem::path> FolderClips(const std::string& name) override;

  // The scan found the library changed: what shows it follows later.
  std::function<void()> Rescanned;

private:
  TClipLibrary& FLibrary;
};
