// Continuous columns that share their page with their own footnotes at the page bottom are not
// balanced again: the footnotes move with every trial height.
#include "PaginationFixture.h"

namespace pagination {
namespace {

TEST_F(PaginationTest, ColumnsWithTheirOwnFootnotesAtThePageBottomAreNotBalanced) {
  struct Case {
    const char* name;
    int32_t footnotePosition;  // 1 bottom of page, 2 beneath the text
    bool withNote;
    bool balanced;
    int32_t columnCount = 3;
  };
  const Case cases[] = {
      {"footnote at the page bottom", 1, true, false},
      {"footnote beneath the text", 2, true, true},
      {"no footnote", 1, false, true},
      // One column is never balanced; its own footnote does not push the next section on.
      {"one column with a footnote at the page bottom", 1, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDoc();
    TPar* intro = Lines(1);
    TSection* columns = BreakSection(intro, sbContinuous);
    columns->Format.ColumnCount = c.columnCount;
    columns->Format.Spacing = 240;
    columns->Footnotes.Position = c.footnotePosition;
    SetPage(columns, 30, 60);
    SetPage(Doc->SectionAt(0), 30, 60);
    std::vector<TPar*> items;
    TField* note = nullptr;
    for (int i = 0; i < 15; ++i) items.push_back(Par("item " + std::to_string(i)));
    if (c.withNote) {
      TField* reference = Doc->NewField(rtNoteRef);
      note = Doc->NewField(rtNoteText);
      reference->NoteText = note;
      reference->Number = 1;
      note->Reference = reference;
      TPar* par = items[0];
      par->DeleteStream(par->Stream.Size() - kRecordSize, kRecordSize);
      par->AppendRecord(rcRangeStart, static_cast<int32_t>(reference->Handle));
      par->AppendText("1");
      par->AppendRecord(rcRangeEnd, static_cast<int32_t>(reference->Handle));
      par->AppendRecord(rcSpecialChar, ccParMark);
    }
    BreakSection(items.back(), sbContinuous);
    TPar* after = Lines(1);
    if (c.withNote) {
      TPar* notePar = Doc->AppendPar(stFootnotes, DefaultParFormat);
      notePar->AppendText("note");
      notePar->AppendRecord(rcSpecialChar, ccParMark);
      note->Start = TDocPos{notePar->Index, 0};
      note->End = TDocPos{notePar->Index, notePar->CharCount()};
    }
    // The first pagination and a repagination of the same text give the same pages: the
    // section's mark must not carry one layout's answer into the next.
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass == 0 ? "paginated" : "repaginated");
      PaginateAll();
      EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
      int32_t perColumn[3] = {};
      for (TPar* item : items) {
        ASSERT_EQ(PageOfLine(item, 0), 0);
        ++perColumn[ColumnOfLine(item, 0)];
      }
      const TPage& page = *Doc->PageAt(0);
      const TBox* block = page.Child(1);
      ASSERT_TRUE(block->IsSectionBlock());
      if (c.balanced && c.columnCount == 1) {
        EXPECT_EQ(PageOfLine(after, 0), 0);
      } else if (c.balanced) {
        // The columns end together and the next section follows on the same page below them.
        EXPECT_GT(perColumn[2], 0);
        EXPECT_LE(perColumn[0], 6);
        EXPECT_EQ(PageOfLine(after, 0), 0);
        EXPECT_GE(PageY(*after->Lines[0]), block->Rect.Bottom);
      } else {
        // The section no longer counts as ended in a balanced block: its columns fill in order
        // and the next section starts on the next page.
        EXPECT_EQ(perColumn[2], 0);
        EXPECT_GT(perColumn[0], 6);
        EXPECT_EQ(PageOfLine(after, 0), 1);
        const TLine& noteLine = *Doc->ParAt(note->Start.Par)->Lines[0];
        EXPECT_EQ(noteLine.Box->Page, &page);
      }
    }
  }
}

}  // namespace
}  // namespace pagination
