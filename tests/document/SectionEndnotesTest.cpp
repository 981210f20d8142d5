// Endnotes placed at the end of each section instead of the end of the document.
#include "PaginationFixture.h"

namespace pagination {
namespace {

class SectionEndnotesTest : public PaginationTest {
protected:
  // A main-text paragraph that refers to an endnote; the note's text is made by MakeNotes once
  // the main text is complete, because main-text paragraphs come before the note stories.
  TPar* ParWithEndnote(const std::string& text) {
    TField* reference = Doc->NewField(rtNoteRef);
    TField* note = Doc->NewField(rtNoteText);
    reference->NoteText = note;
    reference->Number = ++Notes;
    note->Reference = reference;
    note->Endnote = 1;
    TPar* par = Par("");
    par->DeleteStream(0, par->Stream.Size());
    par->AppendText(text);
    par->AppendRecord(rcRangeStart, static_cast<int32_t>(reference->Handle));
    par->AppendText(std::to_string(Notes));
    par->AppendRecord(rcRangeEnd, static_cast<int32_t>(reference->Handle));
    par->AppendRecord(rcSpecialChar, ccParMark);
    Pending.push_back({note, "endnote " + text});
    return par;
  }
  // The endnote paragraphs, in the order of their references.
  std::vector<TPar*> MakeNotes() {
    std::vector<TPar*> pars;
    for (auto& [note, text] : Pending) {
      TPar* notePar = Doc->AppendPar(stEndnotes, DefaultParFormat);
      notePar->AppendText(text);
      notePar->AppendRecord(rcSpecialChar, ccParMark);
      note->Start = TDocPos{notePar->Index, 0};
      note->End = TDocPos{notePar->Index, notePar->CharCount()};
      pars.push_back(notePar);
    }
    Pending.clear();
    return pars;
  }
  std::vector<std::pair<TField*, std::string>> Pending;
  int32_t Notes = 0;
};

// Two sections on pages of their own, each referring to one endnote. The endnote story's first
// paragraph is the document's empty first endnote paragraph when there is one, so the notes are
// looked up by their own paragraphs.
TEST_F(SectionEndnotesTest, EachSectionEndsWithItsOwnEndnotes) {
  struct Case {
    const char* name;
    uint8_t suppressFirst;
    int32_t firstNotePage;  // where the first section's endnote goes
  };
  const Case cases[] = {
      {"each section keeps its notes", 0, 0},
      {"a suppressing section hands its notes on", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Notes = 0;
    Pending.clear();
    TSection* first = Doc->SectionAt(0);
    first->Endnotes.Position = 0;
    first->Page.SuppressEndnotes = c.suppressFirst;
    Lines(2);
    TPar* a = ParWithEndnote("alpha");
    TSection* second = BreakSection(a, sbNewPage);
    second->Page.SuppressEndnotes = 0;
    TPar* b = ParWithEndnote("beta");
    const std::vector<TPar*> notes = MakeNotes();
    TPar* firstNote = notes[0];
    TPar* secondNote = notes[1];
    ASSERT_EQ(second->Endnotes.Position, 0);
    PaginateAll();
    EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
    ASSERT_EQ(Doc->PageCount(), 2);
    EXPECT_EQ(PageOfLine(a, 0), 0);
    EXPECT_EQ(PageOfLine(b, 0), 1);
    ASSERT_EQ(firstNote->LineCount(), 1);
    ASSERT_EQ(secondNote->LineCount(), 1);
    EXPECT_EQ(PageOfLine(firstNote, 0), c.firstNotePage);
    EXPECT_EQ(PageOfLine(secondNote, 0), 1);
    // The notes stand in the endnote region below the section's text, after its separator room.
    const TLine& noteLine = *(*firstNote->Lines)[0];
    const TBox* region = noteLine.Box->Parent;
    EXPECT_EQ(region->Story, stEndnotes);
    EXPECT_EQ(region->Insets.Top, 270);
    const TLine& textLine = *(*a->Lines)[0];
    if (c.firstNotePage == 0) {
      EXPECT_GT(PageY(noteLine), PageY(textLine));
    } else {
      EXPECT_LT(PageY(noteLine), PageY(*(*secondNote->Lines)[0]));
    }
  }
}

// Notes that do not fit below the section's last line stay pending and go on to the next page.
TEST_F(SectionEndnotesTest, EndnotesThatDoNotFitGoOnToTheNextPage) {
  Doc->SectionAt(0)->Endnotes.Position = 0;
  Lines(9);
  TPar* a = ParWithEndnote("alpha");
  TSection* second = BreakSection(a, sbNewPage);
  (void)second;
  TPar* after = Lines(1);
  TPar* note = MakeNotes()[0];
  PaginateAll();
  EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
  EXPECT_EQ(PageOfLine(a, 0), 0);
  EXPECT_EQ(PageOfLine(note, 0), 1);
  EXPECT_GE(PageOfLine(after, 0), 1);
  EXPECT_TRUE(FragmentHasRanges(Doc->PageAt(0)->PendingEndnotes));
  EXPECT_FALSE(FragmentHasRanges(Doc->PageAt(1)->PendingEndnotes));
}

}  // namespace
}  // namespace pagination
