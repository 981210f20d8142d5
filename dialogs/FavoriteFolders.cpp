/*
 * Walks a folder tree into a flat list of relative paths and renders that list as indented lines.
 * The lines run parallel to the list, so an index found in one selects in the other.
 */
#include "dialogs/FavoriteFolders.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// Deeper folders are not offered: a tree that deep is no list to choose from.
constexpr int kMaxFavoriteDepth = 8;

// Depth first, each level by name: a subfolder, then its own subfolders below it.
void AddSubfolders(const fs::path& folder, const AnsiString& relative, int depth, std::vector<AnsiString>& folders) {
  if (depth > kMaxFavoriteDepth) return;
  std::error_code error;
  std::vector<AnsiString> children;
  // With the error code, a folder that cannot be opened gives an empty range instead of an
  // exception.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (entry.is_directory(error) && !entry.is_symlink(error)) children.push_back(entry.path().filename().string());
  // Directory iteration has no defined order, so the names are sorted before descending.
  std::sort(children.begin(), children.end());
  for (const AnsiString& child : children) {
    const AnsiString path = relative.empty() ? child : relative + "/" + child;
    folders.push_back(path);
    AddSubfolders(folder / child, path, depth + 1, folders);
  }
}

}  // namespace

std::vector<AnsiString> ListFavoriteFolders(const fs::path& favorites) {
  std::vector<AnsiString> folders{AnsiString()};
  if (!favorites.empty()) AddSubfolders(favorites, AnsiString(), 1, folders);
  return folders;
}

std::vector<AnsiString> FavoriteFolderLines(const fs::path& favorites, const std::vector<AnsiString>& folders) {
  std::vector<AnsiString> lines;
  for (const AnsiString& folder : folders) {
    if (folder.empty()) {
      // A path ending in a separator has no file name, so "Docs/Fav/" takes "Fav" from its parent
      // path.
      const fs::path name = favorites.has_filename() ? favorites.filename() : favorites.parent_path().filename();
      lines.push_back(name.string());
      continue;
    }
    const fs::path path(folder);
    const auto depth = std::distance(path.begin(), path.end());
    // "Sub/Inner" has two parts and is shown as ten spaces and "Inner".
    lines.push_back(AnsiString(static_cast<size_t>(5 * depth), ' ') + path.filename().string());
  }
  return lines;
}

int FavoriteFolderLine(const std::vector<AnsiString>& folders, const AnsiString& last) {
  const auto found = std::find(folders.begin(), folders.end(), last);
  // An unknown folder falls back to 0, the entry ListFavoriteFolders puts first.
  return found == folders.end() ? 0 : static_cast<int>(found - folders.begin());
}
