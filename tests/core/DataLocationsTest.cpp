/*
 * Exercises the rules that turn folder numbers, stored path texts and temporary names into real
 * paths. The resolver keeps process-wide state: the program location, the cached folders, the
 * settings-copy switch and the private temp folder. A test therefore sets the location first,
 * through the fixture or UseProgram, and only then asks for paths. Stored forms must survive a
 * round trip through ShortenStoredPath and ExpandStoredPath, and the portable cases repeat this
 * with another mount point.
 */
#include "core/DataLocations.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "LocationsTestSupport.h"

namespace fs = std::filesystem;
using testsupport::WriteFileBytes;

namespace {

// Kind 5 lies inside kind 4 and kind 1 inside kind 0, so moving the outer folder moves the inner
// one too. Every result ends in a slash, because callers append a file name directly.
TEST_F(LocationsTest, DataFoldersResolveOnTheXdgFolders) {
  EXPECT_EQ(GetDataFolder(4), Docs());
  EXPECT_EQ(GetDataFolder(5), Docs() + "Spellcheck/");
  EXPECT_EQ(GetDataFolder(3), (Home / ".local/share/Quillora").string() + "/");
  EXPECT_EQ(GetDataFolder(0), (Dir.Path() / "share/Quillora").string() + "/");
  EXPECT_EQ(GetDataFolder(1), GetDataFolder(0) + "Hidden/");
  // The per-user folders must exist once they have been asked for, while kind 0 is only named.
  EXPECT_TRUE(FolderExists(GetDataFolder(5)));
  EXPECT_TRUE(FolderExists(GetDataFolder(3)));
  EXPECT_FALSE(FolderExists(GetDataFolder(0))) << "the shared folder belongs to the installation";
  EXPECT_EQ(GetConfigFolder(), (Home / ".config/Quillora Word Processor").string() + "/");
}

TEST_F(LocationsTest, DocumentsFolderFollowsUserDirs) {
  // The file has to be in place before the cache is dropped, so that the next lookup reads it. Its
  // comment line must be skipped and $HOME replaced by the home folder.
  fs::create_directories(Home / ".config");
  WriteFileBytes(Home / ".config" / "user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n");
  SetProgramLocation(ProgramLocation());  // forget cached folders
  EXPECT_EQ(GetDataFolder(4), (Home / "Papiers" / "Quillora").string() + "/");
}

// With the portable flag set, the per-user and shared kinds collapse into the folder that holds
// the program, and the XDG folders play no part.
TEST_F(LocationsTest, PortableModeKeepsEverythingBesideTheProgram) {
  UseProgram("/media/u/STICK/Quillora/quillora", true, "/media/u/STICK");
  for (int kind : {0, 3, 4}) EXPECT_EQ(GetDataFolder(kind), "/media/u/STICK/Quillora/") << kind;
}

// A leading % stands for the documents folder including its final slash, so what follows is a
// relative path. A path outside that folder is stored unchanged, and both directions have to agree
// for each case.
TEST_F(LocationsTest, StoredShortForms) {
  const std::string docs = GetDataFolder(4);
  struct Case {
    std::string path, stored;
  } const cases[] = {
      {docs + "a.rtf", "%a.rtf"},
      {docs + "Letters/b.rtf", "%Letters/b.rtf"},
      {"/elsewhere/c.rtf", "/elsewhere/c.rtf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortenStoredPath(c.path), c.stored);
    EXPECT_EQ(ExpandStoredPath(c.stored), c.path);
  }
  // Paths are compared with their case, as the file system names them.
  std::string upper = docs;
  // Index 0 is the leading slash, so index 1 is the first letter of the first folder: /tmp/
  // becomes /Tmp/, which is a different folder here and must not be shortened.
  upper[1] = static_cast<char>(std::toupper(upper[1]));
  EXPECT_EQ(ShortenStoredPath(upper + "a.rtf"), upper + "a.rtf");
}

// Here %% replaces the mount point without its slash, giving "%%/Docs/a.rtf". The match has to end
// at a folder boundary: STICKER begins with STICK but is another volume.
TEST_F(LocationsTest, PortableStoredFormIsRelativeToTheMountPoint) {
  UseProgram("/media/u/STICK/Q/quillora", true, "/media/u/STICK");
  EXPECT_EQ(ShortenStoredPath("/media/u/STICK/Docs/a.rtf"), "%%/Docs/a.rtf");
  EXPECT_EQ(ShortenStoredPath("/media/u/STICKER/a.rtf"), "/media/u/STICKER/a.rtf");
  EXPECT_EQ(ExpandStoredPath("%%/Docs/a.rtf"), "/media/u/STICK/Docs/a.rtf");
  // The same stored text now expands under a different mount point, which is what lets a saved
  // path follow the drive.
  UseProgram("/run/media/bob/STICK/Q/quillora", true, "/run/media/bob/STICK");
  EXPECT_EQ(ExpandStoredPath("%%/Docs/a.rtf"), "/run/media/bob/STICK/Docs/a.rtf");
  // While this switch is on, paths are kept in full even below the mount point. It outlives the
  // call, so the test turns it off again for those that follow.
  SetPortableSettingsCopy(true);
  EXPECT_EQ(ShortenStoredPath("/run/media/bob/STICK/Docs/a.rtf"), "/run/media/bob/STICK/Docs/a.rtf");
  SetPortableSettingsCopy(false);
}

// The name was recorded under another user's mount. The part below the volume, Docs/a.rtf, is
// tried on the current mount, and the name is rewritten only when a file is found there.
TEST_F(LocationsTest, AdjustPortablePathFindsTheFileOnTheCurrentMount) {
  const fs::path stick = Dir.Path() / "mnt" / "STICK";
  fs::create_directories(stick / "Docs");
  WriteFileBytes(stick / "Docs" / "a.rtf", "x");
  UseProgram(stick / "Q" / "quillora", true, stick.string());
  std::string name = "/media/alice/STICK/Docs/a.rtf";
  AdjustPortablePath(name);
  EXPECT_EQ(name, (stick / "Docs" / "a.rtf").string());
  std::string missing = "/media/alice/STICK/Docs/none.rtf";
  AdjustPortablePath(missing);
  EXPECT_EQ(missing, "/media/alice/STICK/Docs/none.rtf");
}

TEST_F(LocationsTest, PrivateTempFolderAndUniqueNames) {
  const std::string temp = GetTempFolder();
  ASSERT_FALSE(temp.empty());
  // Searching backwards from position 0 can match only at the start, so this is a "begins with"
  // test.
  EXPECT_EQ(temp.rfind((Dir.Path() / "tmp").string(), 0), 0u);
  struct stat st {};
  ASSERT_EQ(::stat(temp.c_str(), &st), 0);
  // The mask drops the file type bits; what remains must give access to the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  const std::string first = UniqueTempFileName(".rtf");
  EXPECT_EQ(fs::path(first).parent_path().string() + "/", temp);
  EXPECT_EQ(fs::path(first).filename().string().substr(0, 4), "~Qul");
  // A name that exists already is skipped.
  const int next = std::stoi(fs::path(first).filename().string().substr(4)) + 1;
  // std::stoi stops at the dot, so "~Qul7.rtf" would give 7 and next would be 8. Creating that
  // file makes the name that follows in sequence already taken.
  WriteFileBytes(temp + "~Qul" + std::to_string(next) + ".rtf", "");
  const std::string second = UniqueTempFileName(".rtf");
  EXPECT_NE(second, first);
  EXPECT_NE(second, temp + "~Qul" + std::to_string(next) + ".rtf");
  EXPECT_EQ(fs::path(UniqueAuxTempFileName(".x")).filename().string().substr(0, 3), "Qul");
  EXPECT_EQ(fs::path(UniqueTempFileNameOfKind(1)).extension(), ".qad");
  const std::string folder = CreateUniqueTempFolder();
  EXPECT_TRUE(FolderExists(folder));

  // The folder still holds the file written above, so the clean-up has to remove contents as well.
  CleanUpTempFiles();
  EXPECT_FALSE(fs::exists(temp)) << "the private folder goes at exit";
  EXPECT_NE(GetTempFolder(), temp) << "a later request makes a new one";
}

TEST_F(LocationsTest, FolderAndNameHelpers) {
  std::string s = "/a";
  // Despite its name the helper appends a forward slash, and only when none is there. Empty text
  // stays empty; otherwise "no folder" would turn into the root.
  AddBackslash(s);
  EXPECT_EQ(s, "/a/");
  AddBackslash(s);
  EXPECT_EQ(s, "/a/");
  std::string empty;
  AddBackslash(empty);
  EXPECT_EQ(empty, "");
  // Only a dot in the last path component starts an extension; the one in the folder x.y does not.
  EXPECT_EQ(RemoveFileExt("/x.y/name.rtf"), "/x.y/name");
  EXPECT_EQ(RemoveFileExt("/x.y/name"), "/x.y/name");
  EXPECT_EQ(SplitPath("Letters/2007/"), (std::vector<std::string>{"Letters", "2007"}));
  // A folder that does not exist counts as empty, so a true result does not prove that it is
  // there.
  EXPECT_TRUE(IsFolderEmpty((Dir.Path() / "none").string()));
  fs::create_directories(Dir.Path() / "e" / "sub");
  EXPECT_FALSE(IsFolderEmpty((Dir.Path() / "e").string()));
  EXPECT_TRUE(IsFolderEmpty((Dir.Path() / "e" / "sub").string()));
  CreateFolderTree((Dir.Path() / "p" / "q" / "r").string() + "/");
  EXPECT_TRUE(FolderExists((Dir.Path() / "p" / "q" / "r").string()));
  // 32 hexadecimal digits and 4 hyphens make 36 characters.
  EXPECT_EQ(NewGuidText().size(), 36u);
  EXPECT_NE(NewGuidText(), NewGuidText());
}

// The working directory belongs to the whole process, so it has to be back at its starting point
// when the test ends.
TEST_F(LocationsTest, CurrentDirectoryStack) {
  const std::string start = CurrentDirectory();
  PushCurrentDirectory();
  fs::current_path(Dir.Path());
  EXPECT_EQ(CurrentDirectory(), Dir.Path().string() + "/");
  PopCurrentDirectory();
  EXPECT_EQ(CurrentDirectory(), start);
  PopCurrentDirectory();  // an empty stack does nothing
  EXPECT_EQ(CurrentDirectory(), start);
}

}  // namespace
