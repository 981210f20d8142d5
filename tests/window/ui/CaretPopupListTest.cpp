// The caret pop-up list on the screen: shown without taking the focus, below the caret, or above
// it with the best completion nearest the caret when the screen's bottom is near.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include "window/ui/CaretPopupList.h"

namespace {

// Best completion first: the tests below expect "completion" in row 0 when the list opens
// downwards and in row 2 when it opens upwards.
std::vector<WideString> Completions() { return {u"completion", u"complete", u"compliment"}; }

TEST(CaretPopupList, ShowsBelowTheCaretWithoutTakingTheFocus) {
  QLineEdit editor;
  editor.show();
  editor.activateWindow();
  editor.setFocus();
  QApplication::processEvents();
  // Read once the editor's events have run, so the check after the pop-up is shown compares
  // against a settled focus, whichever widget holds it.
  QWidget* focused = QApplication::focusWidget();
  TCaretPopupList popup;
  QFont font = QApplication::font();
  // Smaller than the list will use: asked for 6 points, it shows its items in 8.
  font.setPointSize(6);
  popup.ShowCompletions(Completions(), QPoint(100, 120), 18, 20, font);
  QApplication::processEvents();
  ASSERT_TRUE(popup.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), focused);
  EXPECT_EQ(popup.y(), 120);
  // The pop-up starts left of the caret point by the fourth argument, 20, and 5 pixels more: 100 -
  // 20 - 5 = 75.
  EXPECT_EQ(popup.x(), 100 - 20 - 5);
  EXPECT_EQ(popup.List().count(), 3);
  EXPECT_EQ(popup.List().currentRow(), 0);
  EXPECT_EQ(popup.List().font().pointSize(), 8);
  EXPECT_EQ(popup.List().focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(popup.windowFlags() & Qt::ToolTip);
  EXPECT_TRUE(popup.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/caret-popup-below.png")));
  popup.HideList();
  EXPECT_FALSE(popup.isVisible());
  // Row 0 was highlighted from the start, but no key or click picked it, so nothing is remembered.
  EXPECT_TRUE(popup.Remembered().empty());
}

// The highlighted item is highlighted over its whole width; the keys move the highlight and a
// double click chooses the item clicked.
TEST(CaretPopupList, TheHighlightFollowsTheKeysAndADoubleClickChooses) {
  TCaretPopupList popup;
  QFont font = QApplication::font();
  font.setPointSize(12);
  popup.ShowCompletions(Completions(), QPoint(100, 120), 18, 20, font);
  QApplication::processEvents();
  QListWidget& list = popup.List();
  // Grabs the viewport afresh on each call, so it sees the highlight as it is now; one pixel just
  // under the item's top edge is compared with the palette's highlight colour.
  const auto highlightedAt = [&](int row, int x) {
    const QImage image = list.viewport()->grab().toImage();
    const QRect item = list.visualItemRect(list.item(row));
    return image.pixelColor(x, item.top() + 1) == list.palette().color(QPalette::Highlight);
  };
  const int right = list.viewport()->width() - 2;
  EXPECT_TRUE(highlightedAt(0, 1));
  EXPECT_TRUE(highlightedAt(0, right));
  EXPECT_FALSE(highlightedAt(1, right));
  popup.MoveHighlight(40);  // Down
  EXPECT_EQ(list.currentRow(), 1);
  EXPECT_TRUE(highlightedAt(1, right));
  EXPECT_EQ(popup.Remembered(), u"complete");
  popup.MoveHighlight(35);  // End
  EXPECT_EQ(popup.Remembered(), u"compliment");
  int chosen = 0;
  // A counter rather than a flag: the single click sent first must not choose, so the two clicks
  // together have to give exactly 1.
  popup.Chosen = [&] { ++chosen; };
  const QPoint second = list.visualItemRect(list.item(1)).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, second);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, second);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(popup.Remembered(), u"complete");
}

TEST(CaretPopupList, NearTheBottomItOpensAboveWithTheBestCompletionLast) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  TCaretPopupList popup;
  const QPoint caret(200, available.bottom() - 5);
  popup.ShowCompletions(Completions(), caret, 18, 0, QApplication::font());
  QApplication::processEvents();
  // The third argument, 18, is kept free above the caret point: with an available bottom of 1079
  // the caret is at 1074 and the pop-up has to end at 1056.
  EXPECT_EQ(popup.y() + popup.height(), caret.y() - 18);
  ASSERT_EQ(popup.List().count(), 3);
  EXPECT_EQ(popup.List().currentRow(), 2);
  EXPECT_EQ(popup.List().item(2)->text(), QStringLiteral("completion"));
  EXPECT_TRUE(popup.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/caret-popup-above.png")));
}

}  // namespace
