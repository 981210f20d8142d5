/*
 * Sends real mouse and key events to a scroll bar and a drop-down list and checks the values,
 * callbacks and geometry that follow. The scroll bar tests find the thumb by asking the style,
 * because its place and size depend on the platform. The combo box tests share a fixture that
 * installs recording services, through which sounds and toolbar notices are observed. Windows are
 * shown and exposed before events are sent, and the combo needs the active window and the focus as
 * well.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolBar>

#include <vector>

#include "core/MessageServices.h"
#include "core/UiKitServices.h"
#include "core/ui/AdvComboBox.h"
#include "core/ui/Forms.h"
#include "core/ui/ScrollBar95.h"
#include "support/RecordingMessageShell.h"
#include "support/RecordingUiKitServices.h"

namespace {

// The thumb's rectangle, as the style draws it.
class TInspectableScrollBar : public TScrollBar95 {
public:
  using TScrollBar95::TScrollBar95;
  // initStyleOption is protected, hence the subclass. The rectangle is in the bar's own
  // coordinates and changes with range, page size, value and widget size, so it is read after
  // those are set.
  QRect Thumb() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
  }
};

TEST(ScrollBar95, DraggingReportsThirtyTwoBitPositions) {
  TInspectableScrollBar bar(Qt::Horizontal);
  EXPECT_EQ(bar.PageSize(), 18);
  bar.setRange(0, 200000);
  bar.SetPageSize(20000);
  bar.resize(400, 16);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  std::vector<int32_t> tracked;
  bar.OnTrackBarDragEvent = [&](TScrollBar95* sender, int32_t position) {
    EXPECT_EQ(sender, &bar);
    tracked.push_back(position);
  };
  const QRect thumb = bar.Thumb();
  ASSERT_FALSE(thumb.isEmpty());
  QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, thumb.center());
  // Starts 20 pixels right of the thumb's centre and goes on in steps of 40, so several positions
  // are reported on the way.
  for (int x = thumb.center().x() + 20; x < 400; x += 40) QTest::mouseMove(&bar, QPoint(x, thumb.center().y()));
  QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(399, thumb.center().y()));
  ASSERT_FALSE(tracked.empty());
  // A position beyond 65535 shows that it is not cut to 16 bits; the range of 200000 leaves ample
  // room for that.
  EXPECT_GT(tracked.back(), 65535);
  EXPECT_EQ(bar.value(), tracked.back());
  EXPECT_TRUE(std::is_sorted(tracked.begin(), tracked.end()));
}

TEST(ScrollBar95, LosingTheWindowOrHidingCancelsTheDrag) {
  TInspectableScrollBar bar(Qt::Vertical);
  bar.setRange(0, 1000);
  bar.resize(16, 300);
  int cancels = 0;
  bar.OnCancelMode = [&](TScrollBar95*) { ++cancels; };
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  QApplication::setActiveWindow(&bar);
  QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, bar.Thumb().center());
  EXPECT_TRUE(bar.isSliderDown());
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);  // a click into another window
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(bar.isSliderDown());
  bar.hide();
  // The drag was already over, so hiding the bar calls OnCancelMode even when nothing is being
  // dragged.
  EXPECT_EQ(cancels, 2);
}

// A click beside the thumb moves by the large change; the thumb keeps the page size. Without a
// large change the page size is the step.
TEST(ScrollBar95, AClickBesideTheThumbMovesByTheLargeChange) {
  // The range is 0 to 1000 and the page size 200. Up from 500 by 150 gives 350; 850 + 500 would be
  // 1350 and stops at 1000; 300 - 500 would be negative and stops at 0.
  const struct {
    const char* name;
    int32_t large, from;
    bool below;
    int32_t expected;
  } cases[] = {
      {"no large change: the page size", 0, 0, true, 200},
      {"down by the large change", 150, 0, true, 150},
      {"up by the large change", 150, 500, false, 350},
      {"not beyond the end", 500, 850, true, 1000},
      {"not before the start", 500, 300, false, 0},
  };
  for (const auto& c : cases) {
    TInspectableScrollBar bar(Qt::Vertical);
    bar.setRange(0, 1000);
    bar.SetPageSize(200);
    bar.SetLargeChange(c.large);
    bar.setValue(c.from);
    bar.resize(16, 300);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    const QRect thumb = bar.Thumb();
    ASSERT_FALSE(thumb.isEmpty()) << c.name;
    const int x = thumb.center().x();
    // Aims halfway between the thumb and the end of the bar, leaving 20 pixels for the arrow
    // button. With a thumb ending at 80 the click below it falls at (80 + 300 - 20) / 2 = 180.
    const QPoint beside = c.below ? QPoint(x, (thumb.bottom() + 300 - 20) / 2) : QPoint(x, (thumb.top() + 20) / 2);
    ASSERT_FALSE(thumb.contains(beside)) << c.name;
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, beside);
    EXPECT_EQ(bar.value(), c.expected) << c.name;
    EXPECT_EQ(bar.PageSize(), 200) << c.name;
  }
}

// Puts a combo of 120 by 24 pixels at (10, 10) in a plain window, with item 1 current; the
// expected positions and indexes in the tests rest on these numbers.
class AdvComboBox : public ::testing::Test {
protected:
  void SetUp() override {
    SetMessageShell(&shell);
    SetUiKitServices(&services);
    for (const char* name : {"Arial", "Courier New", "Times New Roman", "A rather long font family name"})
      combo->addItem(name);
    combo->setCurrentIndex(1);
    combo->setGeometry(10, 10, 120, 24);
    window.resize(300, 200);
  }
  void TearDown() override {
    SetMessageShell(nullptr);
    SetUiKitServices(nullptr);
  }
  // Separate from SetUp so that a test can attach a hint and choose the place on the screen first.
  void ShowWindowAt(int x, int y) {
    window.move(x, y);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    combo->setFocus();
  }

  testsupport::TRecordingMessageShell shell;
  testsupport::TRecordingUiKitServices services;
  QWidget window;
  // The window is the parent and deletes the combo.
  TAdvComboBox* combo = new TAdvComboBox(&window);
};

TEST_F(AdvComboBox, DownOpensTheListAndEscapeAfterBrowsingKeepsTheValue) {
  ShowWindowAt(0, 0);
  QSignalSpy changes(combo, &QComboBox::currentIndexChanged);
  QTest::keyClick(combo, Qt::Key_Down);
  ASSERT_TRUE(combo->view()->isVisible());
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(shell.Sounds, std::vector<int>{410});
  EXPECT_GE(combo->DroppedWidth(), combo->fontMetrics().horizontalAdvance("A rather long font family name") + 10);
  // Two steps down move the highlight from 1 to 3 while the combo's own index stays at 1, so
  // Escape has nothing to undo and no change is signalled.
  QTest::keyClick(combo->view(), Qt::Key_Down);
  QTest::keyClick(combo->view(), Qt::Key_Down);
  QTest::keyClick(combo->view(), Qt::Key_Escape);
  // Lets work queued by the closing list run before the state is read.
  QApplication::processEvents();
  EXPECT_FALSE(combo->view()->isVisible());
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_TRUE(combo->IgnoreNextSelChange);

  // A choice made with Enter is taken.
  QTest::keyClick(combo, Qt::Key_Up);
  ASSERT_TRUE(combo->view()->isVisible());
  // Escape left the flag set; opening the list again clears it, so the choice that follows is not
  // ignored.
  EXPECT_FALSE(combo->IgnoreNextSelChange);
  QTest::keyClick(combo->view(), Qt::Key_Down);
  QTest::keyClick(combo->view(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_FALSE(combo->IgnoreNextSelChange);
}

TEST_F(AdvComboBox, HintFollowsTheHighlightBesideTheList) {
  std::vector<int> painted;
  auto* hint = new TComboBoxHint(combo, 160, 60, [&](QPainter&, TComboBoxHint*, int index) { painted.push_back(index); });
  ShowWindowAt(0, 0);
  QTest::keyClick(combo, Qt::Key_Down);
  ASSERT_TRUE(hint->isVisible());
  const QPoint comboOrigin = combo->mapToGlobal(QPoint(0, 0));
  // The hint touches the right edge of the dropped list, which can be wider than the combo, and
  // starts 24 pixels down, at the combo's lower edge.
  EXPECT_EQ(hint->geometry(), QRect(comboOrigin.x() + combo->DroppedWidth(), comboOrigin.y() + 24, 160, 60));
  EXPECT_EQ(hint->LastIndex, 1);
  QTest::keyClick(combo->view(), Qt::Key_Down);
  EXPECT_EQ(hint->LastIndex, 2);
  hint->grab();  // paints it
  ASSERT_FALSE(painted.empty());
  EXPECT_EQ(painted.back(), 2);
  QTest::keyClick(combo->view(), Qt::Key_Escape);
  EXPECT_FALSE(hint->isVisible());
}

TEST_F(AdvComboBox, HintGoesLeftNearTheScreensRightEdge) {
  auto* hint = new TComboBoxHint(combo, 160, 60, {});
  const TScreenRect screen = ActiveScreenRect();
  // The combo then begins 190 pixels from the screen's right edge. A hint of 160 would leave 30
  // for the list, so it has to go to the left of the combo instead.
  ShowWindowAt(screen.Left + screen.Width - 200, 0);
  QTest::keyClick(combo, Qt::Key_Down);
  ASSERT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->x(), combo->mapToGlobal(QPoint(0, 0)).x() - 160);
  QTest::keyClick(combo->view(), Qt::Key_Escape);
}

TEST_F(AdvComboBox, ToolbarListsObeyTheToolbarSettings) {
  QMainWindow other;  // not the main window
  auto* toolbar = other.addToolBar("Format");
  auto* toolCombo = new TAdvComboBox;
  toolCombo->addItems({"8", "10", "12"});
  toolbar->addWidget(toolCombo);
  auto* hint = new TComboBoxHint(toolCombo, 100, 40, {});
  // Turned off before the list opens; the hint is attached all the same and must stay hidden.
  services.Hints = false;
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  QApplication::setActiveWindow(&other);
  toolCombo->setFocus();
  QTest::keyClick(toolCombo, Qt::Key_Down);
  ASSERT_TRUE(toolCombo->view()->isVisible());
  EXPECT_FALSE(hint->isVisible());  // list hints are off
  QTest::keyClick(toolCombo->view(), Qt::Key_Escape);
  QApplication::processEvents();
  // Closing the list with Escape on a toolbar outside the main window is reported once.
  EXPECT_EQ(services.Cancelled, 1);

  // On the main window's own toolbar the toolbar manager is not told.
  SetMainFormWidget(&other);
  QTest::keyClick(toolCombo, Qt::Key_Down);
  QTest::keyClick(toolCombo->view(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(services.Cancelled, 1);
  // The main window pointer is shared by the program and this window dies with the test, so it is
  // withdrawn here.
  SetMainFormWidget(nullptr);
}

}  // namespace
