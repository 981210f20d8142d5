/*
 * Tests the list of recently used files or folders, first in memory and then through its stored
 * forms. Add puts a path on top and cuts the list to the given limit, and Locked freezes the
 * contents. Saving writes the paths under the names A, B and so on, either to an ini section or to
 * a registry key that the caller has opened beforehand; loading reads them back in the same order.
 * The storage tests run on the LocationsTest fixture, which supplies the temporary folder.
 */
#include "core/FileList.h"

#include <gtest/gtest.h>

#include "LocationsTestSupport.h"
#include "core/IniFile.h"
#include "core/RegistryEx.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

using Paths = std::vector<std::string>;

TEST(FileList, AddMovesToTopAndKeepsTheLimit) {
  TFileList list(TFileList::Files);
  // Each path goes on top, so adding c, b, a reads back as a, b, c.
  for (const char* p : {"/c", "/b", "/a"}) list.Add(p, 10);
  EXPECT_EQ(list.Paths(), (Paths{"/a", "/b", "/c"}));
  list.Add("/c", 3);
  EXPECT_EQ(list.Paths(), (Paths{"/c", "/a", "/b"})) << "the third moves up without cutting";
  // A fourth path with a limit of 3 pushes out the last one, "/b".
  list.Add("/d", 3);
  EXPECT_EQ(list.Paths(), (Paths{"/d", "/c", "/a"}));
  list.Add("/C", 3);
  EXPECT_EQ(list.Paths(), (Paths{"/C", "/d", "/c"})) << "paths differ by case";
}

TEST(FileList, KeepingNoDocumentsLeavesTheListEmpty) {
  TFileList list(TFileList::Files);
  list.Add("/a", 10);
  // With a limit of 0 the path just added goes too, along with the older "/a".
  list.Add("/b", 0);
  EXPECT_EQ(list.Count(), 0);
  list.Add("/c", 0);
  EXPECT_EQ(list.Count(), 0);
  list.Truncate(-1);
  EXPECT_EQ(list.Count(), 0);
}

TEST(FileList, LockedFolderListDoesNotChange) {
  TFileList list(TFileList::Folders);
  list.Add("/a/", 10);
  list.Locked = true;
  list.Add("/b/", 10);
  // Locked holds back Truncate as well as Add; without it this call would empty the list.
  list.Truncate(0);
  EXPECT_EQ(list.Paths(), (Paths{"/a/"}));
}

TEST_F(LocationsTest, FileListRoundTripsInStoredShortForm) {
  const std::string docs = GetDataFolder(4);
  TFileList list(TFileList::Folders);
  list.Add("/other/", 10);
  // Added last, so it is stored first, as A. The part equal to GetDataFolder(4) is written as "%",
  // which lets the entry follow that folder if it moves.
  list.Add(docs + "Letters/", 10);
  list.Locked = true;
  {
    // The inner block ends the writer before the file's bytes are compared and read again.
    TIniFile ini(Dir.Path() / "a.ini", TIniFile::WriteMode);
    ini.OpenKey("InsertPicture_Folders");
    list.SaveToStorage(ini);
  }
  EXPECT_EQ(ReadFileBytes(Dir.Path() / "a.ini"), "[InsertPicture_Folders]\r\nCount=2\r\nA=%Letters/\r\nB=/other/\r\nLocked=1\r\n");
  TIniFile ini(Dir.Path() / "a.ini", TIniFile::ReadMode);
  ini.OpenKey("InsertPicture_Folders");
  TFileList loaded(TFileList::Folders);
  loaded.LoadFromStorage(ini);
  EXPECT_EQ(loaded.Paths(), list.Paths());
  EXPECT_TRUE(loaded.Locked);
}

TEST_F(LocationsTest, RegistrySaveRemovesEntriesOfALongerOldList) {
  const fs::path file = Dir.Path() / "Settings.conf";
  {
    TRegistryEx reg(file);
    reg.OpenKey("RecentDocs");
    // "^" lies 29 characters after "A", so the names run on past "Z" and the clean-up has to reach
    // that far. Without it the old B, C and "^" would come back after a save of one path.
    for (const char* name : {"A", "B", "C", "^"}) reg.WriteString(name, "/old");
    TFileList list(TFileList::Files);
    list.Add("/new", 10);
    list.SaveToStorage(reg);
  }
  TRegistryEx reg(file);
  reg.OpenKey("RecentDocs");
  EXPECT_EQ(reg.ReadString("A", ""), "/new");
  for (const char* name : {"B", "C", "^"}) EXPECT_FALSE(reg.ValueExists(name)) << name;
  TFileList loaded(TFileList::Files);
  loaded.LoadFromStorage(reg);
  EXPECT_EQ(loaded.Paths(), (Paths{"/new"}));
}

TEST_F(LocationsTest, LoadSkipsEmptyEntriesAndClampsTheCount) {
  // Count promises 99 entries where three exist and B is empty. Loading must neither fail nor add
  // blank paths, and "%c.rtf" is expanded to the full folder again.
  WriteFileBytes(Dir.Path() / "a.ini", "[L]\r\nCount=99\r\nA=/a\r\nB=\r\nC=%c.rtf\r\n");
  TIniFile ini(Dir.Path() / "a.ini", TIniFile::ReadMode);
  ini.OpenKey("L");
  TFileList list(TFileList::Files);
  list.LoadFromStorage(ini);
  EXPECT_EQ(list.Paths(), (Paths{"/a", GetDataFolder(4) + "c.rtf"}));
}

// Files and folders are checked apart, since folder entries carry a closing separator that must
// survive in the entries that are kept.
TEST_F(LocationsTest, RemoveMissingDropsWhatIsGone) {
  WriteFileBytes(Dir.Path() / "here.rtf", "x");
  TFileList files(TFileList::Files);
  files.Add((Dir.Path() / "gone.rtf").string(), 10);
  files.Add((Dir.Path() / "here.rtf").string(), 10);
  files.RemoveMissing();
  EXPECT_EQ(files.Paths(), (Paths{(Dir.Path() / "here.rtf").string()}));
  TFileList folders(TFileList::Folders);
  folders.Add(Dir.Path().string() + "/", 10);
  folders.Add((Dir.Path() / "gone").string() + "/", 10);
  folders.RemoveMissing();
  EXPECT_EQ(folders.Paths(), (Paths{Dir.Path().string() + "/"}));
}

}  // namespace
