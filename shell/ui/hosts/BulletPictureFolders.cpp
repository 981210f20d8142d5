/*
 * Rescans the clip library, then lists one picture folder's clips; a missing root or folder gives
 * an empty list.
 */
#include "shell/ui/hosts/BulletPictureFolders.h"

#include "window/ClipLibrary.h"

std::vector<std::filesystem::path> TShellBulletPictureFolders::FolderClips(const std::string& name) {
  if (FLibrary.Refresh() != 0 && Rescanned) Rescanned();
  TClipLibFolder* root = FLibrary.Root();
  if (!root) return {};
  // The root's path must end in a slash, since "Images/" is joined straight onto it.
  TClipLibFolder* folder = root->FindByPath(root->Path + "Images/" + name + "/");
  std::vector<std::filesystem::path> clips;
  if (!folder) return clips;
  clips.reserve(folder->Files.size());
  for (const TClipFile& file : folder->Files) clips.emplace_back(folder->Path + file.Name);
  return clips;
}
