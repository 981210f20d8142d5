/*
 * Exercises the file helpers against real files in a temporary folder: size texts, whole-file
 * saving, comparison, times, tree operations and path shortening. The Tree fixture builds a small
 * folder tree with a symbolic link that leads outside it, and the tree tests use that link to show
 * that searching, measuring, deleting and moving stay inside the root. Path shortening and the
 * folder test work on strings alone and need no files at those paths.
 */
#include "core/FileRoutines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

#include "support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

TEST(FileRoutines, FileSizeTexts) {
  // The unit changes with the size: 65 534 is still given in bytes, 65 535 rounds to 64 KB, 2 097
  // 153 is 2 048 KB, and 16 777 215 is given in MB with two decimals. 1 234 567 890 / 1 048 576 is
  // 1177.376, hence "1 177.38 MB".
  struct Case {
    int64_t size;
    // Stands before the decimals only; thousands are parted by a blank whichever separator is
    // given.
    char separator;
    const char* text;
  } const cases[] = {
      {0, '.', "0 bytes"},           {1000, '.', "1 000 bytes"},        {65534, '.', "65 534 bytes"},
      {65535, '.', "64 KB"},         {2097152, '.', "2 MB"},            {2097153, '.', "2 048 KB"},
      {16777215, ',', "16,00 MB"},   {16777215, '.', "16.00 MB"},       {5368709120, '.', "5 120.00 MB"},
      {999, '.', "999 bytes"},       {1234567890, '.', "1 177.38 MB"},  {1099511627776, ',', "1 048 576,00 MB"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileSizeText(c.size, c.separator), c.text) << c.size;
}

TEST(FileRoutines, SizesAreSixtyFourBit) {
  TempDir dir;
  // -1 marks both a missing file and a folder, which keeps them apart from an empty file of size
  // 0.
  EXPECT_EQ(FileSizeByName((dir / "missing").string()), -1);
  EXPECT_EQ(FileSizeByName(dir.Path().string()), -1);
  const fs::path big = dir / "big";
  const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // 3 << 30 is 3 221 225 472, more than a signed 32-bit size can hold.
  ASSERT_EQ(::ftruncate(fd, int64_t{3} << 30), 0);  // sparse: takes no space
  ::close(fd);
  EXPECT_EQ(FileSizeByName(big.string()), int64_t{3} << 30);
  WriteFileBytes(dir / "small", "abc");
  const int64_t cluster = ClusterSizeOf(dir.Path().string());
  // Three bytes still take up one whole cluster on the disk.
  EXPECT_EQ(GetAllocatedFileSize((dir / "small").string()), cluster);
}

TEST(FileRoutines, SavedTextsReplaceTheFileWhole) {
  TempDir dir;
  const std::string file = (dir / "note.txt").string();
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  ASSERT_TRUE(SaveStringToFile(file, std::string("first\0x", 7)));
  EXPECT_EQ(ReadFileBytes(file), std::string("first\0x", 7));
  // Shorter than the first text, so any bytes left over from it would show.
  ASSERT_TRUE(SaveStringToFile(file, "2"));
  EXPECT_EQ(ReadFileBytes(file), "2");
  EXPECT_FALSE(SaveStringToFile((dir / "missing" / "x.txt").string(), "y"));
  EXPECT_FALSE(fs::exists(dir / "missing"));

  const int fd = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  char c = 0;
  // Reading one byte moves the position to 1; otherwise the rewind would have nothing to undo.
  ASSERT_EQ(::read(fd, &c, 1), 1);
  EXPECT_TRUE(RewindFile(fd));
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 0);
  ::close(fd);
  EXPECT_FALSE(RewindFile(-1));
  EXPECT_EQ(GetFileSizeText(file), "1 bytes");
  EXPECT_EQ(GetFolderSizeText((dir / "missing").string()), "0 bytes");
}

TEST(FileRoutines, FilesEqualComparesContent) {
  TempDir dir;
  WriteFileBytes(dir / "a", std::string(100000, 'x'));
  WriteFileBytes(dir / "b", std::string(100000, 'x'));
  std::string c(100000, 'x');
  // Only the last byte differs and the sizes are equal, so neither the size nor the first part of
  // the content can settle it.
  c[99999] = 'y';
  WriteFileBytes(dir / "c", c);
  EXPECT_TRUE(FilesEqual((dir / "a").string(), (dir / "b").string()));
  EXPECT_FALSE(FilesEqual((dir / "a").string(), (dir / "c").string()));
  EXPECT_FALSE(FilesEqual((dir / "a").string(), (dir / "missing").string()));
}

TEST(FileRoutines, FileTimesAreDosRoundedLocalTimes) {
  TempDir dir;
  WriteFileBytes(dir / "a", "x");
  // For a missing file, with true as second argument, the current time comes back; the test uses
  // that as its clock.
  const double now = GetFileTime((dir / "missing").string(), true);
  const double modified = GetFileModifiedTime((dir / "a").string());
  EXPECT_NEAR(modified, now, 5.0 / 86400);
  const double seconds = modified * 86400;
  // The time is a count of days, so it is turned into seconds and rounded first to shed the
  // floating-point error. An even number then proves the two-second steps.
  EXPECT_NEAR(std::fmod(std::round(seconds), 2.0), 0.0, 1e-6) << "two-second resolution";
  EXPECT_GT(now, 40000.0) << "days since 30 December 1899";
}

// Root holds four small files, an empty folder two levels down and a link in b to the folder
// "outside". The file "precious.rtf" there must survive whatever is done to Root.
class Tree : public testing::Test {
protected:
  void SetUp() override {
    Root = (Dir / "root").string();
    fs::create_directories(Dir / "root" / "a" / "empty");
    fs::create_directories(Dir / "root" / "b");
    WriteFileBytes(Dir / "root" / "top.rtf", "1");
    WriteFileBytes(Dir / "root" / "a" / "x.rtf", "22");
    WriteFileBytes(Dir / "root" / "a" / "x.txt", "333");
    WriteFileBytes(Dir / "root" / "b" / "y.txt", "4");
    fs::create_directories(Dir / "outside");
    WriteFileBytes(Dir / "outside" / "precious.rtf", "keep");
    fs::create_directory_symlink(Dir / "outside", Dir / "root" / "b" / "link");
  }
  TempDir Dir;
  std::string Root;
};

TEST_F(Tree, FindFilesListsSubfoldersFirstAndEmptyFolders) {
  std::vector<std::string> list;
  FindFilesInTree(Root, "*.rtf", list, true);
  // Folder a is not listed itself because it holds a match, while a/empty and b appear with a
  // closing separator because they hold none.
  std::vector<std::string> expected = {Root + "/a/empty/", Root + "/a/x.rtf", Root + "/b/", Root + "/top.rtf"};
  EXPECT_EQ(list, expected) << "b has a subfolder link but no match: links are not folders";
}

TEST_F(Tree, FolderSizeAndListingDoNotFollowLinks) {
  const int64_t cluster = ClusterSizeOf(Root);
  // Each of the four files is under one cluster long and counts as a full one. Following the link
  // would make it five.
  EXPECT_EQ(GetFolderSize(Root), 4 * cluster);
  std::vector<std::string> list;
  ListFolderTree(Root, list);
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const std::string& s) { return s.find("precious") != std::string::npos; }), 0);
}

TEST_F(Tree, DeleteFolderTreeLeavesLinkTargetsAlone) {
  DeleteFolderTree(Root);
  EXPECT_FALSE(fs::exists(Root));
  EXPECT_EQ(ReadFileBytes(Dir / "outside" / "precious.rtf"), "keep");
}

TEST_F(Tree, CopyIntoItselfCopiesOnlyWhatWasThere) {
  // The target lies inside the source. If folders were read while the copy grew, a/copy would be
  // found and copied into itself again.
  CopyFolderTree(Root, Root + "/a/copy", false, false);
  EXPECT_EQ(ReadFileBytes(fs::path(Root) / "a/copy/a/x.txt"), "333");
  EXPECT_EQ(ReadFileBytes(fs::path(Root) / "a/copy/top.rtf"), "1");
  EXPECT_FALSE(fs::exists(fs::path(Root) / "a/copy/a/copy"));
}

TEST_F(Tree, MoveWithDeleteSourceKeepsExistingTargets) {
  const std::string target = (Dir / "target").string();
  fs::create_directories(target);
  WriteFileBytes(fs::path(target) / "top.rtf", "old");
  CopyFolderTree(Root, target, false, true);
  // An existing target wins over the moved file, yet the source file is deleted all the same.
  EXPECT_EQ(ReadFileBytes(fs::path(target) / "top.rtf"), "old");
  EXPECT_EQ(ReadFileBytes(fs::path(target) / "a" / "x.rtf"), "22");
  EXPECT_FALSE(fs::exists(fs::path(Root) / "top.rtf")) << "skipped because the target existed: deleted";
  EXPECT_FALSE(fs::exists(fs::path(Root) / "a"));
  EXPECT_EQ(ReadFileBytes(Dir / "outside" / "precious.rtf"), "keep");
}

TEST_F(Tree, RemoveEmptySubfoldersIsOneLevel) {
  fs::create_directories(Dir / "root" / "c");
  RemoveEmptySubfolders(Root);
  EXPECT_FALSE(fs::exists(Dir / "root" / "c"));
  // Folder a is not empty, as it holds files, and its own empty subfolder is too deep to be looked
  // at.
  EXPECT_TRUE(fs::exists(Dir / "root" / "a" / "empty"));
}

TEST(FileRoutines, FitPathToWidthShortensTheMiddleFirst) {
  // Measures one unit per character, so the widths below are plain character counts.
  auto chars = [](const std::string& s) { return static_cast<int>(s.size()); };
  const std::string path = "/Letters/2007/Customer/a.rtf";
  EXPECT_EQ(FitPathToWidth(path, chars, 100, false), "a.rtf");
  EXPECT_EQ(FitPathToWidth(path, chars, 100, true), path);
  // This form has 18 characters. Keeping "2007" as well would make 23, over the limit of 20.
  EXPECT_EQ(FitPathToWidth(path, chars, 20, true), "/Letters/.../a.rtf");
  EXPECT_EQ(FitPathToWidth(path, chars, 12, true), "/.../a.rtf");
  // The name is cut from its front but never below ten characters.
  EXPECT_EQ(FitPathToWidth("/x/averyveryverylongname.rtf", chars, 16, true), "/.../...ngname.rtf");
  EXPECT_EQ(FitPathToWidth("/d/Sub/", chars, 7, false), "/d/Sub/");
}

}  // namespace

TEST(PathInFolder, WholeComponentsAfterResolving) {
  struct TCase {
    const char* Folder;
    const char* Path;
    bool Inside;
  };
  // A common prefix is not enough: "/a/bc" is outside "/a/b". Dots are resolved first, so
  // "/a/b/../c" is "/a/c" and outside, while "/a/c/../b/x" is "/a/b/x" and inside. A folder counts
  // as inside itself.
  const TCase cases[] = {
      {"/a/b", "/a/b", true},          {"/a/b", "/a/b/c/d.rtf", true}, {"/a/b/", "/a/b/c", true},
      {"/a/b", "/a/bc", false},        {"/a/b", "/a", false},          {"/a/b", "/a/b/../c", false},
      {"/a/b", "/a/c/../b/x", true},   {"/", "/anything", true},
  };
  for (const TCase& test : cases) EXPECT_EQ(IsPathInFolder(test.Folder, test.Path), test.Inside) << test.Folder << " " << test.Path;
}
