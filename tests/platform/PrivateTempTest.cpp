/*
 * Checks the file operations that must not be misled by links or names already in place: creating
 * private temporary folders and exclusive files, removing trees, and moving items to the trash.
 * The tests work in a scratch folder, and the trash is led there through XDG_DATA_HOME.
 */
#include "platform/PrivateTemp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/Trash.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

TEST(PrivateTemp, FolderIsPrivateAndFilesAreCreatedExclusively) {
  TempDir dir;
  const fs::path a = CreatePrivateFolder(dir.Path());
  const fs::path b = CreatePrivateFolder(dir.Path());
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  struct stat st {};
  ASSERT_EQ(::stat(a.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  EXPECT_TRUE(CreateFileExclusively(a / "f"));
  EXPECT_FALSE(CreateFileExclusively(a / "f")) << "an existing name is never reused";
  WriteFileBytes(dir / "victim", "keep");
  // The link leads to an existing file, so opening through it would succeed. Exclusive creation
  // has to treat the link itself as a taken name.
  fs::create_symlink(dir / "victim", a / "planted");
  EXPECT_FALSE(CreateFileExclusively(a / "planted")) << "a planted link is not followed";
  EXPECT_EQ(ReadFileBytes(dir / "victim"), "keep");
}

TEST(PrivateTemp, TreeRemovalNeverFollowsLinks) {
  TempDir dir;
  fs::create_directories(dir / "outside" / "deep");
  WriteFileBytes(dir / "outside" / "deep" / "precious", "x");
  fs::create_directories(dir / "tree" / "sub");
  WriteFileBytes(dir / "tree" / "sub" / "f", "y");
  // The link sits below the top level, so the check has to hold during the descent as well: the
  // link goes, and what it points to stays.
  fs::create_directory_symlink(dir / "outside", dir / "tree" / "sub" / "link");
  EXPECT_GT(RemoveTreeNoFollow(dir / "tree"), 0u);
  EXPECT_FALSE(fs::exists(dir / "tree"));
  EXPECT_EQ(ReadFileBytes(dir / "outside" / "deep" / "precious"), "x");
}

TEST(Trash, MovesItemsWithARestorableRecord) {
  TempDir dir;
  setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
  fs::create_directories(dir / "docs");
  WriteFileBytes(dir / "docs" / "a b.rtf", "1");
  ASSERT_TRUE(MoveToTrash(dir / "docs" / "a b.rtf"));
  // The second file has the same name, so its trashed copy gets the suffix .2 and the first one is
  // not overwritten.
  WriteFileBytes(dir / "docs" / "a b.rtf", "2");
  ASSERT_TRUE(MoveToTrash(dir / "docs" / "a b.rtf"));
  EXPECT_FALSE(fs::exists(dir / "docs" / "a b.rtf"));
  EXPECT_EQ(ReadFileBytes(dir / "Trash" / "files" / "a b.rtf"), "1");
  EXPECT_EQ(ReadFileBytes(dir / "Trash" / "files" / "a b.rtf.2"), "2");
  const std::string info = ReadFileBytes(dir / "Trash" / "info" / "a b.rtf.trashinfo");
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u);
  // The path is recorded percent-encoded, so the space becomes %20.
  EXPECT_NE(info.find("/docs/a%20b.rtf\nDeletionDate="), std::string::npos);
  EXPECT_FALSE(MoveToTrash(dir / "docs" / "missing"));
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
