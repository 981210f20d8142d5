// Flow layout: widows and orphans, keep-with-next chains, space before at a column top and
// footnotes that move with their lines.
#include "PaginationFixture.h"
#include "document/layout/LayoutDump.h"

namespace pagination {
namespace {

TParFormat With(std::initializer_list<std::pair<int, int32_t>> slots) {
  TParFormat format = DefaultParFormat;
  for (auto [slot, value] : slots) format[slot] = value;
  return format;
}

// The boxes of the first page, with every line's first characters.
std::string FirstPageDump(const TDoc& doc) {
  const std::string dump = DumpLayout(doc, 4);
  const size_t start = dump.find("page 0 ");
  const size_t end = dump.find("\npage 1 ");
  if (start == std::string::npos) return std::string();
  return dump.substr(start, end == std::string::npos ? end : end + 1 - start);
}

// Pages of ten lines; a filler paragraph of some lines, then the paragraph under test.
TEST_F(PaginationTest, WidowsAndOrphansMoveLinesTogether) {
  struct Case {
    const char* name;
    int32_t filler;
    int32_t lines;
    bool widowControl;
    bool keepTogether;
    int32_t onFirstPage;  // lines of the paragraph left on page 0
  };
  const Case cases[] = {
      {"five lines, the last would be a widow", 6, 5, true, false, 3},
      {"five lines without widow control", 6, 5, false, false, 4},
      {"three lines: the last may go alone", 8, 3, true, false, 2},
      {"the first line alone would be an orphan", 9, 3, true, false, 0},
      {"a lone first line without widow control", 9, 3, false, false, 1},
      {"kept together moves whole", 8, 4, false, true, 0},
      {"kept together and fitting stays", 5, 4, false, true, 4},
  };
  for (const Case& c : cases) {
    const TParFormat format = With({{psWidowControl, c.widowControl}, {psKeepTogether, c.keepTogether}});
    FreshDoc();
    Lines(c.filler);
    TPar* par = Lines(c.lines, format, 'k');
    PaginateAll();
    int32_t first = 0;
    for (int32_t i = 0; i < par->LineCount(); ++i) {
      ASSERT_GE(PageOfLine(par, i), 0) << c.name;
      if (PageOfLine(par, i) == 0) ++first;
    }
    EXPECT_EQ(first, c.onFirstPage) << c.name;
    EXPECT_EQ(PageOfLine(par, par->LineCount() - 1), first == par->LineCount() ? 0 : 1) << c.name;
    // Lines taken back to the next page leave no trace on the first: its boxes are those of a
    // page that only ever held the lines that stayed.
    const std::string firstPage = FirstPageDump(*Doc);
    FreshDoc();
    Lines(c.filler);
    if (c.onFirstPage > 0) Lines(c.onFirstPage, format, 'k');
    PaginateAll();
    EXPECT_EQ(firstPage, FirstPageDump(*Doc)) << c.name;
  }
}

// A heading that keeps with next stays at the bottom of a page when the paragraph after it can
// begin there (as that paragraph's own widow and orphan rules allow); else both move.
TEST_F(PaginationTest, AKeepWithNextHeadingMovesWithTheParagraphAfterIt) {
  struct Case {
    const char* name;
    int32_t filler;  // lines before the heading on a page of ten
    bool keep;
    int32_t bodyLines;
    bool widowControl;
    int32_t headingPage;
    int32_t bodyFirstPage;
  };
  const Case cases[] = {
      {"the paragraph after begins on the page", 6, true, 6, false, 0, 0},
      {"only its first line fits, no orphan control", 8, true, 2, false, 0, 0},
      {"only an orphan would fit", 8, true, 3, true, 1, 1},
      {"nothing of it fits", 9, true, 2, false, 1, 1},
      {"without the keep the heading stays alone", 9, false, 2, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDoc();
    Lines(c.filler);
    TPar* heading = Par("Heading", With({{psKeepNext, c.keep}}));
    TPar* body = Lines(c.bodyLines, With({{psWidowControl, c.widowControl}}), 'k');
    PaginateAll();
    EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
    EXPECT_EQ(PageOfLine(heading, 0), c.headingPage);
    EXPECT_EQ(PageOfLine(body, 0), c.bodyFirstPage);
    EXPECT_EQ(PageOfLine(body, c.bodyLines - 1), 1);
  }
}

TEST_F(PaginationTest, AKeepWithNextChainMovesAsOne) {
  Lines(7);  // the chain ends the page, leaving no room for the paragraph it keeps with
  std::vector<TPar*> chain;
  for (int i = 0; i < 3; ++i) chain.push_back(Par("kept " + std::to_string(i), With({{psKeepNext, 1}})));
  TPar* body = Lines(2);
  PaginateAll();
  for (TPar* par : chain) EXPECT_EQ(PageOfLine(par, 0), 1);
  EXPECT_EQ(PageOfLine(body, 0), 1);
}

TEST_F(PaginationTest, AChainLongerThanAPageStaysWhereItStarts) {
  std::vector<TPar*> chain;
  for (int i = 0; i < 14; ++i) chain.push_back(Par("kept " + std::to_string(i), With({{psKeepNext, 1}})));
  Lines(1);
  PaginateAll();
  EXPECT_EQ(PageOfLine(chain[0], 0), 0);
  EXPECT_EQ(PageOfLine(chain[9], 0), 0);
  EXPECT_EQ(PageOfLine(chain[10], 0), 1);
  EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
}

// A page break typed inside a kept paragraph ends the page where it stands: what comes before
// the break stays on the page, the text after it begins the next one, and no page is left
// holding nothing but the break.
TEST_F(PaginationTest, APageBreakInsideAKeepWithNextChainEndsThePageWhereItStands) {
  struct Case {
    const char* name;
    bool keepFirst;   // the paragraph before the one with the break keeps with next
    bool keepBroken;  // the paragraph with the break keeps with next
  };
  const Case cases[] = {
      {"a kept heading that begins with a break", false, true},
      {"a kept paragraph before a paragraph that begins with a break", true, false},
      {"both kept", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDoc();
    Lines(4);
    TPar* before = Par("before", With({{psKeepNext, c.keepFirst}}));
    TPar* broken = Par("", With({{psKeepNext, c.keepBroken}}));
    broken->DeleteStream(0, broken->Stream.Size());
    broken->AppendRecord(rcSpecialChar, ccPageBreak);
    broken->AppendText("heading");
    broken->AppendRecord(rcSpecialChar, ccParMark);
    TPar* body = Lines(2);
    PaginateAll();
    ASSERT_EQ(broken->LineCount(), 2);
    EXPECT_EQ(PageOfLine(before, 0), 0);
    EXPECT_EQ(PageOfLine(broken, 0), 0);
    EXPECT_EQ(PageOfLine(broken, 1), 1);
    EXPECT_EQ(PageOfLine(body, 0), 1);
    EXPECT_EQ(Doc->PageCount(), 2);
  }
}

TEST_F(PaginationTest, SpaceBeforeIsDroppedAtTheTopOfAColumn) {
  Lines(3);
  TPar* middle = Par("middle", With({{psSpaceBefore, 480}}));  // a line and two lines of space
  Lines(4);
  TPar* top = Par("top", With({{psSpaceBefore, 480}}));
  TPar* broken = Par("after a break", With({{psSpaceBefore, 480}, {psPageBreakBefore, 1}}));
  PaginateAll();
  ASSERT_EQ(PageOfLine(middle, 0), 0);
  EXPECT_EQ(middle->SpaceBefore, 480);
  EXPECT_EQ(Doc->DevToTwips(middle->Lines[0]->Height), LineTwips + 480);
  ASSERT_EQ(PageOfLine(top, 0), 1);
  EXPECT_EQ(top->SpaceBefore, 0);
  EXPECT_EQ(top->Lines[0]->Top, 0);
  // A page break before keeps the space even at the top of its page.
  ASSERT_EQ(PageOfLine(broken, 0), 2);
  EXPECT_EQ(broken->SpaceBefore, 480);
}

// The paragraph after a hard break keeps its space before at the top of its page or column.
TEST_F(PaginationTest, SpaceBeforeStaysAtAColumnTopAfterAHardBreak) {
  struct Case {
    const char* name;
    int32_t columns;
    uint8_t breakCode;    // ends the first paragraph; 0: a section break
    int32_t sectionKind;  // of that section break
    int32_t page, column;  // where the next paragraph goes
  };
  const Case cases[] = {
      {"page break", 1, ccPageBreak, 0, 1, 0},
      {"column break", 2, ccColumnBreak, 0, 0, 1},
      {"section break, new page", 1, 0, sbNewPage, 1, 0},
      {"section break, odd page", 1, 0, sbOddPage, 2, 0},
  };
  for (const Case& c : cases) {
    Doc = std::make_unique<TDoc>(Windowless);
    FirstUsed = false;
    SetPage(Doc->SectionAt(0), 10, 20);
    Doc->SectionAt(0)->Format.ColumnCount = c.columns;
    Doc->SectionAt(0)->Format.Spacing = 240;
    TPar* first = Par("ab");
    if (c.breakCode) {
      first->DeleteStream(first->Stream.Size() - kRecordSize, kRecordSize);
      first->AppendRecord(rcSpecialChar, c.breakCode);
    } else {
      SetPage(BreakSection(first, c.sectionKind), 10, 20);
    }
    TPar* next = Par("next", With({{psSpaceBefore, 480}}));
    PaginateAll();
    ASSERT_EQ(PageOfLine(next, 0), c.page) << c.name;
    ASSERT_EQ(ColumnOfLine(next, 0), c.column) << c.name;
    EXPECT_EQ(next->SpaceBefore, 480) << c.name;
    EXPECT_EQ(Doc->DevToTwips(next->Lines[0]->Height), LineTwips + 480) << c.name;
  }
}

// Two one-line paragraphs in the middle of a page: the space between their lines' text is the
// larger of the first's space after and the second's space before; automatic space is 280
// twips, and none between two paragraphs of one list.
TEST_F(PaginationTest, TheGapBetweenParagraphsIsTheLargerSpace) {
  constexpr int32_t kAuto = -20;
  struct Case {
    const char* name;
    int32_t after, before;
    int32_t listA, listB;
    int32_t gap;
  };
  const Case cases[] = {
      {"the space after is larger", 480, 240, 0, 0, 480},
      {"the space before is larger", 240, 480, 0, 0, 480},
      {"equal", 240, 240, 0, 0, 240},
      {"only after", 360, 0, 0, 0, 360},
      {"only before", 0, 360, 0, 0, 360},
      {"automatic after", kAuto, 0, 0, 0, 280},
      {"automatic both", kAuto, kAuto, 0, 0, 280},
      {"automatic within one list", kAuto, kAuto, 7, 7, 0},
      {"automatic between two lists", kAuto, kAuto, 7, 8, 280},
      {"automatic before a larger space", kAuto, 400, 7, 7, 400},
  };
  for (const Case& c : cases) {
    FreshDoc();
    Lines(1);
    TPar* a = Par("first", With({{psSpaceAfter, c.after}, {psList, c.listA}}));
    TPar* b = Par("second", With({{psSpaceBefore, c.before}, {psList, c.listB}}));
    Lines(1);
    PaginateAll();
    ASSERT_EQ(a->LineCount(), 1) << c.name;
    ASSERT_EQ(b->LineCount(), 1) << c.name;
    EXPECT_EQ(a->SpaceAfter + b->SpaceBefore, c.gap) << c.name;
    // The lines stack: the first's height holds its space after, the second's its space before
    // (heights are whole pixels).
    const TLine& la = *a->Lines[0];
    const TLine& lb = *b->Lines[0];
    EXPECT_EQ(lb.Box, la.Box) << c.name;
    EXPECT_EQ(lb.Top, la.Top + Doc->DevToTwips(la.Height)) << c.name;
    EXPECT_EQ(la.Height + lb.Height, Doc->TwipsToDev(2 * LineTwips + c.gap)) << c.name;
  }
}

// Automatic footnote numbers count on over pages and sections, or restart at the section's first
// number on each page or in each section.
TEST_F(PaginationTest, FootnoteNumbersRestartPerPageOrPerSection) {
  struct Case {
    const char* name;
    uint8_t restart;
    int32_t firstNumber;
    std::vector<int32_t> numbers;  // two references on page 0, one on page 1, one on page 2
  };
  // Page 2 begins the second section, which numbers from 1 and restarts as the first does.
  const Case cases[] = {
      {"continuous", 0, 1, {1, 2, 3, 4}},
      {"continuous from 5 (the second section's own first number stays unused)", 0, 5, {5, 6, 7, 8}},
      {"each section", 1, 5, {5, 6, 7, 1}},
      {"each page", 2, 5, {5, 6, 5, 1}},
  };
  for (const Case& c : cases) {
    FreshDoc();
    Doc->SectionAt(0)->Footnotes.Restart = c.restart;
    Doc->SectionAt(0)->Footnotes.FirstNumber = c.firstNumber;
    std::vector<TField*> references;
    auto refer = [&](const TParFormat& format) {
      TField* reference = Doc->NewField(rtNoteRef);
      TField* note = Doc->NewField(rtNoteText);
      reference->NoteText = note;
      reference->Automatic = true;
      note->Reference = reference;
      TPar* par = Par("see", format);
      par->DeleteStream(par->Stream.Size() - kRecordSize, kRecordSize);
      par->AppendRecord(rcRangeStart, static_cast<int32_t>(reference->Handle));
      par->AppendText("0");
      par->AppendRecord(rcRangeEnd, static_cast<int32_t>(reference->Handle));
      par->AppendRecord(rcSpecialChar, ccParMark);
      references.push_back(reference);
      return par;
    };
    const TParFormat newPage = With({{psPageBreakBefore, 1}});
    refer(DefaultParFormat);
    refer(DefaultParFormat);
    TPar* pageOne = refer(newPage);
    TSection* second = BreakSection(pageOne, sbNewPage);
    SetPage(second, 10, 20);
    second->Footnotes.Restart = c.restart;
    second->Footnotes.FirstNumber = 1;
    TPar* pageTwo = refer(DefaultParFormat);
    // The notes' paragraphs follow the main text's.
    for (TField* reference : references) {
      TPar* notePar = Doc->AppendPar(stFootnotes, DefaultParFormat);
      notePar->AppendText("note");
      notePar->AppendRecord(rcSpecialChar, ccParMark);
      reference->NoteText->Start = TDocPos{notePar->Index, 0};
      reference->NoteText->End = TDocPos{notePar->Index, notePar->CharCount()};
    }
    PaginateAll();
    ASSERT_TRUE(Doc->Flag(dfLayoutComplete)) << c.name;
    ASSERT_EQ(PageOfLine(pageOne, 0), 1) << c.name;
    ASSERT_EQ(PageOfLine(pageTwo, 0), 2) << c.name;
    std::vector<int32_t> numbers;
    for (const TField* reference : references) numbers.push_back(reference->Number);
    EXPECT_EQ(numbers, c.numbers) << c.name;
  }
}

TEST_F(PaginationTest, ALineMovesToTheNextPageWithItsFootnote) {
  Lines(8);
  // A one-line paragraph that refers to a three-line footnote: the line fits at the bottom of
  // page 0, its note (with the separator room) does not.
  TField* note = nullptr;
  TPar* par = ParWithNoteRef("see", note);
  TPar* after = Lines(1);
  TPar* notePar = Doc->AppendPar(stFootnotes, DefaultParFormat);
  notePar->AppendText("note note note note note note note note note note note note");
  notePar->AppendRecord(rcSpecialChar, ccParMark);
  note->Start = TDocPos{notePar->Index, 0};
  note->End = TDocPos{notePar->Index, notePar->CharCount()};
  PaginateAll();
  EXPECT_EQ(PageOfLine(par, 0), 1);
  ASSERT_EQ(notePar->LineCount(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(PageOfLine(notePar, i), 1);
  EXPECT_EQ(PageOfLine(after, 0), 1);
  // The note stands in the footnote region at the bottom of the column, below its separator.
  const TBox* region = notePar->Lines[0]->Box->Parent;
  EXPECT_EQ(region->Story, stFootnotes);
  EXPECT_EQ(region->Insets.Top, 270);
  const TBox* column = region->Parent;
  EXPECT_EQ(column->LastChild(), region);
  EXPECT_EQ(region->Rect.Bottom, column->Height());
  EXPECT_EQ(Doc->PageAt(1)->NextFootnote, 2);
  EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
}

// A line placed at the top of a column because it is taller than the room there keeps its place
// when its footnote does not fit below it; the footnote goes on to the next page.
TEST_F(PaginationTest, TheFootnoteOfAnOverTallLineAtAColumnTopGoesOnToTheNextPage) {
  struct Case {
    const char* name;
    int32_t spaceAfter;  // in lines of text; the paragraph's one line gets this much below it
    bool sectionBreak;   // the line ends its section, the next one starting a new page
    bool endnote;        // the line also refers to an endnote
  };
  // With eight lines of space after, the next line would still fit below the line.
  const Case cases[] = {
      {"the line fills the column", 9, false, false},
      {"the line is taller than the page", 30, false, false},
      {"the line ends a section", 8, true, false},
      {"the line also refers to an endnote", 9, false, true},
  };
  auto check = [this](const Case& c) {
    TField* note = nullptr;
    TPar* par = ParWithNoteRef("see", note, With({{psSpaceAfter, c.spaceAfter * LineTwips}}));
    TField* endnote = nullptr;
    if (c.endnote) {
      TField* reference = Doc->NewField(rtNoteRef);
      endnote = Doc->NewField(rtNoteText);
      reference->NoteText = endnote;
      reference->Number = 1;
      endnote->Reference = reference;
      endnote->Endnote = 1;
      par->DeleteStream(par->Stream.Size() - kRecordSize, kRecordSize);
      par->AppendRecord(rcRangeStart, static_cast<int32_t>(reference->Handle));
      par->AppendText("i");
      par->AppendRecord(rcRangeEnd, static_cast<int32_t>(reference->Handle));
      par->AppendRecord(rcSpecialChar, ccParMark);
    }
    if (c.sectionBreak) BreakSection(par, sbNewPage);
    TPar* after = Lines(1);
    TPar* notePar = Doc->AppendPar(stFootnotes, DefaultParFormat);
    notePar->AppendText("note note note note note note note note");
    notePar->AppendRecord(rcSpecialChar, ccParMark);
    note->Start = TDocPos{notePar->Index, 0};
    note->End = TDocPos{notePar->Index, notePar->CharCount()};
    if (endnote) {
      TPar* endnotePar = Doc->AppendPar(stEndnotes, DefaultParFormat);
      endnotePar->AppendText("end");
      endnotePar->AppendRecord(rcSpecialChar, ccParMark);
      endnote->Start = TDocPos{endnotePar->Index, 0};
      endnote->End = TDocPos{endnotePar->Index, endnotePar->CharCount()};
    }
    PaginateAll();
    ASSERT_EQ(par->LineCount(), 1);
    EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
    EXPECT_EQ(PageOfLine(par, 0), 0);
    ASSERT_EQ(notePar->LineCount(), 2);
    EXPECT_EQ(PageOfLine(notePar, 0), 1);
    EXPECT_EQ(PageOfLine(notePar, 1), 1);
    EXPECT_EQ(PageOfLine(after, 0), 1);
    EXPECT_EQ(Doc->PageCount(), 2);
    EXPECT_TRUE(FragmentHasRanges(Doc->PageAt(0)->PendingFootnotes));
    EXPECT_FALSE(FragmentHasRanges(Doc->PageAt(1)->PendingFootnotes));
    EXPECT_EQ(Doc->PageAt(1)->NextFootnote, 2);
    EXPECT_EQ(Doc->PageAt(0)->NextEndnote, c.endnote ? 2 : 1);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDoc();
    check(c);
  }
}

// A footnote whose paragraphs keep with next cannot be cut after its first lines: when the
// chain does not fit below the line that refers to it, the line moves on with its note and no
// empty footnote area stays behind.
TEST_F(PaginationTest, AFootnoteKeptTogetherByItsChainMovesWithItsLine) {
  Lines(7);
  TField* note = nullptr;
  TPar* par = ParWithNoteRef("see", note);
  TPar* kept = Doc->AppendPar(stFootnotes, With({{psKeepNext, 1}}));
  kept->AppendText("kept kept kept kept kept kept kept kept kept kept kept kept");
  kept->AppendRecord(rcSpecialChar, ccParMark);
  TPar* last = Doc->AppendPar(stFootnotes, DefaultParFormat);
  last->AppendText("last");
  last->AppendRecord(rcSpecialChar, ccParMark);
  note->Start = TDocPos{kept->Index, 0};
  note->End = TDocPos{last->Index, last->CharCount()};
  PaginateAll();
  EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
  EXPECT_EQ(PageOfLine(par, 0), 1);
  ASSERT_EQ(kept->LineCount(), 3);
  EXPECT_EQ(PageOfLine(kept, 0), 1);
  EXPECT_EQ(PageOfLine(last, 0), 1);
  EXPECT_EQ(Doc->PageAt(0)->CountLines(0x02), 0);
  std::vector<const TBox*> regions;
  std::vector<const TBox*> stack{Doc->PageAt(0)};
  while (!stack.empty()) {
    const TBox* box = stack.back();
    stack.pop_back();
    if ((box->Flags & bfStoryRegion) && box->Story == stFootnotes) regions.push_back(box);
    for (const auto& child : box->Children) stack.push_back(child.get());
  }
  EXPECT_TRUE(regions.empty());
}

// Chapters on pages of ten lines: a heading kept with the next paragraph, paragraphs under
// widow control, a table row and a paragraph after it, so that lines, chains, rows and the
// paragraphs after tables meet the page ends in many ways. Each edit makes a paragraph longer
// or shorter and repaginates from it as typing does; the pages laid out after it, with the
// lines of the later paragraphs already built, are those of the whole document laid out again.
TEST_F(PaginationTest, EditsLeaveTheLayoutOfAWholeRelayout) {
  const TParFormat heading = With({{psKeepNext, 1}});
  const TParFormat body = With({{psWidowControl, 1}});
  std::vector<TPar*> bodies;
  for (int32_t chapter = 0; chapter < 12; ++chapter) {
    Par("Chapter " + std::to_string(chapter), heading);
    for (int32_t i = 0; i < 3; ++i) bodies.push_back(Lines(2 + (chapter + i) % 5, body, static_cast<char>('a' + i)));
    Row({{"cell"}, {"a cell of two lines of text here"}}, {1200, 2400});
    bodies.push_back(Lines(1 + chapter % 3, body, 'x'));
  }
  PaginateAll();
  const auto expectWholeLayout = [this](const std::string& what) {
    PaginateAll();
    const std::string kept = DumpLayout(*Doc);
    Doc->ReformatAllPars();
    PaginateAll();
    EXPECT_EQ(kept, DumpLayout(*Doc)) << what;
  };
  // The text of n lines, as Lines makes it.
  const auto setLines = [this](TPar* par, int32_t n) {
    std::string text;
    for (int32_t i = 0; i < n * 4; ++i) text += (text.empty() ? "" : " ") + std::string(4, static_cast<char>('q' + i / 4 % 10));
    par->DeleteStream(0, par->Stream.Size());
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
    Doc->RepaginateFrom(Doc->RelayoutParagraph(par->Index));
  };
  const int32_t edits[][2] = {{0, 6}, {5, 1}, {9, 7}, {14, 2}, {22, 5}, {30, 3}, {41, 8}, {3, 4}};
  for (const auto& edit : edits) {
    setLines(bodies[static_cast<size_t>(edit[0])], edit[1]);
    expectWholeLayout("paragraph " + std::to_string(edit[0]) + " made " + std::to_string(edit[1]) + " lines");
  }
}

}  // namespace
}  // namespace pagination
