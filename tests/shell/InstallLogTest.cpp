// The installation log of a copy installed on the PC and its launchers: the Exec line quotes what
// the desktop-entry format reserves; the log keeps each file once; uninstalling by the log removes
// only files inside the installation folder and the installation's own launchers, never what a
// changed log points at elsewhere.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/desktop/InstallLog.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Two separate rules are at work. A space or a reserved character puts the whole argument in
// quotes, and within them a quote, backtick, dollar or backslash gets a backslash in front. A
// percent sign is doubled, as it would otherwise begin a field code, but does not call for quotes:
// "100%" becomes a bare "100%%". An empty argument has to be written as a pair of quotes, or it
// would vanish from the line.
TEST(InstallLog, ExecArgumentsAreQuotedAndEscapedAsTheDesktopEntryFormatWants) {
  struct TCase {
    const char* Argument;
    const char* Written;
  };
  for (const TCase& c : {
           TCase{"/opt/q/quillora", "/opt/q/quillora"},
           TCase{"/home/me/My Apps/quillora", "\"/home/me/My Apps/quillora\""},
           TCase{"/home/me/$HOME/q", "\"/home/me/\\$HOME/q\""},
           TCase{"/home/me/say \"hi\"/q", "\"/home/me/say \\\"hi\\\"/q\""},
           TCase{"/home/me/back\\slash", "\"/home/me/back\\\\slash\""},
           TCase{"/home/me/`cmd`", "\"/home/me/\\`cmd\\`\""},
           TCase{"/home/me/100%/q", "/home/me/100%%/q"},
           TCase{"/home/me/a;b&c", "\"/home/me/a;b&c\""},
           TCase{"", "\"\""},
       }) {
    EXPECT_EQ(DesktopExecArgument(c.Argument), c.Written) << c.Argument;
  }
}

TEST(InstallLog, TheLauncherStartsTheInstalledProgramInItsFolder) {
  const std::string text = InstalledLauncherText("/home/me/My Apps/Quillora/quillora", "/home/me/My Apps/Quillora");
  // A match at position 0 means that the text begins with the group header.
  EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
  // The line ends on both sides make the search match a whole line, so a longer key that merely
  // ends in "Type" would not do.
  EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
  EXPECT_NE(text.find("\nName=Quillora Word Processor\n"), std::string::npos);
  EXPECT_NE(text.find("\nComment=Compact, fast-loading, but still powerful and efficient word processor\n"),
            std::string::npos);
  // The %F stands outside the quotes with a single percent sign, because it is a field code and
  // not part of the path.
  EXPECT_NE(text.find("\nExec=\"/home/me/My Apps/Quillora/quillora\" %F\n"), std::string::npos) << text;
  // Path is a plain value, not a command line, so its space needs no quotes.
  EXPECT_NE(text.find("\nPath=/home/me/My Apps/Quillora\n"), std::string::npos);
  // A backslash is escaped once for the argument and once more for the value.
  const std::string odd = InstalledLauncherText("/home/me/a\\b/quillora", "/home/me/a\\b");
  // One backslash in the folder name is two after the argument's escaping and four in the file;
  // the literal here shows eight because C++ halves them again. Path goes through the value's
  // escaping alone and has two.
  EXPECT_NE(odd.find("\nExec=\"/home/me/a\\\\\\\\b/quillora\" %F\n"), std::string::npos) << odd;
  EXPECT_NE(odd.find("\nPath=/home/me/a\\\\b\n"), std::string::npos) << odd;
}

TEST(InstallLog, TheLaunchersGoToTheApplicationsAndTheDesktopFolders) {
  testsupport::TempDir home;
  testsupport::UseAsHome(home);
  // Before user-dirs.dirs is written, the desktop folder falls back to "Desktop" under the home
  // folder.
  EXPECT_EQ(InstalledLauncherPaths(),
            (std::vector<fs::path>{home / ".local/share/applications" / kInstalledLauncherName,
                                   home / "Desktop" / kInstalledLauncherName}));
  fs::create_directories(home / ".config");
  // The documents line comes first to show that the right key is picked, and $HOME has to be
  // replaced by the home folder.
  WriteFileBytes(home / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
  // Asked a second time in the same process, so the answer must follow the file now there and not
  // the earlier result.
  const std::vector<fs::path> launchers = InstalledLauncherPaths();
  EXPECT_EQ(launchers.back(), home / "Bureau" / kInstalledLauncherName);

  TInstallLog log;
  WriteInstalledLaunchers((home / "Apps/Quillora/quillora").string(), (home / "Apps/Quillora").string(), launchers, log);
  EXPECT_EQ(log.FileCopies(), (std::vector<std::string>{launchers[0].string(), launchers[1].string()}));
  for (const fs::path& launcher : launchers) {
    EXPECT_NE(ReadFileBytes(launcher).find("Exec=" + (home / "Apps/Quillora/quillora").string() + " %F\n"),
              std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat(launcher.c_str(), &info), 0);
    // The mask drops the file type bits. What is left has to be exactly read, write and execute
    // for the owner, with nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  // A desktop folder that cannot be made (a file stands there): that launcher stays out of the log.
  fs::remove_all(home / "Bureau");
  WriteFileBytes(home / "Bureau", "");
  TInstallLog partial;
  WriteInstalledLaunchers("/x/quillora", "/x", launchers, partial);
  // The first launcher already exists from the call above and is logged all the same; the failure
  // of the second does not undo it.
  EXPECT_EQ(partial.FileCopies(), std::vector<std::string>{launchers[0].string()});
}

// Lines that are not file copies are kept in their place though FileCopies leaves them out. Adding
// "/a/quillora" again changes nothing, while a new path goes to the end. Saving writes plain line
// feeds, even for lines read with a carriage return.
TEST(InstallLog, TheLogListsEachFileOnceAndReadsEitherLineEnd) {
  testsupport::TempDir folder;
  WriteFileBytes(folder / "Install.log", "File Copy: /a/quillora\r\nOther: kept\r\nFile Copy: /a/Hyphenation.dat\n");
  TInstallLog log;
  log.Load(folder / "Install.log");
  EXPECT_EQ(log.FileCopies(), (std::vector<std::string>{"/a/quillora", "/a/Hyphenation.dat"}));
  log.AddFileCopy("/a/quillora");
  log.AddFileCopy("/b/launcher.desktop");
  ASSERT_TRUE(log.Save(folder / "Install.log"));
  EXPECT_EQ(ReadFileBytes(folder / "Install.log"),
            "File Copy: /a/quillora\nOther: kept\nFile Copy: /a/Hyphenation.dat\nFile Copy: /b/launcher.desktop\n");
  // A log that does not exist loads as an empty one.
  TInstallLog missing;
  missing.Load(folder / "none.log");
  EXPECT_TRUE(missing.Lines().empty());
}

// A path in the log is not enough to have a file removed: it must also lead to a place inside the
// folder, or be one of the launchers handed in by the caller.
TEST(InstallLog, UninstallingRemovesOnlyListedFilesInsideTheFolderAndTheLaunchers) {
  testsupport::TempDir root;
  const fs::path install = root / "Apps/Quillora";
  const fs::path elsewhere = root / "elsewhere";
  fs::create_directories(install / "Sub");
  fs::create_directories(elsewhere);
  fs::create_directories(root / "data/applications");
  fs::create_directories(root / "Desktop");
  WriteFileBytes(install / "quillora", "program");
  WriteFileBytes(install / "Hyphenation.dat", "patterns");
  WriteFileBytes(install / "Sub/listed.txt", "listed");
  WriteFileBytes(install / "mine.rtf", "the user's own, not listed");
  WriteFileBytes(elsewhere / "precious.txt", "outside");
  WriteFileBytes(elsewhere / "through-link.txt", "outside too");
  WriteFileBytes(root / "other.desktop", "a launcher of somebody else");
  // A link inside the folder to a file outside, and a linked folder leading outside.
  fs::create_symlink(elsewhere / "precious.txt", install / "link.txt");
  fs::create_directory_symlink(elsewhere, install / "Out");
  const std::vector<fs::path> launchers = {root / "data/applications/q.desktop", root / "Desktop/q.desktop"};
  for (const fs::path& launcher : launchers) WriteFileBytes(launcher, "[Desktop Entry]\n");

  TInstallLog log;
  // Of these thirteen entries six are removed. Left alone are the missing file, the direct path
  // outside, the one that begins with the folder but climbs out through "..", the one that passes
  // through the linked folder, the directory Sub, the relative path, and a launcher that is not
  // among those handed in.
  for (const fs::path& path : {install / "quillora", install / "Hyphenation.dat", install / "Sub/listed.txt",
                               install / "link.txt", install / "missing.dat", elsewhere / "precious.txt",
                               install / ".." / ".." / "elsewhere/precious.txt", install / "Out/through-link.txt",
                               install / "Sub", fs::path("relative/quillora"), root / "other.desktop",
                               launchers[0], launchers[1]})
    log.AddFileCopy(path.string());
  ASSERT_TRUE(log.Save(install / "Install.log"));

  // The folder is passed with a closing slash, which must affect neither the check for being
  // inside nor the paths reported.
  std::vector<std::string> removed = RemoveLoggedInstallation(install.string() + "/", launchers);
  std::sort(removed.begin(), removed.end());
  // For link.txt the link itself goes and its target stays. Install.log is reported as well,
  // though it does not list itself.
  std::vector<std::string> expected = {(install / "quillora").string(),       (install / "Hyphenation.dat").string(),
                                       (install / "Sub/listed.txt").string(), (install / "link.txt").string(),
                                       (install / "Install.log").string(),    launchers[0].string(),
                                       launchers[1].string()};
  // Both lists are sorted, so the order of removal is not part of what is tested.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(removed, expected);
  EXPECT_EQ(ReadFileBytes(elsewhere / "precious.txt"), "outside");
  EXPECT_EQ(ReadFileBytes(elsewhere / "through-link.txt"), "outside too");
  EXPECT_EQ(ReadFileBytes(root / "other.desktop"), "a launcher of somebody else");
  EXPECT_EQ(ReadFileBytes(install / "mine.rtf"), "the user's own, not listed");
  // Sub is empty by now and even listed, but a directory entry is not removed, and the
  // installation folder stays because it still holds things such as mine.rtf.
  EXPECT_TRUE(fs::is_directory(install / "Sub"));
  EXPECT_TRUE(fs::is_directory(install));

  // Only listed files in the folder: the emptied folder goes too.
  const fs::path clean = root / "Clean";
  fs::create_directories(clean);
  WriteFileBytes(clean / "quillora", "program");
  TInstallLog small;
  small.AddFileCopy((clean / "quillora").string());
  ASSERT_TRUE(small.Save(clean / "Install.log"));
  // The two are the program and the log; the folder disappears as well but is not counted among
  // the removed paths.
  EXPECT_EQ(RemoveLoggedInstallation(clean, {}).size(), 2u);
  EXPECT_FALSE(fs::exists(clean));
}

}  // namespace
