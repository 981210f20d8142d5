/*
 * Checks how backup names are formed and recognised, and how saving a document makes, skips or
 * refuses a backup. The fixture writes a document with a set modification time, and its Backup
 * helper passes the current Source, Settings and Host on, so a test changes those members before
 * calling it. The result tells separately whether a copy was made and whether the save may go on.
 * The stamps and ages in these tests derive from the set file times, so the expected names do not
 * depend on the day the tests run.
 */
#include "files/Backups.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "LoadFakes.h"
#include "core/RichMessage.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Fills the C calendar fields, which count years from 1900 and months from 0: March 2024 is 124
// and 2. The -1 lets mktime find out whether daylight saving applies, so the local stamp shows the
// given hour in whatever time zone the test runs.
std::time_t LocalTime(int year, int month, int day, int hour, int minute) {
  struct tm local {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// The time is set after the stream has closed, since writing would move it to now. A failed
// assertion leaves this helper but not the test that called it.
void WriteFile(const fs::path& path, const std::string& text, std::time_t modified) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
  const struct timespec times[2] = {{modified, 0}, {modified, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Gives 0 for a file that cannot be read, which matches none of the times used here.
std::time_t Modified(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

// Lists files without folders, so a check for a removed empty folder has to be made separately.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), folder).string());
  return names;
}

TEST(BackupNames, StampBeforeTheExtension) {
  const std::time_t written = LocalTime(2024, 3, 15, 14, 32);
  EXPECT_EQ(FormatBackupStamp(written), " 24-03-15 1432");
  EXPECT_EQ(BackupFileName("/docs/Report.rtf", written), fs::path("/docs/Report 24-03-15 1432.rtf"));
  EXPECT_EQ(StripBackupStamp("/b/Report 24-03-15 1432.rtf"), fs::path("/b/Report.rtf"));
  EXPECT_EQ(StripBackupStamp("/b/Notes 24-03-15 1432"), fs::path("/b/Notes"));
  // These are turned down for having no stamp, a letter in the time, an underscore where the stamp
  // starts with a space, and a name shorter than the 14 characters of a stamp.
  for (const char* other : {"/b/Report.rtf", "/b/Report 24-03-15 14x2.rtf", "/b/Report_24-03-15 1432.rtf", "/b/x.rtf"})
    EXPECT_TRUE(StripBackupStamp(other).empty()) << other;
  // Both functions take an index into the choices, not the value itself: interval index 2 means 5
  // minutes.
  EXPECT_EQ(BackupCountLimit(9), -1);
  EXPECT_EQ(BackupIntervalMinutes(2), 5);
}

class Backups : public ::testing::Test {
protected:
  Backups() {
    Shell.HasMainForm = Shell.OwnerVisible = false;
    Shell.OptionalButtons[5] = mbYesNoCancel;  // a full backup folder asks Yes, No or Cancel
    SetMessageShell(&Shell);
    Settings.Folder = Dir / "Backup";
    Settings.MaxFilesIndex = 2;  // 3 a document
    Settings.MinDiffIndex = 2;   // 5 minutes
    WriteFile(Source, "version 2", Written);
  }
  TBackupResult Backup(bool forced = false) { return BackupDocument({Source, Source, forced}, Settings, Host); }

  testsupport::TempDir Dir;
  loadfakes::TMessages Messages;
  testsupport::TRecordingMessageShell Shell;
  TBackupSettings Settings;
  TBackupHost Host;
  // Uses Dir, so it must stay declared after it.
  fs::path Source = Dir / "docs" / "Report.rtf";
  std::time_t Written = LocalTime(2024, 3, 15, 14, 32);
};

TEST_F(Backups, TheCopyKeepsContentsAndTime) {
  const TBackupResult result = Backup();
  ASSERT_TRUE(result.MayOverwrite);
  ASSERT_TRUE(result.Made);
  // The folder is named after the document with its extension, and the stamp is the document's own
  // modification time, not the moment of the backup.
  EXPECT_EQ(result.Backup, fs::weakly_canonical(Settings.Folder) / "Report.rtf" / "Report 24-03-15 1432.rtf");
  std::ifstream in(result.Backup);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "version 2");
  EXPECT_EQ(Modified(result.Backup), Written);
}

// The existing backup is 2 minutes older than the document, within the 5 minute interval. The age
// is measured from the document's time; against today's clock the backup would be long out of
// date. Skipping the copy still lets the save go on.
TEST_F(Backups, ARecentBackupIsEnoughUnlessForced) {
  WriteFile(Settings.Folder / "Report.rtf" / "Report 24-03-15 1430.rtf", "version 1", Written - 120);
  EXPECT_TRUE(Backup().MayOverwrite);
  EXPECT_FALSE(Backup().Made);
  EXPECT_TRUE(Backup(true).Made);
}

// With 3 allowed, "Other" drops from four to three although another document is being saved, and
// the report's three plus the new one lose the oldest. The backups of a document share one file
// time, so the stamp in the name has to decide which is oldest. The unstamped files are older than
// all of them and still stay.
TEST_F(Backups, TheCountLimitTrimsEveryDocumentAndOnlyStampedFiles) {
  const fs::path folder = Settings.Folder;
  for (int day = 1; day <= 4; ++day)
    WriteFile(folder / "Other.rtf" / ("Other 24-01-0" + std::to_string(day) + " 1000.rtf"), "o", Written - 86400 * 30);
  for (int day = 1; day <= 3; ++day)
    WriteFile(folder / "Report.rtf" / ("Report 24-02-0" + std::to_string(day) + " 1000.rtf"), "r", Written - 86400 * 20);
  WriteFile(folder / "notes.txt", "keep me", Written - 86400 * 40);
  WriteFile(folder / "Report.rtf" / "Report.rtf", "an unstamped file", Written - 86400 * 40);
  fs::create_directories(folder / "empty" / "deeper");
  ASSERT_TRUE(Backup().Made);
  EXPECT_EQ(Names(folder), (std::set<std::string>{"notes.txt", "Other.rtf/Other 24-01-02 1000.rtf",
                                                  "Other.rtf/Other 24-01-03 1000.rtf", "Other.rtf/Other 24-01-04 1000.rtf",
                                                  "Report.rtf/Report.rtf", "Report.rtf/Report 24-02-02 1000.rtf",
                                                  "Report.rtf/Report 24-02-03 1000.rtf",
                                                  "Report.rtf/Report 24-03-15 1432.rtf"}));
  EXPECT_FALSE(fs::exists(folder / "empty"));
}

TEST_F(Backups, AFullFolderAsksWhatToDo) {
  Settings.MaxAmountMegabytes = 1;
  // 1536 KB is 1.5 MB, already over the limit of 1 MB before the new copy is added.
  WriteFile(Settings.Folder / "Other.rtf" / "Other 24-01-01 1000.rtf", std::string(1536 * 1024, 'x'), Written - 999);
  bool changed = false, edited = false;
  Host.SettingsChanged = [&](const TBackupSettings&) { changed = true; };
  Host.EditBackupOptions = [&] { edited = true; };

  Messages.Presenter.Click(mbkCancel);
  EXPECT_FALSE(Backup().MayOverwrite);
  EXPECT_TRUE(edited);

  // No raises the limit in the settings that were passed in, reports the change through the host
  // and makes the backup.
  Messages.Presenter.Click(mbkNo);
  EXPECT_TRUE(Backup().Made);
  EXPECT_TRUE(changed);
  EXPECT_GE(Settings.MaxAmountMegabytes, 2);

  Settings.MaxAmountMegabytes = 1;
  Messages.Presenter.Click(mbkYes);
  // Without this the backup just made under No, with the same document time, would be recent
  // enough and no new one would be made.
  fs::remove_all(Settings.Folder / "Report.rtf");
  EXPECT_TRUE(Backup().Made);
  EXPECT_FALSE(fs::exists(Settings.Folder / "Other.rtf" / "Other 24-01-01 1000.rtf"));
}

// A failed copy names the backup and the document as their files are named, each in its place.
TEST_F(Backups, AFailedCopyNamesBackupAndDocumentAsTyped) {
  // The names hold characters with a meaning in format strings or message markup. They must come
  // through literally, and a "%s" in the first name must not swallow the second.
  for (const std::string stem : {"Report%s", "a%s%s", "100%%", "x^b%s^^"}) {
    SCOPED_TRACE(stem);
    // Cleared in each round so that the count and index 0 below refer to this round's message.
    Messages.Presenter.Shown.clear();
    Source = Dir / "docs" / (stem + ".rtf");
    WriteFile(Source, "x", Written);
    // Something that is no file stands where the backup goes: the copy cannot be written.
    const std::string backup = stem + " 24-03-15 1432.rtf";
    WriteFile(Settings.Folder / (stem + ".rtf") / backup / "keep", "k", Written);  // a folder, not empty
    Messages.Presenter.Click(mbkCancel);
    const TBackupResult result = Backup();
    EXPECT_FALSE(result.MayOverwrite);
    EXPECT_FALSE(result.Made);
    ASSERT_EQ(Messages.Count(), 1u);
    EXPECT_EQ(RichMessagePlainText(Messages[0].Text),
              "Error creating backup file (" + backup + ") for document \"" + Source.string() +
                  "\". Please, check whether file \"" + backup +
                  "\" is not locked by another application and there is enough free space on the destination drive.");
  }
}

TEST_F(Backups, UnusableFoldersAndNamesStopTheSave) {
  for (const fs::path& folder : {fs::path("/"), fs::path("relative/Backup"), fs::path(std::getenv("HOME"))}) {
    Settings.Folder = folder;
    EXPECT_FALSE(Backup().MayOverwrite) << folder;
  }
  // Looks the message up by its template, with the "%s" still in place.
  EXPECT_TRUE(Messages.Shown("The backup folder \"%s\" cannot be used"));
  Settings.Folder = Dir / "Backup";
  // The document's name has 249 characters and can still be written, but the 14 of the stamp make
  // 263, more than the 255 a file name may have on common Linux file systems.
  Source = Dir / "docs" / (std::string(245, 'n') + ".rtf");
  WriteFile(Source, "x", Written);
  EXPECT_FALSE(Backup().MayOverwrite);
  EXPECT_TRUE(Messages.Shown("Quillora cannot back up"));
  // Backups off: nothing happens and the save goes on.
  Settings.CreateBackup = false;
  // Source still has the overlong name, so this also shows that the name is not checked while
  // backups are off.
  EXPECT_TRUE(Backup().MayOverwrite);
  EXPECT_FALSE(Backup().Made);
}

}  // namespace
