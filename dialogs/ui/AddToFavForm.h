#pragma once
// "Add to Favorites": the favourites folder and its subfolders, indented by depth; a double click
// chooses.
#include <filesystem>
#include <vector>

#include "core/Types.h"
#include "core/ui/Forms.h"

class QListWidget;

class TAddToFavFrm : public TStdDlgForm {
  Q_OBJECT
public:
  TAddToFavFrm(QWidget* parent, const std::filesystem::path& favorites, const std::vector<AnsiString>& folders,
               const AnsiString& last);

  QListWidget* LstBx;
};

// Runs the dialog over the subfolders (ListFavoriteFolders); on OK chosen holds the relative path
// of the chosen one, which is also the last subfolder chosen from now on.
bool ChooseFavoriteFolder(const std::filesystem::path& favorites, const std::vector<AnsiString>& folders,
                          AnsiString& chosen);
