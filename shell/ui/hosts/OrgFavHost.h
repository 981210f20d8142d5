#pragma once
#include "shell/settings/OrgFavModel.h"

// The program's answers to organising favourites: its favourites folder, open dialog, command
// 200600 and menus.
class TShellOrgFavHost final : public IOrgFavHost {
public:
  std::filesystem::path FavoritesFolder() override;
  // The open-document dialog with its own title and no file name.
  bool ChooseDocuments(std::vector<std::filesystem::path>& files) override;
  bool ChooseFavoritesFolder(const std::vector<AnsiString>& folders, AnsiString& chosen) override;
  void AddFavorite(const std::filesystem::path& file, const AnsiString& subfolder) override;
  // The favourites menu is read again and the main window's states refreshed.
  void FavoritesChanged() override;
  void OpenFolder(const std::filesystem::path& folder) override;
};
