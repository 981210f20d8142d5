// "Table Properties" in the real program on a corpus table: from the Table menu, half the width
// in percent and a bottom border under the whole table, confirmed as one step that one Ctrl+Z
// takes back; the Next button moving the document's selection while the dialog is open; from the
// table's context menu, Cancel changing nothing; OK refusing letters typed into a margin; on a
// table of three rows of three cells, the indent, default and cell margins, row height, column
// and cell widths, alignment and shading, each typed or clicked as a person does. Pictures of all
// six pages go to the build folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/MeasureUnits.h"
#include "core/Types.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/TablePropsForm.h"
#include "document/Doc.h"
#include "document/TableRow.h"
#include "editing/CaretMoves.h"
#include "editing/TableFormats.h"
#include "editing/TableQueries.h"
#include "editing/TextQueries.h"
#include "shell/ui/ColorPal.h"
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
  // Types a length into an edit, selecting what it held first; the twips the typed text means.
  static int32_t TypeLength(TUpDownEdit& edit, int32_t twips) {
    const int32_t value = TwipsToMeasurement(twips);
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, QString::number(value / 100.0, 'f', 2));
    return MeasurementToTwips(value);
  }
  // Opens the dialog from the Table menu and drives it.
  void OpenFromTableMenu(const std::function<void(TTablePropsForm&)>& drive) {
    bool shown = false;
    WhenModal<TTablePropsForm>([&](TTablePropsForm& form) {
      shown = true;
      drive(form);
    });
    MainForm().UpdateCommandStates();
    QAction* item = MainForm().FindMenuAction(16000);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
    ASSERT_TRUE(shown);
  }
  // A table of three rows of three 2880-twip cells with a paragraph after it, opened with Ctrl+O.
  TDoc* OpenGrid() {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}";
    for (int r = 1; r <= 3; ++r)
      rtf += "\\trowd\\trgaph108\\trleft0\\cellx2880\\cellx5760\\cellx8640\\pard\\intbl a" + std::to_string(r) +
             "\\cell b\\cell c\\cell\\row";
    rtf += "\\pard After.\\par}";
    fs::create_directories(home / "made");
    testsupport::WriteFileBytes(home / "made" / "grid.rtf", rtf);
    TDoc* doc = OpenCopyWithCtrlO(home / "made" / "grid.rtf");
    return doc;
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

TEST_F(TablePropertiesProgramTest, PagesControlsTypedAndClickedReachTheRowsOnOk) {
  TDoc* doc = OpenGrid();
  ASSERT_NE(doc, nullptr);
  const int32_t first = CaretInTable(*doc);
  const std::vector<TTableRowFormat> before = Formats(*doc, first);
  ASSERT_EQ(before.size(), 3u);
  for (const TTableRowFormat& row : before) ASSERT_EQ(row.CellCount, 3);
  const auto width = [](const TTableRowFormat& row, int32_t cell) {
    return row.Cells[cell].RightBoundary - (cell == 0 ? row.LeftEdge : row.Cells[cell - 1].RightBoundary);
  };

  // The caret in the first cell: the Table page acts on every row, the Row page on the first,
  // the Column page on the first cell of every row, the Cell page on the first cell alone.
  int32_t indent = 0, height = 0, column = 0, cell = 0, cellMargin = 0;
  int32_t margins[4] = {};
  OpenFromTableMenu([&](TTablePropsForm& form) {
    form.PageControl->setCurrentIndex(0);
    form.TableLAlignRadBtn->click();
    EXPECT_TRUE(form.LeftIndentEdt->isEnabled());
    indent = TypeLength(*form.LeftIndentEdt, 720);
    margins[1] = TypeLength(*form.DefTMarginEdt, 72);
    margins[2] = TypeLength(*form.DefRMarginEdt, 144);
    margins[3] = TypeLength(*form.DefBMarginEdt, 36);

    form.PageControl->setCurrentIndex(1);
    EXPECT_EQ(form.RowHeightChkBx->checkState(), Qt::Unchecked);
    EXPECT_FALSE(form.RowHeightEdt->isEnabled());
    form.RowHeightChkBx->click();
    EXPECT_TRUE(form.RowHeightEdt->isEnabled()) << "a checked height box opens its edit";
    EXPECT_TRUE(form.RowHeightCmbBx->isEnabled());
    PickItem(*form.RowHeightCmbBx, QStringLiteral("exactly"));
    height = TypeLength(*form.RowHeightEdt, 1440);

    form.PageControl->setCurrentIndex(2);
    EXPECT_EQ(form.ColLbl->text(), QStringLiteral("Column 1"));
    EXPECT_EQ(form.ColWidthCmbBx->currentIndex(), 1) << "the width in the unit";
    column = TypeLength(*form.ColWidthEdt, 2160);

    form.PageControl->setCurrentIndex(3);
    cell = TypeLength(*form.CellWidthEdt, 1800);
    EXPECT_EQ(form.SameAsTableChkBx->checkState(), Qt::Checked);
    EXPECT_FALSE(form.CellLMarginEdt->isEnabled());
    form.SameAsTableChkBx->click();
    EXPECT_TRUE(form.CellLMarginEdt->isEnabled());
    cellMargin = TypeLength(*form.CellLMarginEdt, 288);
    Shot(form, "table-properties-cell-typed.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  std::vector<TTableRowFormat> after = Formats(*doc, first);
  ASSERT_EQ(after.size(), 3u);
  for (size_t r = 0; r < 3; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_EQ(after[r].Alignment, 0);
    EXPECT_EQ(after[r].LeftEdge, indent);
    for (int side = 1; side < 4; ++side) EXPECT_EQ(after[r].CellMargins[side], margins[side]) << "side " << side;
    EXPECT_EQ(after[r].RowHeight, r == 0 ? -height : before[r].RowHeight);
    EXPECT_EQ(width(after[r], 0), r == 0 ? cell : column) << "the cell's width over the column's";
    for (int32_t c = 1; c < 3; ++c) EXPECT_EQ(width(after[r], c), width(before[r], c)) << "cell " << c << " kept its width";
    EXPECT_EQ(after[r].Cells[0].Margins[0], r == 0 ? cellMargin : before[r].Cells[0].Margins[0]);
    EXPECT_EQ(after[r].Cells[1].Margins[0], before[r].Cells[1].Margins[0]);
  }

  // Half the table's width for the first cell, in percent: the cell to its right gives the room
  // back and the row keeps its width; the other rows' cells keep theirs.
  const std::vector<TTableRowFormat> sized = after;
  int32_t tableLeft = sized[0].LeftEdge, tableRight = 0;
  for (const TTableRowFormat& row : sized) {
    tableLeft = std::min(tableLeft, row.LeftEdge);
    tableRight = std::max(tableRight, row.Cells[row.CellCount - 1].RightBoundary);
  }
  OpenFromTableMenu([&](TTablePropsForm& form) {
    form.PageControl->setCurrentIndex(3);
    PickItem(*form.CellWidthCmbBx, QStringLiteral("Percent"));
    EXPECT_TRUE(form.CellWidthEdt->text().endsWith(QLatin1Char('%'))) << form.CellWidthEdt->text().toStdString();
    form.CellWidthEdt->setFocus();
    form.CellWidthEdt->selectAll();
    QTest::keyClicks(form.CellWidthEdt, QStringLiteral("50"));
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  after = Formats(*doc, first);
  ASSERT_EQ(after.size(), 3u);
  const int32_t half = (tableRight - tableLeft) / 2;
  const int32_t grown = half - width(sized[0], 0);
  ASSERT_GT(width(sized[0], 1) - grown, 180) << "the fixture leaves the next cell room to give";
  EXPECT_EQ(after[0].Cells[0].RelativeWidth, 1) << "shown in percent";
  EXPECT_NEAR(width(after[0], 0), half, 1);
  EXPECT_NEAR(width(after[0], 1), width(sized[0], 1) - grown, 1);
  EXPECT_EQ(width(after[0], 2), width(sized[0], 2));
  EXPECT_EQ(after[0].Cells[2].RightBoundary, sized[0].Cells[2].RightBoundary) << "the row kept its width";
  for (size_t r = 1; r < 3; ++r)
    for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(width(after[r], c), width(sized[r], c)) << "row " << r << " cell " << c;

  // A narrower table typed and, without leaving the edit, right alignment; a colour on the whole
  // table's cells from the Shading page.
  const std::vector<TTableRowFormat> halved = after;
  const auto tableWidth = [](const std::vector<TTableRowFormat>& rows) {
    int32_t left = rows[0].LeftEdge, right = 0;
    for (const TTableRowFormat& row : rows) {
      left = std::min(left, row.LeftEdge);
      right = std::max(right, row.Cells[row.CellCount - 1].RightBoundary);
    }
    return right - left;
  };
  uint32_t colour = kAutoColor;
  int32_t narrower = 0;
  OpenFromTableMenu([&](TTablePropsForm& form) {
    form.PageControl->setCurrentIndex(0);
    EXPECT_EQ(form.TableWidthCmbBx->currentIndex(), 1) << "the width in the unit";
    narrower = TypeLength(*form.TableWidthEdt, tableWidth(halved) * 3 / 4);
    form.TableRAlignRadBtn->click();
    EXPECT_FALSE(form.LeftIndentEdt->isEnabled()) << "the indent belongs to a left-aligned table";
    form.PageControl->setCurrentIndex(5);
    EXPECT_EQ(form.ShadingCmbBx->currentText(), QStringLiteral("current cell"));
    PickItem(*form.ShadingCmbBx, QStringLiteral("whole table"));
    auto* palette = qobject_cast<TColorPal*>(form.ColorPal);
    ASSERT_NE(palette, nullptr);
    ASSERT_GE(palette->Buttons().size(), 3u);
    palette->Buttons()[2]->click();
    colour = palette->CurrentColor;
    Shot(form, "table-properties-shading-chosen.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  ASSERT_NE(colour, kAutoColor) << "a colour was chosen";
  after = Formats(*doc, first);
  EXPECT_NEAR(tableWidth(after), narrower, 3) << "the width typed before the click";
  EXPECT_NEAR(width(after[1], 0) * 4.0, width(halved[1], 0) * 3.0, 12) << "every cell scaled alike";
  for (size_t r = 0; r < after.size(); ++r)
    for (int32_t c = 0; c < after[r].CellCount; ++c) {
      EXPECT_EQ(after[r].Alignment, 2) << "row " << r;
      EXPECT_EQ(static_cast<uint32_t>(after[r].Cells[c].Background), colour) << "row " << r << " cell " << c;
    }

  // Back again for the first row and cell: "at least" keeps the height, the column's cells are
  // shown in percent, the cell's margins follow the table's again and its shading goes.
  const std::vector<TTableRowFormat> shaded = after;
  OpenFromTableMenu([&](TTablePropsForm& form) {
    form.PageControl->setCurrentIndex(1);
    EXPECT_EQ(form.RowHeightChkBx->checkState(), Qt::Checked);
    EXPECT_EQ(form.RowHeightCmbBx->currentText(), QStringLiteral("exactly"));
    PickItem(*form.RowHeightCmbBx, QStringLiteral("at least"));
    form.PageControl->setCurrentIndex(2);
    PickItem(*form.ColWidthCmbBx, QStringLiteral("Percent"));
    form.PageControl->setCurrentIndex(3);
    EXPECT_EQ(form.SameAsTableChkBx->checkState(), Qt::Unchecked);
    form.SameAsTableChkBx->click();
    EXPECT_FALSE(form.CellLMarginEdt->isEnabled());
    form.PageControl->setCurrentIndex(5);
    PickItem(*form.ShadingCmbBx, QStringLiteral("current cell"));
    auto* palette = qobject_cast<TColorPal*>(form.ColorPal);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->CurrentColor, colour) << "the cell's shading is shown";
    palette->Buttons()[0]->click();  // "(None)"
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  after = Formats(*doc, first);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].RowHeight, height);
  for (size_t r = 0; r < 3; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_EQ(after[r].Cells[0].RelativeWidth, shaded[r].Cells[0].RelativeWidth)
        << "the first row's first cell, wider than the others', is a column of its own";
    EXPECT_EQ(width(after[r], 0), width(shaded[r], 0));
    for (int32_t c = 0; c < 3; ++c)
      EXPECT_EQ(static_cast<uint32_t>(after[r].Cells[c].Background), r == 0 && c == 0 ? kAutoColor : colour) << c;
  }
  for (int side = 0; side < 4; ++side) EXPECT_EQ(after[0].Cells[0].Margins[side], kUndefined) << side;

  // From the second row, whose first cell lines up with the third row's: the Column page's kind
  // reaches both, and neither the first row nor the other columns.
  const std::vector<TTableRowFormat> kinds = after;
  int32_t second = first;
  while (second < doc->ParCount() && TTableMap(*doc, first).RowOf(second) != 1) ++second;
  ASSERT_LT(second, doc->ParCount());
  SetCaretPos(*doc, TDocPos{second, 0, 0, 0}, cmDeselect);
  OpenFromTableMenu([&](TTablePropsForm& form) {
    form.PageControl->setCurrentIndex(2);
    EXPECT_EQ(form.ColWidthCmbBx->currentIndex(), 1) << "the column's cells are in the unit";
    PickItem(*form.ColWidthCmbBx, QStringLiteral("Percent"));
    EXPECT_TRUE(form.ColWidthEdt->text().endsWith(QLatin1Char('%'))) << form.ColWidthEdt->text().toStdString();
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  after = Formats(*doc, first);
  ASSERT_EQ(after.size(), 3u);
  for (size_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 3; ++c)
      EXPECT_EQ(after[r].Cells[c].RelativeWidth, r > 0 && c == 0 ? 1 : kinds[r].Cells[c].RelativeWidth)
          << "row " << r << " cell " << c;
}

// The Row and Column pages' Previous and Next move the document's selection while the dialog is
// open, wrapping at either end; the Cell page's top, right and bottom margins reach the chosen
// column's cells; the Borders page's presets set all, outside and no borders of the whole table.
TEST_F(TablePropertiesProgramTest, PreviousAndNextMoveTheSelectionAndPresetsSetTheBorders) {
  TDoc* doc = OpenGrid();
  ASSERT_NE(doc, nullptr);
  const int32_t first = CaretInTable(*doc);
  const TTableMap map(*doc, first);
  // The table row and cell the document's selection starts in.
  const auto selectedRow = [&] { return map.RowOf(doc->Edit.Selection.GetRange(0)->Start.Par); };
  const auto selectedCells = [&] {
    std::vector<std::pair<int32_t, int32_t>> cells;  // (row, cell) of each selected cell
    for (int32_t i = 0; i < doc->Edit.Selection.Count(); ++i) {
      const TDocRange* range = doc->Edit.Selection.GetRange(i);
      for (int32_t par = range->Start.Par; par <= range->End.Par; ++par)
        if (const int32_t row = map.RowOf(par); row >= 0 && map.CellOf(row, par) >= 0) cells.emplace_back(row, map.CellOf(row, par));
    }
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
  };
  int32_t margins[4] = {};
  OpenFromTableMenu([&](TTablePropsForm& form) {
    form.PageControl->setCurrentIndex(1);
    EXPECT_EQ(form.RowLbl->text(), QStringLiteral("Row 1"));
    form.PrevRowBtn->click();  // before the first row: the last
    EXPECT_EQ(form.RowLbl->text(), QStringLiteral("Row 3"));
    EXPECT_EQ(selectedRow(), 2);
    form.NextRowBtn->click();  // after the last row: the first
    EXPECT_EQ(form.RowLbl->text(), QStringLiteral("Row 1"));
    EXPECT_EQ(selectedRow(), 0);
    form.NextRowBtn->click();
    EXPECT_EQ(form.RowLbl->text(), QStringLiteral("Row 2"));
    EXPECT_EQ(selectedRow(), 1);

    // The whole second row is selected: all three columns are current.
    form.PageControl->setCurrentIndex(2);
    EXPECT_EQ(form.ColLbl->text(), QStringLiteral("Columns 1-3"));
    form.NextColBtn->click();  // after the last column: the first
    EXPECT_EQ(form.ColLbl->text(), QStringLiteral("Column 1"));
    form.PrevColBtn->click();  // before the first: the last
    EXPECT_EQ(form.ColLbl->text(), QStringLiteral("Column 3"));
    form.PrevColBtn->click();
    EXPECT_EQ(form.ColLbl->text(), QStringLiteral("Column 2"));
    EXPECT_EQ(selectedCells(), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 1}, {2, 1}}));

    // The second column's cells take their own top, right and bottom margins.
    form.PageControl->setCurrentIndex(3);
    EXPECT_EQ(form.SameAsTableChkBx->checkState(), Qt::Checked);
    form.SameAsTableChkBx->click();
    ASSERT_TRUE(form.CellTMarginEdt->isEnabled());
    margins[1] = TypeLength(*form.CellTMarginEdt, 144);
    margins[2] = TypeLength(*form.CellRMarginEdt, 216);
    margins[3] = TypeLength(*form.CellBMarginEdt, 72);
    Shot(form, "table-properties-cell-margins.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  std::vector<TTableRowFormat> rows = Formats(*doc, first);
  ASSERT_EQ(rows.size(), 3u);
  for (size_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 3; ++c)
      for (int side = 1; side < 4; ++side)
        EXPECT_EQ(rows[r].Cells[c].Margins[side], c == 1 ? margins[side] : kUndefined)
            << "row " << r << " cell " << c << " side " << side;

  // Borders of the whole table: all, then only the outside, then none.
  const auto hasBorder = [](const TTableBorder& border) { return border.Style != kNoBorder && border.Width > 0; };
  const auto preset = [&](int index) {
    OpenFromTableMenu([&](TTablePropsForm& form) {
      form.PageControl->setCurrentIndex(4);
      PickItem(*form.BorderCmbBx, QStringLiteral("whole table"));
      ASSERT_TRUE(form.PresetBtns[static_cast<size_t>(index)]->isVisible()) << index;
      form.PresetBtns[static_cast<size_t>(index)]->click();
      Shot(form, "table-properties-preset-" + std::to_string(index) + ".png");
      form.DlgButtons()->Buttons[dbkOK]->Click();
    });
    return Formats(*doc, first);
  };
  rows = preset(3);
  for (size_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 3; ++c)
      for (int side = 0; side < 4; ++side)
        EXPECT_TRUE(hasBorder(rows[r].Cells[c].Borders[side])) << "all: row " << r << " cell " << c << " side " << side;
  rows = preset(0);
  rows = preset(2);
  for (size_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 3; ++c) {
      SCOPED_TRACE("outside: row " + std::to_string(r) + " cell " + std::to_string(c));
      EXPECT_EQ(hasBorder(rows[r].Cells[c].Borders[0]), c == 0);
      EXPECT_EQ(hasBorder(rows[r].Cells[c].Borders[1]), r == 0);
      EXPECT_EQ(hasBorder(rows[r].Cells[c].Borders[2]), c == 2);
      EXPECT_EQ(hasBorder(rows[r].Cells[c].Borders[3]), r == 2);
    }
  rows = preset(0);
  for (size_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 3; ++c)
      for (int side = 0; side < 4; ++side)
        EXPECT_FALSE(hasBorder(rows[r].Cells[c].Borders[side])) << "none: row " << r << " cell " << c << " side " << side;
}

}  // namespace
