// The backup dialogs in the real program: File > Backup Options opens "Backup Files", whose
// buttons open the backup folder on the desktop and delete the backups of chosen documents with
// the progress in the main window's status bar.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QTextBrowser>

#include <filesystem>
#include <string>

#include "ProgramTestSupport.h"
#include "core/ui/DlgButtons.h"
#include "files/Backups.h"
#include "files/ui/BackupForms.h"
#include "shell/CommandManager.h"

using namespace programtest;
namespace fs = std::filesystem;

namespace {

class BackupDialogsProgramTest : public TProgramTest {
protected:
  void SetUp() override {
    TProgramTest::SetUp();
    FKeptFolder = Options().LoadSave.BackupFolder;
    Options().LoadSave.BackupFolder = (home / "Backups").string();
    Folder = BackupSettingsOf(Options().LoadSave).Folder;
    for (const char* name : {"Report.rtf/Report 24-03-15 1001.rtf", "Report.rtf/Report 24-03-16 0800.rtf",
                             "Notes.txt/Notes 24-03-15 1001.txt"}) {
      fs::create_directories((Folder / name).parent_path());
      testsupport::WriteFileBytes(Folder / name, "x");
    }
  }
  void TearDown() override {
    Options().LoadSave.BackupFolder = FKeptFolder;
    TProgramTest::TearDown();
  }
  // The main menu's item of the command, triggered.
  static bool Choose(int32_t command) {
    MainForm().UpdateCommandStates();
    for (QAction* top : MainForm().menuBar()->actions()) {
      if (!top->menu()) continue;
      emit top->menu()->aboutToShow();
      if (QAction* found = MenuActionOf(*top->menu(), command)) {
        EXPECT_TRUE(found->isEnabled());
        found->trigger();
        QApplication::processEvents();
        return true;
      }
    }
    return false;
  }

  fs::path Folder;

private:
  std::string FKeptFolder;
};

TEST_F(BackupDialogsProgramTest, BackupFilesOpensTheFolderAndDeletesChosenBackupsWithProgress) {
  QTextBrowser desktop;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "setSource");
  MainForm().ProgressBar().setValue(0);
  bool shown = false, deleting = false;
  WhenModal<TDelBackupFilesForm>([&](TDelBackupFilesForm& form) {
    deleting = true;
    ASSERT_EQ(form.ChkLstBx->count(), 2);
    EXPECT_EQ(form.ChkLstBx->item(1)->text(), "Report.rtf");
    form.ChkLstBx->item(1)->setCheckState(Qt::Checked);
    KeepPicture(form, "program-delete-backup-files.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  WhenModal<TBackupFilesForm>([&](TBackupFilesForm& form) {
    shown = true;
    ASSERT_TRUE(form.BrowseBtn->isVisible()) << "the program opens the backup folder";
    form.BrowseBtn->click();
    QApplication::processEvents();
    EXPECT_EQ(fs::path(desktop.source().toLocalFile().toStdString()), Folder);
    ASSERT_TRUE(form.DelBtn->isEnabled());
    form.DelBtn->click();
    EXPECT_TRUE(deleting);
    EXPECT_FALSE(fs::exists(Folder / "Report.rtf" / "Report 24-03-15 1001.rtf"));
    EXPECT_TRUE(fs::exists(Folder / "Notes.txt" / "Notes 24-03-15 1001.txt"));
    EXPECT_EQ(MainForm().ProgressBar().value(), 49) << "the status bar's progress went through";
    KeepPicture(form, "program-backup-files.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  ASSERT_TRUE(Choose(123)) << "no menu item opens Backup Files";
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(presenter.Shown.empty());
}

}  // namespace
