// The header and footer boxes pagination gives each page: which of a section's six texts a page
// takes, where the boxes stand and how tall they are.
#include "PaginationFixture.h"

namespace pagination {
namespace {

class HeaderFooterBoxTest : public PaginationTest {
protected:
  // A container of one paragraph of n lines (four words of four letters a line) in the slot of
  // the section.
  TField* Text(TSection* section, int slot, int32_t lines, char letter) {
    TField* container = Doc->NewField(rtHeaderFooter);
    TPar* par = Doc->AppendPar(stHeadersFooters, DefaultParFormat);
    par->AppendRecord(rcRangeStart, static_cast<int32_t>(container->Handle));
    std::string text;
    for (int32_t i = 0; i < lines * 4; ++i) text += (i ? " " : "") + std::string(4, letter);
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
    container->Start = {par->Index, 0};
    container->End = {par->Index, par->CharCount()};
    par->AppendRecord(rcRangeEnd, static_cast<int32_t>(container->Handle));
    section->HeaderFooter[slot] = container;
    return container;
  }
};

TEST_F(HeaderFooterBoxTest, EachPageTakesTheTextsOfItsKind) {
  struct Case {
    const char* name;
    bool firstPage, oddEven, firstTexts;
    // Per page 0..3: the slot of its header and of its footer, -1 for none.
    int headers[4], footers[4];
  };
  const Case cases[] = {
      {"plain", false, false, true, {1, 1, 1, 1}, {3, 3, 3, 3}},
      {"a different first page", true, false, true, {4, 1, 1, 1}, {5, 3, 3, 3}},
      {"odd and even pages: odd indexes are even pages", false, true, true, {1, 0, 1, 0}, {3, 2, 3, 2}},
      {"both", true, true, true, {4, 0, 1, 0}, {5, 2, 3, 2}},
      {"a different first page without first-page texts has none", true, false, false, {-1, 1, 1, 1}, {-1, 3, 3, 3}},
  };
  for (const Case& c : cases) {
    Doc = std::make_unique<TDoc>(true);
    FirstUsed = false;
    TSection* section = Doc->SectionAt(0);
    SetPage(section, 10, 20);
    section->Page.DiffFirstPage = c.firstPage;
    section->Page.DiffOddEven = c.oddEven;
    TField* texts[kHeaderFooterSlots] = {};
    for (int slot = 0; slot < kHeaderFooterSlots; ++slot)
      if (c.firstTexts || (slot != hfFirstHeader && slot != hfFirstFooter))
        texts[slot] = Text(section, slot, 1, static_cast<char>('a' + slot));
    Lines(35);
    PaginateAll();
    ASSERT_EQ(Doc->PageCount(), 4) << c.name;
    for (int32_t i = 0; i < 4; ++i) {
      const TPage& page = *Doc->PageAt(i);
      const TField* header = c.headers[i] < 0 ? nullptr : texts[c.headers[i]];
      const TField* footer = c.footers[i] < 0 ? nullptr : texts[c.footers[i]];
      EXPECT_EQ(page.HeaderContainer, header) << c.name << " page " << i;
      EXPECT_EQ(page.FooterContainer, footer) << c.name << " page " << i;
      EXPECT_EQ(page.HeaderBox != nullptr, header != nullptr) << c.name << " page " << i;
      EXPECT_EQ(page.FooterBox != nullptr, footer != nullptr) << c.name << " page " << i;
    }
  }
}

TEST_F(HeaderFooterBoxTest, ALaterSectionWithoutTextsTakesTheEarlierSectionsTexts) {
  TSection* first = Doc->SectionAt(0);
  TField* header = Text(first, hfOddHeader, 1, 'h');
  TField* footer = Text(first, hfOddFooter, 1, 'f');
  TPar* end = Lines(3);
  TSection* second = BreakSection(end, sbNewPage);
  SetPage(second, 10, 20);
  Lines(3);
  PaginateAll();
  ASSERT_EQ(Doc->PageCount(), 2);
  EXPECT_EQ(Doc->PageAt(1)->Section, second);
  EXPECT_EQ(Doc->PageAt(1)->HeaderContainer, header);
  EXPECT_EQ(Doc->PageAt(1)->FooterContainer, footer);
}

// Margins 720, header and footer distance 360: a header stands from 360 down to at least the top
// margin, a footer from at least the bottom margin up to 360 above the page's bottom. Neither
// grows beyond a third of the page less both distances.
TEST_F(HeaderFooterBoxTest, HeaderAndFooterBoxesStandAtTheirDistances) {
  const int32_t height = Doc->SectionAt(0)->Page.Height;
  const int32_t limit = (height - 720) / 3;
  struct Case {
    const char* name;
    int32_t lines;
    int32_t boxHeight;  // of the header and of the footer
  };
  const Case cases[] = {
      {"one line: up to the margin", 1, 360},
      {"three lines: taller than the margin", 3, 3 * LineTwips},
      {"many lines: as many as fit a third of the page", 12, limit / LineTwips * LineTwips},
  };
  ASSERT_LT(limit, 12 * LineTwips);
  for (const Case& c : cases) {
    FreshDoc();
    Text(Doc->SectionAt(0), hfOddHeader, c.lines, 'h');
    Text(Doc->SectionAt(0), hfOddFooter, c.lines, 'f');
    Lines(3);
    PaginateAll();
    const TPage& page = *Doc->PageAt(0);
    ASSERT_NE(page.HeaderBox, nullptr) << c.name;
    ASSERT_NE(page.FooterBox, nullptr) << c.name;
    const TBox& header = *page.HeaderBox;
    const TBox& footer = *page.FooterBox;
    EXPECT_EQ(header.Rect.Top, 360) << c.name;
    EXPECT_EQ(header.Height(), c.boxHeight) << c.name;
    EXPECT_EQ(footer.Rect.Bottom, height - 360) << c.name;
    EXPECT_EQ(footer.Height(), c.boxHeight) << c.name;
    EXPECT_EQ(page.Insets.Top, 360) << c.name;
    EXPECT_EQ(page.Insets.Bottom, 360) << c.name;
    // Only the size stays; the text below the header starts at its bottom.
    EXPECT_EQ(header.HeightLimit, header.Height()) << c.name;
    EXPECT_TRUE(header.Children.empty()) << c.name;
    EXPECT_TRUE(footer.Children.empty()) << c.name;
    EXPECT_EQ(page.Child(1)->Rect.Top, header.Rect.Bottom) << c.name;
  }
}

// A main text that has nothing to place (an empty paragraph without a mark, a row without cells)
// still makes one page, with its header and footer, however it is paginated.
TEST_F(HeaderFooterBoxTest, AMainTextWithNothingToPlaceHasOnePageWithItsHeaderAndFooter) {
  enum Main { kEmptyParagraph, kRowWithoutCells, kRowWithoutCellsAndEmptyParagraph };
  enum Run { kAll, kFirstPageThenTheRest, kAllTwice };
  for (Main main : {kEmptyParagraph, kRowWithoutCells, kRowWithoutCellsAndEmptyParagraph})
    for (Run run : {kAll, kFirstPageThenTheRest, kAllTwice})
      for (bool texts : {false, true}) {
        SCOPED_TRACE(testing::Message() << "main " << main << " run " << run << " texts " << texts);
        FreshDoc();
        TSection* section = Doc->SectionAt(0);
        TField* header = texts ? Text(section, hfOddHeader, 1, 'h') : nullptr;
        TField* footer = texts ? Text(section, hfOddFooter, 1, 'f') : nullptr;
        if (main != kEmptyParagraph) {
          TTableRow* row = Doc->NewTableRow();
          TPar* end = Doc->ParAt(0);
          end->Format = TableCellParFormat;
          end->AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
          if (main == kRowWithoutCellsAndEmptyParagraph) Doc->AppendPar(stMain, DefaultParFormat);
        }
        if (run == kFirstPageThenTheRest) {
          Doc->Paginate(0, 0);
          ASSERT_EQ(Doc->PageCount(), 1);
          Doc->PaginateRest();
        } else {
          PaginateAll();
          if (run == kAllTwice) PaginateAll();
        }
        EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
        ASSERT_EQ(Doc->PageCount(), 1);
        const TPage& page = *Doc->PageAt(0);
        EXPECT_EQ(page.HeaderContainer, header);
        EXPECT_EQ(page.FooterContainer, footer);
        EXPECT_EQ(page.HeaderBox != nullptr, texts);
        EXPECT_EQ(page.FooterBox != nullptr, texts);
      }
}

}  // namespace
}  // namespace pagination
