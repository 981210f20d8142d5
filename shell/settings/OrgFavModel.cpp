#include "shell/settings/OrgFavModel.h"

#include <system_error>

#include "dialogs/FavoriteFolders.h"
#include "shell/MenuUpdate.h"

namespace fs = std::filesystem;

TOrgFavModel::TOrgFavModel(IOrgFavHost& host) : FHost(host), FFolder(host.FavoritesFolder()) {}

void TOrgFavModel::View() {
  std::error_code error;
  fs::create_directories(FFolder, error);
  FHost.OpenFolder(FFolder);
}

int TOrgFavModel::AddDocuments() {
  std::vector<fs::path> files;
  if (!FHost.ChooseDocuments(files) || files.empty()) return 0;
  const std::vector<AnsiString> folders = ListFavoriteFolders(FFolder);
  AnsiString subfolder;
  if (folders.size() > 1 && !FHost.ChooseFavoritesFolder(folders, subfolder)) return 0;
  for (const fs::path& file : files) FHost.AddFavorite(file, subfolder);
  FHost.FavoritesChanged();
  return static_cast<int>(files.size());
}

int TOrgFavModel::RemoveObsolete() {
  const std::vector<TFavoriteLink> links = FindFavoriteLinks(FFolder);
  int removed = 0;
  for (auto it = links.rbegin(); it != links.rend(); ++it) {
    if (it->Target.empty()) continue;  // an empty folder
    const fs::path link = FFolder / it->RelativePath;
    std::error_code error;
    // Only links are judged by what they name; a link whose document is there stays.
    if (!fs::is_symlink(fs::symlink_status(link, error)) || fs::exists(link, error) || error) continue;
    // remove() takes the link itself away, never the file it names.
    if (fs::remove(link, error)) ++removed;
  }
  FHost.FavoritesChanged();
  FRemoveEnabled = false;
  return removed;
}
