// The Lists page of the side panel in the real program: a tile for every list of the document
// that the "Show" box accepts, titled with its kind; a double click selects the list's
// paragraphs in the document (the page's 9330); a document without lists shows "<No list in
// document>"; the tiles stand in one column on a page narrower than 280 pixels and in columns
// on a wider one; each document keeps its highlighted list; the hover button over a truncated
// tile opens the whole preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QListWidget>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <string>

#include "core/Options.h"
#include "dialogs/ui/FullListPreview.h"
#include "dialogs/ui/ListManager.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/CaretMoves.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/CommandProgramFixture.h"
#include "shell/ui/ControlBoard.h"
#include "support/Fixtures.h"

namespace {

using namespace programtest;

// Found before any test starts the program, which changes the current folder.
const std::filesystem::path kListsDocument = testsupport::DataDir() / "dialogs" / "lists-page.rtf";

class ListsPageProgramTest : public CommandFamiliesProgramTest {
protected:
  static TControlBoard* Board() {
    return dynamic_cast<TControlBoard*>(MainForm().findChild<QWidget*>(QStringLiteral("ControlBoard")));
  }
  static QSplitter& Body() { return *MainForm().findChild<QSplitter*>(QStringLiteral("MainBody")); }
  static void Shot(QWidget& widget, const char* name) {
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QTest::qWait(20);
    }
    MainForm().UpdateCommandStates();
    QApplication::processEvents();
  }
  // The side panel on its Lists page, as a person opens it: its page button.
  TListManager* ShowListsPage() {
    if (!Board() || !Board()->isVisible()) CommandDispatcher().ExecuteCommand(6500);
    TControlBoard* board = Board();
    if (!board) return nullptr;
    EXPECT_TRUE(board->PageButton(cbpLists)->isEnabled());
    QTest::mouseClick(board->PageButton(cbpLists), Qt::LeftButton);
    Settle();
    return dynamic_cast<TListManager*>(board->PageContent(cbpLists));
  }
  static void SetBoardWidth(int width) {
    QSplitter& body = Body();
    const int total = body.width();
    body.setSizes({width, total - width});
    Settle();
  }
  static QPoint TileCenter(TListManager& page, int row) {
    return page.ListBox->visualItemRect(page.ListBox->item(row)).center();
  }
};

TEST_F(ListsPageProgramTest, TheTilesShowTheDocumentsListsAndADoubleClickSelectsAListsParagraphs) {
  Options().View.LstMan_ShowLists = 3;
  TDoc* doc = OpenCopyWithCtrlO(kListsDocument);
  ASSERT_NE(doc, nullptr);
  const int32_t start = doc->StoryStart(stMain);
  SetCaretPos(*doc, TDocPos{start + 1, 0, 0, 0}, cmDeselect);  // plain text
  TListManager* page = ShowListsPage();
  ASSERT_NE(page, nullptr);
  SetBoardWidth(250);
  EXPECT_EQ(page->FilterCmbBx->currentText(), "lists of all types");
  ASSERT_EQ(page->ListBox->count(), 5);
  EXPECT_TRUE(page->ListBox->isEnabled());
  EXPECT_EQ(page->Model().TileTitle(0), "List 1 (simple bulleted)");
  EXPECT_EQ(page->HighlightedItem(), -1) << "the caret stands in no list";
  // The page's command needs a highlighted list.
  QToolButton* select = Board()->ToolbarButton(cbpLists, 9330);
  ASSERT_NE(select, nullptr);
  EXPECT_FALSE(select->isEnabled());
  Shot(*Board(), "lists-page.png");
  SaveShot("lists-page-window.png");

  // A double click on the first tile selects the two bullet paragraphs.
  QTest::mouseDClick(page->ListBox->viewport(), Qt::LeftButton, {}, TileCenter(*page, 0));
  Settle();
  EXPECT_EQ(page->HighlightedItem(), 0);
  ASSERT_EQ(doc->Edit.Selection.Count(), 2);
  EXPECT_EQ(doc->Edit.Selection.FirstRange()->Start.Par, start);
  EXPECT_EQ(doc->Edit.Caret.Par, start);
  EXPECT_TRUE(select->isEnabled());
  const TAutoList* bullets = page->HighlightedList();
  ASSERT_NE(bullets, nullptr);
  EXPECT_EQ(static_cast<uint32_t>(doc->ParAt(start + 4)->Format[psList]), bullets->Handle);

  // The toolbar's button does the same for the list highlighted by a click: the outline list.
  QTest::mouseClick(page->ListBox->viewport(), Qt::LeftButton, {}, TileCenter(*page, 1));
  Settle();
  ASSERT_EQ(page->HighlightedItem(), 1);
  QTest::mouseClick(select, Qt::LeftButton);
  Settle();
  ASSERT_EQ(doc->Edit.Selection.Count(), 2) << "the heading and the item of its own";
  EXPECT_EQ(doc->Edit.Selection.FirstRange()->Start.Par, start + 2);

  // The header's list, while the main text is edited: the message, the selection kept.
  QTest::mouseClick(page->ListBox->viewport(), Qt::LeftButton, {}, TileCenter(*page, 3));
  Settle();
  presenter.Shown.clear();
  QTest::mouseDClick(page->ListBox->viewport(), Qt::LeftButton, {}, TileCenter(*page, 3));
  Settle();
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_NE(presenter.Shown[0].Text.find("includes no paragraphs"), std::string::npos);
  EXPECT_EQ(doc->Edit.Selection.FirstRange()->Start.Par, start + 2);

  // "outline lists" leaves one tile; its title has no kind.
  page->FilterCmbBx->setCurrentIndex(2);
  Settle();
  EXPECT_EQ(Options().View.LstMan_ShowLists, 2);
  ASSERT_EQ(page->ListBox->count(), 1);
  EXPECT_EQ(page->Model().TileTitle(0), "List 1");
}

TEST_F(ListsPageProgramTest, ADocumentWithoutListsShowsTheEmptyTextAndEachDocumentKeepsItsHighlight) {
  Options().View.LstMan_ShowLists = 3;
  TDoc* lists = OpenCopyWithCtrlO(kListsDocument);
  ASSERT_NE(lists, nullptr);
  TListManager* page = ShowListsPage();
  ASSERT_NE(page, nullptr);
  QTest::mouseClick(page->ListBox->viewport(), Qt::LeftButton, {}, TileCenter(*page, 2));
  Settle();
  ASSERT_EQ(page->HighlightedItem(), 2);

  Documents().NewDocumentQuietly();
  Settle();
  ASSERT_NE(Documents().ActiveDoc(), lists);
  EXPECT_EQ(page->Model().Count(), 0);
  ASSERT_EQ(page->ListBox->count(), 1) << "one item for the text";
  EXPECT_FALSE(page->ListBox->isEnabled());
  EXPECT_EQ(page->HighlightedList(), nullptr);
  Shot(*Board(), "lists-page-empty.png");

  // Back to the document of lists: its highlighted list comes back.
  Documents().ActivateDoc(*lists);
  Settle();
  EXPECT_EQ(page->Model().Doc(), lists);
  EXPECT_EQ(page->HighlightedItem(), 2);
}

TEST_F(ListsPageProgramTest, ANarrowPageShowsOneColumnAndAWideOneWholeColumns) {
  Options().View.LstMan_ShowLists = 3;
  TDoc* doc = OpenCopyWithCtrlO(kListsDocument);
  ASSERT_NE(doc, nullptr);
  TListManager* page = ShowListsPage();
  ASSERT_NE(page, nullptr);
  SetBoardWidth(279);
  ASSERT_EQ(page->width(), 279) << "the page is as wide as the board";
  EXPECT_EQ(page->Layout().Columns, 1);
  SetBoardWidth(280);
  ASSERT_EQ(page->width(), 280);
  EXPECT_EQ(page->Layout().Columns, 2);
  // The tiles stand in the columns: the item after a column's last row starts the next.
  const int rows = page->Layout().Rows;
  ASSERT_LT(rows, page->ListBox->count());
  const QRect first = page->ListBox->visualItemRect(page->ListBox->item(0));
  const QRect next = page->ListBox->visualItemRect(page->ListBox->item(rows));
  EXPECT_EQ(next.top(), first.top());
  EXPECT_EQ(next.left(), first.left() + page->Layout().ColumnWidth);
  Shot(*Board(), "lists-page-columns.png");
}

TEST_F(ListsPageProgramTest, TheHoverButtonOverATruncatedTileOpensTheWholePreviewWithoutMovingTheFocus) {
  Options().View.LstMan_ShowLists = 3;
  TDoc* doc = OpenCopyWithCtrlO(kListsDocument);
  ASSERT_NE(doc, nullptr);
  TListManager* page = ShowListsPage();
  ASSERT_NE(page, nullptr);
  SetBoardWidth(250);
  page->ListBox->viewport()->repaint();
  // The nine levels of the outline list do not fit a tile; a simple list's rows do.
  int truncated = -1, whole = -1;
  for (int row = 0; row < page->Model().Count(); ++row) {
    const TListPreviewMetrics* metrics = page->TileMetrics(row);
    ASSERT_NE(metrics, nullptr) << "tile " << row << " was painted";
    if (metrics->Truncated && truncated < 0) truncated = row;
    if (!metrics->Truncated && whole < 0) whole = row;
  }
  ASSERT_EQ(truncated, 1) << "the outline list";
  ASSERT_GE(whole, 0);
  QWidget* window = QApplication::activeWindow();
  QWidget* viewport = page->ListBox->viewport();

  QCursor::setPos(viewport->mapToGlobal(TileCenter(*page, whole)));
  UpdateFullListPreviewButton();
  EXPECT_TRUE(!FullListPreviewButton() || FullListPreviewButton()->isHidden()) << "a whole preview offers no button";

  QCursor::setPos(viewport->mapToGlobal(TileCenter(*page, truncated)));
  UpdateFullListPreviewButton();
  TFullListPreviewButtonForm* button = FullListPreviewButton();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isVisible());
  const QRect tile = page->ListBox->visualItemRect(page->ListBox->item(truncated));
  EXPECT_EQ(button->pos(), viewport->mapToGlobal(QPoint(tile.right() + 1 - 30, tile.bottom() + 1 - 30)));
  EXPECT_EQ(QApplication::activeWindow(), window) << "shown without activation";
  QTest::mouseClick(button->Button, Qt::LeftButton);
  Settle();
  TFullListPreviewForm* popup = FullListPreview();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_TRUE(button->isHidden());
  const TListPreviewMetrics& metrics = *page->TileMetrics(truncated);
  EXPECT_EQ(popup->height(), metrics.FullRect.Bottom - metrics.FullRect.Top + 2);
  EXPECT_GT(popup->height(), tile.height()) << "the whole preview is taller than the tile";
  // The lines the tile cut off are drawn in the pop-up: ink below the tile's preview height.
  const QImage& picture = popup->Picture();
  ASSERT_EQ(picture.size(), popup->size() - QSize(2, 2));
  const int cut = tile.height() - page->TitleHeight() - 8;  // the tile's preview: under the title, 4-pixel margins
  ASSERT_LT(cut, picture.height());
  bool inkBelow = false;
  for (int y = cut; y < picture.height() && !inkBelow; ++y)
    for (int x = 0; x < picture.width() && !inkBelow; ++x) inkBelow = picture.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_TRUE(inkBelow);
  Shot(*popup, "list-full-preview.png");
  // Leaving it closes it.
  popup->close();
  Settle();
  EXPECT_EQ(FullListPreview(), nullptr);
}

}  // namespace
