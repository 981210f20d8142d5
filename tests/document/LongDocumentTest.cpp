// A long generated document paginates completely: text with headings kept with their text,
// widow control, tables and continuous two-column sections.
#include "PaginationFixture.h"

namespace pagination {
namespace {

TEST_F(PaginationTest, FiveHundredGeneratedPagesPaginateCompletely) {
  SetPage(Doc->SectionAt(0), 12, 20);
  TParFormat heading = DefaultParFormat;
  heading[psKeepNext] = 1;
  heading[psSpaceBefore] = 240;
  TParFormat body = DefaultParFormat;
  body[psWidowControl] = 1;
  for (int32_t chapter = 0; chapter < 80; ++chapter) {
    Par("Chapter " + std::to_string(chapter), heading);
    for (int32_t i = 0; i < 12; ++i) Lines(5 + (chapter + i) % 4, body, static_cast<char>('a' + i));
    // A small table.
    TTableRow* row = Doc->NewTableRow();
    row->CellCount = 2;
    row->PreferredWidth = 5000;
    for (int c = 0; c < 2; ++c) {
      TPar* cell = Doc->AppendPar(stMain, TableCellParFormat);
      cell->AppendText("cell text in a table " + std::to_string(c));
      cell->AppendRecord(rcCellEnd, 0);
    }
    Doc->AppendPar(stMain, TableCellParFormat)->AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
    // Every tenth chapter ends in two balanced columns.
    if (chapter % 10 == 9) {
      TPar* last = Lines(2, body);
      TSection* columns = BreakSection(last, sbContinuous);
      columns->Format.ColumnCount = 2;
      columns->Format.Spacing = 240;
      for (int32_t i = 0; i < 6; ++i) last = Par("column item " + std::to_string(i));
      TSection* after = BreakSection(last, sbContinuous);
      after->Format.ColumnCount = 1;
    }
  }
  PaginateAll();
  ASSERT_TRUE(Doc->Flag(dfLayoutComplete));
  EXPECT_GE(Doc->PageCount(), 500);
  // Every line of the main text is placed, and the text outside tables page after page in order
  // (the cells of a row that splits share their pages).
  int32_t lastPage = 0;
  for (int32_t p = 0; p <= Doc->StoryEnd(stMain); ++p) {
    const TPar* par = Doc->ParAt(p);
    ASSERT_TRUE(par->IsPlaced()) << p;
    for (int32_t i = 0; i < par->LineCount() && !par->Format[psInTable]; ++i) {
      const int32_t page = PageOfLine(par, i);
      ASSERT_GE(page, lastPage) << p;
      lastPage = page;
    }
  }
  EXPECT_EQ(lastPage, Doc->PageCount() - 1);
  // Dropping the pages from the middle and paginating again gives the same count.
  const int32_t count = Doc->PageCount();
  Doc->Paginate(count / 2, TDoc::kPaginateAll);
  EXPECT_EQ(Doc->PageCount(), count);
}

}  // namespace
}  // namespace pagination
