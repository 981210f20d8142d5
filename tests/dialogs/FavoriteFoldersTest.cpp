// The subfolders "Add to Favorites" offers: the folder itself first, then its subfolders depth
// first and by name (no links to folders, no files), shown indented by level under the folder's
// name, the last one chosen selected.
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
  fs::create_directories(favorites / "Work" / "Inner" / "Deepest");
  fs::create_directories(favorites / "Work" / "Archive");
  fs::create_directory_symlink(favorites / "Home", favorites / "Work" / "Loop");
  const std::vector<AnsiString> folders = ListFavoriteFolders(favorites);
  EXPECT_EQ(folders, (std::vector<AnsiString>{"", "Home", "Work", "Work/Archive", "Work/Inner", "Work/Inner/Deepest"}));
  EXPECT_EQ(FavoriteFolderLines(favorites, folders),
            (std::vector<AnsiString>{"Favorites", "     Home", "     Work", "          Archive", "          Inner",
                                     "               Deepest"}));
  EXPECT_EQ(FavoriteFolderLine(folders, "Work"), 2);
  EXPECT_EQ(FavoriteFolderLine(folders, "Work/Inner"), 4);
  EXPECT_EQ(FavoriteFolderLine(folders, "Gone"), 0);
  EXPECT_EQ(FavoriteFolderLine(folders, ""), 0);
  // A folder that is not there offers only itself.
  EXPECT_EQ(ListFavoriteFolders(temp / "none"), (std::vector<AnsiString>{""}));
}

}  // namespace
