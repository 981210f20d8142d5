// The character grid on the screen: the wheel's deltas add up to whole notches, a press holds
// the pointer (hidden) until the button is let go, and the scroll bar pages by the visible rows.
#include "dialogs/ui/InsertSymbolForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

std::vector<char16_t> Codes(int count) {
  std::vector<char16_t> codes;
  for (int i = 0; i < count; ++i) codes.push_back(static_cast<char16_t>(u'A' + i));
  return codes;
}

void Wheel(QWidget& widget, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
  QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&widget, &event);
}

TEST(CharMapWidget, WheelDeltasAddUpToANotchAndShiftPages) {
  const int lines = QApplication::wheelScrollLines();
  QApplication::setWheelScrollLines(1);
  TCharMapWidget grid(nullptr, 5);
  grid.Grid.SetChars(Codes(16 * 12));
  grid.Sync();
  grid.show();
  EXPECT_TRUE(grid.ScrollBar()->isEnabled());
  EXPECT_EQ(grid.ScrollBar()->pageStep(), 5);
  EXPECT_EQ(grid.ScrollBar()->maximum(), 12 - 5);
  Wheel(grid, -40);
  EXPECT_EQ(grid.Grid.TopRow(), 0) << "a third of a notch scrolls nothing yet";
  Wheel(grid, -80);
  EXPECT_EQ(grid.Grid.TopRow(), 1) << "40 + 80 make one notch: one line down";
  Wheel(grid, 120, Qt::ShiftModifier);
  EXPECT_EQ(grid.Grid.TopRow(), 0);
  Wheel(grid, -120, Qt::ShiftModifier);
  EXPECT_EQ(grid.Grid.TopRow(), 5) << "Shift scrolls a page";
  QApplication::setWheelScrollLines(lines);
}

TEST(CharMapWidget, APressHoldsThePointerUntilTheButtonIsLetGo) {
  TCharMapWidget grid(nullptr, 5);
  grid.Grid.SetChars(Codes(81));
  ASSERT_TRUE(grid.Grid.ScrollTo(1));  // the last, partly filled row in view
  grid.Sync();
  grid.show();
  QApplication::processEvents();
  // A press beyond the partly filled last row (80 is its last character) picks the nearest
  // character: three columns right of 80, the cell just above (67) is nearer than 80.
  const QRect last = grid.CellRect(80);
  QTest::mousePress(&grid, Qt::LeftButton, {}, QPoint(last.center().x() + 3 * last.width(), last.center().y()));
  EXPECT_TRUE(grid.Dragging());
  EXPECT_EQ(QWidget::mouseGrabber(), &grid);
  EXPECT_EQ(grid.Grid.Current(), 67);
  EXPECT_TRUE(grid.PreviewShown());
  // Dragged above the grid: the first row's cell under the pointer.
  QMouseEvent move(QEvent::MouseMove, QPointF(last.center().x(), -20), grid.mapToGlobal(QPointF(last.center().x(), -20)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&grid, &move);
  EXPECT_EQ(grid.Grid.Current() / 16, grid.Grid.TopRow());
  QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(grid.Dragging());
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

}  // namespace
