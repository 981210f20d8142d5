// The side panel's rules: the width the edge may be dragged to, the page switch and the format
// picker, the top row that keeps a highlighted item in view, and the places kept per document.
#include "shell/toolbars/ControlBoardModel.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Options.h"
#include "support/RecordingControlBoardHost.h"

namespace {

// The model keeps its width and page in the program's global options, so each test saves them
// first and puts them back.
class ControlBoardModelTest : public ::testing::Test {
protected:
  void SetUp() override { Saved = Options(); }
  void TearDown() override { Options() = Saved; }
  TOptions Saved;
  testsupport::TRecordingControlBoardHost Host;
};

TEST_F(ControlBoardModelTest, TheWidthStaysBetween172AndHalfTheScreen) {
  // The upper limit is half the screen, 1920 / 2 = 960, and the lower limit wins when the two
  // cross: half of 300 is 150, so the width is still 172.
  struct Case {
    int32_t Width, Screen, Kept;
  } cases[] = {{100, 1920, 172}, {172, 1920, 172}, {500, 1920, 500}, {960, 1920, 960},
               {1200, 1920, 960}, {300, 300, 172}, {-5, 1024, 172}};
  TControlBoardModel board(Host);
  for (const Case& c : cases) {
    EXPECT_EQ(board.SetWidth(c.Width, c.Screen), c.Kept) << c.Width << " on " << c.Screen;
    EXPECT_EQ(Options().View.ControlBoardWidth, c.Kept);
    EXPECT_EQ(board.Width(), c.Kept);
  }
  // Written past SetWidth on purpose: the lower limit has to hold when the value is read as well.
  Options().View.ControlBoardWidth = 20;  // a damaged setting
  EXPECT_EQ(board.Width(), 172);
}

TEST_F(ControlBoardModelTest, LeavingForAnotherPageEndsTheFormatPickerButTheFormatPalettePageKeepsIt) {
  TControlBoardModel board(Host);
  Host.Tool = TControlBoardModel::kFormatPicker;
  board.SetPage(cbpFormatPalette);
  EXPECT_TRUE(Host.Commands.empty());
  EXPECT_EQ(Options().View.ControlBoardTab, cbpFormatPalette);
  board.SetPage(cbpLists);
  // Leaving the palette page while the picker is the current tool sends command 700, once, to
  // switch it off.
  EXPECT_EQ(Host.Commands, std::vector<int32_t>{700});
  EXPECT_EQ(board.Page(), cbpLists);
  // Another tool is left alone.
  Host.Tool = 2;
  board.SetPage(cbpStyles);
  // The count is still the one command from before, so changing pages with tool 2 sent nothing.
  EXPECT_EQ(Host.Commands.size(), 1u);
  // A page number outside the pages is moved to the nearest end, both when set, as 12 here, and
  // when read from the options, as -3 below.
  board.SetPage(12);
  EXPECT_EQ(board.Page(), cbpClipLibrary);
  Options().View.ControlBoardTab = -3;
  EXPECT_EQ(board.Page(), cbpHeadings);
}

TEST_F(ControlBoardModelTest, TheTopRowMovesOnlyAsFarAsTheHighlightedItemNeeds) {
  struct Case {
    int32_t Item, Top, Rows, Expected;
    const char* Why;
  } cases[] = {
      {3, 10, 5, 3, "above: the item becomes the top"},
      {12, 10, 5, 10, "in view: unchanged"},
      {14, 10, 5, 10, "the last visible row: unchanged"},
      {15, 10, 5, 11, "just below: the last visible row"},
      {40, 10, 5, 36, "far below"},
      {-1, 7, 5, 7, "no item"},
      {4, 0, 0, 4, "no room: one row"},
  };
  // An item below the view becomes the last visible row, at item - rows + 1: 15 - 5 + 1 = 11 and
  // 40 - 5 + 1 = 36. Zero rows count as one, so item 4 gives 4.
  for (const Case& c : cases) EXPECT_EQ(TControlBoardModel::TopIndexFor(c.Item, c.Top, c.Rows), c.Expected) << c.Why;
}

TEST_F(ControlBoardModelTest, AListOfColumnsMovesInWholeColumns) {
  // Four rows a column, two columns in view: eight items.
  struct Case {
    int32_t Item, Top, Expected;
    const char* Why;
  } cases[] = {
      {5, 8, 4, "above: the top of the item's column"},
      {3, 8, 0, "above, first column"},
      {10, 8, 8, "in view"},
      {15, 8, 8, "the last item in view"},
      {16, 8, 12, "one beyond: a column further"},
      {21, 8, 16, "beyond: its column the last in view"},
      {19, 8, 12, "the end of the next column"},
  };
  // The top always lands on the first item of a column, a multiple of 4. Item 5 is in the column
  // starting at 4. Item 21 is in the column starting at 20, which has to be the last of two in
  // view, so the top is 16.
  for (const Case& c : cases)
    EXPECT_EQ(TControlBoardModel::TopIndexInColumns(c.Item, c.Top, 4, 2), c.Expected) << c.Why;
}

TEST_F(ControlBoardModelTest, EachDocumentKeepsItsOwnPlaceOnEachPage) {
  TControlBoardModel board(Host);
  // PlaceOf hands out a reference to the stored place, which is how a test can write through it.
  // The highlighted item comes first in the braces, then the top row.
  board.PlaceOf(1, cbpStyles) = {4, 2};
  board.PlaceOf(2, cbpStyles).Highlighted = 7;
  board.PlaceOf(1, cbpLists).Highlighted = 1;
  EXPECT_EQ(board.PlaceOf(1, cbpStyles).Highlighted, 4);
  EXPECT_EQ(board.PlaceOf(1, cbpStyles).Top, 2);
  EXPECT_EQ(board.PlaceOf(2, cbpStyles).Highlighted, 7);
  EXPECT_EQ(board.PlaceOf(2, cbpLists).Highlighted, -1) << "nothing highlighted yet";
  // Drops the document's places on every page at once; asking for them again gives fresh ones with
  // -1, and document 2 keeps its own.
  board.ForgetDocument(1);
  EXPECT_EQ(board.PlaceOf(1, cbpStyles).Highlighted, -1);
  EXPECT_EQ(board.PlaceOf(1, cbpLists).Highlighted, -1);
  EXPECT_EQ(board.PlaceOf(2, cbpStyles).Highlighted, 7);
}

TEST_F(ControlBoardModelTest, PageRowsEndAtTheirFirstEmptyPlace) {
  EXPECT_EQ(TControlBoardModel::PageCommands(cbpSections).size(), 5u);
  EXPECT_EQ(TControlBoardModel::PageCommands(cbpLists).size(), 6u);
  const std::vector<int32_t> palette = TControlBoardModel::PageCommands(cbpFormatPalette);
  // Has to hold before the entry at index 5 is read. The separator counts as an entry of the row,
  // so the size isn't the number of commands.
  ASSERT_EQ(palette.size(), 7u);
  EXPECT_EQ(palette[5], TControlBoardModel::kSeparator);
  EXPECT_TRUE(TControlBoardModel::PageCommands(7).empty());
  EXPECT_EQ(TControlBoardModel::PageIssue(cbpStyles), 0);
  EXPECT_EQ(TControlBoardModel::PageIssue(cbpFormatPalette), 0);
  EXPECT_EQ(TControlBoardModel::PageIssue(cbpSections), 0);
  EXPECT_EQ(TControlBoardModel::PageIssue(cbpLists), 0);
  EXPECT_EQ(TControlBoardModel::PageIssue(cbpBookmarks), 0);
  EXPECT_EQ(TControlBoardModel::PageIssue(cbpClipLibrary), 0);
}

}  // namespace
