/*
 * Drives a pop-up list model without a window: the tests build it from item names, a row height, a
 * text width, a monitor and a requested point, feed it keys, letters, mouse points and repeat
 * ticks, and read back geometry, selection and scroll offset. Expected pixels follow from a
 * 3-pixel border and 20-pixel rows. Selection and scroll offset are both item indexes, and a key
 * that moves the selection out of the visible rows scrolls the list after it. The remembered place
 * and the sound sink live outside the model, so the fixture resets both around each test.
 */
#include "shell/BrowseList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/MessageServices.h"
#include "support/RecordingSystemSounds.h"

namespace {

// Gives whole limits: 2/3 of the width is 800 and 3/4 of the height is 600.
constexpr TRect kBrowseMonitor{0, 0, 1200, 800};

// The zero padding keeps names equal at equal indexes whatever the count: index 39 is Mark039 in a
// list of 45 as in one of 100. The test of the remembered place depends on that.
std::vector<AnsiString> BrowseNames(int count, const std::string& prefix = "Mark") {
  std::vector<AnsiString> names;
  for (int i = 0; i < count; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", i);
    names.push_back(prefix + number);
  }
  return names;
}

// The middle of a rectangle.
TPoint MiddleOf(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

class BrowseListTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The remembered place outlives a list, so one left by an earlier test could make a list with
    // matching names open scrolled.
    BrowseListMemory() = {};
    SetSystemSounds(&sounds);
  }
  void TearDown() override {
    // The sink is a member of this fixture, so the global pointer has to go before the fixture is
    // destroyed.
    SetSystemSounds(nullptr);
    BrowseListMemory() = {};
  }
  testsupport::TRecordingSystemSounds sounds;
};

TEST_F(BrowseListTest, AShortListShowsEveryItemWithoutScrollButtons) {
  TBrowseListModel list(BrowseNames(5), 20, 100, kBrowseMonitor, {50, 60});
  EXPECT_FALSE(list.HasArrows());
  EXPECT_EQ(list.Width(), 140) << "the widest text + 40";
  // Five rows of 20 plus the border above and below make 106, under the limit of 600, so no
  // buttons are needed.
  EXPECT_EQ(list.Height(), 5 * 20 + 6);
  EXPECT_EQ(list.Visible(), 5);
  EXPECT_EQ(list.ItemArea(), (TRect{3, 3, 137, 103}));
  EXPECT_EQ(list.ItemRect(2), (TRect{3, 43, 137, 63}));
  EXPECT_EQ(list.Position(), (TPoint{50, 60}));
  EXPECT_FALSE(list.ButtonEnabled(TBrowseListModel::kLineDown));
  EXPECT_EQ(list.Selected(), 0);
  // The text width of 5000 is cut to 2/3 of 1200 before the 40 is added, not after.
  EXPECT_EQ(TBrowseListModel(BrowseNames(5), 20, 5000, kBrowseMonitor, {0, 0}).Width(), 800 + 40) << "at most 2/3 of the monitor";
}

TEST_F(BrowseListTest, AListLongerThanThreeQuartersOfTheMonitorGetsTwoRowsOfButtons) {
  // 3/4 of 800 = 600 < 100 x 20 + 6: (600 - 6) div 20 = 29 rows, two of them buttons.
  TBrowseListModel list(BrowseNames(100), 20, 100, kBrowseMonitor, {10, 10});
  ASSERT_TRUE(list.HasArrows());
  EXPECT_EQ(list.Visible(), 27);
  EXPECT_EQ(list.Height(), 29 * 20 + 6);
  // The upper row has two 20-pixel squares at the left and the line button fills the rest, 43 to
  // 137. The lower row mirrors it and starts at 3 + 28 x 20 = 563.
  EXPECT_EQ(list.Button(TBrowseListModel::kFirstPage), (TRect{3, 3, 23, 23}));
  EXPECT_EQ(list.Button(TBrowseListModel::kPageUp), (TRect{23, 3, 43, 23}));
  EXPECT_EQ(list.Button(TBrowseListModel::kLineUp), (TRect{43, 3, 137, 23}));
  EXPECT_EQ(list.Button(TBrowseListModel::kLineDown), (TRect{3, 563, 97, 583}));
  EXPECT_EQ(list.Button(TBrowseListModel::kPageDown), (TRect{97, 563, 117, 583}));
  EXPECT_EQ(list.Button(TBrowseListModel::kLastPage), (TRect{117, 563, 137, 583}));
  EXPECT_EQ(list.ItemArea(), (TRect{3, 23, 137, 563}));
  EXPECT_EQ(list.ItemRect(0).Top, 23) << "below the upper buttons";
  EXPECT_FALSE(list.ButtonEnabled(TBrowseListModel::kLineUp)) << "at the top";
  EXPECT_TRUE(list.ButtonEnabled(TBrowseListModel::kLineDown));
  // The result tells whether the list moved. The largest top is 100 - 27 = 73, with item 99 in the
  // last visible row.
  EXPECT_TRUE(list.ScrollBy(TBrowseListModel::kLastPage));
  EXPECT_EQ(list.Top(), 73);
  EXPECT_FALSE(list.ButtonEnabled(TBrowseListModel::kPageDown));
  EXPECT_TRUE(list.ButtonEnabled(TBrowseListModel::kFirstPage));
  EXPECT_FALSE(list.ScrollBy(TBrowseListModel::kLineDown)) << "nothing more below";
  EXPECT_TRUE(list.ScrollBy(TBrowseListModel::kPageUp));
  // A page moves by 27 - 1 = 26 rows, so one row of the old page stays in view.
  EXPECT_EQ(list.Top(), 73 - 26);
}

TEST_F(BrowseListTest, TheWindowStaysInsideTheMonitor) {
  // Five items make a window of 140 x 106, a hundred one of 140 x 586. At y 780 the tall one ends
  // at the point, so its top is 194. At y 300 that would put its top above the monitor, so it
  // stands on the bottom edge instead, at 214.
  struct TCase {
    TPoint at;
    int count;
    TPoint expected;
  } cases[] = {
      {{1150, 100}, 5, {1060, 100}},  // moved left from the right edge
      {{-30, 100}, 5, {0, 100}},      // never left of the monitor
      {{10, 780}, 100, {10, 780 - 586}},  // no room below: its bottom at the point
      {{10, 300}, 100, {10, 800 - 586}},  // the point higher than the window is tall: at the bottom
      {{10, 790}, 5, {10, 790 - 106}},
  };
  for (const TCase& c : cases) {
    TBrowseListModel list(BrowseNames(c.count), 20, 100, kBrowseMonitor, c.at);
    EXPECT_EQ(list.Position(), c.expected) << c.at.X << "," << c.at.Y;
  }
}

TEST_F(BrowseListTest, TheNextListStandsWhereTheLastOneWasWhenItsItemsAreTheSame) {
  {
    TBrowseListModel list(BrowseNames(100), 20, 100, kBrowseMonitor, {0, 0});
    list.Select(39);  // the 40th
    EXPECT_EQ(list.Top(), 39 - 27 + 1) << "scrolled until it shows at the bottom";
    list.Remember();
  }
  {
    TBrowseListModel again(BrowseNames(100), 20, 100, kBrowseMonitor, {0, 0});
    EXPECT_EQ(again.Top(), 13);
    EXPECT_EQ(again.Selected(), 39);
  }
  // One more bookmark before it: the names at both places differ, the list starts at its top.
  std::vector<AnsiString> added = BrowseNames(100);
  // Every name moves down by one: index 13 now holds Mark012 and index 39 holds Mark038.
  added.insert(added.begin(), "Aardvark");
  TBrowseListModel shifted(added, 20, 100, kBrowseMonitor, {0, 0});
  EXPECT_EQ(shifted.Top(), 0);
  EXPECT_EQ(shifted.Selected(), 0);
  // Fewer items, the same names: restored while a page still fits below the remembered top.
  TBrowseListModel fewer(BrowseNames(45), 20, 100, kBrowseMonitor, {0, 0});
  // 45 rows need 906 pixels, more than 600, so again 27 items show, and 13 + 27 = 40 is within 45.
  EXPECT_EQ(fewer.Top(), 13);
  EXPECT_EQ(fewer.Selected(), 39);
  TBrowseListModel shorter(BrowseNames(35), 20, 100, kBrowseMonitor, {0, 0});
  EXPECT_EQ(shorter.Top(), 0) << "13 + 27 items do not fit";
  EXPECT_EQ(shorter.Selected(), 0);
}

TEST_F(BrowseListTest, KeysMoveTheSelectionAndEnterChooses) {
  TBrowseListModel list(BrowseNames(100), 20, 100, kBrowseMonitor, {0, 0});
  EXPECT_EQ(list.Key(TBrowseKey::Up), TBrowseAction::None);
  EXPECT_EQ(list.Selected(), 0);
  // Row 26 is the last of the 27 visible ones, so the list scrolls with the next Down, not yet
  // here.
  list.Key(TBrowseKey::PageDown);
  EXPECT_EQ(list.Selected(), 26) << "a page less one";
  list.Key(TBrowseKey::Down);
  EXPECT_EQ(list.Selected(), 27);
  EXPECT_EQ(list.Top(), 1) << "scrolled into view";
  list.Key(TBrowseKey::End);
  EXPECT_EQ(list.Selected(), 99);
  EXPECT_EQ(list.Top(), 73);
  // 99 - 26 = 73, which is already the top row.
  list.Key(TBrowseKey::PageUp);
  EXPECT_EQ(list.Selected(), 73);
  list.Key(TBrowseKey::Home);
  EXPECT_EQ(list.Selected(), 0);
  EXPECT_EQ(list.Top(), 0);
  EXPECT_EQ(list.Key(TBrowseKey::Enter), TBrowseAction::Choose);
  EXPECT_EQ(list.Key(TBrowseKey::Escape), TBrowseAction::Close);
}

TEST_F(BrowseListTest, TypingSelectsTheFirstItemThatBeginsSoAndANonMatchingLetterBeepsAndClears) {
  TBrowseListModel list({"Alpha", "beta", "Bravo", "charlie"}, 20, 100, kBrowseMonitor, {0, 0});
  // Both "beta" and "Bravo" match, and the earlier item wins.
  list.Type('B');
  EXPECT_EQ(list.Selected(), 1) << "case is ignored";
  EXPECT_EQ(list.Typed(), "B");
  list.Type('r');
  EXPECT_EQ(list.Selected(), 2);
  EXPECT_EQ(list.CaretPrefix(), "Br");
  EXPECT_TRUE(sounds.Beeps.empty());
  // Nothing begins with "Brx". Because the typed text is emptied, the next letter starts a new
  // search instead of extending the failed one.
  list.Type('x');
  EXPECT_EQ(list.Typed(), "");
  EXPECT_EQ(list.Selected(), 2) << "the selection stays";
  EXPECT_EQ(sounds.Beeps.size(), 1u);
  list.Type('c');
  EXPECT_EQ(list.Selected(), 3) << "a fresh beginning";
  list.Key(TBrowseKey::Home);
  EXPECT_EQ(list.CaretPrefix(), "") << "the selected item no longer begins with the typed text";
}

TEST_F(BrowseListTest, HoldingTheLineDownButtonRepeatsAndAShortClickScrollsOnceOnRelease) {
  TBrowseListModel list(BrowseNames(100), 20, 100, kBrowseMonitor, {0, 0});
  const TPoint down = MiddleOf(list.Button(TBrowseListModel::kLineDown));
  // A short click: pressed and released before the second tick.
  EXPECT_TRUE(list.MouseDown(down.X, down.Y)) << "the window captures the mouse";
  // The test calls the ticks itself, so the outcome does not depend on a real timer.
  list.RepeatTick(down.X, down.Y);
  EXPECT_EQ(list.Top(), 0) << "the first tick waits";
  EXPECT_EQ(list.MouseUp(down.X, down.Y), TBrowseAction::None);
  EXPECT_EQ(list.Top(), 1);
  // Held: every tick from the second scrolls; the release adds nothing.
  list.MouseDown(down.X, down.Y);
  // The first of the five ticks waits and the other four scroll one line each.
  for (int tick = 0; tick < 5; ++tick) list.RepeatTick(down.X, down.Y);
  EXPECT_EQ(list.Top(), 1 + 4);
  // A y of 2 lies in the top border, outside the button, so this tick does not scroll although the
  // button is still held.
  list.RepeatTick(down.X, 2);
  EXPECT_EQ(list.Top(), 5) << "the pointer left the button";
  list.MouseUp(down.X, down.Y);
  EXPECT_EQ(list.Top(), 5);
  EXPECT_EQ(list.PressedButton(), TBrowseListModel::kNoButton);
  // Released away from the button: no scroll.
  list.MouseDown(down.X, down.Y);
  list.MouseUp(down.X, 2);
  EXPECT_EQ(list.Top(), 5);
  // The page buttons scroll on release too.
  const TPoint page = MiddleOf(list.Button(TBrowseListModel::kPageDown));
  list.MouseDown(page.X, page.Y);
  list.MouseUp(page.X, page.Y);
  EXPECT_EQ(list.Top(), 5 + 26);
}

TEST_F(BrowseListTest, TheMouseSelectsByHoverAndChoosesOnRelease) {
  TBrowseListModel list(BrowseNames(5), 20, 100, kBrowseMonitor, {0, 0});
  // The point is on row 2, which spans 43 to 63, so it is the missing press that prevents a
  // choice.
  EXPECT_EQ(list.MouseUp(20, 50), TBrowseAction::None) << "a release without a press here";
  list.MouseMove(20, 3 + 2 * 20 + 5);
  EXPECT_EQ(list.Selected(), 2);
  // Pressing an item selects it at once but returns false, unlike a press on a scroll button,
  // which asks for the mouse capture.
  EXPECT_FALSE(list.MouseDown(20, 3 + 3 * 20 + 5));
  EXPECT_EQ(list.Selected(), 3);
  EXPECT_EQ(list.MouseUp(20, 3 + 3 * 20 + 5), TBrowseAction::Choose);
  list.MouseDown(20, 3 + 3 * 20 + 5);
  EXPECT_EQ(list.MouseUp(1, 1), TBrowseAction::None) << "released on the border";
}

}  // namespace
