// Tools > Install to Removable Drive in the real program: the mount table is the test's own (a
// folder it made stands as a memory stick; the desktop's file manager is recorded), everything
// else is the program's. The dialog is driven as a person does, through a stick plugged in while
// the destination shows, to a finished copy: the program, the documents data and the settings,
// which the copy's settings loader then reads back.
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>

#include <filesystem>

#include "core/CommandLine.h"
#include "core/DataLocations.h"
#include "core/OptionsHolder.h"
#include "platform/XdgDirs.h"
#include "shell/desktop/InstallLog.h"
#include "shell/desktop/InstallToModel.h"
#include "shell/ui/InstallToForm.h"
#include "support/FixedInstallHost.h"
#include "support/ScriptedOptionsHost.h"
#include "ProgramTestSupport.h"

namespace {

namespace fs = std::filesystem;
using programtest::MenuActionOf;

class InstallCopyProgramTest : public programtest::TProgramTest {
protected:
  void SetUp() override {
    TProgramTest::SetUp();
    kept = Options();
    // The mount table is the system's: this test presents its own in place of the program's.
    SetInstallHost(&host);
  }
  void TearDown() override {
    Options() = kept;
    TProgramTest::TearDown();
  }
  // The Tools menu's item of the command, its state brought up to date.
  static QAction* ToolsItem(int32_t command) {
    for (QAction* top : MainForm().menuBar()->actions())
      if (QMenu* menu = top->menu(); menu && top->text().remove(QLatin1Char('&')) == QStringLiteral("Tools")) {
        emit menu->aboutToShow();
        return MenuActionOf(*menu, command);
      }
    return nullptr;
  }

  testsupport::TFixedInstallHost host;
  testsupport::TempDir media;
  TOptions kept;
};

TEST_F(InstallCopyProgramTest, ToolsMakesAPortableCopyOnAStickThatCarriesTheSettings) {
  Options().General.DocsToKeep = 7;
  Options().FindReplace.FindHistory = {u"carried to the stick"};
  const std::string documents = GetDataFolder(4);
  fs::create_directories(documents + "Templates");
  testsupport::WriteFileBytes(documents + "Templates/Mine.rtf", "{\\rtf1 mine}");
  const fs::path first = media / "STICK", second = media / "OTHER";
  fs::create_directories(first);
  fs::create_directories(second);
  host.Table = {{"", false}, {first.string(), true}};

  QAction* item = ToolsItem(660);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().remove(QLatin1Char('&')).toStdString(), "Install to Removable Drive...");
  ASSERT_TRUE(item->isEnabled());

  bool shown = false;
  WhenModal<TInstallToForm>([&](TInstallToForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle().toStdString(), "Install to Removable Drive");
    EXPECT_TRUE(form.IntroLbl->isVisible());
    EXPECT_TRUE(form.NextBtn->isVisible());
    EXPECT_FALSE(form.InstallBtn()->isVisible());
    KeepPicture(form, "install-to-drive-intro.png");
    QTest::mouseClick(form.NextBtn, Qt::LeftButton);
    EXPECT_FALSE(form.IntroLbl->isVisible());
    EXPECT_TRUE(form.InstallBtn()->isVisible());
    EXPECT_TRUE(form.InstallBtn()->isEnabled());
    EXPECT_EQ(form.DestDirCmbBx->currentText().toStdString(), first.string());
    EXPECT_EQ(form.DestDirEdt->text().toStdString(), (first / "Quillora").string());
    // Another stick plugged in while the page shows is selected by the drive watch.
    host.Table.push_back({second.string(), true});
    QTRY_COMPARE_WITH_TIMEOUT(form.DestDirCmbBx->currentText().toStdString(), second.string(), 30000);
    EXPECT_EQ(form.DestDirEdt->text().toStdString(), (second / "Quillora").string());
    // Back to the first, into a folder typed on a fixed drive: it moves onto the stick.
    form.DestDirCmbBx->setCurrentIndex(0);
    form.DestDirEdt->clear();
    QTest::keyClicks(form.DestDirEdt, QStringLiteral("/Portable/Quillora "));
    KeepPicture(form, "install-to-drive-destination.png");
    presenter.Click(mbkOK);
    QTest::mouseClick(form.InstallBtn(), Qt::LeftButton);
    EXPECT_TRUE(form.ProgressBar->isVisible());
    EXPECT_TRUE(form.ProgressLbl->isVisible());
    EXPECT_FALSE(form.InstallBtn()->isEnabled());
    KeepPicture(form, "install-to-drive-copying.png");
  });
  // A copy that never ends fails the test instead of holding it.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (auto* form = qobject_cast<TInstallToForm*>(QApplication::activeModalWidget())) {
      ADD_FAILURE() << "the installation did not end";
      form->done(mrCancel);
    }
  });
  guard.start(180000);
  item->trigger();
  guard.stop();
  ASSERT_TRUE(shown);

  const fs::path copy = first / "Portable/Quillora";
  const std::string programName = fs::path(ProgramLocation().ProgramFileName).filename().string();
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "A portable copy of your Quillora has been successfully installed to drive \"" +
                                         first.string() +
                                         "\".\r\rTo launch it, run the following executable file:\r\r" +
                                         (copy / programName).string());
  EXPECT_EQ(host.Opened, std::vector<std::string>{copy.string()});
  EXPECT_EQ(fs::file_size(copy / programName), fs::file_size(ProgramLocation().ProgramFileName));
  EXPECT_EQ(testsupport::ReadFileBytes(copy / "Templates/Mine.rtf"), "{\\rtf1 mine}");
  // The settings went by a private file, which is gone; the copy's own settings loader reads them.
  for (const auto& entry : fs::directory_iterator(GetTempFolder()))
    EXPECT_NE(entry.path().extension(), ".ini") << entry.path();
  TOptions loaded;
  TCommandLine line({"-lsi", "-sfn", (copy / "Quillora.ini").string()});
  testsupport::TScriptedOptionsHost optionsHost;
  TOptionsHolder copied(loaded, line, optionsHost);
  copied.LoadSettings();
  EXPECT_TRUE(optionsHost.Errors.empty());
  EXPECT_EQ(loaded.General.DocsToKeep, 7);
  EXPECT_EQ(loaded.FindReplace.FindHistory, std::vector<std::u16string>{u"carried to the stick"});
}

// A portable copy running from a stick: the same item installs an ordinary copy on the PC, with
// its launchers and log, and hands its settings to the new copy, which the test's host records
// being started.
TEST_F(InstallCopyProgramTest, APortableCopysToolsItemInstallsACopyOnThePc) {
  const TProgramLocation saved = ProgramLocation();
  const fs::path stick = media / "STICK", program = stick / "Quillora";
  for (const char* name : {"quillora", "Hyphenation.dat", "License.txt", "Templates/Mine.rtf"}) {
    fs::create_directories((program / name).parent_path());
    testsupport::WriteFileBytes(program / name, name);
  }
  TProgramLocation portable = saved;
  portable.ProgramFileName = (program / "quillora").string();
  portable.ProgramFolder = program.string() + "/";
  portable.ProgramDrive = stick.string();
  portable.PortableMode = true;
  SetProgramLocation(portable);
  struct TRestore {
    TProgramLocation Location;
    ~TRestore() { SetProgramLocation(Location); }
  } restore{saved};
  host.Table = {{"", false}, {stick.string(), true}};

  QAction* item = ToolsItem(660);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().remove(QLatin1Char('&')).toStdString(), "Install to PC...");
  ASSERT_TRUE(item->isEnabled());
  const fs::path destination = HomeFolder() / ".local/opt/Quillora";
  bool shown = false;
  WhenModal<TInstallToForm>([&](TInstallToForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle().toStdString(), "Install to PC");
    QTest::mouseClick(form.NextBtn, Qt::LeftButton);
    // The fixed drive that holds the user's programs folder, and that folder's "Quillora".
    EXPECT_EQ(form.DestDirCmbBx->currentText().toStdString(), "/");
    EXPECT_EQ(form.DestDirEdt->text().toStdString(), destination.string());
    EXPECT_TRUE(form.PSLbl->isVisible());
    ASSERT_TRUE(form.InstallBtn()->isEnabled());
    presenter.Click(mbkOK);
    QTest::mouseClick(form.InstallBtn(), Qt::LeftButton);
  });
  item->trigger();
  ASSERT_TRUE(shown);

  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text,
            "A non-portable copy of Quillora has been successfully installed to your PC.\r\rTo launch it, "
            "double-click the Quillora shortcut on your Desktop.");
  EXPECT_EQ(testsupport::ReadFileBytes(destination / "quillora"), "quillora");
  EXPECT_EQ(testsupport::ReadFileBytes(destination / "Hyphenation.dat"), "Hyphenation.dat");
  EXPECT_EQ(testsupport::ReadFileBytes(XdgDocumentsFolder() / "Quillora/Templates/Mine.rtf"), "Templates/Mine.rtf");
  ASSERT_EQ(host.Started.size(), 1u);
  ASSERT_EQ(host.Started[0].size(), 6u);
  EXPECT_EQ(host.Started[0][0], (destination / "quillora").string());
  EXPECT_EQ(host.Started[0][1], "-lsi");
  // The settings went by a private file, gone once the new copy has read it.
  EXPECT_FALSE(fs::exists(host.Started[0][3]));
  TInstallLog log;
  log.Load(destination / kInstallLogName);
  EXPECT_EQ(log.FileCopies().size(), InstalledLauncherPaths().size() + 2);
  for (const fs::path& launcher : InstalledLauncherPaths()) EXPECT_TRUE(fs::exists(launcher)) << launcher;
}

TEST_F(InstallCopyProgramTest, WithoutARemovableDriveTheDialogAsksForOneAndCannotInstall) {
  host.Table = {{"", false}};
  QAction* item = ToolsItem(660);
  ASSERT_NE(item, nullptr);
  bool shown = false;
  WhenModal<TInstallToForm>([&](TInstallToForm& form) {
    shown = true;
    QTest::mouseClick(form.NextBtn, Qt::LeftButton);
    EXPECT_EQ(form.DestLbl->text().toStdString(), "\n\nPlease connect a removable drive to your computer.");
    EXPECT_TRUE(form.DestLbl->font().bold());
    EXPECT_FALSE(form.DestDirCmbBx->isVisible());
    EXPECT_FALSE(form.DestDirEdt->isVisible());
    EXPECT_FALSE(form.PSLbl->isVisible());
    EXPECT_FALSE(form.InstallBtn()->isEnabled());
    KeepPicture(form, "install-to-drive-none.png");
    form.reject();
  });
  item->trigger();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(presenter.Shown.empty());
}

}  // namespace
