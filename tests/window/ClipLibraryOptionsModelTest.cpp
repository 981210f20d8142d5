// The Clip Library Options dialog's model: the folder as the box shows it, the folder View
// hands to the desktop (made with its parents first, never a link in its place), and the
// replace-as-you-type option set at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Options.h"
#include "support/TestSupport.h"
#include "window/ClipLibraryOptionsModel.h"

namespace fs = std::filesystem;

namespace {

TEST(ClipLibraryOptionsModelTest, TheFolderShowsWithoutItsSeparatorAndIsMadeWithItsParentsBeforeItOpens) {
  testsupport::TempDir temp;
  const fs::path folder = temp / "data/Quillora/Clip Library";
  TClipLibraryOptionsModel model(folder.string() + "/");
  EXPECT_EQ(model.FolderText(), folder.string());
  ASSERT_FALSE(fs::exists(folder.parent_path()));
  EXPECT_EQ(model.FolderToView(), folder);
  EXPECT_TRUE(fs::is_directory(folder)) << "made with its missing parents";
  // Asked again, the folder that is there is handed out as it is.
  testsupport::WriteFileBytes(folder / "kept.rtf", "{\\rtf1 x}");
  EXPECT_EQ(model.FolderToView(), folder);
  EXPECT_TRUE(fs::exists(folder / "kept.rtf"));
}

TEST(ClipLibraryOptionsModelTest, NothingOpensWhereTheFolderCannotBeOrIsALinkOrAFile) {
  testsupport::TempDir temp;
  // A file in the folder's place, a link to a folder elsewhere, a folder under a file.
  testsupport::WriteFileBytes(temp / "file", "x");
  fs::create_directories(temp / "elsewhere");
  fs::create_directory_symlink(temp / "elsewhere", temp / "link");
  for (const fs::path& place : {temp / "file", temp / "link", temp / "file/Clip Library"}) {
    TClipLibraryOptionsModel model(place.string() + "/");
    EXPECT_EQ(model.FolderToView(), fs::path()) << place;
  }
  EXPECT_TRUE(fs::is_regular_file(temp / "file")) << "nothing is replaced";
  EXPECT_EQ(TClipLibraryOptionsModel("").FolderToView(), fs::path()) << "no folder, nothing opens";
}

TEST(ClipLibraryOptionsModelTest, ReplacingClipNamesAsYouTypeIsSetAtOnce) {
  const bool saved = Options().ClipLib.ReplaceAsYouType;
  TClipLibraryOptionsModel model("/tmp/Clip Library/");
  for (const bool on : {true, false, true}) {
    model.SetReplaceAsYouType(on);
    EXPECT_EQ(Options().ClipLib.ReplaceAsYouType, on);
    EXPECT_EQ(model.ReplaceAsYouType(), on);
  }
  Options().ClipLib.ReplaceAsYouType = saved;
}

}  // namespace
