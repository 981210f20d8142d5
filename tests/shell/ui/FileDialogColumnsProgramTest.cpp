// The Save As dialog of the real program shows its file list's columns whole: the type of a rich
// text file reads in full (it was cut to "RTF…ent"), and the name and date columns fit theirs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include <string>

#include "ProgramTestSupport.h"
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

}  // namespace
