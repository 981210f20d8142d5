// Pictures and table parts dragged by the mouse in a document window without a display: the
// press on a picture's handle or a table's border starts the drag, the moves draw the frame or
// the guide, the release applies the result as one undoable step (a picture's scales, a
// border's boundaries, a row's height, the table's place) and a release where the press was
// changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "DocFormFixture.h"
#include "MouseTestSupport.h"
#include "core/Options.h"
#include "document/DocObject.h"
#include "document/Par.h"
#include "document/TableRow.h"
#include "document/layout/Boxes.h"
#include "editing/EditingStartUp.h"
#include "editing/UndoHistory.h"

namespace windowtest {
namespace {

class ObjectDragsTest : public DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    StartEditing();
    RegisterWindowEditing(nullptr);
  }
  TMouseMessage Message(TPoint point, uint16_t keys) {
    Clock += 500;
    return {point, keys, false, Clock};
  }
  // A press, a move in two steps and a release with the keys held throughout.
  void Drag(TPoint from, TPoint to, uint16_t keys = 0) {
    Form().LButtonDown(Message(from, mkLButton | keys));
    Form().MouseMove(Message({(from.X + to.X) / 2, (from.Y + to.Y) / 2}, mkLButton | keys));
    Form().MouseMove(Message(to, mkLButton | keys));
    Form().LButtonUp(Message(to, keys));
  }
  TDocHitInfo Hit(TPoint point) {
    TDocHitInfo info;
    Form().HitTest(point.X, point.Y, info);
    return info;
  }
  // The window point of a cell box's edge: its right edge (or bottom) half-way along it.
  TPoint RightEdgeOf(TCellBox& cell) {
    int32_t x = 0, y = 0;
    cell.PointToDoc(x, y);
    return Form().DocToWindowPoint({x + cell.ViewRect.Width(), y + cell.ViewRect.Height() / 2});
  }
  TPoint BottomEdgeOf(TCellBox& cell) {
    int32_t x = 0, y = 0;
    cell.PointToDoc(x, y);
    return Form().DocToWindowPoint({x + cell.ViewRect.Width() / 2, y + cell.ViewRect.Height() - 1});
  }
  // Two rows of two cells (1440 twips each) between two paragraphs, on a page of 80
  // characters' width (room for the table to grow and move), shown; the table's box.
  TTableBox* TwoRowTable(TTableRow*& first, TTableRow*& second) {
    SetPage(Doc->SectionAt(0), 20, 80);
    Par("before");
    first = Row({{"aaaa"}, {"bbbb"}}, {1440, 2880});
    second = Row({{"cccc"}, {"dddd"}}, {1440, 2880});
    Par("after");
    Show();
    return TableBoxAtFirstCell();
  }
  TTableBox* TableBoxAtFirstCell() {
    TCellBox* cell = Hit(mousetest::CharBoundaryPoint(Form(), *Doc, 1, 1)).CellBox;
    return cell ? static_cast<TTableBox*>(cell->EnclosingTable()) : nullptr;
  }
  // Presses the resize handle of the table at the first cell (its bottom-right corner), moves it
  // dx pixels to the right and releases it there.
  void DragResizeHandle(int32_t dx) {
    TDocHitInfo hit;
    hit.TableBox = TableBoxAtFirstCell();
    ASSERT_NE(hit.TableBox, nullptr);
    hit.OnResizeHandle = true;
    int32_t tx = 0, ty = 0;
    hit.TableBox->PointToDoc(tx, ty);
    const TPoint corner =
        Form().DocToWindowPoint({tx + hit.TableBox->ViewCellBounds.Right, ty + hit.TableBox->ViewCellBounds.Bottom});
    ASSERT_TRUE(Form().StartTableDrag(hit, corner, mkLButton));
    Form().MouseMove(Message({corner.X + dx, corner.Y}, mkLButton));
    Form().LButtonUp(Message({corner.X + dx, corner.Y}, 0));
  }
  uint32_t Clock = 1000;
};

TEST_F(ObjectDragsTest, APictureHandleDraggedGivesThePictureItsNewScalesInOneStep) {
  Par("before");
  TPar* holder = Par("");
  holder->DeleteStream(0, holder->Stream.Size());
  TDocPicture* picture = Doc->NewPicture();
  picture->Width = 1440;  // one inch square at 100 %
  picture->Height = 1440;
  picture->Inline = 0;    // the aspect is not locked: each side follows its own handle
  holder->AppendRecord(rcPicture, static_cast<int32_t>(picture->Handle));
  holder->AppendRecord(rcSpecialChar, ccParMark);
  Par("after");
  Show();
  Doc->Edit.Selection.SetRange(1, 0, 1, 1);
  const TPoint inside = mousetest::CharBoundaryPoint(Form(), *Doc, 1, 0, 20);
  const TDocHitInfo over = Hit(inside);
  ASSERT_TRUE(over.OverObject);
  ASSERT_TRUE(over.OverSelection);
  // The right-middle handle (5) lies just inside the picture's right edge.
  const TRect r = over.ObjectRect;
  const TPoint handle = Form().DocToWindowPoint({r.Right - 4, (r.Top + r.Bottom) / 2});
  ASSERT_EQ(Hit(handle).ObjectHandle, 5);
  // 48 pixels more to the right: half an inch at 96 dpi, 150 % wide, the height kept.
  Drag(handle, {handle.X + 48, handle.Y + 30});
  EXPECT_FALSE(Form().Mouse().ResizingObject);
  EXPECT_EQ(picture->HScale, 150);
  EXPECT_EQ(picture->VScale, 100);
  EXPECT_FALSE(Host().Capture);
  Undo(*Doc);
  EXPECT_EQ(picture->HScale, 100) << "one undo step takes the resize back";
  // Dragged far beyond: the scale stops at 1000 %; released where pressed: nothing changes.
  Doc->Edit.Selection.SetRange(1, 0, 1, 1);
  Drag(handle, {handle.X + 5000, handle.Y});
  EXPECT_LE(picture->HScale, 1000);
  EXPECT_GT(picture->HScale, 150);
  Undo(*Doc);
  Doc->Edit.Selection.SetRange(1, 0, 1, 1);
  const size_t steps = UndoHistory(*Doc).Operations.size();
  Drag(handle, handle);
  EXPECT_EQ(UndoHistory(*Doc).Operations.size(), steps) << "an unmoved frame records nothing";
  EXPECT_EQ(picture->HScale, 100);
}

TEST_F(ObjectDragsTest, ABorderDraggedMovesTheBoundaryOfEveryRowAndShiftGrowsTheTable) {
  Par("before");
  TTableRow* first = Row({{"aaaa"}, {"bbbb"}, {"cccc"}}, {1440, 2880, 4320});
  TTableRow* second = Row({{"dddd"}, {"eeee"}, {"ffff"}}, {1440, 2880, 4320});
  Par("after");
  Show();
  TCellBox* cell = Hit(mousetest::CharBoundaryPoint(Form(), *Doc, 1, 1)).CellBox;
  ASSERT_NE(cell, nullptr);
  // The border between the first two cells: the first one's right or the second one's left.
  const TPoint border = RightEdgeOf(*cell);
  const uint8_t side = Hit(border).BorderKind;
  ASSERT_TRUE(side == hbRight || side == hbLeft) << int(side);
  // 24 pixels right: a quarter inch, 360 twips, and the ruler's grid takes the guide.
  Drag(border, {border.X + 24, border.Y + 40});
  EXPECT_FALSE(Form().Mouse().DraggingTablePart);
  const int32_t moved = first->Cells[0].RightBoundary;
  EXPECT_NEAR(moved, 1800, 60);
  EXPECT_EQ(second->Cells[0].RightBoundary, moved) << "every row with the boundary moves";
  EXPECT_EQ(first->Cells[1].RightBoundary, 2880) << "the right cell gives the room";
  Undo(*Doc);
  EXPECT_EQ(first->Cells[0].RightBoundary, 1440);
  EXPECT_EQ(second->Cells[0].RightBoundary, 1440);
  // Far to the right without keys: the right neighbour keeps 180 twips.
  Drag(border, {border.X + 400, border.Y});
  EXPECT_LE(first->Cells[0].RightBoundary, 2880 - 180);
  EXPECT_GE(first->Cells[0].RightBoundary, 2880 - 180 - 150);
  Undo(*Doc);
  // With Shift the cells on the right move along and the table grows.
  Drag(border, {border.X + 24, border.Y}, mkShift);
  const int32_t d = first->Cells[0].RightBoundary - 1440;
  EXPECT_NEAR(d, 360, 60);
  EXPECT_EQ(first->Cells[1].RightBoundary, 2880 + d);
  EXPECT_EQ(first->Cells[2].RightBoundary, 4320 + d);
  Undo(*Doc);
  EXPECT_EQ(first->Cells[2].RightBoundary, 4320);
}

TEST_F(ObjectDragsTest, ARowBottomDraggedSetsItsHeightAndAnAutomaticHeightSurvivesAnUpwardDrag) {
  Par("before");
  TTableRow* row = Row({{"aaaa"}, {"bbbb"}}, {1440, 2880});
  Par("after");
  Show();
  ASSERT_EQ(row->RowHeight, 0);
  TCellBox* cell = Hit(mousetest::CharBoundaryPoint(Form(), *Doc, 1, 1)).CellBox;
  ASSERT_NE(cell, nullptr);
  const TPoint bottom = BottomEdgeOf(*cell);
  ASSERT_EQ(Hit(bottom).BorderKind, hbBottom);
  // Upwards: an automatic height stays automatic.
  Drag(bottom, {bottom.X, bottom.Y - 4});
  EXPECT_EQ(row->RowHeight, 0);
  // Downwards by 48 pixels: at least the new height (a positive height).
  Drag(bottom, {bottom.X, bottom.Y + 48});
  EXPECT_GT(row->RowHeight, 720);
  Undo(*Doc);
  EXPECT_EQ(row->RowHeight, 0);
  // An exact height keeps its sign.
  row->RowHeight = -600;
  PaginateAll();
  Form().UpdateLayout();
  TCellBox* exact = Hit(mousetest::CharBoundaryPoint(Form(), *Doc, 1, 1)).CellBox;
  ASSERT_NE(exact, nullptr);
  const TPoint exactBottom = BottomEdgeOf(*exact);
  ASSERT_EQ(Hit(exactBottom).BorderKind, hbBottom);
  Drag(exactBottom, {exactBottom.X, exactBottom.Y + 24});
  EXPECT_LT(row->RowHeight, -600);
}


TEST_F(ObjectDragsTest, TheTablesResizeHandleScalesEveryBoundaryAndAnUnmovedReleaseChangesNothing) {
  TTableRow *first = nullptr, *second = nullptr;
  TTableBox* table = TwoRowTable(first, second);
  ASSERT_NE(table, nullptr);
  // The press as the hit test reports it on a handle, at the table's bottom-right corner.
  TDocHitInfo hit;
  hit.TableBox = table;
  hit.OnResizeHandle = true;
  int32_t tx = 0, ty = 0;
  table->PointToDoc(tx, ty);
  const TPoint corner =
      Form().DocToWindowPoint({tx + table->ViewCellBounds.Right, ty + table->ViewCellBounds.Bottom});
  ASSERT_TRUE(Form().StartTableDrag(hit, corner, mkLButton));
  EXPECT_TRUE(Form().Mouse().DraggingTablePart);
  // 96 pixels wider: one inch on a table two inches wide, every boundary by 3/2.
  Form().MouseMove(Message({corner.X + 96, corner.Y}, mkLButton));
  Form().LButtonUp(Message({corner.X + 96, corner.Y}, 0));
  EXPECT_FALSE(Form().Mouse().DraggingTablePart);
  const int32_t right = first->Cells[1].RightBoundary;
  EXPECT_NEAR(right, 4320, 80);
  EXPECT_NEAR(first->Cells[0].RightBoundary, right / 2, 40) << "the cells keep their proportions";
  EXPECT_EQ(second->Cells[1].RightBoundary, right);
  Undo(*Doc);
  EXPECT_EQ(first->Cells[1].RightBoundary, 2880);
  // Released where pressed (the boxes are new after the undo): nothing is recorded.
  hit.TableBox = TableBoxAtFirstCell();
  ASSERT_NE(hit.TableBox, nullptr);
  const size_t steps = UndoHistory(*Doc).Operations.size();
  ASSERT_TRUE(Form().StartTableDrag(hit, corner, mkLButton));
  Form().LButtonUp(Message(corner, 0));
  EXPECT_EQ(UndoHistory(*Doc).Operations.size(), steps);
  EXPECT_EQ(first->Cells[1].RightBoundary, 2880);
}

// The move handle takes the table to the right only as far as its column lets it: its right
// edge stops at the column's right edge, however far the mouse goes.
TEST_F(ObjectDragsTest, TheMoveHandleStopsTheTableAtTheRightEdgeOfItsColumn) {
  TTableRow *first = nullptr, *second = nullptr;
  TTableBox* table = TwoRowTable(first, second);
  ASSERT_NE(table, nullptr);
  TBox* column = table->EnclosingColumnBox();
  ASSERT_NE(column, nullptr);
  // The boxes are laid out anew by the drag: what the test needs of them is taken now.
  const int32_t columnWidth = column->Width(), inset = column->Insets.Left;
  TDocHitInfo hit;
  hit.TableBox = table;
  hit.OnMoveHandle = true;
  int32_t tx = 0, ty = 0;
  table->PointToDoc(tx, ty);
  const TPoint handle = Form().DocToWindowPoint({tx + table->ViewCellBounds.Left, ty + table->ViewCellBounds.Top});
  ASSERT_TRUE(Form().StartTableDrag(hit, handle, mkLButton));
  Form().MouseMove(Message({handle.X + 2000, handle.Y}, mkLButton));
  Form().LButtonUp(Message({handle.X + 2000, handle.Y}, 0));
  // The table's right edge (its cells start at the column's left inset) reaches the column's
  // right edge and goes no further, whatever the grid would snap to.
  const int32_t right = inset + first->LeftEdge + 2880;
  EXPECT_LE(right, columnWidth) << "not past the column's edge";
  EXPECT_GE(right, columnWidth - 150) << "the table went all the way";
  EXPECT_EQ(second->LeftEdge, first->LeftEdge) << "every row moves";
  Undo(*Doc);
  EXPECT_EQ(first->LeftEdge, 0);
  // The resize handle widens the table up to the column's edge and no further.
  DragResizeHandle(2000);
  const int32_t widened = inset + first->LeftEdge + first->Cells[1].RightBoundary;
  EXPECT_LE(widened, columnWidth) << "not past the column's edge";
  EXPECT_GE(widened, columnWidth - 150) << "the table grew all the way";
}

// A table moved by its handle goes sideways only: the pointer held below the text area scrolls
// the view no further down (a selection held there would).
TEST_F(ObjectDragsTest, AMovedTableHeldBelowTheTextAreaDoesNotScrollTheViewDown) {
  SetPage(Doc->SectionAt(0), 20, 80);
  Par("before");
  TTableRow* first = Row({{"aaaa"}, {"bbbb"}}, {1440, 2880});
  Row({{"cccc"}, {"dddd"}}, {1440, 2880});
  for (int i = 0; i < 80; ++i) Par("after");
  Show();
  TTableBox* table = TableBoxAtFirstCell();
  ASSERT_NE(table, nullptr);
  TDocHitInfo hit;
  hit.TableBox = table;
  hit.OnMoveHandle = true;
  int32_t tx = 0, ty = 0;
  table->PointToDoc(tx, ty);
  const TPoint handle = Form().DocToWindowPoint({tx + table->ViewCellBounds.Left, ty + table->ViewCellBounds.Top});
  ASSERT_TRUE(Form().StartTableDrag(hit, handle, mkLButton));
  const TRect area = Form().TextArea();
  const int32_t y = Form().View().ScrollY;
  Form().MouseMove(Message({handle.X + 20, area.Bottom + 30}, mkLButton));
  ASSERT_TRUE(Form().AutoScrollRunning());
  Form().Timer(3);
  Form().Timer(3);
  EXPECT_EQ(Form().View().ScrollY, y);
  Form().LButtonUp(Message({handle.X + 20, area.Bottom + 30}, 0));
  EXPECT_GT(first->LeftEdge, 0) << "the table moved sideways";
}

// Undoing and redoing a resized table brings the dragged corner back into view, not the caret,
// which stays pages below.
TEST_F(ObjectDragsTest, UndoAndRedoOfAResizedTableShowTheDraggedCornerRatherThanTheCaret) {
  SetPage(Doc->SectionAt(0), 20, 80);
  Par("before");
  TTableRow* first = Row({{"aaaa"}, {"bbbb"}}, {1440, 2880});
  Row({{"cccc"}, {"dddd"}}, {1440, 2880});
  for (int i = 0; i < 120; ++i) Par("after " + std::to_string(i));
  const int32_t last = Doc->ParCount() - 1;
  Show(last, 0);
  TDocView& view = Form().View();
  view.ScrollTo(0, 0);
  DragResizeHandle(96);
  ASSERT_NE(first->Cells[1].RightBoundary, 2880);
  ASSERT_EQ(Doc->Edit.Caret.Par, last);
  const int32_t height = Form().TextArea().Height();
  // The table's bottom right (view units) as laid out now, and whether the window shows it.
  const auto cornerShown = [&] {
    TTableBox* table = TableBoxAtFirstCell();
    if (!table) return false;
    int32_t x = 0, y = 0;
    table->PointToDoc(x, y);
    const int32_t bottom = y + table->ViewCellBounds.Bottom;
    return bottom > view.ScrollY && bottom <= view.ScrollY + height;
  };
  struct Step {
    const char* name;
    void (*run)(TDoc&);
    int32_t right;
  };
  const Step steps[] = {{"undo", [](TDoc& doc) { Undo(doc); }, 2880},
                        {"redo", [](TDoc& doc) { Redo(doc); }, first->Cells[1].RightBoundary}};
  for (const Step& step : steps) {
    // The caret's page is in the window, the table far above it.
    view.ScrollTo(0, view.Extent.Height);
    ASSERT_FALSE(cornerShown()) << step.name;
    step.run(*Doc);
    EXPECT_EQ(first->Cells[1].RightBoundary, step.right) << step.name;
    EXPECT_TRUE(cornerShown()) << step.name;
  }
}

}  // namespace
}  // namespace windowtest
