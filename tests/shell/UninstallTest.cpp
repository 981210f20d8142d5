/*
 * Checks what uninstalling removes and, above all, what it leaves alone. Each test runs against a
 * temporary home with one settings file, one data file and one document, with the user's answers
 * scripted and external helper programs recorded. Tests queue an answer, call UninstallProgram and
 * then look at the file system, the messages shown and the helper runs. The cases differ in the
 * program's location: a plain user, a linked data folder, a portable copy and an installed copy
 * with a log.
 */
#include "shell/desktop/Uninstall.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/DataLocations.h"
#include "core/ScriptedMessagePresenter.h"
#include "shell/desktop/FileAssociations.h"
#include "shell/desktop/InstallLog.h"
#include "support/RecordingHelperRunner.h"
#include "support/TestSupport.h"

namespace {

// A user whose settings, application data and documents lie in a temporary home.
class UninstallTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The variables are set before any folder is asked for, since the folders below must resolve
    // inside the temporary home and not in the home of whoever runs the tests.
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    TProgramLocation location;
    location.ProgramFileName = (home / "bin/quillora").string();
    location.ProgramFolder = (home / "bin/").string();
    SetProgramLocation(location);
    SetMessagePresenter(&presenter);
    // The folder names end with a slash, so file names are appended directly.
    settings = GetConfigFolder();
    appData = GetDataFolder(3);
    documents = GetDataFolder(4);
    testsupport::WriteFileBytes(settings + "settings", "x");
    testsupport::WriteFileBytes(appData + "words.dat", "x");
    testsupport::WriteFileBytes(documents + "letter.rtf", "{\\rtf1 keep}");
  }
  void TearDown() override {
    // The presenter is a member of the fixture, so the global pointer must be cleared before the
    // fixture is destroyed. The program location is global too and would carry over into other
    // tests.
    SetMessagePresenter(nullptr);
    SetProgramLocation(TProgramLocation{});
  }

  testsupport::TempDir home;
  TScriptedMessagePresenter presenter;
  testsupport::TRecordingHelperRunner helpers;
  std::string settings, appData, documents;
};

TEST_F(UninstallTest, YesRemovesSettingsAndDataButKeepsTheDocuments) {
  TFileAssociations associations(helpers, home / "data", home / "config");
  // Queues the answer in advance; the confirmation is asked inside UninstallProgram.
  presenter.Click(mbkYes);
  EXPECT_TRUE(UninstallProgram(associations, false));
  EXPECT_FALSE(std::filesystem::exists(settings + "settings"));
  EXPECT_FALSE(std::filesystem::exists(appData));
  EXPECT_TRUE(std::filesystem::exists(documents + "letter.rtf"));
  // The first message is the question and the second the final report, which names the documents
  // folder because it is left for the user to delete.
  ASSERT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(presenter.Shown[1].Text, "Uninstallation complete.\rYou might need to remove the following folder manually:\r\r" + documents);
  EXPECT_FALSE(helpers.Runs.empty());  // the MIME database was refreshed after the types went
}

TEST_F(UninstallTest, ARunningInstanceOrNoStopsBeforeAnythingIsRemoved) {
  TFileAssociations associations(helpers, home / "data", home / "config");
  // No answer is queued: with other instances running, a single message is shown and the function
  // returns before asking anything.
  EXPECT_FALSE(UninstallProgram(associations, true));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "There are running instances of Quillora Word Processor on your computer.\rPlease close them first.");
  presenter.Click(mbkNo);
  EXPECT_FALSE(UninstallProgram(associations, false));
  EXPECT_TRUE(std::filesystem::exists(settings + "settings"));
  EXPECT_TRUE(std::filesystem::exists(appData + "words.dat"));
  EXPECT_TRUE(helpers.Runs.empty());
}

TEST_F(UninstallTest, ALinkedDataFolderIsUnlinkedNotFollowed) {
  testsupport::TempDir elsewhere;
  testsupport::WriteFileBytes(elsewhere / "precious.txt", "x");
  std::string folder = appData;
  // Drops the trailing slash. With it, the path would name the link's target rather than the link
  // itself.
  folder.pop_back();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory_symlink(elsewhere.Path(), folder);
  TFileAssociations associations(helpers, home / "data", home / "config");
  presenter.Click(mbkYes);
  EXPECT_TRUE(UninstallProgram(associations, false));
  // symlink_status looks at the link itself. A plain exists follows it and would also report a
  // link left dangling as gone, so it could not tell whether the link was removed.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder)));
  EXPECT_TRUE(std::filesystem::exists(elsewhere / "precious.txt"));
}

TEST_F(UninstallTest, PortableRunsTouchNothingOutsideTheProgramFolderNorTheFolderItself) {
  // Keeps the program paths from SetUp and changes just the mode. The settings path was taken
  // before that, so it still names the folder outside the program folder.
  TProgramLocation location = ProgramLocation();
  location.PortableMode = true;
  std::filesystem::create_directories(home / "bin");
  SetProgramLocation(location);
  testsupport::WriteFileBytes(home / "bin/quillora", "program");
  TFileAssociations associations(helpers, home / "data", home / "config");
  presenter.Click(mbkYes);
  EXPECT_TRUE(UninstallProgram(associations, false));
  EXPECT_TRUE(std::filesystem::exists(settings + "settings"));  // outside the program folder
  EXPECT_TRUE(std::filesystem::exists(home / "bin/quillora"));
  EXPECT_TRUE(helpers.Runs.empty());  // a portable run leaves the desktop alone
}

TEST_F(UninstallTest, AnInstalledCopyRemovesWhatItsLogListsInItsFolderAndItsLaunchers) {
  namespace fs = std::filesystem;
  fs::create_directories(home / "bin");
  testsupport::WriteFileBytes(home / "bin/quillora", "program");
  testsupport::WriteFileBytes(home / "bin/notes.txt", "the user's, not listed");
  TInstallLog log;
  const std::vector<fs::path> launchers = InstalledLauncherPaths();
  // Stops the test before any launcher is written if the data folder was not redirected into the
  // temporary home.
  ASSERT_EQ(launchers.front(), home / "data/applications" / kInstalledLauncherName);
  // Takes the log so that the launchers written here are recorded for the uninstaller; the program
  // file is added separately below.
  WriteInstalledLaunchers((home / "bin/quillora").string(), (home / "bin").string(), launchers, log);
  log.AddFileCopy((home / "bin/quillora").string());
  // A log changed to name a document: it stays.
  log.AddFileCopy(documents + "letter.rtf");
  // The log has to lie beside the program under this name before uninstalling starts. It is
  // removed along with the files it lists.
  ASSERT_TRUE(log.Save(home / "bin/Install.log"));
  TFileAssociations associations(helpers, home / "data", home / "config");
  presenter.Click(mbkYes);
  EXPECT_TRUE(UninstallProgram(associations, false));
  EXPECT_FALSE(fs::exists(home / "bin/quillora"));
  EXPECT_FALSE(fs::exists(home / "bin/Install.log"));
  for (const fs::path& launcher : launchers) EXPECT_FALSE(fs::exists(launcher)) << launcher;
  // Being in the program folder is not enough to be deleted, as notes.txt shows, and being listed
  // is not enough either, as the letter outside that folder shows.
  EXPECT_TRUE(fs::exists(home / "bin/notes.txt"));
  EXPECT_TRUE(fs::exists(documents + "letter.rtf"));
}

}  // namespace
