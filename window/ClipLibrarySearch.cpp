/*
 * Answers clip lookups from the shared library tree and rescans it for searches only.
 * FolderEntries and InPictureFolder take the tree as it stands, so before the first scan they
 * return an empty list and false.
 */
#include "window/ClipLibrarySearch.h"

#include "window/ClipLibrary.h"

bool TClipLibrarySearch::EnsureScanned() {
  if (!FLibrary.Root() || !FView.PageShown()) {
    // Refresh may replace the folder objects, so look folders up after this call, not before.
    FLibrary.Refresh();
    FView.LibraryRescanned();
  }
  return FLibrary.Root() != nullptr;
}

TClipLibFolder* TClipLibrarySearch::CurrentFolder() {
  TClipLibFolder* root = FLibrary.Root();
  if (!root) return nullptr;
  const std::string shown = FView.ShownFolder();
  // A shown path that the tree no longer holds falls through to the recent clip's folder.
  if (!shown.empty())
    if (TClipLibFolder* folder = root->FindByPath(shown)) return folder;
  if (TClipLibFolder* folder = FLibrary.FolderOfClip(FView.RecentClip())) return folder;
  return root;
}

std::vector<std::string> TClipLibrarySearch::SearchClips(int32_t kind, const WideString& name) {
  std::vector<std::string> found;
  if (!EnsureScanned()) return found;
  TClipLibFolder* folder = kind == 3 ? CurrentFolder() : FLibrary.Root();
  // The leading :: picks the free function, not this method.
  for (const TClipMatch& match : ::SearchClips(*folder, name, kind)) found.push_back(match.Entry);
  return found;
}

std::vector<std::string> TClipLibrarySearch::FolderEntries(const std::string& folder) {
  std::vector<std::string> entries;
  TClipLibFolder* found = FLibrary.Root() ? FLibrary.Root()->FindByPath(folder) : nullptr;
  if (!found) return entries;
  for (const TClipFile& file : found->Files) entries.push_back(found->Path + file.Name);
  return entries;
}

bool TClipLibrarySearch::InPictureFolder(const std::string& clip) {
  const TClipLibFolder* folder = FLibrary.FolderOfClip(clip);
  return IsImagesFolder(folder) || IsSymbolsFolder(folder);
}
