/*
 * Checks how links to documents are added to a favourites folder, cleared out and viewed. The
 * folder is a real one in a temporary directory, while a recording host gives the dialogs' answers
 * and notes the links added, folders offered, folders opened and change notices. Tests set the
 * host's answers first, then call the model.
 */
#include "shell/settings/OrgFavModel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/RecordingOrgFavHost.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class OrgFavModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The folder lies in the temporary directory, so links are made and deleted only there.
    host.Folder = home / "Favorites";
    fs::create_directories(host.Folder);
  }
  testsupport::TempDir home;
  testsupport::TRecordingOrgFavHost host;
};

// An empty folder name in the result means the favourites folder itself. Two documents are added
// but one change is noted, so the notice is given once a batch.
TEST_F(OrgFavModelTest, WithoutSubfoldersDocumentsGoIntoTheFolderItselfWithoutAskingWhere) {
  TOrgFavModel model(host);
  host.Chosen = {home / "a.rtf", home / "b.rtf"};
  EXPECT_EQ(model.AddDocuments(), 2);
  EXPECT_TRUE(host.FoldersOffered.empty());
  EXPECT_EQ(host.Added, (std::vector<std::pair<fs::path, AnsiString>>{{home / "a.rtf", ""}, {home / "b.rtf", ""}}));
  EXPECT_EQ(host.Changes, 1);

  host.Added.clear();
  host.Chosen.clear();
  EXPECT_EQ(model.AddDocuments(), 0) << "the open dialog cancelled";
  EXPECT_TRUE(host.Added.empty());
}

TEST_F(OrgFavModelTest, WithSubfoldersTheChosenOneTakesTheLinksAndCancelAddsNothing) {
  fs::create_directories(host.Folder / "Work");
  TOrgFavModel model(host);
  host.Chosen = {home / "a.rtf"};
  // The host's answer to the folder question. The offered list starts with the empty name, so the
  // favourites folder can be picked as well.
  host.Subfolder = "Work";
  EXPECT_EQ(model.AddDocuments(), 1);
  ASSERT_EQ(host.FoldersOffered.size(), 1u);
  EXPECT_EQ(host.FoldersOffered[0], (std::vector<AnsiString>{"", "Work"}));
  EXPECT_EQ(host.Added, (std::vector<std::pair<fs::path, AnsiString>>{{home / "a.rtf", "Work"}}));
  host.Added.clear();
  // Documents are still chosen here; only the folder question is cancelled, and that alone must
  // stop the adding.
  host.FolderChosen = false;
  EXPECT_EQ(model.AddDocuments(), 0);
  EXPECT_TRUE(host.Added.empty());
}

TEST_F(OrgFavModelTest, RemoveObsoleteDeletesOnlyLinksWhoseDocumentIsGoneAndNeverWhatTheyName) {
  const fs::path kept = home / "kept.rtf", gone = home / "gone.rtf";
  testsupport::WriteFileBytes(kept, "{\\rtf1 kept}");
  fs::create_directories(host.Folder / "Work");
  fs::create_symlink(kept, host.Folder / "kept.rtf.lnk");
  fs::create_symlink(gone, host.Folder / "Work" / "gone.rtf.lnk");
  // A relative target counts from the link's own folder: up from Work to Favorites, then up to
  // home, where gone.rtf was never made.
  fs::create_symlink("../../gone.rtf", host.Folder / "Work" / "relative.rtf.lnk");
  // A file of another kind named like a link is not judged.
  testsupport::WriteFileBytes(host.Folder / "plain.lnk", "[Quillora Link]\nTarget=/nowhere\n");
  TOrgFavModel model(host);
  EXPECT_TRUE(model.RemoveEnabled());
  EXPECT_EQ(model.RemoveObsolete(), 2);
  // symlink_status looks at the link itself. A plain exists follows it, so it would be false for a
  // dangling link even if the link were still there.
  EXPECT_FALSE(fs::exists(fs::symlink_status(host.Folder / "Work" / "gone.rtf.lnk")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(host.Folder / "Work" / "relative.rtf.lnk")));
  EXPECT_TRUE(fs::is_symlink(host.Folder / "kept.rtf.lnk"));
  EXPECT_TRUE(fs::exists(host.Folder / "plain.lnk"));
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_TRUE(fs::is_directory(host.Folder / "Work"));
  EXPECT_FALSE(model.RemoveEnabled()) << "until the dialog opens again";
  // Two links went, but the change is reported once.
  EXPECT_EQ(host.Changes, 1);
}

TEST_F(OrgFavModelTest, ViewMakesTheFolderWhenMissingAndOpensIt) {
  // Neither data nor Favorites exists below home, so View has to create both levels.
  host.Folder = home / "data" / "Favorites";
  TOrgFavModel model(host);
  model.View();
  EXPECT_TRUE(fs::is_directory(host.Folder));
  EXPECT_EQ(host.Opened, (std::vector<fs::path>{host.Folder}));
}

}  // namespace
