// The installing dialog's model over a mount table the test presents: the destination page by mode
// and drives (no removable drive: the bold connect text and no Install), drives plugged in and
// out while it shows, a portable copy made onto a folder presented as removable that its own
// program then loads its settings from, an installation on the PC with its launchers, log and
// the new copy started on a private settings file, the worker's questions and the close request.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/CommandLine.h"
#include "core/DataLocations.h"
#include "core/OptionsHolder.h"
#include "core/ScriptedMessagePresenter.h"
#include "platform/Mounts.h"
#include "shell/desktop/InstallLog.h"
#include "shell/desktop/InstallToModel.h"
#include "support/FixedInstallHost.h"
#include "support/ScriptedOptionsHost.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Parent folders are made first, so a nested name such as "Templates/Old/Memo.rtf" can be written
// straight into a fresh temporary folder.
void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  WriteFileBytes(file, bytes);
}

// The settings a copy must arrive with.
void Customise(TOptions& options) {
  // A number, a list of numbers and a list of strings, so three shapes of value make the trip
  // through the settings file. ExpectCustomised repeats the same literals; a value changed here
  // must be changed there too.
  options.General.DocsToKeep = 7;
  options.General.FontSizes = {20, 24, 30};
  options.FindReplace.FindHistory = {u"copied along"};
}

void ExpectCustomised(const TOptions& options) {
  EXPECT_EQ(options.General.DocsToKeep, 7);
  EXPECT_EQ(options.General.FontSizes, (std::vector<int32_t>{20, 24, 30}));
  EXPECT_EQ(options.FindReplace.FindHistory, (std::vector<std::u16string>{u"copied along"}));
}

// Shares one presenter, one host and one set of options between the dialog's model and the checks.
// Tests queue button answers with presenter.Click, run the model, then read what was shown, opened
// or started. Everything on disk lies under the temporary folders home and root, where plain
// folders stand in for drives.
class InstallToModelTest : public ::testing::Test {
protected:
  // The program location is process-wide and one test replaces it, so the present one is kept for
  // TearDown. The options are filled here, before any model can export them.
  void SetUp() override {
    testsupport::UseAsHome(home);
    SetMessagePresenter(&presenter);
    saved = ProgramLocation();
    Customise(options);
  }
  // The presenter is a member of this fixture, so the global pointer to it has to be cleared
  // before the fixture is destroyed. Without the second line a later test in the same process
  // would still run as the portable copy.
  void TearDown() override {
    SetMessagePresenter(nullptr);
    SetProgramLocation(saved);
  }

  // The sources of a program in folder; the documents data folder and the installed copy's
  // places below root.
  TInstallSources Sources(const fs::path& programFolder) {
    // The folders ending in a slash and those without one are set deliberately: checks build on
    // ProgramsFolder as opt + "/Quillora". ExportSettings captures this and writes the customised
    // options through holder, so the result must not outlive the fixture; the tests keep their
    // models as locals.
    TInstallSources sources;
    sources.ProgramFolder = programFolder.string() + "/";
    sources.ProgramFileName = "quillora";
    sources.DocumentsFolder = (root / "docs").string() + "/";
    sources.ProgramsFolder = (root / "opt").string();
    sources.PcDocumentsFolder = (root / "Documents/Quillora").string() + "/";
    sources.Launchers = {root / "apps/q.desktop", root / "Desktop/q.desktop"};
    sources.ExportSettings = [this](const std::string& file) { return holder.SaveToIniFile(options, file); };
    return sources;
  }
  // Ticks as the dialog's timer does until the copy has ended.
  TInstallToModel::TProgress RunToEnd(TInstallToModel& model) {
    // Returns the first progress other than Copying, and gives up after 60 seconds so that a stuck
    // worker fails the test and does not hang the run. The worker's questions reach the presenter
    // through these ticks, so their answers must be queued beforehand.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      const TInstallToModel::TProgress progress = model.Tick();
      if (progress != TInstallToModel::TProgress::Copying) return progress;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // ASSERT macros need a function returning void, so the failure is added by hand and Copying is
    // returned; callers comparing with Finished or Cancelled then fail as well.
    ADD_FAILURE() << "the copy did not end";
    return TInstallToModel::TProgress::Copying;
  }
  // The files of the private temporary folder with the extension.
  static std::vector<std::string> TempFilesWith(const std::string& extension) {
    // Looks at the top level only and compares the extension with its dot, as in ".ini". The
    // iterator throws if the folder does not exist.
    std::vector<std::string> found;
    for (const auto& item : fs::directory_iterator(GetTempFolder()))
      if (item.path().extension() == extension) found.push_back(item.path().string());
    return found;
  }

  testsupport::TempDir home, root;
  TScriptedMessagePresenter presenter;
  testsupport::TFixedInstallHost host;
  TProgramLocation saved;
  TOptions options;
  TCommandLine noSwitches;
  testsupport::TScriptedOptionsHost optionsHost;
  // Holds on to options, noSwitches and optionsHost, so it must stay declared after them: members
  // are constructed in the order of declaration.
  TOptionsHolder holder{options, noSwitches, optionsHost};
};

TEST(InstallDrives, TheMountTableGivesTheRootTheHomeAndTheDisksButNoBootLoopOrVirtualMounts) {
  // Each line follows the kernel's mountinfo layout: the third field is major:minor, the fifth the
  // mount point, and the file system type comes after the dash. The root is expected as "", so
  // that appending "/x" gives a proper path, and the octal escape \040 must come back as a space.
  // The network share is left out along with the virtual mounts.
  const std::vector<TMountEntry> table = ParseMountInfo(
      "22 1 0:21 / / rw - overlay overlay rw\n"
      "23 22 8:1 / /home rw - ext4 /dev/sda1 rw\n"
      "24 22 8:2 / /boot rw - ext4 /dev/sda2 rw\n"
      "25 24 8:3 / /boot/efi rw - vfat /dev/sda3 rw\n"
      "26 22 8:17 / /media/me/STICK rw - vfat /dev/sdb1 rw\n"
      "27 22 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n"
      "28 22 0:5 / /proc rw - proc proc rw\n"
      "29 22 8:33 / /media/me/My\\040Disk rw - ext4 /dev/sdc1 rw\n"
      "30 22 0:40 / /mnt/share rw - nfs server:/share rw\n");
  // Only device 8:17 counts as removable. "My Disk" is also mounted below /media but is 8:33, so
  // it must come out fixed: the device number decides, not the mount point.
  const auto removable = [](uint32_t major, uint32_t minor) { return major == 8 && minor == 17; };
  EXPECT_EQ(InstallDrivesOf(table, "/home/me", removable),
            (std::vector<TInstallDrive>{{"", false}, {"/home", false}, {"/media/me/STICK", true}, {"/media/me/My Disk", false}}));
  // A home on removable media of its own is no fixed drive.
  const auto homeOnStick = [](uint32_t major, uint32_t) { return major == 8; };
  // Entry 1 is /home on device 8:1, which this predicate marks removable; holding the user's home
  // does not override that.
  EXPECT_EQ(InstallDrivesOf(table, "/home/me", homeOnStick)[1], (TInstallDrive{"/home", true}));
}

TEST_F(InstallToModelTest, TheDestinationPageFollowsTheModeAndTheDrives) {
  struct TCase {
    const char* Name;
    bool ToPC;
    std::vector<TInstallDrive> Table;
    std::vector<std::string> Listed;
    // nullptr stands for a path known only at run time: the last check then expects opt +
    // "/Quillora".
    const char* Destination;  // "" when no drive is there to choose
  };
  const std::string opt = (root / "opt").string();
  // The mode filters the table and keeps its order: a portable copy lists the removable drives, an
  // installation on the PC the fixed ones. In the last case "/boot" is listed before "", so simply
  // taking the first drive would give the wrong destination; the drive holding the programs folder
  // must be found.
  for (const TCase& c : {
           TCase{"portable, no removable drive", false, {{"", false}, {"/home", false}}, {}, ""},
           TCase{"portable, two sticks: the first",
                 false,
                 {{"", false}, {"/media/a", true}, {"/home", false}, {"/media/b", true}},
                 {"/media/a", "/media/b"},
                 "/media/a/Quillora"},
           TCase{"to the PC: the programs folder's drive",
                 true,
                 {{"/boot", false}, {"", false}, {"/media/a", true}},
                 {"/boot", ""},
                 nullptr},
       }) {
    host.Table = c.Table;
    TInstallToModel model(c.ToPC, host, Sources(root / "program"));
    EXPECT_EQ(model.Caption(), c.ToPC ? "Install to PC" : "Install to Removable Drive") << c.Name;
    // Install stays off on the opening page, whatever drives the table holds; it can come on only
    // after Next.
    EXPECT_FALSE(model.InstallEnabled());
    model.Next();
    EXPECT_EQ(model.Page(), TInstallToModel::TPage::Destination);
    EXPECT_EQ(model.DriveList(), c.Listed) << c.Name;
    if (c.Listed.empty()) {
      EXPECT_EQ(model.DestinationLabel(), "\r\rPlease connect a removable drive to your computer.");
      EXPECT_TRUE(model.DestinationLabelBold());
      EXPECT_FALSE(model.DestinationControlsShown());
      EXPECT_FALSE(model.InstallEnabled());
      // Install refuses by returning false without a message. No answer is queued here, and the
      // next check makes sure that none was needed.
      EXPECT_FALSE(model.Install());
      EXPECT_TRUE(presenter.Shown.empty());
      continue;
    }
    EXPECT_EQ(model.DestinationLabel(), model.Prompt()) << c.Name;
    EXPECT_FALSE(model.DestinationLabelBold());
    EXPECT_TRUE(model.DestinationControlsShown());
    EXPECT_TRUE(model.InstallEnabled());
    EXPECT_EQ(model.DestinationText(), c.Destination ? std::string(c.Destination) : opt + "/Quillora") << c.Name;
  }
}

TEST_F(InstallToModelTest, TypedDestinationsAreNormalisedOnTheSelectedDrive) {
  // Of these four only the two sticks are listed, so the selected drive is /media/stick at index
  // 0, and index 1 is /media/other.
  host.Table = {{"", false}, {"/home", false}, {"/media/stick", true}, {"/media/other", true}};
  TInstallToModel model(false, host, Sources(root / "program"));
  model.Next();
  struct TCase {
    const char* Typed;
    const char* Destination;
  };
  for (const TCase& c : {
           // Blanks around the text and a slash at its end are dropped, a bare drive root gains
           // "Quillora", and a relative name goes below the selected root. A path on a fixed drive
           // loses that drive's own root first: "/home/me/Apps" leaves "me/Apps", while
           // "/usr/local" lies on "" and loses nothing.
           TCase{"  /media/stick  ", "/media/stick/Quillora"},
           TCase{"/media/stick/Apps/", "/media/stick/Apps"},
           TCase{"Apps", "/media/stick/Apps"},
           // A fixed drive's path moves to the selected removable drive; another removable one stays.
           TCase{"/home/me/Apps", "/media/stick/me/Apps"},
           TCase{"/usr/local", "/media/stick/usr/local"},
           TCase{"/media/other/Q", "/media/other/Q"},
       }) {
    model.SetDestinationText(c.Typed);
    EXPECT_EQ(model.NormalisedDestination(), c.Destination) << c.Typed;
  }
  // The folder list moving to a drive's root gives its "Quillora" folder.
  model.SelectDrive(1);
  EXPECT_EQ(model.SelectedRoot(), "/media/other");
  EXPECT_EQ(model.ListFolder(), "/media/other");
  EXPECT_EQ(model.DestinationText(), "/media/other/Quillora");
}

TEST_F(InstallToModelTest, ADrivePluggedInIsSelectedAndOneTakenAwayGivesUpItsPlace) {
  host.Table = {{"", false}};
  TInstallToModel model(false, host, Sources(root / "program"));
  model.Next();
  EXPECT_FALSE(model.InstallEnabled());
  // The result tells whether the listed drives changed since the model last looked, so an
  // unchanged table must give false.
  EXPECT_FALSE(model.WatchDrives());  // nothing changed

  host.Table.push_back({"/media/a", true});
  EXPECT_TRUE(model.WatchDrives());
  EXPECT_EQ(model.SelectedRoot(), "/media/a");
  EXPECT_EQ(model.DestinationText(), "/media/a/Quillora");
  EXPECT_TRUE(model.InstallEnabled());
  EXPECT_EQ(model.DestinationLabel(), model.Prompt());

  // A second stick: the new one is where the person means to go.
  host.Table.push_back({"/media/b", true});
  EXPECT_TRUE(model.WatchDrives());
  EXPECT_EQ(model.SelectedRoot(), "/media/b");
  EXPECT_EQ(model.DestinationText(), "/media/b/Quillora");

  // Another drive goes: the selection and what was typed stay.
  model.SetDestinationText("/media/b/Tools");
  // With /media/a gone, /media/b moves from index 1 to index 0. The selection therefore has to be
  // carried over by root; a kept index would point past the end of the list.
  host.Table = {{"", false}, {"/media/b", true}};
  EXPECT_TRUE(model.WatchDrives());
  EXPECT_EQ(model.DriveList(), std::vector<std::string>{"/media/b"});
  EXPECT_EQ(model.SelectedRoot(), "/media/b");
  EXPECT_EQ(model.DestinationText(), "/media/b/Tools");

  // The selected one goes: the one still there.
  host.Table = {{"", false}, {"/media/a", true}, {"/media/b", true}};
  ASSERT_TRUE(model.WatchDrives());
  // Both drives are listed again, so /media/b is selected explicitly, whichever one the return of
  // /media/a left selected. The next step is only meaningful if the drive taken away is the
  // selected one.
  model.SelectDrive(1);
  ASSERT_EQ(model.SelectedRoot(), "/media/b");
  host.Table = {{"", false}, {"/media/a", true}};
  ASSERT_TRUE(model.WatchDrives());
  EXPECT_EQ(model.SelectedRoot(), "/media/a");
  // The text pointed at the drive that went, so it is rebuilt for the one that takes over.
  EXPECT_EQ(model.DestinationText(), "/media/a/Quillora");

  // All gone: the connect text, no Install.
  host.Table = {{"", false}};
  EXPECT_TRUE(model.WatchDrives());
  EXPECT_FALSE(model.InstallEnabled());
  EXPECT_TRUE(model.DestinationLabelBold());

  // An installation on the PC does not watch.
  host.Table = {{"", false}};
  TInstallToModel toPC(true, host, Sources(root / "program"));
  toPC.Next();
  // "/data" is a fixed drive, the kind this mode lists, so the false below comes from the mode and
  // not from the drive being filtered out.
  host.Table.push_back({"/data", false});
  EXPECT_FALSE(toPC.WatchDrives());
}

TEST_F(InstallToModelTest, APortableCopyStartsWithTheCopiedSettings) {
  const fs::path program = root / "program";
  WriteFile(program / "quillora", "the program");
  WriteFile(program / "Hyphenation.dat", "patterns");
  WriteFile(program / "License.txt", "licence");
  WriteFile(program / "left.tmp", "never copied");
  // Each file holds its own relative name, so a file copied to the wrong place shows up by its
  // contents.
  for (const char* name : {"Templates/Letter.rtf", "Templates/Fax.rtf", "Clips/a.qcl", "Address Books/Friends.txt",
                           "notes.txt", "Spellcheck/user.dic"})
    WriteFile(root / "docs" / name, name);
  // An empty folder has no file to bring it along, so it must be copied, and counted, as an entry
  // of its own.
  fs::create_directories(root / "docs/Empty");
  const fs::path stick = root / "stick";
  fs::create_directories(stick);
  host.Table = {{"", false}, {stick.string(), true}};

  TInstallToModel model(false, host, Sources(program));
  model.Next();
  ASSERT_EQ(model.DestinationText(), (stick / "Quillora").string());
  // Answers are queued before the message that uses them; this one is for the finishing message.
  presenter.Click(mbkOK);
  ASSERT_TRUE(model.Install());
  EXPECT_EQ(model.Page(), TInstallToModel::TPage::Copying);
  EXPECT_FALSE(model.InstallEnabled());
  // 3 program files, 6 documents, 1 empty folder and the settings: 11 entries, the bar 110 %.
  EXPECT_EQ(model.ProgressMaximum(), 12);
  ASSERT_EQ(RunToEnd(model), TInstallToModel::TProgress::Finished);
  // Only 11 entries are copied, so finishing has to move the bar over the remaining step.
  EXPECT_EQ(model.ProgressPosition(), model.ProgressMaximum());

  const fs::path copy = stick / "Quillora";
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "A portable copy of your Quillora has been successfully installed to drive \"" +
                                         stick.string() +
                                         "\".\r\rTo launch it, run the following executable file:\r\r" +
                                         (copy / "quillora").string());
  EXPECT_EQ(host.Opened, std::vector<std::string>{copy.string()});
  EXPECT_EQ(ReadFileBytes(copy / "quillora"), "the program");
  EXPECT_EQ(ReadFileBytes(copy / "Hyphenation.dat"), "patterns");
  EXPECT_EQ(ReadFileBytes(copy / "License.txt"), "licence");
  EXPECT_EQ(ReadFileBytes(copy / "Address Books/Friends.txt"), "Address Books/Friends.txt");
  EXPECT_EQ(ReadFileBytes(copy / "Spellcheck/user.dic"), "Spellcheck/user.dic");
  EXPECT_TRUE(fs::is_directory(copy / "Empty"));
  EXPECT_FALSE(fs::exists(copy / "left.tmp"));
  // The settings went through a private temporary file, which is gone.
  EXPECT_TRUE(TempFilesWith(".ini").empty());

  // The copied program, run from the stick, finds its settings beside itself.
  TProgramLocation portable;
  portable.ProgramFileName = (copy / "quillora").string();
  portable.ProgramFolder = copy.string() + "/";
  portable.ProgramDrive = stick.string();
  portable.PortableMode = true;
  SetProgramLocation(portable);
  // A fresh set of options, apart from the fixture's customised one, so that the expected values
  // can only come from the copied file.
  TOptions loaded;
  TOptionsHolder copied(loaded, noSwitches, optionsHost);
  // The path is checked before loading, so that settings sought in the wrong place can be told
  // from settings wrongly written.
  EXPECT_EQ(copied.SettingsIniFileName(), (copy / "Quillora.ini").string());
  copied.LoadSettings();
  ExpectCustomised(loaded);
}

TEST_F(InstallToModelTest, AnInstallationOnThePcGetsLaunchersALogAndItsSettingsThroughTheNewCopy) {
  // A portable copy: its documents data lies beside the program.
  const fs::path program = root / "stick/Quillora";
  // Program files and documents data share one folder here, so the installation has to sort them
  // by name: some go to the destination, some to the documents data folder, and the rest must not
  // turn up among the documents.
  for (const char* name : {"quillora", "Hyphenation.dat", "License.txt", "Quillora.ini", "left.tmp", "Words.dat",
                           "Templates/Letter.rtf", "Templates/Old/Memo.rtf"})
    WriteFile(program / name, name);
  fs::create_directories(program / "Empty");
  host.Table = {{"", false}, {(root / "stick").string(), true}};
  std::string settingsFile;
  // The settings file exists only around the start of the new copy and is gone by the end, so its
  // place, permissions and contents have to be checked inside this call. An ASSERT that fails here
  // leaves only the lambda; the test itself goes on.
  host.OnStart = [&](const std::vector<std::string>& args) {
    // What the new copy reads: the private file, the user's alone, holding the settings.
    ASSERT_EQ(args.size(), 5u);
    settingsFile = args[2];
    EXPECT_EQ(fs::path(settingsFile).parent_path().string() + "/", GetTempFolder());
    struct stat info {};
    ASSERT_EQ(::stat(settingsFile.c_str(), &info), 0);
    // The mask drops the file type bits. 0600 lets the owner read and write and gives group and
    // others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    TOptions loaded;
    TCommandLine line({"-lsi", "-sfn", settingsFile});
    TOptionsHolder newCopy(loaded, line, optionsHost);
    newCopy.LoadSettings();
    ExpectCustomised(loaded);
  };

  TInstallToModel model(true, host, Sources(program));
  EXPECT_EQ(model.Caption(), "Install to PC");
  model.Next();
  const fs::path destination = root / "opt/Quillora";
  ASSERT_EQ(model.DestinationText(), destination.string());
  presenter.Click(mbkOK);
  ASSERT_TRUE(model.Install());
  ASSERT_EQ(RunToEnd(model), TInstallToModel::TProgress::Finished);

  ASSERT_EQ(host.Started.size(), 1u);
  EXPECT_EQ(host.Started[0],
            (std::vector<std::string>{(destination / "quillora").string(), "-lsi", "-sfn", settingsFile, "-ssr", "-sd"}));
  EXPECT_FALSE(fs::exists(settingsFile));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text,
            "A non-portable copy of Quillora has been successfully installed to your PC.\r\rTo launch it, "
            "double-click the Quillora shortcut on your Desktop.");
  // The program and its hyphenation data in the destination; the rest in the documents data folder.
  EXPECT_EQ(ReadFileBytes(destination / "quillora"), "quillora");
  EXPECT_EQ(ReadFileBytes(destination / "Hyphenation.dat"), "Hyphenation.dat");
  const fs::path documents = root / "Documents/Quillora";
  EXPECT_EQ(ReadFileBytes(documents / "Words.dat"), "Words.dat");
  EXPECT_EQ(ReadFileBytes(documents / "Templates/Old/Memo.rtf"), "Templates/Old/Memo.rtf");
  EXPECT_TRUE(fs::is_directory(documents / "Empty"));
  for (const char* left : {"quillora", "Hyphenation.dat", "License.txt", "Quillora.ini", "left.tmp"})
    EXPECT_FALSE(fs::exists(documents / left)) << left;
  EXPECT_FALSE(fs::exists(destination / "Quillora.ini"));

  // The log lists the launchers, the program and its data; uninstalling by it takes those only.
  TInstallLog log;
  log.Load(destination / "Install.log");
  const std::vector<fs::path> launchers = {root / "apps/q.desktop", root / "Desktop/q.desktop"};
  // The comparison includes the order: the launchers as listed in Sources, then the program, then
  // its hyphenation data.
  EXPECT_EQ(log.FileCopies(),
            (std::vector<std::string>{launchers[0].string(), launchers[1].string(), (destination / "quillora").string(),
                                      (destination / "Hyphenation.dat").string()}));
  // %F is the desktop entry code for a list of files, through which documents opened with the
  // launcher reach the program.
  EXPECT_NE(ReadFileBytes(launchers[1]).find("Exec=" + (destination / "quillora").string() + " %F\n"),
            std::string::npos);
  // The destination folder has to vanish entirely, so Install.log goes too although it does not
  // list itself. Words.dat is not in the log and therefore stays.
  RemoveLoggedInstallation(destination, launchers);
  EXPECT_FALSE(fs::exists(destination));
  for (const fs::path& launcher : launchers) EXPECT_FALSE(fs::exists(launcher));
  EXPECT_TRUE(fs::exists(documents / "Words.dat"));
}

TEST_F(InstallToModelTest, ANewCopyThatDoesNotStartIsReportedAndItsSettingsFileGoes) {
  const fs::path program = root / "stick/Quillora";
  WriteFile(program / "quillora", "program");
  host.Table = {{"", false}};
  host.StartFails = true;
  TInstallToModel model(true, host, Sources(program));
  model.Next();
  // Two answers, because two messages come: the error about the start, then the usual finishing
  // message. A failed start does not undo the copy, so the run still ends as Finished.
  presenter.Click(mbkOK);
  presenter.Click(mbkOK);
  ASSERT_TRUE(model.Install());
  ASSERT_EQ(RunToEnd(model), TInstallToModel::TProgress::Finished);
  ASSERT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(presenter.Shown[0].DlgType, mtError);
  EXPECT_NE(presenter.Shown[0].Text.find("did not start"), std::string::npos);
  EXPECT_EQ(presenter.Shown[1].DlgType, mtInformation);
  EXPECT_TRUE(TempFilesWith(".ini").empty());
}

TEST_F(InstallToModelTest, ADestinationThatCannotBeMadeKeepsThePage) {
  // A plain file in place of the parent folder makes creating the destination fail for every user,
  // root included, which permission bits would not.
  WriteFile(root / "blocker", "a file where a folder would go");
  host.Table = {{"", false}};
  TInstallToModel model(true, host, Sources(root / "program"));
  model.Next();
  model.SetDestinationText((root / "blocker/Quillora").string());
  presenter.Click(mbkOK);
  EXPECT_FALSE(model.Install());
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "Cannot create folder \"" + (root / "blocker/Quillora").string() + "\".");
  EXPECT_EQ(presenter.Shown[0].DlgType, mtError);
  // The dialog stays where it was with Install still on, so that another folder can be tried.
  EXPECT_EQ(model.Page(), TInstallToModel::TPage::Destination);
  EXPECT_TRUE(model.InstallEnabled());
  EXPECT_TRUE(host.Started.empty());
}

TEST_F(InstallToModelTest, CopyErrorsAreAskedRetryIgnoreAndAbort) {
  const fs::path program = root / "program";
  // No documents data folder is made for this test. The message counts below are exact, so they
  // also show that its absence raises no question.
  for (const char* name : {"quillora", "Hyphenation.dat", "License.txt"}) WriteFile(program / name, name);
  const fs::path stick = root / "stick";
  // A folder where "License.txt" must go: it cannot be written.
  fs::create_directories(stick / "Quillora/License.txt");
  host.Table = {{stick.string(), true}};
  const std::string asked = "Error writing file \"" + (stick / "Quillora/License.txt").string() + "\".";
  struct TCase {
    std::vector<uint8_t> Answers;
    TInstallToModel::TProgress End;
    // Counts the write questions only; the finishing message is added separately below.
    size_t Questions;
  };
  for (const TCase& c : {
           // Retry asks again; Ignore leaves the file out and goes on to the finish.
           TCase{{mbkRetry, mbkIgnore, mbkOK}, TInstallToModel::TProgress::Finished, 2},
           // Abort ends the copy: no finishing message, nothing opened.
           TCase{{mbkAbort}, TInstallToModel::TProgress::Cancelled, 1},
       }) {
    // Both cases share the fixture and the stick, so messages and opened folders left by the first
    // would spoil the counts of the second.
    presenter.Shown.clear();
    host.Opened.clear();
    for (const uint8_t answer : c.Answers) presenter.Click(answer);
    TInstallToModel model(false, host, Sources(program));
    model.Next();
    ASSERT_TRUE(model.Install());
    EXPECT_EQ(RunToEnd(model), c.End);
    // Guards the indexing in the loop. The exact count comes after it, 2 + 1 = 3 messages for the
    // first case and 1 + 0 = 1 for the second, so that wrong texts are reported first.
    ASSERT_GE(presenter.Shown.size(), c.Questions);
    for (size_t i = 0; i < c.Questions; ++i) {
      EXPECT_EQ(presenter.Shown[i].Text, asked);
      EXPECT_EQ(presenter.Shown[i].DlgType, mtError);
      EXPECT_EQ(presenter.Shown[i].ButtonKinds, (std::vector<uint8_t>{mbkAbort, mbkRetry, mbkIgnore}));
    }
    const bool finished = c.End == TInstallToModel::TProgress::Finished;
    EXPECT_EQ(presenter.Shown.size(), c.Questions + (finished ? 1 : 0));
    EXPECT_EQ(host.Opened.size(), finished ? 1u : 0u);
    // The settings arrive only when the copy runs to its end; an aborted one leaves no
    // Quillora.ini behind.
    EXPECT_EQ(fs::exists(stick / "Quillora/Quillora.ini"), finished);
    EXPECT_TRUE(TempFilesWith(".ini").empty());
    // Otherwise the file from the finished case would still be there when the aborted case checks
    // that none was written.
    fs::remove(stick / "Quillora/Quillora.ini");
  }
}

TEST_F(InstallToModelTest, ClosingWhileCopyingAsksAndAbortStopsTheWorker) {
  const fs::path program = root / "program";
  for (const char* name : {"quillora", "Hyphenation.dat", "License.txt"}) WriteFile(program / name, name);
  const fs::path stick = root / "stick";
  // A folder in the place of the program file makes writing it fail, which brings the worker to a
  // question at a known point.
  fs::create_directories(stick / "Quillora/quillora");
  host.Table = {{stick.string(), true}};
  TInstallToModel model(false, host, Sources(program));
  EXPECT_TRUE(model.CloseQuery());  // nothing copies yet
  model.Next();
  ASSERT_TRUE(model.Install());
  // The worker waits on its first question; taken back unasked, it is a worker at work.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Waits without ticking, because a tick would show the question and no answer is queued for it.
  while (model.Status().State() != TThreadState::MessageAsked && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // The change is made only if the state is still MessageAsked, so this also fails the test when
  // the wait above ran out.
  ASSERT_TRUE(model.Status().ChangeState(TThreadState::MessageAsked, TThreadState::Running));

  presenter.Click(mbkNo);
  EXPECT_FALSE(model.CloseQuery());
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "Are you sure that you want to abort the installation?");
  EXPECT_EQ(presenter.Shown[0].ButtonKinds, (std::vector<uint8_t>{mbkNo, mbkAbort}));
  // Answering No must leave the worker as it was, not merely keep the dialog open.
  EXPECT_EQ(model.Status().State(), TThreadState::Running);

  presenter.Click(mbkAbort);
  EXPECT_TRUE(model.CloseQuery());
  EXPECT_EQ(RunToEnd(model), TInstallToModel::TProgress::Cancelled);
  // Both messages are the close question, asked twice: an aborted copy brings no finishing
  // message.
  EXPECT_EQ(presenter.Shown.size(), 2u);
  // The worker was held at the program file, so a Hyphenation.dat on the stick would mean it went
  // on copying after the abort.
  EXPECT_FALSE(fs::exists(stick / "Quillora/Hyphenation.dat"));
  EXPECT_TRUE(host.Opened.empty());
}

}  // namespace
