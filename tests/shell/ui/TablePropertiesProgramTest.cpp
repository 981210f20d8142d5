// "Table Properties" in the real program on a corpus table: from the Table menu, half the width
// in percent and a bottom border under the whole table, confirmed as one step that one Ctrl+Z
// takes back; the Next button moving the document's selection while the dialog is open; from the
// table's context menu, Cancel changing nothing; OK refusing letters typed into a margin. Pictures of all six pages go to the build folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <filesystem>

#include "core/MeasureUnits.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/TablePropsForm.h"
#include "document/Doc.h"
#include "document/TableRow.h"
#include "editing/TableFormats.h"
#include "editing/TableQueries.h"
#include "editing/TextQueries.h"
#include "shell/ui/MainForm.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormWidget.h"
#include "ProgramTestSupport.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTableDocument = testsupport::CorpusDir() / "rtf" / "table_error_codes.rtf";

class TablePropertiesProgramTest : public programtest::TProgramTest {
protected:
  TablePropertiesProgramTest() : TProgramTest(1000, 700) {}

  static void Shot(QWidget& widget, const std::string& name) {
    QApplication::processEvents();
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }
  // The caret in the table's first cell; the table's first paragraph.
  static int32_t CaretInTable(TDoc& doc) {
    int32_t first = 0;
    while (first < doc.ParCount() && !doc.IsTablePar(first)) ++first;
    EXPECT_LT(first, doc.ParCount()) << "the document has no table";
    doc.Edit.Caret = TDocPos{first, 0, 0, 0};
    doc.Edit.Selection.SetRange(first, 0, first, 0);
    return first;
  }
  static std::vector<TTableRowFormat> Formats(TDoc& doc, int32_t par) {
    std::vector<TTableRow*> rows;
    doc.GetTableRows(par, rows);
    std::vector<TTableRowFormat> formats;
    for (TTableRow* row : rows) formats.push_back(*row);
    return formats;
  }
  static void PickItem(QComboBox& box, const QString& text) {
    const int index = box.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box.setCurrentIndex(index);
    emit box.activated(index);
  }
};

TEST_F(TablePropertiesProgramTest, TableMenuSetsHalfWidthAndABottomBorderThatOneUndoTakesBack) {
  if (!fs::exists(kTableDocument)) GTEST_SKIP() << "no corpus folder " << kTableDocument.parent_path();
  TDoc* doc = OpenCopyWithCtrlO(kTableDocument);
  ASSERT_NE(doc, nullptr);
  const int32_t first = CaretInTable(*doc);
  const std::vector<TTableRowFormat> before = Formats(*doc, first);
  ASSERT_GE(before.size(), 3u);
  const size_t last = before.size() - 1;
  ASSERT_EQ(before[last].Cells[0].Borders[3].Style, kNoBorder) << "the corpus table's last row has no bottom line";

  bool shown = false;
  std::string rowAfterNext;
  TDocPos caretAfterNext{};
  WhenModal<TTablePropsForm>([&](TTablePropsForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Table Properties"));
    static const char* const kPages[6] = {"table", "row", "column", "cell", "borders", "shading"};
    for (int page = 0; page < 6; ++page) {
      form.PageControl->setCurrentIndex(page);
      Shot(form, std::string("table-properties-") + kPages[page] + ".png");
    }
    // Next moves the document's selection to the second row while the dialog stays open.
    form.PageControl->setCurrentIndex(1);
    EXPECT_EQ(form.RowLbl->text(), QStringLiteral("Row 1"));
    form.NextRowBtn->click();
    rowAfterNext = form.RowLbl->text().toStdString();
    caretAfterNext = doc->Edit.Caret;
    form.PrevRowBtn->click();

    // Half the text width, in percent.
    form.PageControl->setCurrentIndex(0);
    PickItem(*form.TableWidthCmbBx, QStringLiteral("Percent"));
    EXPECT_TRUE(form.TableWidthEdt->text().endsWith(QLatin1Char('%'))) << form.TableWidthEdt->text().toStdString();
    form.TableWidthEdt->setFocus();
    form.TableWidthEdt->selectAll();
    QTest::keyClicks(form.TableWidthEdt, QStringLiteral("50"));
    // A line under the whole table: its bottom band in the sample.
    form.PageControl->setCurrentIndex(4);
    PickItem(*form.BorderCmbBx, QStringLiteral("whole table"));
    const TSampleRect band = form.HotRects()[bcOuterBottom];
    const QPoint middle((band.Left + band.Right) / 2, (band.Top + band.Bottom) / 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(middle), form.BorderPaintBox->mapToGlobal(QPointF(middle)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.BorderPaintBox, &move);
    EXPECT_EQ(form.HotBorder(), bcOuterBottom);
    Shot(form, "table-properties-borders-hot.png");
    QTest::mouseClick(form.BorderPaintBox, Qt::LeftButton, {}, middle);
    EXPECT_EQ(form.Borders().Category(bcOuterBottom), kSingleBorder);
    Shot(form, "table-properties-borders-after.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  MainForm().UpdateCommandStates();
  QAction* item = MainForm().FindMenuAction(16000);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  EXPECT_EQ(rowAfterNext, "Row 2");
  EXPECT_EQ(TTableMap(*doc, first).RowOf(caretAfterNext.Par), 1) << "the caret went to the second row";

  // Half the width the table is laid out in, every cell scaled alike.
  doc->PaginateRest();
  const std::vector<TTableRowFormat> after = Formats(*doc, first);
  ASSERT_EQ(after.size(), before.size());
  const int32_t column = after[0].LaidOutWidth;
  ASSERT_GT(column, 0);
  for (size_t r = 0; r < after.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_EQ(after[r].PreferredWidth, 2500);
    const int32_t width = after[r].Cells[after[r].CellCount - 1].RightBoundary - after[r].LeftEdge;
    EXPECT_NEAR(width, column / 2, 8);
    const int32_t firstCell = after[r].Cells[0].RightBoundary - after[r].LeftEdge;
    const int32_t firstCellWas = before[r].Cells[0].RightBoundary - before[r].LeftEdge;
    const int32_t wasWidth = before[r].Cells[before[r].CellCount - 1].RightBoundary - before[r].LeftEdge;
    EXPECT_NEAR(static_cast<double>(firstCell) / width, static_cast<double>(firstCellWas) / wasWidth, 0.01);
  }
  for (int32_t c = 0; c < after[last].CellCount; ++c) EXPECT_EQ(after[last].Cells[c].Borders[3].Style, kSingleBorder);
  doc->RepaintViews();
  QTest::qWait(80);
  Shot(MainForm(), "table-properties-corpus-table.png");

  // One Ctrl+Z: the rows as they were.
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  const std::vector<TTableRowFormat> undone = Formats(*doc, first);
  ASSERT_EQ(undone.size(), before.size());
  for (size_t r = 0; r < undone.size(); ++r) EXPECT_TRUE(SameRowFormat(undone[r], before[r])) << "row " << r;
}

TEST_F(TablePropertiesProgramTest, TableContextMenuOpensItAndCancelChangesNothing) {
  if (!fs::exists(kTableDocument)) GTEST_SKIP() << "no corpus folder " << kTableDocument.parent_path();
  TDoc* doc = OpenCopyWithCtrlO(kTableDocument);
  ASSERT_NE(doc, nullptr);
  const int32_t first = CaretInTable(*doc);
  const std::vector<TTableRowFormat> before = Formats(*doc, first);
  bool shown = false;
  WhenModal<TTablePropsForm>([&](TTablePropsForm& form) {
    shown = true;
    form.PageControl->setCurrentIndex(3);
    form.CellBAlignRadBtn->click();
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  TDocFormWidget::SetPopupsModal(false);
  QMenu* menu = programtest::OpenContextMenu(*doc);
  ASSERT_NE(menu, nullptr);
  QAction* item = programtest::MenuActionOf(*menu, 16000);
  ASSERT_NE(item, nullptr) << "the table's context menu offers Table Properties";
  EXPECT_TRUE(item->isEnabled());
  menu->hide();
  TDocFormWidget::SetPopupsModal(true);
  item->trigger();
  for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  const std::vector<TTableRowFormat> after = Formats(*doc, first);
  for (size_t r = 0; r < after.size(); ++r) EXPECT_TRUE(SameRowFormat(after[r], before[r])) << "row " << r;
  EXPECT_EQ(doc->Modified, 0) << "nothing was changed";
}

TEST_F(TablePropertiesProgramTest, OkRefusesAnInvalidNumberTheUserTypedAndOnlyThat) {
  if (!fs::exists(kTableDocument)) GTEST_SKIP() << "no corpus folder " << kTableDocument.parent_path();
  TDoc* doc = OpenCopyWithCtrlO(kTableDocument);
  ASSERT_NE(doc, nullptr);
  const int32_t first = CaretInTable(*doc);
  bool shown = false, refused = false, reportedOnItsPage = false;
  size_t messages = 0;
  WhenModal<TTablePropsForm>([&](TTablePropsForm& form) {
    shown = true;
    // Letters in a default margin; OK pressed from another page.
    form.PageControl->setCurrentIndex(0);
    form.DefLMarginEdt->setFocus();
    form.DefLMarginEdt->selectAll();
    QTest::keyClicks(form.DefLMarginEdt, QStringLiteral("zz"));
    form.PageControl->setCurrentIndex(5);
    messages = presenter.Shown.size();
    form.DlgButtons()->Buttons[dbkOK]->Click();
    QApplication::processEvents();
    refused = form.isVisible() && presenter.Shown.size() == messages + 1;
    reportedOnItsPage = form.PageControl->currentIndex() == 0;
    // A number in range: OK closes, the margin goes to every row.
    form.DefLMarginEdt->selectAll();
    QTest::keyClicks(form.DefLMarginEdt, QStringLiteral("0.25"));
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  MainForm().UpdateCommandStates();
  QAction* item = MainForm().FindMenuAction(16000);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(refused) << "letters were taken as a margin";
  EXPECT_TRUE(reportedOnItsPage) << "the refused edit's page is shown";
  for (const TTableRowFormat& row : Formats(*doc, first))
    EXPECT_EQ(row.CellMargins[0], MeasurementToTwips(25)) << "a quarter of the unit";
}

}  // namespace
