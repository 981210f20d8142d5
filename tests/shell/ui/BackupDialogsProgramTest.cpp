// The backup dialogs in the real program: File > Backup Options opens "Backup Files", whose
// buttons open the backup folder on the desktop and delete the backups of chosen documents with
// the progress in the main window's status bar.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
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
#include "support/FileDialogAnswers.h"

using namespace programtest;
namespace fs = std::filesystem;

namespace {

// Gives each test a backup folder of its own under the temporary home, filled with three backups
// of two documents. A test first registers a handler for each dialog it expects, then triggers the
// menu command; the handlers run while the command is still on the stack, so results are checked
// after Choose returns. Each handler sets a flag, because a dialog that never opened would
// otherwise skip its checks unnoticed.
class BackupDialogsProgramTest : public TProgramTest {
protected:
  void SetUp() override {
    TProgramTest::SetUp();
    // The options are shared by the whole program, so the old folder is kept here and put back in
    // TearDown.
    FKeptFolder = Options().LoadSave.BackupFolder;
    Options().LoadSave.BackupFolder = (home / "Backups").string();
    // Taken from the program's own settings rather than built by hand, so the tests look where the
    // program itself resolves the folder.
    Folder = BackupSettingsOf(Options().LoadSave).Folder;
    // Report.rtf has two backups and Notes.txt one: a limit of one per document must delete
    // exactly the older Report backup.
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
    // Refreshes the enabled states first, so the check below sees the options as the test has just
    // set them.
    MainForm().UpdateCommandStates();
    if (QAction* found = MainMenuItem(command)) {
      EXPECT_TRUE(found->isEnabled());
      found->trigger();
      QApplication::processEvents();
      return true;
    }
    return false;
  }

  // A pick from a list as a person makes it: the list shows it and says it was chosen.
  static void Pick(QComboBox& list, int index) {
    // Setting the index from code does not send activated, which Qt keeps for a choice by the
    // user, so the signal is sent by hand.
    list.setCurrentIndex(index);
    emit list.activated(index);
    QApplication::processEvents();
  }
  // Looks in the folder as it was at SetUp, even after a test has moved the backups elsewhere.
  bool Exists(const char* name) const { return fs::exists(Folder / name); }

  // A reference to the live options: values set before Choose are what the dialog starts from, and
  // values read afterwards are what it left behind.
  static TLoadSaveOptions& LoadSave() { return Options().LoadSave; }
  fs::path Folder;

private:
  std::string FKeptFolder;
};

TEST_F(BackupDialogsProgramTest, BackupFilesOpensTheFolderAndDeletesChosenBackupsWithProgress) {
  QTextBrowser desktop;
  // Sends file URLs to the browser's setSource slot, so no file manager starts and the opened
  // address can be read back from source().
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "setSource");
  // Starts from zero so that the value checked after the deletion cannot be left over from earlier
  // work.
  MainForm().ProgressBar().setValue(0);
  bool shown = false, deleting = false;
  // Registered before the outer dialog's handler runs, since this dialog opens from inside it, on
  // the click of DelBtn. The list has one entry per document, so three backups give two rows.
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
  // The handler points at the local browser, so it is removed before that object goes out of
  // scope.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  EXPECT_TRUE(shown);
  // Deleting documents ticked in the list brings up no question through the presenter.
  EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(BackupDialogsProgramTest, IntervalCountLimitAndSizeReachTheOptionsAndALowerLimitTrimsTheFolder) {
  LoadSave().Backup_MaxFiles = 5;  // "10"
  LoadSave().Backup_SepFolders = false;
  LoadSave().Backup_MinDiff = 2;
  bool shown = false;
  WhenModal<TBackupFilesForm>([&](TBackupFilesForm& form) {
    shown = true;
    EXPECT_EQ(form.BackupFileNumLimitCmbBx->currentText(), "10");
    EXPECT_TRUE(form.SepFldrChkBx->isEnabled());
    // The option stores the position in the list, not a time: entry 8 reads "1 hour" and 8 is what
    // Backup_MinDiff holds at the end.
    Pick(*form.TimeDiffCmbBx, 8);
    EXPECT_EQ(form.TimeDiffCmbBx->currentText(), "1 hour");

    // Lowering the limit asks first; No keeps the old limit and every backup.
    presenter.Click(mbkNo);
    // Entry 0 reads "1". After the refusal the list is back on "10", so the same pick below is a
    // real change again.
    Pick(*form.BackupFileNumLimitCmbBx, 0);
    EXPECT_EQ(form.BackupFileNumLimitCmbBx->currentText(), "10") << "the refused limit is shown back";
    EXPECT_TRUE(Exists("Report.rtf/Report 24-03-15 1001.rtf"));
    // Yes keeps the newest backup of each document.
    presenter.Click(mbkYes);
    Pick(*form.BackupFileNumLimitCmbBx, 0);
    EXPECT_EQ(form.BackupFileNumLimitCmbBx->currentText(), "1");
    EXPECT_FALSE(Exists("Report.rtf/Report 24-03-15 1001.rtf"));
    EXPECT_TRUE(Exists("Report.rtf/Report 24-03-16 0800.rtf"));
    EXPECT_TRUE(Exists("Notes.txt/Notes 24-03-15 1001.txt"));
    EXPECT_FALSE(form.SepFldrChkBx->isEnabled()) << "one backup a document needs no subfolders";

    // The number box and the slider follow each other: 321 goes from box to slider, then 300 from
    // slider to box, and 300 is the value stored on OK.
    form.MaxAmountUpDnEdt->setValue(321);
    EXPECT_EQ(form.TrackBar->value(), 321);
    form.TrackBar->setValue(300);
    EXPECT_EQ(form.MaxAmountUpDnEdt->value(), 300);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  ASSERT_TRUE(Choose(123));
  ASSERT_TRUE(shown);
  EXPECT_EQ(LoadSave().Backup_MinDiff, 8);
  EXPECT_EQ(LoadSave().Backup_MaxFiles, 0);
  EXPECT_EQ(LoadSave().Backup_MaxAmount, 300);
  // One question for the refused pick and one for the accepted pick; OK adds none.
  ASSERT_EQ(presenter.Shown.size(), 2u);
  for (const auto& asked : presenter.Shown)
    EXPECT_EQ(asked.Text, "Quillora is about to remove excess backup files.\rWould you like to proceed?");
}

TEST_F(BackupDialogsProgramTest, AnotherFolderTakesTheBackupsAlongAndSelectAllDeletesThem) {
  // Starts switched on, so the click in the dialog is an attempt to switch it off.
  LoadSave().Backup_SepFolders = true;
  const fs::path moved = home / "Moved backups";
  fs::create_directories(moved);
  bool shown = false, asked = false, deleting = false;
  // The folder picker: the root first (refused), then a folder of the user's.
  WhenModal<QFileDialog>([&](QFileDialog& dialog) {
    // The second answer is registered before the root is submitted, so it is ready when the
    // refusal brings the picker up again.
    WhenModal<QFileDialog>([&](QFileDialog& again) { testsupport::AcceptFileDialogWith(again, moved.string()); });
    testsupport::AcceptFileDialogWith(dialog, "/");
  });
  WhenModal<TChangeSysFolderFrm>([&](TChangeSysFolderFrm& form) {
    asked = true;
    EXPECT_TRUE(form.RadBtn1->isChecked());
    EXPECT_FALSE(form.OverwriteChkBx->isEnabled()) << "nothing is overwritten when files are ignored";
    // This choice moves the backups, as the checks on both folders show later; the preselected
    // first one would leave them behind.
    form.RadBtn3->click();
    EXPECT_TRUE(form.OverwriteChkBx->isEnabled());
    KeepPicture(form, "program-system-folders.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  WhenModal<TDelBackupFilesForm>([&](TDelBackupFilesForm& form) {
    deleting = true;
    ASSERT_EQ(form.ChkLstBx->count(), 2);
    form.SelectAllBtn->click();
    for (int i = 0; i < form.ChkLstBx->count(); ++i) EXPECT_EQ(form.ChkLstBx->item(i)->checkState(), Qt::Checked);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  WhenModal<TBackupFilesForm>([&](TBackupFilesForm& form) {
    shown = true;
    // Separate subfolders cannot be switched off without losing the backups: No keeps them on.
    presenter.Click(mbkNo);
    form.SepFldrChkBx->click();
    QApplication::processEvents();
    EXPECT_TRUE(form.SepFldrChkBx->isChecked());
    EXPECT_TRUE(Exists("Report.rtf/Report 24-03-16 0800.rtf"));

    form.ChooseFldrBtn->click();
    QApplication::processEvents();
    EXPECT_TRUE(asked);
    // Both sides are made canonical, so a symbolic link in the temporary path does not make equal
    // folders differ.
    EXPECT_EQ(fs::weakly_canonical(form.LocatEdt->text().toStdString()), fs::weakly_canonical(moved));
    EXPECT_TRUE(fs::exists(moved / "Report.rtf" / "Report 24-03-16 0800.rtf"));
    EXPECT_TRUE(fs::exists(moved / "Notes.txt" / "Notes 24-03-15 1001.txt"));
    EXPECT_TRUE(fs::is_directory(Folder) && fs::is_empty(Folder)) << "moved, and the old folder made again";
    EXPECT_EQ(form.DlgButtons()->Buttons[dbkCancel]->text(), "Close");

    form.DelBtn->click();
    EXPECT_TRUE(deleting);
    // The emptied document subfolders go too, while the backup folder itself stays.
    EXPECT_TRUE(fs::is_directory(moved) && fs::is_empty(moved));
    EXPECT_FALSE(form.DelBtn->isEnabled());
    // Leaves through Cancel instead of OK, so the check after Choose shows that the new folder
    // holds without being confirmed.
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  ASSERT_TRUE(Choose(123));
  ASSERT_TRUE(shown);
  // The change of folder cannot be undone: "Close" keeps it.
  EXPECT_EQ(fs::weakly_canonical(LoadSave().BackupFolder), fs::weakly_canonical(moved));
  // Only the first two messages are fixed, in order: the subfolder question, then the refused
  // root.
  ASSERT_GE(presenter.Shown.size(), 2u);
  EXPECT_EQ(presenter.Shown[0].Text,
            "Toggling this option will remove all current backup files.\rWould you like to proceed?");
  EXPECT_EQ(presenter.Shown[1].Text, "Backups cannot be saved to a drive root. Please select another folder.");
}

}  // namespace
