// Caret moves, selection repaints and statistics on a laid-out document with a window: the
// fixed-advance fonts make every character 8 pixels wide and every line equally high.
#include <gtest/gtest.h>

#include <algorithm>

#include "document/PaginationFixture.h"
#include "editing/CaretMoves.h"
#include "editing/Selection.h"
#include "editing/Statistics.h"
#include "core/GlobalObjects.h"
#include "platform/RecordingCanvas.h"
#include "platform/Region.h"
#include "platform/ServiceBitmap.h"

namespace {

// A page of 20 lines of 20 characters with one paragraph of 6 lines of four words.
class LaidOutEditingTest : public pagination::PaginationTest {
protected:
  void SetUp() override {
    Windowless = false;
    PaginationTest::SetUp();
    SetPage(Doc->SectionAt(0), 20, 20);
    Long = Lines(6);
    PaginateAll();
    ASSERT_EQ(Doc->PageCount(), 1);
    ASSERT_EQ(Long->LineCount(), 6);
    // The document painter composes into a bitmap of the window's size whose canvas records.
    TServiceBitmap::SetCanvasFactory([](TServiceBitmap&) { return std::make_unique<TRecordingCanvas>(); });
    SavedBitmap = ServiceBitmap;
    ServiceBitmap = &Bitmap;
  }
  void TearDown() override {
    ServiceBitmap = SavedBitmap;
    TServiceBitmap::SetCanvasFactory(nullptr);
    PaginationTest::TearDown();
  }
  TFixedDocView& View() { return Shown->Window; }
  const TLine& Line(int32_t i) const { return *Long->Lines[static_cast<size_t>(i)]; }

  TPar* Long = nullptr;
  TServiceBitmap Bitmap{800, 600};
  TServiceBitmap* SavedBitmap = nullptr;
};

TEST_F(LaidOutEditingTest, TheCaretIsPlacedAtItsCharacter) {
  View().Focused = true;
  MoveCaret(*Doc, Long->Index, 3, 0, 0);
  ASSERT_TRUE(View().CaretCreated);
  const TPoint first = View().CaretPos;
  MoveCaret(*Doc, Long->Index, 5, 0, 0);
  EXPECT_EQ(View().CaretPos.X, first.X + 16);  // two characters on
  EXPECT_EQ(View().CaretPos.Y, first.Y);
  // On the next line: the same x at the line's start, one line lower.
  MoveCaret(*Doc, Long->Index, Line(1).FirstChar + 3, 0, 1);
  EXPECT_EQ(View().CaretPos.X, first.X);
  EXPECT_GT(View().CaretPos.Y, first.Y);
  EXPECT_EQ(Doc->Edit.Caret.Line, 1);
}

TEST_F(LaidOutEditingTest, ASelectionChangeRepaintsOnlyTheBandsOfItsLines) {
  View().Copied.clear();
  SetSelection(*Doc, Long->Index, Line(2).FirstChar, 0, Line(2).FirstChar + 4, Long->Index);
  ASSERT_FALSE(View().Copied.empty());
  TRegion copied;
  for (const TRect& r : View().Copied) copied.Unite(r);
  const TRect bounds = copied.Bounds();
  EXPECT_LT(bounds.Height(), 6 * Line(0).Height);  // not the whole text
  // Extending by a word repaints the added part's lines only; a caret in the same place
  // repaints what was selected.
  View().Copied.clear();
  SetSelection(*Doc, Long->Index, Line(2).FirstChar, 0, Line(2).FirstChar + 9, Long->Index);
  EXPECT_FALSE(View().Copied.empty());
  View().Copied.clear();
  Deselect(*Doc, 0);
  EXPECT_FALSE(View().Copied.empty());
}

TEST_F(LaidOutEditingTest, StatisticsCountTheLaidOutLinesAndPages) {
  Par("Second paragraph.");
  PaginateAll();
  TDocStatistics stats;
  ComputeStatistics(*Doc, stats);
  EXPECT_EQ(stats.Pages, 1);
  EXPECT_EQ(stats.Paragraphs, 2);
  EXPECT_EQ(stats.Lines, 7);
  EXPECT_EQ(stats.Words, 26);
  // A selection from the middle of line 1 to the start of line 3 touches lines 1 and 2.
  Doc->Edit.Selection.SetRange(Long->Index, Line(1).FirstChar + 2, Long->Index, Line(3).FirstChar);
  ComputeStatistics(*Doc, stats);
  EXPECT_EQ(stats.Lines, 2);
  EXPECT_EQ(stats.Paragraphs, 1);
}

}  // namespace
