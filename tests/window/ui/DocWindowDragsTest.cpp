// Table borders and pictures dragged with the mouse in a document window of the real program:
// Qt's press, move and release reach the window's drag code, the release applies the result as
// one undoable step, and the window shows the document as it now is.
#include <gtest/gtest.h>

#include <QTest>

#include <string>

#include "DocWindowFixture.h"
#include "window/MouseTestSupport.h"
#include "document/ContentStream.h"
#include "document/DocObject.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/TableRow.h"
#include "document/layout/Boxes.h"
#include "editing/UndoHistory.h"

namespace {

class DocWindowDragsTest : public DocWindowTest {
protected:
  QWidget& Surface() { return Widget().Surface(); }
  TDocForm& Form() { return *Widget().Form(); }
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(&Surface(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step) {
      const QPoint at = from + (to - from) * step / 4;
      QMouseEvent move(QEvent::MouseMove, QPointF(at), Surface().mapToGlobal(QPointF(at)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&Surface(), &move);
    }
    QTest::mouseRelease(&Surface(), Qt::LeftButton, Qt::NoModifier, to);
  }
  void Shot(const char* name) {
    QApplication::processEvents();
    Widget().FlushPaint();
    EXPECT_TRUE(MainForm().grab().save(QString(QUILLORA_TEST_OUTPUT_DIR "/") + name));
  }
};

TEST_F(DocWindowDragsTest, AColumnBorderDraggedNarrowsTheCellInTheShownTable) {
  Open("table.rtf");
  Surface().setFocus();
  int32_t cellPar = -1;
  for (int32_t par = 0; par < Doc->ParCount() && cellPar < 0; ++par)
    if (Doc->IsTablePar(par) && !Doc->IsRowEndPar(par)) cellPar = par;
  ASSERT_GE(cellPar, 0);
  const TPoint inCell = mousetest::CharBoundaryPoint(Form(), *Doc, cellPar, 1);
  TDocHitInfo inside;
  Form().HitTest(inCell.X, inCell.Y, inside);
  TCellBox* cell = inside.CellBox;
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->Row, nullptr);
  TTableRow& row = *cell->Row;
  const int32_t before = row.Cells[0].RightBoundary;
  int32_t cx = 0, cy = 0;
  cell->PointToDoc(cx, cy);
  // Just inside the cell's right edge.
  const TPoint edge = Form().DocToWindowPoint({cx + cell->ViewRect.Width() - 1, cy + cell->ViewRect.Height() / 2});
  TDocHitInfo hit;
  Form().HitTest(edge.X, edge.Y, hit);
  ASSERT_TRUE(hit.BorderKind == hbRight || hit.BorderKind == hbLeft) << int(hit.BorderKind);
  // 120 pixels to the left: the cell narrows by about 1800 twips (the guide snaps to the grid).
  Drag({edge.X, edge.Y}, {edge.X - 120, edge.Y});
  EXPECT_FALSE(Form().IsTrackingMouse());
  EXPECT_NEAR(row.Cells[0].RightBoundary, before - 1800, 150);
  Shot("doc-window-border-drag.png");
  Undo(*Doc);
  EXPECT_EQ(row.Cells[0].RightBoundary, before);
}

TEST_F(DocWindowDragsTest, APicturesCornerDraggedOutScalesThePictureInTheWindow) {
  Open("picture.rtf");
  Surface().setFocus();
  // The first picture of the main text, selected.
  TDocPos at{-1, 0, 0, 0};
  for (int32_t par = 0; par <= Doc->StoryEnd(0) && at.Par < 0; ++par) {
    const TPar* p = Doc->ParAt(par);
    for (int32_t ch = 0; p && ch < p->CharCount(); ++ch)
      if (p->CharCodes().Data()[ch] == ccPicture) {
        at = {par, ch, 0, 0};
        break;
      }
  }
  ASSERT_GE(at.Par, 0);
  Doc->Edit.Selection.SetRange(at.Par, at.Char, at.Par, at.Char + 1);
  Doc->Edit.Caret = {at.Par, at.Char + 1, 0, 0};
  const TPoint inside = mousetest::CharBoundaryPoint(Form(), *Doc, at.Par, at.Char, 4);
  TDocHitInfo hit;
  Form().HitTest(inside.X, inside.Y, hit);
  ASSERT_TRUE(hit.OverObject);
  ASSERT_NE(hit.Object, nullptr);
  TDocObject& picture = *hit.Object;
  int32_t scaleX = 0, scaleY = 0;
  picture.GetScale(scaleX, scaleY);
  // The bottom-right handle, just inside the corner.
  const TPoint corner = Form().DocToWindowPoint({hit.ObjectRect.Right - 4, hit.ObjectRect.Bottom - 4});
  Form().HitTest(corner.X, corner.Y, hit);
  ASSERT_EQ(hit.ObjectHandle, 8);
  Drag({corner.X, corner.Y}, {corner.X + 40, corner.Y + 40});
  EXPECT_FALSE(Form().IsTrackingMouse());
  int32_t newX = 0, newY = 0;
  picture.GetScale(newX, newY);
  EXPECT_GT(newX, scaleX);
  EXPECT_GT(newY, scaleY);
  Shot("doc-window-picture-resize.png");
  Undo(*Doc);
  picture.GetScale(newX, newY);
  EXPECT_EQ(newX, scaleX);
}

}  // namespace
