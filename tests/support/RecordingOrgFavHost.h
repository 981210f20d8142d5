#pragma once
// The Organize Favorites host recorded: the files and subfolder it answers with, what it was
// asked to add, and how often the favourites were marked changed.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "shell/settings/OrgFavModel.h"

namespace testsupport {

class TRecordingOrgFavHost final : public IOrgFavHost {
public:
  std::filesystem::path Folder;
  std::vector<std::filesystem::path> Chosen;  // empty: the open dialog is cancelled
  bool FolderChosen = true;
  AnsiString Subfolder;
  std::vector<std::vector<AnsiString>> FoldersOffered;
  std::vector<std::pair<std::filesystem::path, AnsiString>> Added;
  std::vector<std::filesystem::path> Opened;
  int Changes = 0;

  std::filesystem::path FavoritesFolder() override { return Folder; }
  bool ChooseDocuments(std::vector<std::filesystem::path>& files) override {
    files = Chosen;
    return !Chosen.empty();
  }
  bool ChooseFavoritesFolder(const std::vector<AnsiString>& folders, AnsiString& chosen) override {
    FoldersOffered.push_back(folders);
    chosen = Subfolder;
    return FolderChosen;
  }
  void AddFavorite(const std::filesystem::path& file, const AnsiString& subfolder) override { Added.emplace_back(file, subfolder); }
  void FavoritesChanged() override { ++Changes; }
  void OpenFolder(const std::filesystem::path& folder) override { Opened.push_back(folder); }
};

}  // namespace testsupport
