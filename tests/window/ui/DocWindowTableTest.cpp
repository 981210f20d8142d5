// Tables edited from the keyboard of the running program: text typed into the cells, Shift+Tab
// going back and selecting a cell's text, Enter (the program's command) splitting the paragraph
// inside its cell, and the table painted with what was typed; every step undoes.
#include <gtest/gtest.h>

#include <QTest>

#include <string>

#include "DocWindowFixture.h"
#include "document/Par.h"
#include "editing/EditDispatcher.h"
#include "editing/UndoHistory.h"
#include "shell/CommandManager.h"

namespace {

class DocWindowTableTest : public DocWindowTest {
protected:
  QWidget& Surface() { return Widget().Surface(); }
  // The characters of a paragraph without its mark.
  std::string Text(int32_t par) const {
    const TPar& p = *Doc->ParAt(par);
    return std::string(reinterpret_cast<const char*>(p.CharCodes().Data()), static_cast<size_t>(p.CharCount() - 1));
  }
};

TEST_F(DocWindowTableTest, TabShiftTabAndEnterEditTheTableFromTheKeyboard) {
  Open("headings.rtf");
  Surface().setFocus();
  // A table of 2 columns and 1 row at the start of the document, as the Insert Table command
  // makes it.
  Doc->Edit.Caret = TDocPos{0, 0, 0, 0};
  Doc->Edit.Selection.SetRange(0, 0, 0, 0);
  TInsertTableArgs insert;
  insert.Rows = 1;
  insert.Columns = 2;
  ExecuteCommand(*Doc, insert);
  QApplication::processEvents();
  ASSERT_EQ(Doc->TableRowCount(), 1);
  ASSERT_TRUE(Doc->IsTablePar(Doc->Edit.Caret.Par));
  const int32_t firstCell = Doc->Edit.Caret.Par;

  QTest::keyClicks(&Surface(), QStringLiteral("North"));
  QTest::keyClick(&Surface(), Qt::Key_Tab);
  QTest::keyClicks(&Surface(), QStringLiteral("East"));
  EXPECT_EQ(Text(firstCell), "North");
  EXPECT_EQ(Text(firstCell + 1), "East");
  EXPECT_TRUE(Surface().hasFocus()) << "Tab stays in the window";

  // Tab in the last cell adds a row with the same cells and moves into it.
  QTest::keyClick(&Surface(), Qt::Key_Tab);
  EXPECT_EQ(Doc->TableRowCount(), 2);
  const int32_t secondRow = Doc->Edit.Caret.Par;
  EXPECT_GT(secondRow, firstCell + 1);
  EXPECT_TRUE(Doc->IsTablePar(secondRow));
  QTest::keyClicks(&Surface(), QStringLiteral("South"));
  QTest::keyClick(&Surface(), Qt::Key_Tab);
  QTest::keyClicks(&Surface(), QStringLiteral("West"));

  // Shift+Tab goes back a cell and selects its text; typing replaces it.
  QTest::keyClick(&Surface(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(Doc->Edit.Caret.Par, secondRow);
  QTest::keyClicks(&Surface(), QStringLiteral("Sud"));
  // Enter splits the paragraph within the cell: the row keeps its two cells. (Enter is a
  // command of the program; the document is the one commands act on.)
  CommandManager().PushCommandDoc(Doc);
  QTest::keyClick(&Surface(), Qt::Key_Return);
  CommandManager().PopCommandDoc();
  QTest::keyClicks(&Surface(), QStringLiteral("Second line"));
  EXPECT_EQ(Doc->TableRowCount(), 2);
  EXPECT_EQ(Text(secondRow), "Sud");
  EXPECT_EQ(Text(secondRow + 1), "Second line");
  EXPECT_TRUE(Doc->IsTablePar(secondRow + 1));
  EXPECT_FALSE(Doc->IsRowEndPar(secondRow + 1));
  QApplication::processEvents();
  EXPECT_GT(InkPixels(), 0);
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-table.png")));

  // Every keyboard step undoes: back to the document without the table.
  UndoAll(*Doc);
  EXPECT_FALSE(Doc->IsTablePar(firstCell));
  EXPECT_FALSE(Doc->IsTablePar(0));
}

}  // namespace
