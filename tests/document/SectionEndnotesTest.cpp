// Endnotes placed at the end of each section instead of the end of the document.
#include "PaginationFixture.h"

namespace pagination {
namespace {

class SectionEndnotesTest : public PaginationTest {
protected:
  // A main-text paragraph that refers to an endnote; the note's text is made by MakeNotes once
  // the main text is complete, because main-text paragraphs come before the note stories.
  TPar* ParWithEndnote(const std::string& text) { return ParWithEndnote(text, "endnote " + text); }
  TPar* ParWithEndnote(const std::string& text, const std::string& noteText) {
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
    Pending.push_back({note, noteText});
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
    FreshDoc();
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
    const TLine& noteLine = *firstNote->Lines[0];
    const TBox* region = noteLine.Box->Parent;
    EXPECT_EQ(region->Story, stEndnotes);
    EXPECT_EQ(region->Insets.Top, 270);
    const TLine& textLine = *a->Lines[0];
    if (c.firstNotePage == 0) {
      EXPECT_GT(PageY(noteLine), PageY(textLine));
    } else {
      EXPECT_LT(PageY(noteLine), PageY(*secondNote->Lines[0]));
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

// The endnotes at the end of the text run on over as many pages as they need, each line placed
// once: the pages that follow only because notes are pending take the rest of the notes, not the
// whole note story again.
TEST_F(SectionEndnotesTest, EndnotesOverflowingTheLastPageArePlacedOnce) {
  struct Case {
    const char* name;
    int32_t position;  // 3 end of the document, 0 end of each section
    bool sectionBreak;  // the text ends with a break to a further section that follows
    int32_t noteLines;
    int32_t pages;
  };
  const Case cases[] = {
      {"end of document, a few lines over", 3, false, 6, 2},
      {"end of document, pages of notes", 3, false, 25, 4},
      {"end of the last section", 0, false, 25, 4},
      {"end of a section with more text after it", 0, true, 25, 4},
  };
  // A failed assertion ends one case, not the table.
  auto check = [this](const Case& c) {
    Doc->SectionAt(0)->Endnotes.Position = c.position;
    Lines(7);
    std::string noteText;
    for (int32_t i = 0; i < c.noteLines * 4; ++i) noteText += (i ? " " : "") + std::string(4, static_cast<char>('a' + i / 4 % 26));
    TPar* a = ParWithEndnote("alpha", noteText);
    TPar* after = nullptr;
    if (c.sectionBreak) {
      TSection* next = BreakSection(a, sbContinuous);
      next->Endnotes.Position = c.position;
      after = Lines(1);
    }
    TPar* note = MakeNotes()[0];
    PaginateAll();
    EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
    ASSERT_EQ(note->LineCount(), c.noteLines);
    int32_t lastPage = 0;
    for (int32_t i = 0; i < note->LineCount(); ++i) {
      const int32_t page = PageOfLine(note, i);
      ASSERT_GE(page, lastPage) << "line " << i;
      lastPage = page;
    }
    EXPECT_EQ(Doc->PageCount(), c.pages);
    for (int32_t i = 0; i < Doc->PageCount(); ++i) {
      EXPECT_GT(Doc->PageAt(i)->CountLines(0x07), 0) << "page " << i;
      EXPECT_EQ(Doc->PageAt(i)->CountLines(0x04) > 0, i > 0 || PageOfLine(note, 0) == 0) << "page " << i;
    }
    EXPECT_EQ(PageOfLine(note, 0), PageOfLine(a, 0));
    if (after) {
      EXPECT_EQ(PageOfLine(after, 0), c.pages - 1);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDoc();
    Notes = 0;
    Pending.clear();
    check(c);
  }
}

}  // namespace
}  // namespace pagination
