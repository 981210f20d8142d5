// The header or footer being edited: its layout on the edited page survives pagination and the
// painting of other pages, and it is laid out again on its page (a header from the top, a
// footer from the bottom).
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "PagePaintFixture.h"
#include "document/layout/HeaderFooterLayout.h"
#include "document/layout/ViewGeometry.h"
#include "document/paint/BoxPainter.h"
#include "document/paint/PaintContext.h"
#include "platform/RecordingCanvas.h"

namespace pagination {
namespace {

class HeaderFooterEditingTest : public PagePaintTest {
protected:
  struct TMade {
    TField* Container = nullptr;
    TField* Page = nullptr;  // the PAGE field, when there is one
    TPar* Par = nullptr;
  };
  // A header or footer container of one paragraph in the slot of the first section: the text,
  // optionally followed by a PAGE field whose result is still "0" and by more text.
  TMade HeaderFooter(int slot, const std::string& text, bool pageField = false, const std::string& after = "") {
    TMade made;
    made.Container = Doc->NewField(rtHeaderFooter);
    made.Par = Doc->AppendPar(stHeadersFooters, DefaultParFormat);
    TPar& par = *made.Par;
    par.AppendRecord(rcRangeStart, static_cast<int32_t>(made.Container->Handle));
    par.AppendText(text);
    if (pageField) {
      made.Page = Doc->NewField(rtField);
      made.Page->Kind = fkPage;
      made.Page->Text = "PAGE";
      made.Page->Start = {par.Index, par.CharCount()};
      par.AppendRecord(rcRangeStart, static_cast<int32_t>(made.Page->Handle));
      par.AppendText("0");
      made.Page->End = {par.Index, par.CharCount()};
      par.AppendRecord(rcRangeEnd, static_cast<int32_t>(made.Page->Handle));
      par.AppendText(after);
    }
    par.AppendRecord(rcSpecialChar, ccParMark);
    made.Container->Start = {par.Index, 0};
    made.Container->End = {par.Index, par.CharCount()};
    par.AppendRecord(rcRangeEnd, static_cast<int32_t>(made.Container->Handle));
    Doc->SectionAt(0)->HeaderFooter[slot] = made.Container;
    return made;
  }
  // The plain characters of a paragraph.
  static std::string TextOf(const TPar& par) {
    std::string text;
    for (int32_t i = 0; i < par.CharCount(); ++i)
      if (par.CharCodes().Data()[i] >= 32) text += static_cast<char>(par.CharCodes().Data()[i]);
    return text;
  }
  // Call through ASSERT_NO_FATAL_FAILURE: the test cannot go on without the edited layout.
  void Edit(const TMade& made, int32_t page) {
    Doc->EditedHeaderFooter = made.Container;
    Doc->EditedHeaderFooterPage = page;
    ASSERT_NE(Doc->PageAt(page), nullptr);
    ASSERT_TRUE(RelayoutEditedHeaderFooter(*Doc->PageAt(page), made.Par->Index));
  }
  // Where each line of a paragraph is placed.
  struct TPlacement {
    const TLine* Line;
    const TBox* Box;
    int32_t Top;
    bool operator==(const TPlacement&) const = default;
  };
  static std::vector<TPlacement> Placements(const TPar& par) {
    std::vector<TPlacement> placements;
    for (TLine* line : par.Lines) placements.push_back({line, line->Box, line->Top});
    return placements;
  }
  // The line lies in the box or below it.
  static bool IsIn(const TLine& line, const TBox* box) { return line.Box && line.Box->IsDescendantOf(box); }

  // A header "Page <n>" on ten pages of ten lines each, edited on the first page.
  // Call through ASSERT_NO_FATAL_FAILURE.
  void TenPagesWithAnEditedHeader(TMade& header) {
    header = HeaderFooter(hfOddHeader, "Page ", true);
    Lines(95);
    PaginateAll();
    ASSERT_EQ(Doc->PageCount(), 10);
    Edit(header, 0);
  }
};

TEST_F(HeaderFooterEditingTest, TheEditedHeaderIsLaidOutOnItsPageWithThatPagesNumber) {
  const TMade header = HeaderFooter(hfOddHeader, "Page ", true);
  Lines(25);
  PaginateAll();
  ASSERT_EQ(Doc->PageCount(), 3);
  TPage& page = *Doc->PageAt(1);
  ASSERT_NE(page.HeaderBox, nullptr);
  EXPECT_TRUE(page.HeaderBox->Children.empty());
  ASSERT_NO_FATAL_FAILURE(Edit(header, 1));
  EXPECT_EQ(TextOf(*header.Par), "Page 2");
  ASSERT_EQ(header.Par->LineCount(), 1);
  EXPECT_TRUE(IsIn(*header.Par->Lines[0], page.HeaderBox));
  // The header's flow box has its place, which a view turns into view units when it uses it.
  EXPECT_GT(page.HeaderBox->Child(0)->Rect.Height(), 0);
  CalcViewRects(page, PageView().Metrics);
  EXPECT_GT(page.HeaderBox->Child(0)->ViewRect.Height(), 0);
  // A paragraph that starts neither box of the page is refused.
  EXPECT_FALSE(RelayoutEditedHeaderFooter(page, Doc->StoryStart(stMain)));

  ClearEditedHeaderFooterLines(page);
  EXPECT_TRUE(page.HeaderBox->Children.empty());
  EXPECT_EQ(header.Par->Lines[0]->Box, nullptr);
}

TEST_F(HeaderFooterEditingTest, AHeaderStacksFromTheTopAndAFooterFromTheBottom) {
  // Both areas are taller than one line (a margin of 720 less a distance of 360 each), so where
  // the line lands inside its box tells the stacking apart.
  const TMade header = HeaderFooter(hfOddHeader, "head");
  const TMade footer = HeaderFooter(hfOddFooter, "foot");
  Lines(3);
  PaginateAll();
  const TPageParams& params = Doc->SectionAt(0)->Page;
  ASSERT_LT(LineTwips, params.Top - params.HeaderDistance);
  ASSERT_NO_FATAL_FAILURE(Edit(header, 0));
  ASSERT_NO_FATAL_FAILURE(Edit(footer, 0));
  const TLine& headLine = *header.Par->Lines[0];
  const TLine& footLine = *footer.Par->Lines[0];
  EXPECT_EQ(PageY(headLine), params.HeaderDistance);
  EXPECT_EQ(PageY(footLine) + Doc->DevToTwips(footLine.Height), params.Height - params.FooterDistance);

  // Clearing while the footer is edited leaves the header's lines alone.
  ClearEditedHeaderFooterLines(*Doc->PageAt(0));
  EXPECT_EQ(footLine.Box, nullptr);
  EXPECT_TRUE(IsIn(headLine, Doc->PageAt(0)->HeaderBox));
}

TEST_F(HeaderFooterEditingTest, AFooterThatGrewReachesUpIntoThePage) {
  const TMade footer = HeaderFooter(hfOddFooter, "foot");
  Lines(25);
  PaginateAll();
  ASSERT_NO_FATAL_FAILURE(Edit(footer, 0));
  const TPageParams& params = Doc->SectionAt(0)->Page;
  const int32_t bottom = params.Height - params.FooterDistance;
  const int32_t oldTop = Doc->PageAt(0)->FooterBox->Rect.Top;

  // Two more lines typed into the footer; the pages are laid out again as after an edit.
  const std::string more = " aaaa bbbb cccc dddd eeee ffff gggg hhhh";
  const int32_t at = footer.Par->Stream.Size() - 2 * kRecordSize;
  ASSERT_TRUE(footer.Par->InsertStream(at, reinterpret_cast<const uint8_t*>(more.data()),
                                       static_cast<int32_t>(more.size())));
  footer.Container->End.Char += static_cast<int32_t>(more.size());
  Doc->RepaginateFrom(Doc->RelayoutParagraph(footer.Par->Index));
  TPage& page = *Doc->PageAt(0);
  ASSERT_TRUE(RelayoutEditedHeaderFooter(page, footer.Par->Index));

  ASSERT_EQ(footer.Par->LineCount(), 3);
  const TLine& first = *footer.Par->Lines[0];
  const TLine& last = *footer.Par->Lines[2];
  EXPECT_TRUE(IsIn(first, page.FooterBox));
  EXPECT_TRUE(IsIn(last, page.FooterBox));
  // The footer still ends at its distance from the page's bottom and grew upwards.
  EXPECT_EQ(PageY(last) + Doc->DevToTwips(last.Height), bottom);
  EXPECT_EQ(PageY(first), bottom - 3 * LineTwips);
  EXPECT_EQ(page.FooterBox->Rect.Top, bottom - 3 * LineTwips);
  EXPECT_LT(page.FooterBox->Rect.Top, oldTop);
}

TEST_F(HeaderFooterEditingTest, PaginationLeavesTheEditedHeaderAsItWas) {
  TMade header;
  ASSERT_NO_FATAL_FAILURE(TenPagesWithAnEditedHeader(header));
  const std::vector<TPlacement> before = Placements(*header.Par);
  ASSERT_EQ(before.size(), 1u);
  const TBox* oldBox = Doc->PageAt(0)->HeaderBox;
  const TDocRange pageField{header.Page->Start, header.Page->End};
  const TDocPos containerEnd = header.Container->End;

  // Every page lays the same header out with its own number ("10" on the last one).
  Doc->Paginate(0, TDoc::kPaginateAll);
  ASSERT_EQ(Doc->PageCount(), 10);
  TPage& page = *Doc->PageAt(0);
  EXPECT_EQ(Doc->EditedHeaderFooter, header.Container);
  EXPECT_EQ(TextOf(*header.Par), "Page 1");
  // The same line objects at the same place, now in the new first page's header box.
  const std::vector<TPlacement> after = Placements(*header.Par);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].Line, before[0].Line);
  EXPECT_EQ(after[0].Top, before[0].Top);
  EXPECT_TRUE(IsIn(*after[0].Line, page.HeaderBox));
  EXPECT_NE(page.HeaderBox, oldBox);
  // The field and the container are found where their markers stand again.
  EXPECT_EQ(header.Page->Start.Char, pageField.Start.Char);
  EXPECT_EQ(header.Page->End.Char, pageField.End.Char);
  EXPECT_EQ(header.Container->End.Char, containerEnd.Char);

  // Pagination that starts after the edited page keeps that page and lays the same lines out
  // in its header box again.
  Doc->Paginate(5, TDoc::kPaginateAll);
  EXPECT_EQ(Doc->PageAt(0), &page);
  const std::vector<TPlacement> again = Placements(*header.Par);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].Line, before[0].Line);
  EXPECT_EQ(again[0].Top, before[0].Top);
  EXPECT_TRUE(IsIn(*again[0].Line, page.HeaderBox));
  EXPECT_EQ(TextOf(*header.Par), "Page 1");
}

TEST_F(HeaderFooterEditingTest, AfterAnEditPaginationKeepsNothingAside) {
  TMade header;
  ASSERT_NO_FATAL_FAILURE(TenPagesWithAnEditedHeader(header));
  // The editing lays the header out itself after the pages are rebuilt: with that option the
  // pages lay out the header's paragraphs as they stand, editing reference included.
  TPaginateOptions options;
  options.KeepEditedHeaderFooterLayout = true;
  Doc->Paginate(0, TDoc::kPaginateAll, options);
  EXPECT_EQ(Doc->EditedHeaderFooter, header.Container);
  EXPECT_EQ(TextOf(*header.Par), "Page 10");
  EXPECT_TRUE(Doc->PageAt(0)->HeaderBox->Children.empty());
  for (const auto& line : header.Par->Lines) EXPECT_EQ(line->Box, nullptr);
}

TEST_F(HeaderFooterEditingTest, RepaginatingAfterAnEditReachesTheEditedPage) {
  const TMade header = HeaderFooter(hfOddHeader, "Page ", true);
  Lines(95);
  PaginateAll();
  ASSERT_NO_FATAL_FAILURE(Edit(header, 8));
  // The windowless document shows its first page only; the edited page lies well beyond it.
  Doc->RepaginateFrom(0);
  EXPECT_GT(Doc->PageCount(), 8);
}

TEST_F(HeaderFooterEditingTest, EachPagesHeaderIsSizedWithItsOwnPageNumber) {
  // Nineteen characters and the page number: the two digits of page 10 no longer fit the line.
  const TMade header = HeaderFooter(hfOddHeader, "aaaa bbbb cccc ddd ", true);
  (void)header;
  Lines(95);
  PaginateAll();
  ASSERT_EQ(Doc->PageCount(), 10);
  const TPageParams& params = Doc->SectionAt(0)->Page;
  const int32_t least = params.Top - params.HeaderDistance;
  ASSERT_GT(2 * LineTwips, least);  // a second line makes the box taller
  EXPECT_EQ(Doc->PageAt(8)->HeaderBox->Height(), std::max(least, LineTwips));
  EXPECT_EQ(Doc->PageAt(9)->HeaderBox->Height(), std::max(least, 2 * LineTwips));
}

TEST_F(HeaderFooterEditingTest, AFailedPaginationGivesTheEditedHeaderBack) {
  TMade header;
  ASSERT_NO_FATAL_FAILURE(TenPagesWithAnEditedHeader(header));
  const TLine* line = header.Par->Lines[0];
  doctest::FakeHost host;
  const doctest::ScopedDocHost registered(&host);
  ThrowingFormatter throwing;
  RegisterLineFormatter(&throwing);
  for (int32_t p = Doc->StoryStart(stMain); p <= Doc->StoryEnd(stMain); ++p) Doc->ParAt(p)->InvalidateLines();
  Doc->Paginate(0, TDoc::kPaginateAll);
  RegisterLineFormatter(&TextLineFormatter());
  ASSERT_EQ(host.Failures.size(), 1u);
  // The editing state and the header's own lines are back; their page is gone with its box.
  EXPECT_EQ(Doc->EditedHeaderFooter, header.Container);
  ASSERT_EQ(header.Par->LineCount(), 1);
  EXPECT_EQ(header.Par->Lines[0], line);
  EXPECT_EQ(line->Box, nullptr);
  EXPECT_EQ(TextOf(*header.Par), "Page 1");
  // Nothing of the run stays pushed: the next pagination keeps the edited header aside again.
  EXPECT_EQ(Doc->FlagStackDepth(), 0);
}

class EditedHeaderPaintingTest : public HeaderFooterEditingTest {
protected:
  // The characters of the glyph runs drawn within the page's header box (the label that editing
  // shows stands above it).
  std::string HeaderText(const TPage& page) const {
    std::string text;
    for (const auto& op : Canvas.Ops())
      if (op.Kind == TRecordingCanvas::TKind::GlyphRun && !op.Points.empty() &&
          op.Points[0].Y >= page.HeaderBox->ViewRect.Top && op.Points[0].Y < page.HeaderBox->ViewRect.Bottom)
        for (uint32_t g : op.Glyphs) text += static_cast<char>(g);
    return text;
  }
};

TEST_F(EditedHeaderPaintingTest, PaintingAnotherPageLeavesTheEditedLayoutIntact) {
  TMade header;
  ASSERT_NO_FATAL_FAILURE(TenPagesWithAnEditedHeader(header));
  const std::vector<TPlacement> before = Placements(*header.Par);
  const TDocPos fieldEnd = header.Page->End;
  const TDocPos containerEnd = header.Container->End;

  for (int32_t index : {1, 9}) {
    TPage& other = *Doc->PageAt(index);
    PaintPage(other);
    // The other page shows its own number ...
    EXPECT_EQ(HeaderText(other), "Page " + std::to_string(index + 1)) << index;
    EXPECT_TRUE(other.HeaderBox->Children.empty()) << index;
    // ... and the edited page keeps its lines, their places and its number.
    EXPECT_EQ(Placements(*header.Par), before) << index;
    EXPECT_EQ(TextOf(*header.Par), "Page 1") << index;
    EXPECT_EQ(header.Page->End.Char, fieldEnd.Char) << index;
    EXPECT_EQ(header.Container->End.Char, containerEnd.Char) << index;
  }
  // The edited page paints the lines the editing placed.
  TPage& edited = *Doc->PageAt(0);
  PaintPage(edited);
  EXPECT_EQ(HeaderText(edited), "Page 1");
  EXPECT_EQ(Placements(*header.Par), before);
}

}  // namespace
}  // namespace pagination
