// Scrolling by itself at the text area's border, the page hint of the vertical thumb, the caret
// as the window shows it, and where a new child window is placed.
#include <gtest/gtest.h>

#include <string>

#include "DocFormFixture.h"
#include "MouseTestSupport.h"
#include "editing/EditDispatcher.h"
#include "editing/UndoHistory.h"
#include "document/CharFormat.h"
#include "editing/EditingStartUp.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "support/RecordingRulerFeedback.h"
#include "window/Ruler.h"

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

TEST_F(ScrollTest, TheScrollBarsScrollTheViewAndCloseTheListsAtTheCaret) {
  struct Case {
    bool Vertical;
    int32_t Position;
  };
  for (const Case& c : {Case{true, 120}, Case{false, 0}}) {
    Helpers.ClosedFor.clear();
    if (c.Vertical)
      Form().VerticalBarChanged(c.Position);
    else
      Form().HorizontalBarChanged(c.Position);
    EXPECT_EQ(c.Vertical ? Form().View().ScrollY : Form().View().ScrollX, c.Position);
    EXPECT_EQ(Helpers.ClosedFor, std::vector<TDoc*>{Doc.get()}) << c.Vertical;
  }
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

// The mouse held below the text area while it selects: every tick scrolls the view and the
// selection grows to the text now under the resting mouse, at an even pace.
TEST_F(ScrollTest, ASelectionHeldBeyondTheEdgeGrowsAsTheViewScrolls) {
  // The editing side's own caret moves: the selection is the real one.
  RegisterWindowEditing(nullptr);
  const TRect area = Form().TextArea();
  // Two characters into a line half-way down the text area (the lines all start alike).
  const TPoint press{mousetest::CharBoundaryPoint(Form(), *Doc, 0, 2).X, area.Top + area.Height() / 2};
  Form().LButtonDown({press, mkLButton, false, 1000});
  const int32_t pressed = Doc->Edit.Caret.Par;
  const TPoint below{press.X, area.Bottom + 8};
  Form().MouseMove({below, mkLButton, false, 0});
  ASSERT_TRUE(Form().AutoScrollRunning());
  ASSERT_TRUE(Doc->Edit.HasSelection());
  const int32_t firstEnd = Doc->Edit.Selection.GetRange(0)->End.Par;
  int32_t lastEnd = firstEnd;
  int32_t lastY = Form().View().ScrollY;
  std::vector<int32_t> steps;
  for (int tick = 0; tick < 20; ++tick) {
    Form().Timer(3);
    // The selection reaches the text now under the resting mouse (between two pages it keeps
    // its end).
    TDocHitInfo under;
    Form().HitTest(below.X, below.Y, under);
    const int32_t end = Doc->Edit.Selection.GetRange(0)->End.Par;
    EXPECT_EQ(end, under.HasPosition() ? under.Position.Par : lastEnd) << tick;
    lastEnd = end;
    EXPECT_EQ(Doc->Edit.Selection.GetRange(0)->Start.Par, pressed) << tick;
    steps.push_back(Form().View().ScrollY - lastY);
    lastY = Form().View().ScrollY;
  }
  // 18 pixels beyond the deflated area: 10 pixels a tick, every tick.
  EXPECT_EQ(steps, std::vector<int32_t>(20, 10));
  EXPECT_GT(lastEnd, firstEnd);
  EXPECT_TRUE(Form().AutoScrollRunning());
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

// A ruler's drag beyond the ruler's end scrolls the view on the auto-scroll timer (the tick is
// called here, never waited for): the scale follows the view, the dragged margin the pointer's
// place on the page, and the guide line stands once, where the margin is now. Back over the
// ruler, or at the drag's end, the timer stops.
class RulerAutoScrollTest : public ScrollTest {
protected:
  // The rulers span the window from its left (top) edge; the snapshot sees the text area so.
  TRulerSnapshot Snapshot() { return TakeRulerSnapshot(*Doc, Form().View(), Form().TextArea()); }
  void ShowAgain(TRuler& ruler) {
    ruler.Clear();
    ASSERT_TRUE(ruler.Update(Snapshot()));
  }
  int32_t Edge(const TRuler& ruler, bool first) const {
    int32_t a = 0, b = 0;
    ruler.CoreEdges(a, b);
    return first ? a : b;
  }
  testsupport::TRecordingRulerFeedback Feedback;
};

TEST_F(RulerAutoScrollTest, TheRightMarginDraggedBeyondTheHorizontalRulerScrollsTheViewRight) {
  TRuler ruler(false, Feedback);
  const int32_t length = Form().TextArea().Right;
  // At 400 % the page is wider than the window.
  Form().View().SetZoom(400);
  ShowAgain(ruler);
  // The right margin's edge 80 pixels inside the ruler's end, the page going on beyond it.
  Form().View().ScrollTo(Form().View().ScrollX + Edge(ruler, false) - (length - 80), Form().View().ScrollY);
  ShowAgain(ruler);
  const int32_t grip = Edge(ruler, false) + 1;
  ASSERT_EQ(grip, length - 79);
  ASSERT_EQ(ruler.HitTest({grip, 10}).Kind, rhRightMarginGrip);
  ASSERT_TRUE(ruler.LButtonDown(*Doc, {grip, 10}));
  Form().SetRulerDragging(true);

  // 18 pixels beyond the end: the timer starts; each tick scrolls by step(18) = 10 pixels.
  const TPoint beyond{length + 18, 10};
  ruler.MouseMove(beyond, true);
  Form().CheckRulerAutoScroll(ruler, beyond, length, true);
  ASSERT_TRUE(Form().AutoScrollRunning());
  EXPECT_EQ(Host().Timers.back(), (std::pair<int32_t, int32_t>{3, 10}));
  const int32_t x = Form().View().ScrollX;
  const int32_t margin = ruler.Snapshot().Page.Right;
  Form().Timer(3);
  EXPECT_EQ(Form().View().ScrollX, x + 10);
  EXPECT_EQ(ruler.Snapshot().ScrollX, x + 10) << "the scale follows the view";
  ASSERT_GT(margin, RulerTwips(ruler.Snapshot(), 10)) << "the pointer lies over the page's margin";
  EXPECT_NEAR(ruler.Snapshot().Page.Right, margin - RulerTwips(ruler.Snapshot(), 10), 10)
      << "the margin follows the pointer's place on the page";
  EXPECT_EQ(Feedback.Lines(false), std::vector<int32_t>{Edge(ruler, false)}) << "one guide line, at the new edge";
  EXPECT_TRUE(ruler.Dragging());

  // Ticks go on until the view can go no further; the margin never passes the page's edge.
  int32_t last = -1;
  for (int tick = 0; tick < 1000 && Form().View().ScrollX != last; ++tick) {
    last = Form().View().ScrollX;
    Form().Timer(3);
  }
  EXPECT_EQ(Form().View().ScrollX, last) << "the view stopped at its end";
  EXPECT_GE(ruler.Snapshot().Page.Right, 0);

  // Back over the ruler the timer stops; out again it runs until the drag ends.
  const TPoint inside{length - 30, 10};
  ruler.MouseMove(inside, true);
  Form().CheckRulerAutoScroll(ruler, inside, length, true);
  EXPECT_FALSE(Form().AutoScrollRunning());
  Form().CheckRulerAutoScroll(ruler, {-5, 10}, length, true);
  ASSERT_TRUE(Form().AutoScrollRunning());
  ruler.CancelDrag();
  Form().SetRulerDragging(false);
  EXPECT_FALSE(Form().AutoScrollRunning());
  EXPECT_EQ(Host().Stopped.back(), 3);
  EXPECT_TRUE(Feedback.Lines(false).empty()) << "the guide line is erased";
}

TEST_F(RulerAutoScrollTest, TheVerticalRulerScrollsOnlyWhileTheMarginEdgeIsAtItsEnd) {
  TRuler ruler(true, Feedback);
  const int32_t length = Form().TextArea().Bottom;
  Form().View().SetZoom(200);
  const int32_t x = Form().View().ScrollX;
  Form().View().ScrollTo(x, 0);
  ShowAgain(ruler);
  // The page's bottom edge 60 pixels above the ruler's end.
  const int32_t bottomMargin = RulerPixels(ruler.Snapshot(), ruler.Snapshot().Page.Bottom);
  const int32_t edge = length - 60 - bottomMargin;
  Form().View().ScrollTo(x, Form().View().ScrollY + Edge(ruler, false) - edge);
  ShowAgain(ruler);
  ASSERT_EQ(Edge(ruler, false), edge);
  ASSERT_EQ(ruler.HitTest({10, edge + 1}).Kind, rhBottomMarginGrip);
  ASSERT_TRUE(ruler.LButtonDown(*Doc, {10, edge + 1}));
  Form().SetRulerDragging(true);
  // Below the ruler the bottom margin goes to the page's edge, well inside the ruler: the view
  // stays.
  const int32_t y = Form().View().ScrollY;
  const TPoint below{10, length + 30};
  ruler.MouseMove(below, true);
  EXPECT_GE(length - Edge(ruler, false), 20);
  Form().CheckRulerAutoScroll(ruler, below, length, true);
  ASSERT_TRUE(Form().AutoScrollRunning());
  Form().Timer(3);
  EXPECT_EQ(Form().View().ScrollY, y) << "nothing of the page lies below";
  ruler.CancelDrag();
  Form().SetRulerDragging(false);

  // The top margin's edge 40 pixels below the ruler's top, the page's top above the window.
  Form().View().ScrollTo(x, 0);
  ShowAgain(ruler);
  Form().View().ScrollTo(x, Edge(ruler, true) - 40);
  ShowAgain(ruler);
  ASSERT_EQ(Edge(ruler, true), 40);
  ASSERT_EQ(ruler.HitTest({10, 38}).Kind, rhTopMarginGrip);
  ASSERT_TRUE(ruler.LButtonDown(*Doc, {10, 38}));
  Form().SetRulerDragging(true);
  // Above the ruler the top margin comes up to the pointer, its edge above the ruler's top: the
  // view scrolls up by step(12) = 7 and the margin follows.
  const TPoint above{10, -12};
  ruler.MouseMove(above, true);
  ASSERT_LT(Edge(ruler, true), 20);
  Form().CheckRulerAutoScroll(ruler, above, length, true);
  const int32_t scrolled = Form().View().ScrollY;
  const int32_t margin = ruler.Snapshot().Page.Top;
  Form().Timer(3);
  EXPECT_EQ(Form().View().ScrollY, scrolled - 7);
  EXPECT_EQ(ruler.Snapshot().ScrollY, scrolled - 7);
  ASSERT_GT(margin, RulerTwips(ruler.Snapshot(), 7)) << "the pointer lies over the page's margin";
  EXPECT_NEAR(ruler.Snapshot().Page.Top, margin - RulerTwips(ruler.Snapshot(), 7), 10);
  EXPECT_EQ(Feedback.Lines(false), std::vector<int32_t>{Edge(ruler, true)});
  // A cancel-mode ends it.
  Form().CancelMode();
  EXPECT_FALSE(Form().AutoScrollRunning());
  ruler.CancelDrag();
  Form().SetRulerDragging(false);
  EXPECT_TRUE(Feedback.Lines(false).empty());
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

class PageHintTest : public DocFormTest {
protected:
  // A paragraph format of a heading style at the outline level (0 = first level).
  TParFormat Heading(int32_t level) {
    TStyleList& styles = Doc->Styles();
    // Body text keeps style 0.
    if (styles.Count() == 0) styles.AddNew()->BuiltinId = 0;
    TStyle* style = styles.AddNew();
    style->BuiltinId = bsHeading1 + level;
    TParFormat format = DefaultParFormat;
    format[psStyle] = style->Index();
    format[psOutlineLevel] = level;
    return format;
  }
};

TEST_F(PageHintTest, AOnePageDocumentShowsNoHint) {
  Par("short");
  Show();
  Form().ThumbTracked(10);
  EXPECT_TRUE(Host().Hints.empty());
}

TEST_F(PageHintTest, NamesThePageAndTheHeadingsAboveIt) {
  const TParFormat h1 = Heading(0), h2 = Heading(1);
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

TEST_F(PageHintTest, TheDraftViewNamesTheLastHeadingAboveTheMiddleOfTheTextArea) {
  const TParFormat h1 = Heading(0);
  Par("First", h1);
  for (int i = 0; i < 20; ++i) Par("body");
  TPar* second = Par("Second", h1);
  TPar* last = nullptr;
  for (int i = 0; i < 20; ++i) last = Par("body");
  // The draft view's second page starts at a section break.
  BreakSection(last, sbNewPage);
  for (int i = 0; i < 20; ++i) Par("more");
  Form().View().SetViewMode(vmDraft1);
  Show();
  ASSERT_GT(Doc->PageCount(), 1);
  ASSERT_FALSE(second->Lines.empty());
  TLine* line = second->Lines.front();
  ASSERT_TRUE(line && line->Box && line->Box->Page);
  ASSERT_EQ(line->Box->Page, Doc->PageAt(0));
  Form().View().PlacePage(*line->Box->Page);
  int32_t x = 0, y = 0;
  line->Box->PointToDoc(x, y);
  y += Form().View().TwipsToDevY(line->Box->Insets.Top) + Form().View().TwipsToDevY(line->Top);
  const int32_t half = Form().TextArea().Height() / 2;
  // The middle of the text area just above the second heading: only the first is named.
  Form().ThumbTracked(y - half - 4);
  ASSERT_FALSE(Host().Hints.empty());
  EXPECT_EQ(Host().Hints.back(), u"First");
  // The middle below it: the second (the draft views rebuild the text on every move).
  Form().ThumbTracked(y - half + 4);
  EXPECT_EQ(Host().Hints.back(), u"Second");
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

// Moving a paragraph up or down keeps the caret, and with it the moved paragraph, at the same
// height in the window: the text around it scrolls past.
class EditingWindowTest : public DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    StartEditing();
    RegisterWindowEditing(nullptr);
  }
};

TEST_F(EditingWindowTest, TheMovedParagraphKeepsItsPlaceInTheWindow) {
  for (int i = 0; i < 80; ++i) Par("line of text " + std::to_string(i));
  Show(40, 2);
  TDocView& view = Form().View();
  const int32_t height = Form().TextArea().Height();
  view.ScrollTo(0, view.CaretY - height / 3);
  ASSERT_TRUE(view.IsCaretVisible());
  const int32_t offset = view.CaretY - view.ScrollY;
  int32_t par = 40;
  for (int32_t direction : {1, 1, -1, 1}) {
    const int32_t scrolled = view.ScrollY;
    TMoveParagraphsArgs args;
    args.Direction = direction;
    ExecuteCommand(*Doc, args);
    par += direction;
    ASSERT_EQ(Doc->Edit.Caret.Par, par) << direction;
    EXPECT_EQ(view.CaretY - view.ScrollY, offset) << "the caret stays at its height, moving " << direction;
    EXPECT_EQ(direction > 0, view.ScrollY > scrolled) << "the view follows the paragraph";
  }
}

// A larger font given to the caret alone (at a word's end nothing is selected or formatted)
// shows at once in the caret's height, before anything is typed.
TEST_F(EditingWindowTest, AFontSizeGivenToTheCaretAloneResizesTheCaret) {
  Par("some words");
  Show(0, 10);
  TDocView& view = Form().View();
  const int32_t before = view.CaretShape.Height;
  ASSERT_GT(before, 1);
  TFormatFontArgs args;
  ClearCharFormat(args.Attrs);
  args.Attrs[csSize] = 144;
  ExecuteCommand(*Doc, args);
  EXPECT_FALSE(CanUndo(*Doc)) << "nothing in the text changed";
  EXPECT_GT(view.CaretShape.Height, before * 2);
}

}  // namespace
}  // namespace windowtest
