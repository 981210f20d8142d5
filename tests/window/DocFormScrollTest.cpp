// Scrolling by itself at the text area's border, the page hint of the vertical thumb, the caret
// as the window shows it, and where a new child window is placed.
#include <gtest/gtest.h>

#include "DocFormFixture.h"
#include "document/Par.h"
#include "document/StyleList.h"

namespace windowtest {
namespace {

class ScrollTest : public DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    for (int i = 0; i < 80; ++i) Par("line of text");
    Show(0, 0);
    Form().View().ScrollTo(0, 200);
    ASSERT_EQ(Form().View().ScrollY, 200);
  }
};

TEST(AutoScrollStep, IsFiveNinthsRoundedToTheNearest) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {9, 5}, {10, 6}, {18, 10}, {100, 56}};
  for (auto [distance, step] : cases) EXPECT_EQ(AutoScrollStep(distance), step) << distance;
}

TEST_F(ScrollTest, JustInsideTheBorderDoesNotScrollOnePixelFurtherScrollsByOne) {
  const TRect area = Form().TextArea();
  // Ten pixels inside the top edge: inside the deflated area, no timer.
  Form().CheckAutoScroll({area.Left + 50, area.Top + 10}, mkLButton);
  EXPECT_FALSE(Form().AutoScrollRunning());
  // One pixel further out: the timer runs at 10 ms and scrolls by step(1) = 1.
  Form().CheckAutoScroll({area.Left + 50, area.Top + 9}, mkLButton);
  ASSERT_TRUE(Form().AutoScrollRunning());
  ASSERT_FALSE(Host().Timers.empty());
  EXPECT_EQ(Host().Timers.back(), (std::pair<int32_t, int32_t>{3, 10}));
  Form().Timer(3);
  EXPECT_EQ(Form().View().ScrollY, 199);
  // Other timers are not auto-scrolling.
  Form().Timer(7);
  EXPECT_EQ(Form().View().ScrollY, 199);
  // Far below the bottom edge the step grows with the distance.
  Form().CheckAutoScroll({area.Left + 50, area.Bottom - 10 + 18}, mkLButton);
  Form().Timer(3);
  EXPECT_EQ(Form().View().ScrollY, 199 + 10);
}

TEST_F(ScrollTest, WhileTheSelectionIsDraggedTheViewWaitsForTheMouseToRest) {
  doctest::FakeHost host;
  RegisterDocHost(&host);
  const TRect area = Form().TextArea();
  Form().SetDraggingSelection(true);
  host.Tick = 1000;
  Form().CheckAutoScroll({area.Left + 50, area.Top - 20}, mkLButton);
  host.Tick = 1199;
  Form().Timer(3);
  EXPECT_EQ(Form().View().ScrollY, 200);
  // 200 ms after the last real move the view scrolls.
  host.Tick = 1200;
  Form().Timer(3);
  EXPECT_LT(Form().View().ScrollY, 200);
  // Without a drag of the selection it scrolls at once.
  const int32_t y = Form().View().ScrollY;
  Form().SetDraggingSelection(false);
  Form().CheckAutoScroll({area.Left + 50, area.Top - 20}, mkLButton);
  Form().Timer(3);
  EXPECT_LT(Form().View().ScrollY, y);
  RegisterDocHost(nullptr);
}

TEST_F(ScrollTest, CancelModeStopsTheTimerAndReleasesTheMouse) {
  const TRect area = Form().TextArea();
  Host().Capture = true;
  Form().CheckAutoScroll({area.Left - 5, area.Top + 40}, mkLButton);
  ASSERT_TRUE(Form().AutoScrollRunning());
  Form().FocusOut();
  EXPECT_FALSE(Form().AutoScrollRunning());
  EXPECT_FALSE(Host().Capture);
  ASSERT_FALSE(Host().Stopped.empty());
  EXPECT_EQ(Host().Stopped.back(), 3);
}

TEST_F(ScrollTest, LayingTheDocumentOutAgainEndsTheMouseMode) {
  const TRect area = Form().TextArea();
  Host().Capture = true;
  Form().CheckAutoScroll({area.Left + 40, area.Bottom + 5}, mkLButton);
  ASSERT_TRUE(Form().AutoScrollRunning());
  Form().View().RelayoutAll();
  EXPECT_FALSE(Form().AutoScrollRunning());
  EXPECT_FALSE(Host().Capture);
}

TEST(NextCascadePoint, MovesByAFrameAndComesBackNearTheEdge) {
  // The first child stands at the origin; each next one a step further.
  TPoint point = NextCascadePoint({40, 40}, 1, 30, 1000, 800);
  EXPECT_EQ(point, (TPoint{0, 0}));
  for (int32_t child = 2; child <= 5; ++child) point = NextCascadePoint(point, child, 30, 1000, 800);
  // The fifth child: four steps from the first.
  EXPECT_EQ(point, (TPoint{120, 120}));
  // Within 200 pixels of the area's edge it starts again.
  EXPECT_EQ(NextCascadePoint({560, 100}, 6, 30, 790, 800), (TPoint{0, 0}));
  EXPECT_EQ(NextCascadePoint({100, 370}, 6, 30, 1000, 600), (TPoint{0, 0}));
}

class ResizeTest : public DocFormTest {};

// In the draft view wrapped to the window the lines follow the window's width.
TEST_F(ResizeTest, ANarrowerWindowWrapsTheDraftViewAgain) {
  TPar* par = Lines(2);
  Form().View().SetViewMode(vmDraft2);
  Show();
  Host().Client = {0, 0, 600, 300};
  Form().Resized();
  Doc->EnsureParagraphLaidOut(par->Index);
  const int32_t wide = par->LineCount();
  Host().Client = {0, 0, 160, 300};
  Form().Resized();
  Doc->EnsureParagraphLaidOut(par->Index);
  EXPECT_GT(par->LineCount(), wide);
  // The text area follows the client, and the window was repainted.
  EXPECT_EQ(Form().TextArea().Right, 160 - Host().Bars.VerBar.Width());
  EXPECT_FALSE(Host().Invalidated.empty());
}

class PageHintTest : public DocFormTest {};

TEST_F(PageHintTest, AOnePageDocumentShowsNoHint) {
  Par("short");
  Show();
  Form().ThumbTracked(10);
  EXPECT_TRUE(Host().Hints.empty());
}

TEST_F(PageHintTest, NamesThePageAndTheHeadingsAboveIt) {
  // Body text keeps style 0; two heading styles follow it.
  TStyleList& styles = Doc->Styles();
  if (styles.Count() == 0) styles.AddNew()->BuiltinId = 0;
  TStyle* first = styles.AddNew();
  first->BuiltinId = bsHeading1;
  TStyle* second = styles.AddNew();
  second->BuiltinId = bsHeading1 + 1;
  const int32_t heading1 = first->Index(), heading2 = second->Index();
  TParFormat h1 = DefaultParFormat, h2 = DefaultParFormat;
  h1[psStyle] = heading1;
  h1[psOutlineLevel] = 0;
  h2[psStyle] = heading2;
  h2[psOutlineLevel] = 1;
  Par("Chapter", h1);
  for (int i = 0; i < 12; ++i) Par("body");
  Par("Section", h2);
  for (int i = 0; i < 30; ++i) Par("body");
  Show();
  ASSERT_GT(Doc->PageCount(), 2);
  // The thumb at the third page: the page, an empty line, then the outline indented.
  int32_t left, top, right, bottom;
  Form().View().GetPageRect(2, left, top, right, bottom);
  Form().ThumbTracked((top + bottom) / 2 - Form().TextArea().Height() / 2);
  ASSERT_FALSE(Host().Hints.empty());
  EXPECT_EQ(Host().Hints.back(), u"Page 3\r\rChapter\r       Section");
  Form().ThumbReleased();
  // On a narrow screen (2/5 of 200, less 6: 74 pixels, 12 characters) long lines are shortened.
  Host().Screen = 200;
  Form().ThumbTracked((top + bottom) / 2 - Form().TextArea().Height() / 2);
  EXPECT_EQ(Host().Hints.back(), u"Page 3\r\rChapter\r       Sect\u2026");
  Form().ThumbReleased();
  EXPECT_TRUE(Host().Hints.back().empty());
}

TEST_F(PageHintTest, TheCaretShowsOnlyWhenNothingIsSelectedAndTheWindowHasTheFocus) {
  Par("some text");
  Show(0, 3);
  Form().UpdateCaret();
  EXPECT_TRUE(Host().CaretCreated);
  EXPECT_TRUE(Form().CaretPending());
  Form().ShowCaretNow();
  EXPECT_TRUE(Host().CaretVisible);
  // A selection hides it at the next schedule.
  Doc->Edit.Selection.SetRange(0, 1, 0, 4);
  EXPECT_FALSE(Form().ScheduleShowCaret());
  Doc->Edit.Selection.SetRange(0, 3, 0, 3);
  Host().Focused = false;
  EXPECT_FALSE(Form().CanShowCaret());
}

}  // namespace
}  // namespace windowtest
