// The file dialogs of the real program: the Save As dialog shows its file list's columns whole (the
// type of a rich text file reads in full, it was cut to "RTF…ent"); File > Open edits its folder
// history, whose lock lasts into the next run, and its preview opens the large page view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include <string>

#include "ProgramTestSupport.h"
#include "core/FileList.h"
#include "core/OptionsHolder.h"
#include "core/ui/DlgButtons.h"
#include "shell/ui/ExFileDialogProvider.h"
#include "shell/ui/FilePreviewPanel.h"
#include "shell/ui/FolderHistoryForm.h"
#include "shell/ui/PreviewForms.h"
#include "shell/ui/Startup.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "support/TestSupport.h"

namespace {

class FileDialogColumnsProgramTest : public programtest::TProgramTest {};

TEST_F(FileDialogColumnsProgramTest, TheSaveDialogsColumnsShowTheirTextsWhole) {
  const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain words\\par}";
  testsupport::WriteFileBytes(home / "a-letter-with-a-longer-name.rtf", rtf);
  ASSERT_TRUE(DocDispatcherInstance()->OpenPath((home / "a-letter-with-a-longer-name.rtf").string()));
  QApplication::processEvents();

  bool shown = false;
  std::string type;
  programtest::TOnNextModal<QFileDialog> look([&](QFileDialog& dialog) {
    shown = true;
    dialog.setDirectory(QString::fromStdString(home.Path().string()));
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree) {
      ADD_FAILURE() << "no detail list";
      dialog.reject();
      return;
    }
    // The list fills as the folder is read.
    QModelIndex file;
    for (int wait = 0; wait < 100 && !file.isValid(); ++wait) {
      QTest::qWait(20);
      const QModelIndexList found =
          tree->model()->match(tree->model()->index(0, 0, tree->rootIndex()), Qt::DisplayRole,
                               QStringLiteral("a-letter-with-a-longer-name.rtf"), 1, Qt::MatchExactly);
      if (!found.isEmpty()) file = found.front();
    }
    if (!file.isValid()) {
      ADD_FAILURE() << "the file is not listed";
      dialog.reject();
      return;
    }
    QTest::qWait(50);
    const QFontMetrics metrics(tree->font());
    const QHeaderView* header = tree->header();
    for (int column = 0; column < 4; ++column) {
      if (header->isSectionHidden(column)) continue;
      const QString text = file.sibling(file.row(), column).data().toString();
      if (column == 2) type = text.toStdString();
      // Texts are drawn with a margin on each side; the name also has its icon.
      const int needed = metrics.horizontalAdvance(text) + (column == 0 ? tree->iconSize().width() : 0);
      EXPECT_GE(header->sectionSize(column), needed) << "column " << column << " cuts \"" << text.toStdString() << "\"";
    }
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/save-dialog-columns.png")));
    dialog.reject();
  });
  CommandDispatcher().ExecuteCommand(200);  // Save As
  EXPECT_TRUE(shown);
  EXPECT_FALSE(type.empty()) << "the type column has a text";
}

// File > Save Special > Save As Web Page: the type box names each type's patterns once, and in
// the form the dialog reads ("Web Page (*.htm *.html)", not "... (*.htm; *.html) (*.htm *.html)").
TEST_F(FileDialogColumnsProgramTest, TheWebPageDialogNamesItsPatternsOnce) {
  testsupport::WriteFileBytes(home / "page.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain words\\par}");
  ASSERT_TRUE(DocDispatcherInstance()->OpenPath((home / "page.rtf").string()));
  QApplication::processEvents();
  bool shown = false;
  QStringList filters;
  programtest::TOnNextModal<QFileDialog> look([&](QFileDialog& dialog) {
    shown = true;
    filters = dialog.nameFilters();
    dialog.reject();
  });
  QAction* item = programtest::MainMenuItem(230);
  ASSERT_NE(item, nullptr);
  item->trigger();
  ASSERT_TRUE(shown);
  ASSERT_FALSE(filters.isEmpty());
  EXPECT_EQ(filters.front(), QStringLiteral("Web Page (*.htm *.html)"));
  for (const QString& filter : filters) EXPECT_EQ(filter.count(QLatin1Char('(')), 1) << filter.toStdString();
}

// File > Open: "Edit History List..." of the folder row removes a folder and locks the history,
// which stays locked in the next run; the preview's "Preview" button shows the selected document's
// pages at full size until Esc.
TEST_F(FileDialogColumnsProgramTest, TheOpenDialogEditsItsFolderHistoryAndPreviewsTheSelection) {
  RestartWithSettings();
  MainForm().show();
  const std::filesystem::path kept = home / "kept folder", dropped = home / "dropped folder", docs = home / "docs";
  for (const auto& folder : {kept, dropped, docs}) std::filesystem::create_directories(folder);
  std::string rtf = "{\\rtf1{\\fonttbl{\\f0 DejaVu Serif;}}\\f0\\fs28 ";
  for (int i = 0; i < 60; ++i) rtf += "Paragraph " + std::to_string(i) + " of a report long enough to run over two pages.\\par ";
  rtf += "}";
  const std::filesystem::path report = docs / "report.rtf";
  testsupport::WriteFileBytes(report, rtf);
  TFileList& history = OptionsHolder().OpenDoc_Files;
  history.Locked = false;
  history.Clear();
  history.Add(dropped.string(), TFileList::kMaxEntries);
  history.Add(kept.string(), TFileList::kMaxEntries);

  bool dialogShown = false, editorShown = false, previewShown = false;
  programtest::TOnNextModal<QFileDialog> drive([&](QFileDialog& dialog) {
    dialogShown = true;
    dialog.setDirectory(QString::fromStdString(docs.string()));
    dialog.selectFile(QString::fromStdString(report.string()));
    QApplication::processEvents();
    // The preview of the selection, then its large page view.
    TFilePreviewPanel* panel = PreviewPanel(dialog);
    if (panel == nullptr) {
      ADD_FAILURE() << "no preview panel";
      dialog.reject();
      return;
    }
    panel->ShowFile(report.string());
    EXPECT_TRUE(panel->Loaded());
    EXPECT_TRUE(panel->PreviewBtn->isVisible());
    programtest::TOnNextModal<TDocPreviewForm> pages([&](TDocPreviewForm& form) {
      previewShown = true;
      EXPECT_EQ(form.View().ZoomPercent, 100);
      EXPECT_GT(form.VerticalBar()->maximum(), 0) << "the pages are taller than the window";
      QTest::keyClick(&form, Qt::Key_Escape);
    });
    panel->PreviewBtn->click();

    // The folder row: the two folders, a separator, and the three commands.
    QComboBox* combo = FolderHistoryCombo(dialog);
    if (combo == nullptr) {
      ADD_FAILURE() << "no folder row";
      dialog.reject();
      return;
    }
    EXPECT_EQ(combo->count(), 6);
    const int edit = combo->findText(QStringLiteral("Edit History List..."));
    EXPECT_EQ(edit, combo->count() - 1);
    programtest::TOnNextModal<TEdtFldrHistoryLstFrm> editor([&](TEdtFldrHistoryLstFrm& form) {
      editorShown = true;
      ASSERT_EQ(form.LstBx->count(), 2);
      const auto rows = form.LstBx->findItems(QString::fromStdString(dropped.string()), Qt::MatchStartsWith);
      ASSERT_EQ(rows.size(), 1);
      form.LstBx->setCurrentItem(rows.front());
      QTest::mouseClick(form.DelBtn, Qt::LeftButton);
      EXPECT_EQ(form.LstBx->count(), 1);
      form.LockChkBx->setChecked(true);
      form.DlgButtons()->Buttons[dbkOK]->Click();
    });
    combo->setCurrentIndex(edit);
    emit combo->activated(edit);
    QApplication::processEvents();
    EXPECT_EQ(combo->count(), 5) << "one folder left";
    dialog.reject();
  });
  CommandDispatcher().ExecuteCommand(120);  // Open Document
  ASSERT_TRUE(dialogShown);
  EXPECT_TRUE(previewShown);
  ASSERT_TRUE(editorShown);
  EXPECT_EQ(history.Paths(), std::vector<std::string>{kept.string()});
  EXPECT_TRUE(history.Locked);

  // The next run reads the history and its lock from the settings.
  SetMessagePresenter(nullptr);
  Shutdown();
  ASSERT_TRUE(Startup({}));
  SetMessagePresenter(&presenter);
  TFileList& read = OptionsHolder().OpenDoc_Files;
  EXPECT_EQ(read.Paths(), std::vector<std::string>{kept.string()});
  EXPECT_TRUE(read.Locked) << "the Open dialog's history is a folder history";
  read.Add(dropped.string(), TFileList::kMaxEntries);
  EXPECT_EQ(read.Count(), 1) << "a locked history takes no new folder";
}

}  // namespace
