// The draft views (pages as strips of the draft line area's width, without headers, footers or
// margins) and hidden white space in page layout view: what the pages hold, how they are
// arranged in the window, and how table borders are painted where draft strips meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PagePaintFixture.h"
#include "core/Options.h"
#include "document/paint/BoxPainter.h"
#include "document/paint/DocPainter.h"
#include "document/view/ViewPainting.h"
#include "document/paint/PaintContext.h"
#include "platform/RecordingCanvas.h"

namespace pagination {
namespace {

using TOp = TRecordingCanvas::TOp;
using TKind = TRecordingCanvas::TKind;

constexpr int32_t kDraftHeight = 31680;

class DraftViewTest : public PagePaintTest {
protected:
  void SetUp() override {
    SavedHideWhiteSpace = Options().View.HideWhiteSpace;
    PaginationTest::SetUp();
  }
  void TearDown() override {
    Options().View.HideWhiteSpace = SavedHideWhiteSpace;
    PaginationTest::TearDown();
  }
  // A fresh document in the built-in 800 x 600 window, so that its pages are arranged.
  void UseWindow() {
    Shown.reset();
    Doc = std::make_unique<TDoc>(false);
    Shown = std::make_unique<doctest::ShownDoc>(*Doc);
    FirstUsed = false;
    SetPage(Doc->SectionAt(0), 10, 20);
  }
  // A fresh windowless document whose text area is as tall as a draft page.
  void UseDraftTallPage(bool window) {
    Shown.reset();
    Doc = std::make_unique<TDoc>(!window);
    if (window) Shown = std::make_unique<doctest::ShownDoc>(*Doc);
    FirstUsed = false;
    SetPage(Doc->SectionAt(0), 10, 20);
    Doc->SectionAt(0)->Page.Height = 1440 + kDraftHeight;
  }
  // The number of whole lines a draft page takes.
  int32_t DraftCapacity() const { return kDraftHeight / LineTwips; }

  TPar* NotePar(const std::string& text) {
    TPar* par = Doc->AppendPar(stFootnotes, DefaultParFormat);
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
    return par;
  }
  static std::vector<TTableBox*> Tables(TBox* box) {
    std::vector<TTableBox*> out;
    if (box->IsTableBox()) out.push_back(static_cast<TTableBox*>(box));
    for (auto& child : box->Children)
      for (TTableBox* t : Tables(child.get())) out.push_back(t);
    return out;
  }
  static TBox* Region(TBox* box, uint8_t story) {
    if ((box->Flags & bfStoryRegion) && !box->IsCellBox() && box->Story == story && box->Parent &&
        box->Parent->IsColumn())
      return box;
    for (auto& child : box->Children)
      if (TBox* found = Region(child.get(), story)) return found;
    return nullptr;
  }
  // The y of a box's top on its page (twips).
  static int32_t TopOnPage(const TBox* box) {
    int32_t y = 0;
    for (; box && box->Parent; box = box->Parent) y += box->Rect.Top;
    return y;
  }
  // The one-pixel horizontal bars in "Auto Text" of the last paint, as rectangles.
  std::vector<TRect> HorizontalBars() const {
    std::vector<TRect> bars;
    for (const TOp& op : Canvas.Ops())
      if (op.Kind == TKind::FillRect && op.Color == Context.AutoText && op.Rect.Bottom - op.Rect.Top == 1 &&
          op.Rect.Right - op.Rect.Left > 1)
        bars.push_back(op.Rect);
    return bars;
  }

  bool SavedHideWhiteSpace = false;
};

TEST_F(DraftViewTest, StripsJoinWithoutGapsEachAsTallAsItsText) {
  for (const int32_t mode : {vmDraft1, vmDraft2}) {
    UseWindow();
    // Three pages: section breaks to new pages end a draft strip too.
    TPar* pars[3];
    pars[0] = Lines(3);
    BreakSection(pars[0], sbNewPage);
    pars[1] = Lines(5, DefaultParFormat, 'f');
    BreakSection(pars[1], sbNewPage);
    pars[2] = Lines(2, DefaultParFormat, 'k');
    PageView().SetViewMode(mode);
    PaginateAll();
    ASSERT_TRUE(Doc->Flag(dfLayoutComplete)) << mode;
    ASSERT_EQ(Doc->PageCount(), 3) << mode;
    int32_t offset = 0, width = 0;
    Doc->GetDraftLineArea(offset, width);
    int32_t expectedTop = 10;
    for (int32_t i = 0; i < 3; ++i) {
      const TPage& page = *Doc->PageAt(i);
      EXPECT_EQ(page.Height(), kDraftHeight) << mode << " " << i;
      EXPECT_EQ(page.Width(), 2 * offset + width) << mode << " " << i;
      EXPECT_EQ(page.HeaderBox, nullptr);
      // The strip: the used height (the lines and the allowance below the last flow box) less
      // one pixel, right below the strip before.
      const int32_t used = PageView().TwipsToDevY(pars[i]->LineCount() * LineTwips + 48);
      EXPECT_EQ(PageOfLine(pars[i], pars[i]->LineCount() - 1), i);
      EXPECT_EQ(page.ViewRect.Top, expectedTop) << mode << " " << i;
      EXPECT_EQ(page.ViewRect.Height(), used - 1) << mode << " " << i;
      EXPECT_EQ(page.ViewRect.Width(), PageView().TwipsToDevX(2 * offset + width)) << mode << " " << i;
      expectedTop = page.ViewRect.Bottom;
    }
    EXPECT_EQ(PageView().Extent.Height, std::max(600, expectedTop + 10)) << mode;
    // Painting keeps the strip's height.
    TPage& last = *Doc->PageAt(2);
    const TBoxRect arranged = last.ViewRect;
    CalcViewRects(last, PageView().Metrics);
    EXPECT_EQ(last.ViewRect.Top, arranged.Top) << mode;
    EXPECT_EQ(last.ViewRect.Bottom, arranged.Bottom) << mode;
  }
}

TEST_F(DraftViewTest, APageBreakCharacterEndsThePageOnlyInPageLayout) {
  const struct {
    int32_t mode;
    int32_t pageAfterBreak;
  } cases[] = {{vmPageLayout, 1}, {vmDraft1, 0}, {vmDraft2, 0}};
  for (const auto& c : cases) {
    FreshDoc();
    TPar* par = Par("aaaa");
    par->DeleteStream(par->Stream.Size() - kRecordSize, kRecordSize);
    par->AppendRecord(rcSpecialChar, ccPageBreak);
    par->AppendText("bbbb");
    par->AppendRecord(rcSpecialChar, ccParMark);
    TPar* next = Lines(1, DefaultParFormat, 'c');
    PageView().SetViewMode(c.mode);
    PaginateAll();
    // (The draft views show the break on a line of its own.)
    ASSERT_GE(par->LineCount(), 2) << c.mode;
    EXPECT_EQ(PageOfLine(par, 0), 0) << c.mode;
    EXPECT_EQ(PageOfLine(par, par->LineCount() - 1), c.pageAfterBreak) << c.mode;
    EXPECT_EQ(PageOfLine(next, 0), c.pageAfterBreak) << c.mode;
    EXPECT_EQ(Doc->PageCount(), c.pageAfterBreak + 1) << c.mode;
  }
}

TEST_F(DraftViewTest, TableRowsNeverSplitInDraftViews) {
  // The same text area height in both views: the row's first line fits at the bottom of the
  // first page, its three lines do not.
  for (const int32_t mode : {vmPageLayout, vmDraft1}) {
    UseDraftTallPage(false);
    Lines(DraftCapacity() - 2);
    Row({{"one", "two", "three"}, {"x"}}, {1200, 2400});
    Lines(1);
    PageView().SetViewMode(mode);
    PaginateAll();
    ASSERT_TRUE(Doc->Flag(dfLayoutComplete)) << mode;
    ASSERT_EQ(Doc->PageCount(), 2) << mode;
    const TPar* one = Doc->ParAt(1);
    const TPar* three = Doc->ParAt(3);
    if (mode == vmPageLayout) {
      EXPECT_EQ(PageOfLine(one, 0), 0);
      EXPECT_EQ(PageOfLine(three, 0), 1);
    } else {
      EXPECT_EQ(PageOfLine(one, 0), 1);
      EXPECT_EQ(PageOfLine(three, 0), 1);
      EXPECT_TRUE(Tables(Doc->PageAt(0)).empty());
      ASSERT_EQ(Tables(Doc->PageAt(1)).size(), 1u);
      EXPECT_TRUE(Tables(Doc->PageAt(1))[0]->StartsHere);
    }
  }
}

TEST_F(DraftViewTest, TheDraftLineAreaWidensToWideTablesAndFollowsTheWindowWhenWrapping) {
  UseWindow();
  const int32_t textWidth = 20 * 120;
  TPar* par = Lines(1);
  // Forty words: ten lines at the text width.
  std::string text;
  for (int32_t i = 0; i < 40; ++i) text += "wwww ";
  TPar* longPar = Par(text);
  PageView().SetViewMode(vmDraft1);
  int32_t offset = 0, width = 0;
  Doc->GetDraftLineArea(offset, width);
  EXPECT_EQ(offset, 420);  // 28 pixels at 96 dots per inch
  EXPECT_EQ(width, textWidth);
  PaginateAll();
  EXPECT_EQ(longPar->LineCount(), 10);
  // A table wider than the text width widens the area; the text keeps the text width.
  Row({{"a"}, {"b"}}, {3000, 6000});
  Lines(1);
  Doc->GetDraftLineArea(offset, width);
  EXPECT_EQ(width, 6000);
  Doc->ReformatAllParagraphs();
  PaginateAll();
  EXPECT_EQ(Doc->PageAt(0)->Width(), 2 * 420 + 6000);
  EXPECT_EQ(longPar->LineCount(), 10);
  (void)par;

  // Wrapping to the window: the window's width less the offsets, at the zoom.
  PageView().SetViewMode(vmDraft2);
  Doc->GetDraftLineArea(offset, width);
  EXPECT_EQ(width, 800 * 15 - 2 * 420);
  PaginateAll();
  EXPECT_EQ(longPar->LineCount(), 3);  // 93 characters to a line: 18 words
  auto* view = (&Shown->Window);
  view->Width = 400;
  Doc->SetFlag(dfDraftAreaChanged, false);
  Doc->GetDraftLineArea(offset, width);
  EXPECT_EQ(width, 400 * 15 - 2 * 420);
  EXPECT_TRUE(Doc->Flag(dfDraftAreaChanged));
  Doc->ReformatAllParagraphs();
  Doc->Paginate(0, TDoc::kPaginateAll);
  EXPECT_EQ(longPar->LineCount(), 5);  // 43 characters to a line: 8 words
}

TEST_F(DraftViewTest, ZoomingWhileWrappingToTheWindowWrapsTheLinesAgain) {
  UseWindow();
  std::string text;
  for (int32_t i = 0; i < 40; ++i) text += "wwww ";
  TPar* longPar = Par(text);
  PageView().SetViewMode(vmDraft2);
  PaginateAll();
  ASSERT_EQ(longPar->LineCount(), 3);  // 93 characters to a line at 100%
  // At 200% the window shows half as much: 43 characters to a line, laid out again at once.
  PageView().SetZoom(200);
  EXPECT_EQ(longPar->LineCount(), 5);
  EXPECT_EQ(PageOfLine(longPar, longPar->LineCount() - 1), 0);
  // And back.
  PageView().SetZoom(100);
  EXPECT_EQ(longPar->LineCount(), 3);
  EXPECT_EQ(PageOfLine(longPar, longPar->LineCount() - 1), 0);
  // In the view that keeps the text width, the zoom changes nothing of the lines.
  PageView().SetViewMode(vmDraft1);
  PaginateAll();
  const int32_t lines = longPar->LineCount();
  PageView().SetZoom(200);
  PaginateAll();
  EXPECT_EQ(longPar->LineCount(), lines);
}

TEST_F(DraftViewTest, DraftNotesHaveASeparatorOnlyWhereTheirStoryBegins) {
  std::string longText;
  for (int32_t i = 0; i < 4 * (DraftCapacity() + 10); ++i) longText += "nnnn ";
  // A one-line note and one so long that it runs on to the next strip, in either order.
  for (const bool longFirst : {false, true}) {
    SCOPED_TRACE(longFirst ? "the first note runs on" : "the second note runs on");
    UseWindow();
    // A line that refers to the first note.
    TField* note = nullptr;
    TPar* par = ParWithNoteRef("see", note);
    TPar* first = NotePar(longFirst ? longText : "note");
    note->Start = TDocPos{first->Index, 0};
    note->End = TDocPos{first->Index, first->CharCount()};
    TPar* second = NotePar(longFirst ? "note" : longText);
    TPar* longPar = longFirst ? first : second;
    PageView().SetViewMode(vmDraft1);
    Doc->Paginate(0, 10);
    ASSERT_TRUE(Doc->Flag(dfLayoutComplete));
    // The notes follow the main text's strip, and run on over the next.
    ASSERT_EQ(Doc->PageCount(), 3);
    // The referring line numbers on, its note does not go with it.
    EXPECT_EQ(PageOfLine(par, 0), 0);
    EXPECT_EQ(Doc->PageAt(0)->NextFootnote, 2);
    EXPECT_EQ(Region(Doc->PageAt(0), stFootnotes), nullptr);
    EXPECT_EQ(PageOfLine(first, 0), 1);
    EXPECT_EQ(PageOfLine(longPar, 0), 1);
    EXPECT_EQ(PageOfLine(longPar, longPar->LineCount() - 1), 2);
    EXPECT_EQ(PageOfLine(second, second->LineCount() - 1), 2);
    TBox* onFirst = Region(Doc->PageAt(1), stFootnotes);
    TBox* onSecond = Region(Doc->PageAt(2), stFootnotes);
    ASSERT_NE(onFirst, nullptr);
    ASSERT_NE(onSecond, nullptr);
    EXPECT_EQ(onFirst->Insets.Top, 270);
    EXPECT_EQ(onSecond->Insets.Top, 0);
    EXPECT_EQ(TopOnPage(onFirst), 0);
    EXPECT_EQ(TopOnPage(onSecond), 0);
    // Each note paragraph is placed once: the strips end with the notes.
    EXPECT_FALSE(Doc->PageAt(2)->NotesPending());
  }
}

// Endnotes at the end of the document that need more than one page go on where they stopped.
TEST_F(DraftViewTest, EndnotesAtTheEndRunOnOverPagesOnce) {
  Doc->SectionAt(0)->Endnotes.Position = 3;
  Lines(2);
  TPar* note = Doc->AppendPar(stEndnotes, DefaultParFormat);
  std::string text;
  for (int32_t i = 0; i < 4 * 25; ++i) text += "eeee ";
  note->AppendText(text);
  note->AppendRecord(rcSpecialChar, ccParMark);
  Doc->Paginate(0, 10);
  ASSERT_TRUE(Doc->Flag(dfLayoutComplete));
  ASSERT_EQ(note->LineCount(), 25);
  // Eight lines below the text and the separator on page 0, then ten to a page.
  EXPECT_EQ(Doc->PageCount(), 3);
  EXPECT_EQ(PageOfLine(note, 0), 0);
  EXPECT_EQ(PageOfLine(note, 24), 2);
  int32_t placed = 0;
  for (int32_t i = 0; i < Doc->PageCount(); ++i)
    for (const TLine* line : Doc->PageAt(i)->CollectLines(1u << stEndnotes)) placed += line->Par == note;
  EXPECT_EQ(placed, 25);
}

// A one-line header and footer, a page of text, a blank page left by an odd-page break, and a
// last page of two lines.
class HiddenWhiteSpaceTest : public DraftViewTest {
protected:
  void Build() {
    UseWindow();
    SetPage(Doc->SectionAt(0), 10, 60);  // one page to a row in the 800-pixel window
    for (const int slot : {hfOddHeader, hfOddFooter}) {
      TField* container = Doc->NewField(rtHeaderFooter);
      TPar* par = Doc->AppendPar(stHeadersFooters, DefaultParFormat);
      par->AppendRecord(rcRangeStart, static_cast<int32_t>(container->Handle));
      par->AppendText(slot == hfOddHeader ? "head" : "foot");
      par->AppendRecord(rcSpecialChar, ccParMark);
      par->AppendRecord(rcRangeEnd, static_cast<int32_t>(container->Handle));
      container->Start = {par->Index, 0};
      container->End = {par->Index, par->CharCount()};
      Doc->SectionAt(0)->HeaderFooter[slot] = container;
    }
    Text = Lines(12);
    TSection* next = BreakSection(Text, sbOddPage);
    SetPage(next, 10, 60);
    Lines(6, DefaultParFormat, 'k');
  }
  TPar* Text = nullptr;
};

TEST_F(HiddenWhiteSpaceTest, PagesLoseHeadersAndFootersStandTwoApartAndShowTheirText) {
  Options().View.HideWhiteSpace = true;
  Build();
  PaginateAll();
  ASSERT_TRUE(Doc->Flag(dfLayoutComplete));
  ASSERT_EQ(Doc->PageCount(), 3);
  const int32_t pageHeight = Doc->SectionAt(0)->Page.Height;
  for (int32_t i = 0; i < 3; ++i) {
    const TPage& page = *Doc->PageAt(i);
    EXPECT_EQ(page.HeaderBox, nullptr) << i;
    EXPECT_EQ(page.FooterBox, nullptr) << i;
    for (const auto& child : page.Children) EXPECT_TRUE(child->IsSectionBlock()) << i;
  }
  // Page 0: from 100 twips above its text (below the top margin) to 100 below the block, which
  // does not grow to the page's bottom.
  const TPage& first = *Doc->PageAt(0);
  ASSERT_EQ(first.ChildCount(), 1);
  const TBox& block = *first.Child(0);
  EXPECT_EQ(block.Rect.Top, 720);
  EXPECT_EQ(block.Rect.Bottom, 720 + Text->LineCount() * LineTwips + 48);
  EXPECT_EQ(first.ViewRect.Top, 5);
  const int32_t cut = PageView().TwipsToDevY(620);
  EXPECT_EQ(first.ViewRect.Height(), PageView().TwipsToDevY(block.Rect.Bottom + 100) - cut);
  // The block is moved up by the part cut above.
  Canvas.ClearOps();
  CalcViewRects(*Doc->PageAt(0), PageView().Metrics);
  EXPECT_EQ(block.ViewRect.Top, PageView().TwipsToDevY(720) - cut);
  // The blank page takes no room: the last page stands where it would have stood.
  const TPage& blank = *Doc->PageAt(1);
  EXPECT_EQ(blank.ViewRect.Top, first.ViewRect.Bottom + 2);
  EXPECT_EQ(blank.ViewRect.Height(), -2);
  const TPage& last = *Doc->PageAt(2);
  EXPECT_EQ(last.ViewRect.Top, first.ViewRect.Bottom + 2);
  // The last page of the complete document shows down to its bottom edge.
  EXPECT_EQ(last.ViewRect.Height(), PageView().TwipsToDevY(pageHeight) - cut);
  EXPECT_EQ(PageView().Extent.Height, std::max(600, last.ViewRect.Bottom + 5));

  // Painted without a shadow.
  Context.Canvas = &Canvas;
  Context.HideWhiteSpace = true;
  Context.PageBorderAndShadow = RgbColor(1, 2, 3);
  Canvas.ClearOps();
  Context.Metrics = PageView().Metrics;
  PaintDocumentView(PageView(), Context, {0, 0, 800, 600});
  int32_t frames = 0;
  for (const TOp& op : Canvas.Ops())
    if (op.Kind == TKind::FillRect && op.Color == Context.PageBorderAndShadow) ++frames;
  EXPECT_EQ(frames, 8);  // two frames of four sides and no shadow; the blank page is not painted
}

// The blank page stands, with no height, where the next page begins: no scroll position shows
// it, and it is never the page most in view.
TEST_F(HiddenWhiteSpaceTest, TheBlankPageIsNeverThePageInView) {
  Options().View.HideWhiteSpace = true;
  Build();
  PaginateAll();
  ASSERT_TRUE(Doc->Flag(dfLayoutComplete));
  ASSERT_EQ(Doc->PageCount(), 3);
  const TPage& blank = *Doc->PageAt(1);
  ASSERT_EQ(blank.ViewRect.Height(), -2);
  const struct {
    const char* name;
    int32_t scrollY;
    int32_t first, most;
  } cases[] = {
      {"the first page in full", 0, 0, 0},
      {"the first page cut at the top", 10, 0, 2},
      {"from the blank page's top", blank.ViewRect.Top, 2, 2},
  };
  for (const auto& c : cases) {
    PageView().ScrollY = c.scrollY;
    EXPECT_EQ(PageView().FirstVisiblePage(), c.first) << c.name;
    EXPECT_EQ(PageView().MostVisiblePage(), c.most) << c.name;
  }
  // Nothing on it answers a hit.
  CalcViewRects(*Doc->PageAt(1), PageView().Metrics);
  EXPECT_EQ(BoxAtPoint(*Doc->PageAt(1), 0, 0, 0, true), nullptr);
}

TEST_F(HiddenWhiteSpaceTest, PrintPreviewShowsThePagesInFull) {
  const struct {
    bool hide, preview;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    Options().View.HideWhiteSpace = c.hide;
    Build();
    if (c.preview) PageView().SetPreviewMode(true);
    PaginateAll();
    ASSERT_TRUE(Doc->Flag(dfLayoutComplete));
    ASSERT_EQ(Doc->PageCount(), 3);
    const TPage& first = *Doc->PageAt(0);
    EXPECT_NE(first.HeaderBox, nullptr) << c.preview;
    EXPECT_NE(first.FooterBox, nullptr) << c.preview;
    EXPECT_EQ(first.ViewRect.Top, 10) << c.preview;
    const int32_t height = PageView().TwipsToDevY(Doc->SectionAt(0)->Page.Height);
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(Doc->PageAt(i)->ViewRect.Height(), height) << c.preview << " " << i;
      if (i > 0) {
        EXPECT_EQ(Doc->PageAt(i)->ViewRect.Top, Doc->PageAt(i - 1)->ViewRect.Bottom + 10) << c.preview;
      }
    }
    // The section block reaches the footer.
    EXPECT_EQ(first.Child(1)->Rect.Bottom, first.FooterBox->Rect.Top) << c.preview;
  }
}

// Where a table runs on from one draft strip to the next, the bar at the join is drawn once.
TEST_F(DraftViewTest, TableBordersWhereDraftStripsMeet) {
  const struct {
    const char* name;
    int32_t secondRowRight;  // the right boundary of the row that moves to the next strip
    bool printing;
    bool barAtTheJoin;
  } cases[] = {
      {"the same cells go on", 2400, false, false},
      {"wider cells go on", 3000, false, true},
      {"on paper", 2400, true, true},
  };
  for (const auto& c : cases) {
    UseDraftTallPage(true);
    Lines(DraftCapacity() - 2);
    Row({{"a"}, {"b"}}, {1200, 2400});
    Row({{"one", "two", "three"}, {"x"}}, {1200, c.secondRowRight});
    Lines(1);
    PageView().SetViewMode(vmDraft1);
    PaginateAll();
    ASSERT_EQ(Doc->PageCount(), 2) << c.name;
    ASSERT_EQ(Tables(Doc->PageAt(0)).size(), 1u) << c.name;
    ASSERT_EQ(Tables(Doc->PageAt(1)).size(), 1u) << c.name;
    Context.Printing = c.printing;
    TPage& page = *Doc->PageAt(0);
    PaintPage(page);
    const int32_t height = page.ViewRect.Height();
    const TTableBox& table = *Tables(&page)[0];
    int32_t tableX = 0, tableY = 0;
    table.OffsetToRoot(tableX, tableY);
    int32_t atJoin = 0, atTop = 0;
    for (const TRect& bar : HorizontalBars()) {
      if (bar.Bottom == height) ++atJoin;
      if (bar.Top == tableY) ++atTop;
    }
    EXPECT_EQ(atJoin, c.barAtTheJoin ? 2 : 0) << c.name;
    EXPECT_EQ(atTop, 2) << c.name;  // the table's own top is drawn
    // The table's real bottom on the next strip is drawn.
    TPage& next = *Doc->PageAt(1);
    PaintPage(next);
    const TTableBox& rest = *Tables(&next)[0];
    int32_t restX = 0, restY = 0;
    rest.OffsetToRoot(restX, restY);
    int32_t atBottom = 0;
    for (const TRect& bar : HorizontalBars())
      if (bar.Bottom == restY + rest.ViewRect.Height()) ++atBottom;
    EXPECT_EQ(atBottom, 2) << c.name;
  }
}

}  // namespace
}  // namespace pagination

namespace pagination {
namespace {

// A row with a vertically merged cell may split: its cells run on over the join, and neither
// strip draws the bars there (on paper both do).
TEST_F(DraftViewTest, CellsThatRunOnOverADraftJoinDrawNoBarThere) {
  for (const bool printing : {false, true}) {
    UseDraftTallPage(true);
    Lines(DraftCapacity() - 3);
    TTableRow* first = Row({{"a"}, {"b"}}, {1200, 2400});
    TTableRow* second = Row({{"c"}, {"one", "two", "three"}}, {1200, 2400});
    first->Cells[0].MergeStart = first->Cells[0].Merged = 1;
    second->Cells[0].Merged = 1;
    Lines(1);
    PageView().SetViewMode(vmDraft1);
    PaginateAll();
    ASSERT_EQ(Doc->PageCount(), 2) << printing;
    const TPar* one = Doc->ParAt(Doc->ParAt(0)->Index + 5);
    ASSERT_EQ(one->LineCount(), 1);
    EXPECT_EQ(PageOfLine(one, 0), 0) << printing;  // the row splits
    ASSERT_EQ(Tables(Doc->PageAt(1)).size(), 1u) << printing;
    Context.Printing = printing;
    TPage& page = *Doc->PageAt(0);
    PaintPage(page);
    int32_t atJoin = 0;
    for (const TRect& bar : HorizontalBars()) atJoin += bar.Bottom == page.ViewRect.Height();
    EXPECT_EQ(atJoin, printing ? 2 : 0) << printing;
    TPage& next = *Doc->PageAt(1);
    PaintPage(next);
    int32_t atTop = 0;
    for (const TRect& bar : HorizontalBars()) atTop += bar.Top == 0;
    EXPECT_EQ(atTop, printing ? 2 : 0) << printing;
  }
}

}  // namespace
}  // namespace pagination

namespace pagination {
namespace {

// The draft views place tables by the section's text width (by the window's line width when
// wrapping to the window), not by the draft line area, which a wider table widens; a table
// that starts left of the text is moved in.
TEST_F(DraftViewTest, TablesInDraftViewsStandByTheTextWidth) {
  const struct {
    int32_t mode;
    int32_t outdentedLeft;  // the left of the first cell of a table whose row starts at -600
    int32_t centredLeft;    // the left of the first cell of a centred table 1200 wide
  } cases[] = {
      {vmPageLayout, 720 - 600, 720 + 600},
      {vmDraft1, 420, 420 + 600},
      {vmDraft2, 420, 420 + (800 * 15 - 2 * 420 - 1200) / 2},
  };
  for (const auto& c : cases) {
    UseWindow();
    Lines(1);
    TTableRow* outdented = Row({{"a"}, {"b"}}, {600, 1800});
    outdented->LeftEdge = -600;
    Lines(1);
    TTableRow* centred = Row({{"c"}, {"d"}}, {600, 1200});
    centred->Alignment = 1;
    Lines(1);
    Row({{"e"}, {"f"}}, {3000, 6000});  // widens the draft line area
    Lines(1);
    PageView().SetViewMode(c.mode);
    PaginateAll();
    ASSERT_TRUE(Doc->Flag(dfLayoutComplete)) << c.mode;
    const std::vector<TTableBox*> tables = Tables(Doc->PageAt(0));
    ASSERT_EQ(tables.size(), 3u) << c.mode;
    const auto firstCellLeft = [](const TTableBox* table) {
      for (const auto& child : table->Children)
        if (child->IsOrdinaryCell()) return child->Rect.Left;
      return -1;
    };
    EXPECT_EQ(firstCellLeft(tables[0]), c.outdentedLeft) << c.mode;
    EXPECT_EQ(firstCellLeft(tables[1]), c.centredLeft) << c.mode;
  }
}

}  // namespace
}  // namespace pagination

namespace pagination {
namespace {

// The caret follows the part of the page the arrangement shows.
TEST_F(DraftViewTest, TheCaretStandsOnItsLineInAShortenedPage) {
  const struct {
    const char* name;
    int32_t mode;
    bool hide;
    int32_t x, y;  // the caret's place from the page's view top-left
  } cases[] = {
      {"page layout", vmPageLayout, false, 48 + 40 - 1, 48},
      {"white space hidden: 620 twips cut above", vmPageLayout, true, 48 + 40 - 1, 48 - 41},
      {"draft strip", vmDraft1, false, 28 + 40 - 1, 0},
  };
  for (const auto& c : cases) {
    Options().View.HideWhiteSpace = c.hide;
    UseWindow();
    Lines(3);
    PageView().SetViewMode(c.mode);
    PaginateAll();
    const TPage& page = *Doc->PageAt(0);
    Doc->Edit.Caret = {0, 5, 0, 0};
    Doc->Edit.TypingAttrs = DefaultCharAttrs;
    Doc->Edit.TypingAttrs[csFont] = FixedFont;
    PageView().UpdateCaretShape();
    ASSERT_TRUE(PageView().CalcCaretPoint()) << c.name;
    EXPECT_EQ(PageView().CaretX - page.ViewRect.Left, c.x) << c.name;
    EXPECT_EQ(PageView().CaretY - page.ViewRect.Top, c.y) << c.name;
  }
}

}  // namespace
}  // namespace pagination
