// The subfolders "Add to Favorites" offers: the folder itself first, then its own subfolders by
// name (no links to folders, no files), shown indented under the folder's name, the last one
// chosen selected.
#include <gtest/gtest.h>

#include <filesystem>

#include "dialogs/FavoriteFolders.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

TEST(FavoriteFolders, TheFolderThenItsSubfoldersIndentedUnderItsName) {
  testsupport::TempDir temp;
  const fs::path favorites = temp / "Favorites";
  fs::create_directories(favorites / "Work" / "Inner");
  fs::create_directories(favorites / "Home");
  testsupport::WriteFileBytes(favorites / "letter.rtf.lnk", "x");
  fs::create_directory_symlink(temp.Path(), favorites / "Elsewhere");
  const std::vector<AnsiString> folders = ListFavoriteFolders(favorites);
  EXPECT_EQ(folders, (std::vector<AnsiString>{"", "Home", "Work"}));
  EXPECT_EQ(FavoriteFolderLines(favorites, folders), (std::vector<AnsiString>{"Favorites", "     Home", "     Work"}));
  EXPECT_EQ(FavoriteFolderLine(folders, "Work"), 2);
  EXPECT_EQ(FavoriteFolderLine(folders, "Gone"), 0);
  EXPECT_EQ(FavoriteFolderLine(folders, ""), 0);
  // A folder that is not there offers only itself.
  EXPECT_EQ(ListFavoriteFolders(temp / "none"), (std::vector<AnsiString>{""}));
}

}  // namespace
