// Pagination: pages, sections and their breaks, columns and their balancing, repagination.
#include "PaginationFixture.h"

namespace pagination {
namespace {

TEST_F(PaginationTest, ParagraphsFlowOverPagesInOrder) {
  for (int i = 0; i < 5; ++i) Lines(6);
  PaginateAll();
  EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
  // 30 lines, 10 to a page.
  ASSERT_EQ(Doc->PageCount(), 3);
  int32_t lastPage = 0, count = 0;
  for (int32_t p = 0; p < Doc->ParCount(); ++p) {
    const TPar* par = Doc->ParAt(p);
    for (int32_t i = 0; i < par->LineCount(); ++i) {
      const int32_t page = PageOfLine(par, i);
      EXPECT_GE(page, lastPage);
      lastPage = page;
      ++count;
    }
  }
  EXPECT_EQ(count, 30);
  EXPECT_EQ(Doc->PageAt(0)->CountLines(0x01), 10);
  EXPECT_EQ(Doc->PageAt(0)->Index, 0);
  EXPECT_EQ(Doc->PageAt(2)->Section, Doc->SectionAt(0));
  // The page's tree: a section block with one column holding the main-text region.
  const TPage& page = *Doc->PageAt(0);
  ASSERT_EQ(page.ChildCount(), 1);
  const TBox* block = page.Child(0);
  EXPECT_TRUE(block->IsSectionBlock());
  EXPECT_EQ(block->Rect.Top, 720);
  ASSERT_EQ(block->ChildCount(), 1);
  ASSERT_TRUE(block->Child(0)->IsColumn());
  EXPECT_EQ(static_cast<const TColumnBox*>(block->Child(0))->ColumnIndex, -1);
  EXPECT_EQ(block->Child(0)->Insets.Left, 720);
  EXPECT_EQ(block->Child(0)->Child(0)->Story, stMain);
}

TEST_F(PaginationTest, PaginatingToAPageStopsThereAndLeavesTheRestForLater) {
  for (int i = 0; i < 4; ++i) Lines(10);
  Doc->Paginate(0, 0);
  EXPECT_EQ(Doc->PageCount(), 1);
  EXPECT_FALSE(Doc->Flag(dfLayoutComplete));
  Doc->PaginateRest();
  EXPECT_EQ(Doc->PageCount(), 4);
  EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
  EXPECT_EQ(Doc->CompletedPageCount, 4);
}

TEST_F(PaginationTest, AnOddPageSectionBreakLeavesABlankPage) {
  TPar* first = Lines(3);
  BreakSection(first, sbOddPage);
  TPar* second = Lines(3);
  PaginateAll();
  ASSERT_EQ(Doc->PageCount(), 3);
  EXPECT_EQ(PageOfLine(first, 0), 0);
  EXPECT_TRUE(Doc->PageAt(1)->IsEmpty());
  EXPECT_EQ(Doc->PageAt(1)->ChildCount(), 0);
  EXPECT_EQ(PageOfLine(second, 0), 2);
  EXPECT_EQ(Doc->PageAt(2)->Section, Doc->SectionAt(1));
}

TEST_F(PaginationTest, SectionBreakKindsChoosePageParity) {
  struct Case {
    int32_t kind;
    int32_t firstPages;  // pages of text before the break
    int32_t expectedPage;
  };
  for (const Case& c : {Case{sbNewPage, 1, 1}, Case{sbEvenPage, 1, 1}, Case{sbEvenPage, 2, 3},
                        Case{sbOddPage, 2, 2}, Case{sbContinuous, 1, 0}}) {
    FreshDoc();
    TPar* last = nullptr;
    for (int32_t i = 0; i < c.firstPages; ++i) last = Lines(c.kind == sbContinuous ? 3 : 10);
    BreakSection(last, c.kind);
    TPar* next = Lines(2);
    PaginateAll();
    EXPECT_EQ(PageOfLine(next, 0), c.expectedPage) << c.kind << " after " << c.firstPages;
  }
}

TEST_F(PaginationTest, ThreeColumnContinuousSectionBalances) {
  TPar* intro = Lines(1);
  TSection* columns = BreakSection(intro, sbContinuous);
  columns->Format.ColumnCount = 3;
  columns->Format.Spacing = 240;
  SetPage(columns, 30, 60);
  SetPage(Doc->SectionAt(0), 30, 60);
  // 15 one-line paragraphs in three columns, then more text on the same page.
  TPar* last = nullptr;
  std::vector<TPar*> items;
  for (int i = 0; i < 15; ++i) items.push_back(last = Par("item " + std::to_string(i)));
  BreakSection(last, sbContinuous);
  TPar* after = Lines(1);
  PaginateAll();
  ASSERT_EQ(Doc->PageCount(), 1);
  int32_t perColumn[3] = {};
  for (TPar* item : items) {
    ASSERT_EQ(PageOfLine(item, 0), 0);
    ++perColumn[ColumnOfLine(item, 0)];
  }
  EXPECT_EQ(perColumn[0], 5);
  EXPECT_EQ(perColumn[1], 5);
  EXPECT_EQ(perColumn[2], 5);
  // The columns end at the same height, and the text after them follows below.
  const TPage& page = *Doc->PageAt(0);
  ASSERT_EQ(page.ChildCount(), 3);
  const TBox* block = page.Child(1);
  ASSERT_EQ(block->ChildCount(), 3);
  EXPECT_LE(block->Height(), 5 * LineTwips + 48 + 10);
  EXPECT_EQ(PageY(*after->Lines[0]), page.Child(2)->Rect.Top);
  EXPECT_GE(page.Child(2)->Rect.Top, block->Rect.Bottom);
  // Column geometry: the last column is wider by the right margin.
  EXPECT_EQ(block->Child(0)->Insets.Left, 720);
  EXPECT_EQ(block->Child(2)->Insets.Right, 720);
  EXPECT_EQ(block->Child(1)->Rect.Left, block->Child(0)->Rect.Right);
  EXPECT_EQ(block->Child(2)->Rect.Right, page.Width());
}

TEST_F(PaginationTest, AnOverTallLineIsForcedAtTheTopOfAPage) {
  SetPage(Doc->SectionAt(0), 2, 20);
  TParFormat tall = DefaultParFormat;
  tall[psLineSpacing] = -(5 * LineTwips);  // exactly five lines high
  tall[psLineMultiple] = 0;
  TPar* before = Lines(1);
  TPar* big = Par("tall", tall);
  TPar* after = Lines(1);
  PaginateAll();
  EXPECT_EQ(PageOfLine(before, 0), 0);
  EXPECT_EQ(PageOfLine(big, 0), 1);
  EXPECT_EQ(big->Lines[0]->Top, 0);
  EXPECT_EQ(PageOfLine(after, 0), 2);
  EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
}

TEST_F(PaginationTest, AnEditOnTheFirstPageRepaginatesTheAffectedPagesAndFiveMore) {
  Doc = std::make_unique<TDoc>(false);
  Shown = std::make_unique<doctest::ShownDoc>(*Doc);
  FirstUsed = false;
  SetPage(Doc->SectionAt(0), 40, 20);  // taller than the 600-pixel window
  std::vector<TPar*> pars;
  for (int i = 0; i < 80; ++i) pars.push_back(Lines(5));
  PaginateAll();
  ASSERT_EQ(Doc->PageCount(), 10);
  // Two pages stand side by side in the 800 x 600 window; one row shows.
  ASSERT_EQ(PageView().PagesPerRow, 2);
  ASSERT_EQ(PageView().LastVisiblePage(), 1);
  EXPECT_EQ(PageOfLine(pars[7], 4), 0);

  // A word more makes the first paragraph a line longer.
  pars[0]->DeleteStream(pars[0]->Stream.Size() - kRecordSize, kRecordSize);
  pars[0]->AppendText(" more");
  pars[0]->AppendRecord(rcSpecialChar, ccParMark);
  const int32_t from = Doc->RelayoutParagraph(pars[0]->Index);
  EXPECT_EQ(from, 0);
  Doc->RepaginateFrom(from);
  // The visible pages 0 and 1 are made again, and five more; the rest waits.
  EXPECT_EQ(Doc->PageCount(), 7);
  EXPECT_FALSE(Doc->Flag(dfLayoutComplete));
  EXPECT_EQ(PageOfLine(pars[0], 5), 0);
  EXPECT_EQ(PageOfLine(pars[7], 4), 1);  // pushed over by one line
  EXPECT_EQ(PageOfLine(pars[60], 0), -1);
  Doc->PaginateRest();
  EXPECT_EQ(Doc->PageCount(), 11);
  EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
}

// The first edit of a long laid-out document drops every page after the few it makes again:
// those pages let go of their lines at once (the lines count as not placed) and are freed
// later, while the rest is laid out; lines freed in between are not touched again.
TEST_F(PaginationTest, PagesDroppedByAnEditLetGoOfTheirLinesAtOnceAndAreFreedLater) {
  std::vector<TPar*> pars;
  for (int i = 0; i < 400; ++i) pars.push_back(Lines(5));
  PaginateAll();
  const int32_t pages = Doc->PageCount();
  ASSERT_GT(pages, 150);
  auto& layout = PaginatedLayoutOf(*Doc);
  ASSERT_EQ(PageOfLine(pars[399], 4), pages - 1);
  const int32_t pageOfLater = PageOfLine(pars[300], 0);

  pars[0]->InvalidateLines();
  Doc->RepaginateFrom(Doc->RelayoutParagraph(pars[0]->Index));
  ASSERT_LT(Doc->PageCount(), 10);
  EXPECT_GT(layout.DroppedPageCount(), 0U);
  for (TPar* par : {pars[200], pars[399]})
    for (TLine* line : par->Lines) EXPECT_EQ(line->Box, nullptr);
  // A later paragraph's lines are freed and made again while the old pages wait.
  pars[300]->InvalidateLines();
  Doc->RelayoutParagraph(pars[300]->Index);

  Doc->PaginateRest();
  EXPECT_EQ(layout.DroppedPageCount(), 0U);
  EXPECT_EQ(Doc->PageCount(), pages);
  EXPECT_EQ(PageOfLine(pars[300], 0), pageOfLater);
  EXPECT_EQ(PageOfLine(pars[399], 4), pages - 1);

  // Pages still set aside when the document goes are freed with it (TearDown).
  pars[0]->InvalidateLines();
  Doc->RepaginateFrom(Doc->RelayoutParagraph(pars[0]->Index));
  EXPECT_GT(layout.DroppedPageCount(), 0U);
}

// Pages set aside by an edit keep their slots of lines that still refer to them. Lines laid out
// again (or freed) while their old page waits let go of its slot, so that freeing the old page
// later touches only lines that are there (the address checker reports any other).
TEST_F(PaginationTest, LinesOfPagesSetAsideArePlacedAgainOrFreedBeforeThosePagesAreFreed) {
  std::vector<TPar*> pars;
  for (int i = 0; i < 700; ++i) pars.push_back(Lines(5));
  PaginateAll();
  const int32_t pages = Doc->PageCount();
  std::vector<int32_t> firstPages;
  for (TPar* par : pars) firstPages.push_back(PageOfLine(par, 0));
  auto& layout = PaginatedLayoutOf(*Doc);

  pars[0]->InvalidateLines();
  Doc->RepaginateFrom(Doc->RelayoutParagraph(pars[0]->Index));
  const int32_t made = Doc->PageCount();
  // More than a run that only adds pages frees at its start: some stay set aside below.
  ASSERT_GT(layout.DroppedPageCount(), 300U);
  TPar* beyond = pars[static_cast<size_t>(2 * made + 4)];  // on a page set aside
  ASSERT_GT(beyond->LineCount(), 0);
  EXPECT_EQ(beyond->Lines[0]->Box, nullptr);
  EXPECT_FALSE(beyond->IsPlaced());

  // An edit on the last page made lays out a few pages more: lines whose old pages wait are
  // placed on the new ones.
  TPar* edited = pars[static_cast<size_t>(2 * made - 3)];
  edited->InvalidateLines();
  Doc->RepaginateFrom(Doc->RelayoutParagraph(edited->Index));
  ASSERT_GT(Doc->PageCount(), made + 1);
  TPar* placedAgain = pars[static_cast<size_t>(2 * made + 1)];
  ASSERT_TRUE(placedAgain->IsPlaced());
  ASSERT_GE(PageOfLine(placedAgain, 0), made - 1);
  ASSERT_GT(layout.DroppedPageCount(), 256U);

  // Their lines are freed, then the pages set aside: those of the lines placed again no longer
  // hold them.
  placedAgain->InvalidateLines();
  beyond->InvalidateLines();
  layout.FreeDroppedPages(layout.DroppedPageCount());
  for (TPar* par : {placedAgain, beyond}) Doc->RepaginateFrom(Doc->RelayoutParagraph(par->Index));
  Doc->PaginateRest();
  EXPECT_EQ(layout.DroppedPageCount(), 0U);
  ASSERT_EQ(Doc->PageCount(), pages);
  for (size_t i = 0; i < pars.size(); ++i) ASSERT_EQ(PageOfLine(pars[i], 0), firstPages[i]) << "paragraph " << i;
}

TEST_F(PaginationTest, AnEditOnALaterPageKeepsTheEarlierPages) {
  std::vector<TPar*> pars;
  for (int i = 0; i < 10; ++i) pars.push_back(Lines(5));
  PaginateAll();
  ASSERT_EQ(Doc->PageCount(), 5);
  TPage* first = Doc->PageAt(0);
  TPage* second = Doc->PageAt(1);
  pars[6]->InvalidateLines();
  const int32_t from = Doc->RelayoutParagraph(pars[6]->Index);
  EXPECT_EQ(from, 2);  // one before the paragraph's page
  Doc->RepaginateFrom(from);
  EXPECT_EQ(Doc->PageAt(0), first);
  EXPECT_EQ(Doc->PageAt(1), second);
  EXPECT_EQ(PageOfLine(pars[6], 0), 3);
}

TEST_F(PaginationTest, AnEditThatKeepsTheLineGeometryNeedsNoRepagination) {
  std::vector<TPar*> pars;
  for (int i = 0; i < 4; ++i) pars.push_back(Lines(3));
  PaginateAll();
  TBox* box = pars[1]->Lines[0]->Box;
  // Same number of characters: the line breaks stay.
  pars[1]->DeleteStream(0, 1);
  pars[1]->InsertStream(0, reinterpret_cast<const uint8_t*>("z"), 1);
  EXPECT_EQ(Doc->RelayoutParagraph(pars[1]->Index), -1);
  ASSERT_EQ(pars[1]->LineCount(), 3);
  EXPECT_EQ(pars[1]->Lines[0]->Box, box);
  EXPECT_EQ(box->LineAt(pars[1]->Lines[0]->IndexInBox), pars[1]->Lines[0]);
  EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
}

}  // namespace
}  // namespace pagination
