#pragma once
// "Organize Favorites": the favourites folder, documents added to it, and links whose documents
// are gone removed. The links are files of the program's own in the folder and its subfolders.
#include <filesystem>
#include <vector>

#include "core/Types.h"

// What organising favourites asks of the running program.
class IOrgFavHost {
public:
  virtual ~IOrgFavHost() = default;
  virtual std::filesystem::path FavoritesFolder() = 0;
  // The open-document dialog titled "Add Documents To Favorites"; false when cancelled.
  virtual bool ChooseDocuments(std::vector<std::filesystem::path>& files) = 0;
  // "Add to Favorites" over the subfolders; false when cancelled.
  virtual bool ChooseFavoritesFolder(const std::vector<AnsiString>& folders, AnsiString& chosen) = 0;
  // A link to the file in the subfolder (relative to the favourites folder; empty for itself).
  virtual void AddFavorite(const std::filesystem::path& file, const AnsiString& subfolder) = 0;
  // The favourites menu is built again when it next shows.
  virtual void FavoritesChanged() = 0;
  // Opens the folder in the desktop's file manager.
  virtual void OpenFolder(const std::filesystem::path& folder) = 0;
};

class TOrgFavModel {
public:
  explicit TOrgFavModel(IOrgFavHost& host);

  const std::filesystem::path& Folder() const { return FFolder; }
  // "&View...": the folder is made when missing, then opened.
  void View();
  // "&Add Documents...": the files chosen, the subfolder (asked only when there are
  // subfolders), a link each. The number of links made.
  int AddDocuments();
  // "&Remove Obsolete": every link whose document is gone is deleted (the link itself, never
  // what it points at). The number removed; the button is disabled afterwards.
  int RemoveObsolete();
  bool RemoveEnabled() const { return FRemoveEnabled; }

private:
  IOrgFavHost& FHost;
  std::filesystem::path FFolder;
  bool FRemoveEnabled = true;
};
