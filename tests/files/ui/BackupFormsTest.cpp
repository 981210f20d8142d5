/*
 * Drives the backup settings form and the form that deletes backups against real files in a
 * temporary folder, and checks both what the user sees and what is left on disk. The fixture lays
 * out four backup files of two documents and settings that point to them. Message boxes are
 * answered by a scripted presenter, so an answer has to be set before the action that raises the
 * question, and the texts shown collect there for checking. The modal question about the old
 * folder's files is answered from a timer instead, because the call that opens it returns only
 * after it closes.
 */
#include "files/ui/BackupForms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "core/ui/DlgButtons.h"
#include "support/MessageScript.h"
#include "support/ScriptedLoadUi.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The folders come first, since an output stream does not create missing ones. The stream is a
// temporary, so the file is closed before the function returns.
void Put(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

class BackupForms : public ::testing::Test {
protected:
  BackupForms() {
    Settings.Folder = Folder;
    Settings.MaxFilesIndex = 8;  // 50
    // Three backups, one of them named in lower case, lie in the folder named after their
    // document, so the delete form is expected to show them as one row.
    for (const char* name : {"Report 24-03-15 1001.rtf", "Report 24-03-15 1002.rtf", "report 24-03-16 0800.rtf"})
      Put(Folder / "Report.rtf" / name);
    Put(Folder / "Notes.txt" / "Notes 24-03-15 1001.txt");
  }
  static void Click(TStdDlgForm& form, uint8_t kind) {
    QTest::mouseClick(form.DlgButtons()->Buttons[kind], Qt::LeftButton);
    QApplication::processEvents();
  }
  // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the signal is
  // sent by hand to reach the form's handler.
  static void Choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
  }

  // The order of these members matters: Presenter refers into Messages and Folder is built from
  // Dir, and members are initialised in the order of their declaration.
  testsupport::TMessageScript Messages;
  TScriptedMessagePresenter& Presenter = Messages.Presenter;
  testsupport::TempDir Dir;
  fs::path Folder = Dir / "Backup";
  TBackupSettings Settings;
};

TEST_F(BackupForms, BackupFilesShowsTheSettingsAndTrimsOnlyAfterYes) {
  TBackupFilesForm form(Settings, {});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.TimeDiffCmbBx->count(), 17);
  EXPECT_EQ(form.TimeDiffCmbBx->itemText(16), "24 hours");
  EXPECT_EQ(form.BackupFileNumLimitCmbBx->itemText(9), "Max");
  EXPECT_EQ(form.LocatEdt->text().toStdString(), Folder.string());
  EXPECT_TRUE(form.LocatEdt->isReadOnly());
  EXPECT_TRUE(form.DelBtn->isEnabled());
  EXPECT_TRUE(form.SizeLbl->text().startsWith("Disk space currently used by the backups: "));
  EXPECT_FALSE(form.BrowseBtn->isVisible()) << "no command to open the folder with";
  form.grab().toImage().save(QUILLORA_TEST_OUTPUT_DIR "/backup-files.png");

  Choose(form.BackupFileNumLimitCmbBx, 9);  // "Max" after "50"
  EXPECT_TRUE(Presenter.Shown.empty());
  // The answer is set first because the question comes up while Choose runs.
  Presenter.Click(mbkNo);
  Choose(form.BackupFileNumLimitCmbBx, 0);
  EXPECT_EQ(form.BackupFileNumLimitCmbBx->currentIndex(), 9) << "the refused change shows the old value";
  EXPECT_EQ(Presenter.Shown.back().Text,
            "Toggling this option will remove all current backup files.\rWould you like to proceed?");
  Presenter.Click(mbkYes);
  Choose(form.BackupFileNumLimitCmbBx, 0);
  EXPECT_EQ(form.Edit().Settings.MaxFilesIndex, 0);
  EXPECT_FALSE(form.SepFldrChkBx->isEnabled());
  EXPECT_FALSE(form.DelBtn->isEnabled());
  // The trim empties the backup folder but keeps the folder itself.
  EXPECT_TRUE(fs::is_directory(Folder));
  EXPECT_TRUE(fs::is_empty(Folder));
}

TEST_F(BackupForms, ChoosingARootIsRefusedThenAnotherFolderMovesTheBackups) {
  const fs::path other = Dir / "Other";
  // One press of the button uses both picks: the form asks again after refusing the root. An empty
  // list counts as a cancelled picker, so a third request would end too.
  std::vector<fs::path> picks = {"/", other};
  TBackupFormHost host;
  host.PickFolder = [&](const fs::path&, fs::path& chosen) {
    if (picks.empty()) return false;
    chosen = picks.front();
    picks.erase(picks.begin());
    return true;
  };
  TBackupFilesForm form(Settings, host);
  form.show();
  // The root is refused before anything is asked; the other folder asks what to do with the
  // current folder's files: move them.
  int asked = 0;
  // Looks for the modal dialog and tries again after 10 ms until it is there. The lambda refers to
  // answer and asked, so both must live for as long as a timer may fire.
  std::function<void()> answer = [&] {
    auto* ask = qobject_cast<TChangeSysFolderFrm*>(QApplication::activeModalWidget());
    if (!ask) {
      QTimer::singleShot(10, answer);
      return;
    }
    ++asked;
    EXPECT_FALSE(ask->OverwriteChkBx->isEnabled());
    ask->RadBtn3->click();
    EXPECT_TRUE(ask->OverwriteChkBx->isEnabled());
    ask->grab().toImage().save(QUILLORA_TEST_OUTPUT_DIR "/system-folders.png");
    ask->DlgButtons()->Buttons[dbkOK]->Click();
  };
  // Set before the click: ChooseFldrBtnClick blocks while the dialog is open, and the timer fires
  // in the dialog's own event loop.
  QTimer::singleShot(0, answer);
  form.ChooseFldrBtnClick();
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Backups cannot be saved to a drive root. Please select another folder.");
  EXPECT_EQ(form.LocatEdt->text().toStdString(), fs::weakly_canonical(other).string());
  EXPECT_EQ(form.DlgButtons()->Buttons[dbkCancel]->text(), "Close");
  EXPECT_TRUE(fs::exists(other / "Report.rtf" / "Report 24-03-15 1001.rtf"));
  EXPECT_FALSE(fs::exists(Folder / "Report.rtf"));
  EXPECT_TRUE(fs::is_directory(Folder));
}

TEST_F(BackupForms, DeleteBackupFilesListsDocumentsOnceAndNeedsAChoice) {
  testsupport::TScriptedLoadUi progress;
  TDelBackupFilesForm form(Folder, progress);
  form.show();
  ASSERT_EQ(form.ChkLstBx->count(), 2);
  EXPECT_EQ(form.ChkLstBx->item(0)->text(), "Notes.txt");
  EXPECT_EQ(form.ChkLstBx->item(1)->text(), "Report.rtf");
  EXPECT_EQ(form.DlgButtons()->Buttons[dbkOK]->text(), "Delete");
  Click(form, dbkOK);
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Please specify documents whose backup files you want to delete.");
  form.ChkLstBx->item(1)->setCheckState(Qt::Checked);
  form.grab().toImage().save(QUILLORA_TEST_OUTPUT_DIR "/delete-backup-files.png");
  Click(form, dbkOK);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), mrOk);
  // The progress counts two steps, as many as there are rows, although one row is checked and it
  // stands for three files.
  EXPECT_EQ(progress.Log, (std::vector<std::string>{"start 2 Deleting Backup Files...", "step 1", "step 2", "end filled"}));
  EXPECT_FALSE(fs::exists(Folder / "Report.rtf"));
  EXPECT_TRUE(fs::exists(Folder / "Notes.txt" / "Notes 24-03-15 1001.txt"));
}

}  // namespace
