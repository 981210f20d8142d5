/*
 * Checks the editing of backup options, the list for deleting backups, and the conversion between
 * backup settings and the load and save options. The fixture builds a real folder tree of 13
 * entries in a temporary directory, mixing stamped backups with files and empty folders that are
 * not backups. Tests that expect a question script the button first, then call the edit or
 * deletion object, and compare its return value, the recorded messages and the tree left on disk.
 * The settings conversion is tested without the fixture.
 */
#include "files/BackupDialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "LoadFakes.h"
#include "core/DataLocations.h"
#include "core/Options.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Creates the parent folders and replaces an existing file. The stream is a temporary, so it is
// closed, and the text written out, before the function returns. The default "x" is what the
// overwrite test later looks for.
void Put(const fs::path& path, const std::string& text = "x") {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Lists files and folders relative to the given folder, which must exist. Folders end in "/", so a
// leftover empty folder shows up in a comparison, and the set makes the order of directory
// iteration irrelevant.
std::set<std::string> Tree(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.insert(fs::relative(entry.path(), folder).string() + (entry.is_directory() ? "/" : ""));
  return names;
}

class BackupDialogs : public ::testing::Test {
protected:
  // Makes 13 entries: two document folders with three stamped files each (8), the unstamped report
  // (9), "mine" and its file (11), and the two empty folders (13). Tests compare against this
  // number to show that nothing was deleted.
  BackupDialogs() {
    Settings.Folder = Folder;
    Settings.MaxFilesIndex = 5;  // 10 a document
    Settings.SeparateFolders = true;
    for (const char* minute : {"1001", "1002", "1003"}) {
      Put(Folder / "Report.rtf" / (std::string("Report 24-03-15 ") + minute + ".rtf"));
      Put(Folder / "Notes.txt" / (std::string("Notes 24-03-15 ") + minute + ".txt"));
    }
    Put(Folder / "Report.rtf" / "Report.rtf");     // no stamp: not a backup
    Put(Folder / "mine" / "keep 24-03-15.txt");    // a stamp that is not the exact one
    fs::create_directories(Folder / "empty" / "deeper");
  }

  testsupport::TempDir Dir;
  // Built from Dir, so it has to be declared after it; members are initialised in declaration
  // order.
  fs::path Folder = Dir / "Backup";
  loadfakes::TMessages Messages;
  TBackupSettings Settings;
};

// A refused question must leave both the setting and the disk as they were. After Yes, 9 of the 13
// entries remain: the 1001 backup of both documents and the two empty folders are gone.
TEST_F(BackupDialogs, LoweringTheLimitAsksAndTrimsEveryDocumentOnYes) {
  TBackupOptionsEdit edit(Settings);
  Messages.Presenter.Click(mbkNo);
  EXPECT_FALSE(edit.SetCountIndex(1));
  EXPECT_EQ(edit.Settings.MaxFilesIndex, 5);
  EXPECT_EQ(Tree(Folder).size(), 13u) << "No deletes nothing";

  Messages.Presenter.Click(mbkYes);
  EXPECT_TRUE(edit.SetCountIndex(1));  // 2 a document
  // Message 0 is the question that was answered with No, so the accepted one is at index 1.
  EXPECT_EQ(Messages[1].Text, "Quillora is about to remove excess backup files.\rWould you like to proceed?");
  EXPECT_EQ(Tree(Folder), (std::set<std::string>{"Notes.txt/", "Notes.txt/Notes 24-03-15 1002.txt",
                                                  "Notes.txt/Notes 24-03-15 1003.txt", "Report.rtf/",
                                                  "Report.rtf/Report 24-03-15 1002.rtf", "Report.rtf/Report 24-03-15 1003.rtf",
                                                  "Report.rtf/Report.rtf", "mine/", "mine/keep 24-03-15.txt"}))
      << "the oldest go, unstamped files stay, empty folders are removed";
  EXPECT_EQ(edit.Settings.Folder, Folder);
}

// No button is scripted, because no question may appear. The second call sets the value already in
// force, which must also pass silently.
TEST_F(BackupDialogs, RaisingTheLimitOrToMaxNeverAsksNorDeletes) {
  Settings.MaxFilesIndex = 8;
  TBackupOptionsEdit edit(Settings);
  EXPECT_TRUE(edit.SetCountIndex(9));
  EXPECT_TRUE(edit.SetCountIndex(9));
  EXPECT_EQ(Messages.Count(), 0u);
  EXPECT_EQ(Tree(Folder).size(), 13u);
}

// Index 0 asks a different question from index 1 and removes all six stamped files. "Notes.txt" is
// then empty and goes too, while "Report.rtf" stays for its unstamped file. The file in "mine" has
// a date but no time, so it does not count as a backup.
TEST_F(BackupDialogs, OneBackupInSeparateFoldersRemovesOnlyStampedFiles) {
  TBackupOptionsEdit edit(Settings);
  Messages.Presenter.Click(mbkYes);
  EXPECT_TRUE(edit.SetCountIndex(0));
  EXPECT_EQ(Messages[0].Text, "Toggling this option will remove all current backup files.\rWould you like to proceed?");
  EXPECT_EQ(Tree(Folder), (std::set<std::string>{"Report.rtf/", "Report.rtf/Report.rtf", "mine/", "mine/keep 24-03-15.txt"}));
  EXPECT_TRUE(fs::is_directory(Folder)) << "the folder itself stays";
  EXPECT_FALSE(edit.HasBackups());
  // With no backups left the option changes without a question.
  EXPECT_TRUE(edit.SetSeparateFolders(false));
  // Still the one question from the count change: switching separate folders asked nothing.
  EXPECT_EQ(Messages.Count(), 1u);
}

// No must leave the option and the backups untouched; Yes changes the option and deletes the
// backups, but not the unstamped report.
TEST_F(BackupDialogs, SeparateFoldersAsksBeforeRemovingBackups) {
  TBackupOptionsEdit edit(Settings);
  Messages.Presenter.Click(mbkNo);
  EXPECT_FALSE(edit.SetSeparateFolders(false));
  EXPECT_TRUE(edit.Settings.SeparateFolders);
  EXPECT_TRUE(edit.HasBackups());
  Messages.Presenter.Click(mbkYes);
  EXPECT_TRUE(edit.SetSeparateFolders(false));
  EXPECT_FALSE(edit.Settings.SeparateFolders);
  EXPECT_FALSE(edit.HasBackups());
  EXPECT_TRUE(fs::exists(Folder / "Report.rtf" / "Report.rtf"));
}

TEST_F(BackupDialogs, SpaceAndSizeRange) {
  TBackupOptionsEdit edit(Settings);
  // Searching from position 0 and expecting 0 tests for a prefix; the figure after it is left
  // open.
  EXPECT_EQ(edit.SpaceText().rfind("Disk space currently used by the backups: ", 0), 0u) << edit.SpaceText();
  EXPECT_GE(edit.SizeRangeMegabytes(), 1);
  edit.Settings.Folder = Dir / "not there";
  EXPECT_GE(edit.SizeRangeMegabytes(), 1) << "falls back to the root file system";
}

// An empty result accepts the folder, any other text is the reason for refusal. The second
// argument says what happens to the existing backups: 0 leaves them, 1 copies and 2 moves them.
// Nesting matters just for the last two, so the same inner folder is refused with 1 and accepted
// with 0.
TEST_F(BackupDialogs, NewFolderIsRefusedAtRootHomeMountPointsAndWhenNested) {
  TBackupOptionsEdit edit(Settings);
  const std::string root = "Backups cannot be saved to a drive root. Please select another folder.";
  EXPECT_EQ(edit.RefuseNewFolder("/", 0), root);
  EXPECT_EQ(edit.RefuseNewFolder("/proc", 0), root) << "a mount point";
  // The home folder depends on the environment, so the check is left out when HOME is unset, empty
  // or no folder.
  if (const char* home = std::getenv("HOME"); home && *home && fs::is_directory(home)) {
    EXPECT_EQ(edit.RefuseNewFolder(home, 0), "Backups cannot be saved to your home folder. Please select another folder.");
  }
  EXPECT_EQ(edit.RefuseNewFolder(Dir / "Other", 2), "");
  EXPECT_NE(edit.RefuseNewFolder(Folder / "inner", 1), "") << "a copy into itself";
  EXPECT_NE(edit.RefuseNewFolder(Dir.Path(), 2), "") << "a move into a folder that holds it";
  EXPECT_EQ(edit.RefuseNewFolder(Folder / "inner", 0), "") << "nothing copied: no loop";
  // Whole components: "Backup2" does not lie inside "Backup".
  EXPECT_EQ(edit.RefuseNewFolder(Dir / "Backup2", 1), "");
  // The path goes through "x", which the test never creates, so the comparison has to resolve ".."
  // without needing that folder on disk.
  EXPECT_TRUE(edit.IsCurrentFolder(Dir / "x" / ".." / "Backup"));
  EXPECT_FALSE(edit.IsCurrentFolder(Dir / "Backup2"));
}

TEST_F(BackupDialogs, MovingCopiesFirstAndKeepsWhatIsNotOverwritten) {
  const fs::path other = Dir / "Other";
  Put(other / "Notes.txt" / "Notes 24-03-15 1001.txt", "already there");
  TBackupOptionsEdit edit(Settings);
  // Moves without overwriting. The one file whose name is taken at the target is not copied, and
  // so must survive at the source, or its contents would be lost.
  edit.ChangeFolder(other, 2, false);
  EXPECT_TRUE(edit.FolderChanged());
  EXPECT_EQ(edit.Settings.Folder, fs::weakly_canonical(other));
  EXPECT_EQ(testsupport::ReadFileBytes(other / "Notes.txt" / "Notes 24-03-15 1001.txt"), "already there");
  EXPECT_TRUE(fs::exists(Folder / "Notes.txt" / "Notes 24-03-15 1001.txt")) << "not copied, so not deleted";
  EXPECT_TRUE(fs::exists(other / "mine" / "keep 24-03-15.txt"));
  EXPECT_TRUE(fs::exists(other / "Report.rtf" / "Report 24-03-15 1003.rtf"));
  // Everything that was copied has left the source, along with the folders this emptied.
  EXPECT_EQ(Tree(Folder), (std::set<std::string>{"Notes.txt/", "Notes.txt/Notes 24-03-15 1001.txt"}));
}

// With overwriting on, the target's text becomes the fixture's "x"; a copy, unlike a move, leaves
// all 13 source entries.
TEST_F(BackupDialogs, CopyingWithOverwriteReplacesAndLeavesTheSource) {
  const fs::path other = Dir / "Other";
  Put(other / "Notes.txt" / "Notes 24-03-15 1001.txt", "already there");
  TBackupOptionsEdit edit(Settings);
  edit.ChangeFolder(other, 1, true);
  EXPECT_EQ(testsupport::ReadFileBytes(other / "Notes.txt" / "Notes 24-03-15 1001.txt"), "x");
  EXPECT_EQ(Tree(Folder).size(), 13u);
}

TEST_F(BackupDialogs, DeletionListsEachDocumentOnceAndDeletesOnlyTheChosen) {
  // The fourteenth entry. Its name differs from the other reports in case alone, so it must share
  // their line in the list and be deleted with them.
  Put(Folder / "Report.rtf" / "REPORT 24-03-16 0900.rtf");
  TBackupDeletion deletion(Folder);
  ASSERT_EQ(deletion.Lines, (std::vector<std::string>{"Notes.txt", "Report.rtf"}));
  testsupport::TScriptedLoadUi progress;
  // With nothing checked the call fails with a message, before any progress starts.
  EXPECT_FALSE(deletion.Delete(progress));
  EXPECT_EQ(Messages[0].Text, "Please specify documents whose backup files you want to delete.");
  EXPECT_EQ(Tree(Folder).size(), 14u);
  EXPECT_TRUE(progress.Log.empty());

  // The progress goes over every line, checked or not.
  deletion.Checked[1] = true;
  EXPECT_TRUE(deletion.Delete(progress));
  EXPECT_EQ(progress.Log, (std::vector<std::string>{"start 2 Deleting Backup Files...", "step 1", "step 2", "end filled"}));
  EXPECT_EQ(Tree(Folder), (std::set<std::string>{"Notes.txt/", "Notes.txt/Notes 24-03-15 1001.txt",
                                                  "Notes.txt/Notes 24-03-15 1002.txt", "Notes.txt/Notes 24-03-15 1003.txt",
                                                  "Report.rtf/", "Report.rtf/Report.rtf", "mine/", "mine/keep 24-03-15.txt"}));
  // A new list, read from the disk after the first deletion, so it holds just the notes that
  // remain.
  TBackupDeletion all(Folder);
  all.SelectAll();
  progress.Log.clear();
  EXPECT_TRUE(all.Delete(progress));
  EXPECT_TRUE(progress.Log.empty()) << "every line: the whole folder at once";
  EXPECT_EQ(Tree(Folder), (std::set<std::string>{"Report.rtf/", "Report.rtf/Report.rtf", "mine/", "mine/keep 24-03-15.txt"}));
}

// Different numbers in the three numeric fields make a mix-up between them visible.
TEST(BackupSettings, TakenFromAndStoredInTheLoadSaveRecord) {
  TLoadSaveOptions options;
  options.Backup_MaxFiles = 2;
  options.Backup_MinDiff = 16;
  options.Backup_MaxAmount = 7;
  options.Backup_SepFolders = false;
  options.CreateBackup = false;
  TBackupSettings settings = BackupSettingsOf(options);
  EXPECT_EQ(settings.Folder, fs::path(GetDataFolder(4)) / "Backup") << "empty means the default folder";
  EXPECT_EQ(settings.MaxFilesIndex, 2);
  EXPECT_EQ(settings.MinDiffIndex, 16);
  EXPECT_EQ(settings.MaxAmountMegabytes, 7);
  EXPECT_FALSE(settings.SeparateFolders);
  EXPECT_FALSE(settings.CreateBackup);

  settings.MaxAmountMegabytes = 120;
  // The folder still equals the default here, so it is stored as empty rather than as a path; a
  // folder of the user's own is stored as it is and comes back unchanged.
  StoreBackupSettings(settings, options);
  EXPECT_EQ(options.Backup_MaxAmount, 120);
  EXPECT_TRUE(options.BackupFolder.empty()) << "the default stays the default";
  settings.Folder = "/srv/backups";
  settings.CreateBackup = true;
  StoreBackupSettings(settings, options);
  EXPECT_EQ(options.BackupFolder, "/srv/backups");
  EXPECT_TRUE(options.CreateBackup);
  EXPECT_EQ(BackupSettingsOf(options).Folder, "/srv/backups");
}

}  // namespace
