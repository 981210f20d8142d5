// Browsing by object and moving between notes, through the command dispatcher on RTF fixtures.
#include "shell/commands/NavigationCommands.h"

#include "core/Options.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/layout/Boxes.h"
#include "editing/NoteCommands.h"
#include "editing/SectionCommands.h"
#include "editing/UndoHistory.h"
#include "shell/CommandFamilyFixture.h"
#include "support/ScriptedNavigationHost.h"

namespace {

class NavigationCommandsTest : public commandfamily::CommandFamilyTest {
protected:
  void SetUp() override {
    CommandFamilyTest::SetUp();
    navigation.Register();
  }
  void CaretAt(TDoc& doc, int32_t par, int32_t ch = 0) {
    doc.Edit.Caret = TDocPos{par, ch, 0, 0};
    doc.Edit.Selection.Clear();
  }
  testsupport::TScriptedNavigationHost host;
  TNavigationCommandExecutor navigation{commands, host};
};

const char* const kHeadings =
    "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1 heading 1;}}"
    "\\pard\\s0 Zero\\par\\pard\\s1 One\\par\\pard\\s0 Two\\par\\pard\\s0 Three\\par\\pard\\s1 Four\\par"
    "\\pard\\s0 Five\\par}";

TEST_F(NavigationCommandsTest, BrowsingByHeadingBothWaysAndStayingWithoutOne) {
  TDoc& doc = Open("h.rtf", kHeadings);
  commands.ExecuteCommand(4232);
  ASSERT_EQ(Options().Internal.NavObjType, boHeading);
  struct Case {
    int32_t From, Command, To;
  };
  const Case cases[] = {{2, 4226, 4}, {4, 4226, 4}, {5, 4226, 5}, {2, 4225, 1}, {1, 4225, 1}, {0, 4226, 1}};
  for (const Case& c : cases) {
    CaretAt(doc, c.From, 1);
    commands.ExecuteCommand(c.Command);
    EXPECT_EQ(doc.Edit.Caret.Par, c.To) << c.From << " " << c.Command;
    if (c.To != c.From) {
      EXPECT_EQ(doc.Edit.Caret.Char, 0);
    } else {
      EXPECT_EQ(doc.Edit.Caret.Char, 1) << "the caret stays";
    }
  }
}

const char* const kObjects =
    "{\\rtf1\\ansi Start here\\par "
    "A {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} and {\\field{\\*\\fldinst HYPERLINK \"http://a.example\"}"
    "{\\fldrslt link}} text\\par "
    "{\\*\\bkmkstart Mark}B{\\*\\bkmkend Mark} {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 2}} end\\par "
    "Last\\par}";

TEST_F(NavigationCommandsTest, BrowsingFieldsHyperlinksAndBookmarksBothWays) {
  TDoc& doc = Open("o.rtf", kObjects);
  std::vector<const TField*> fields, links, marks;
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    const TField* field = doc.FieldAt(i);
    if (field->Type == rtBookmark) marks.push_back(field);
    if (field->Type == rtField) (field->Kind == fkHyperlink ? links : fields).push_back(field);
  }
  ASSERT_EQ(fields.size(), 2u);
  ASSERT_EQ(links.size(), 1u);
  ASSERT_EQ(marks.size(), 1u);
  const auto selected = [&doc](const TField* field) {
    TDocRange range;
    doc.Edit.Selection.GetBounds(range);
    return doc.Edit.HasSelection() && ComparePositions(range.Start, field->Start) == 0 &&
           ComparePositions(range.End, field->End) == 0 && ComparePositions(doc.Edit.Caret, field->Start) == 0;
  };
  // Fields forward: the first, then (the selected one skipped) the second, then nothing more.
  commands.ExecuteCommand(4235);
  CaretAt(doc, 0);
  commands.ExecuteCommand(4226);
  EXPECT_TRUE(selected(fields[0]));
  commands.ExecuteCommand(4226);
  EXPECT_TRUE(selected(fields[1]));
  commands.ExecuteCommand(4226);
  EXPECT_TRUE(selected(fields[1])) << "no field below: the selection stays";
  // And back.
  commands.ExecuteCommand(4225);
  EXPECT_TRUE(selected(fields[0]));
  // A hyperlink is no plain field.
  commands.ExecuteCommand(4236);
  CaretAt(doc, 3);
  commands.ExecuteCommand(4225);
  EXPECT_TRUE(selected(links[0]));
  // A bookmark only moves the caret to its start.
  commands.ExecuteCommand(4237);
  CaretAt(doc, 0);
  commands.ExecuteCommand(4226);
  EXPECT_EQ(ComparePositions(doc.Edit.Caret, marks[0]->Start), 0);
  EXPECT_FALSE(doc.Edit.HasSelection());
}

TEST_F(NavigationCommandsTest, BrowsingGraphicsSelectsEachPictureInTurnBothWays) {
  const std::string picture = "{\\pict\\pngblip\\picwgoal200\\pichgoal200 89504e470d0a1a0a0000000d49484452}";
  TDoc& doc = Open("g.rtf", "{\\rtf1\\ansi Start\\par A" + picture + "b\\par No picture\\par C" + picture +
                                "\\par End\\par}");
  const auto selectedAt = [&doc](int32_t par, int32_t ch) {
    TDocRange range;
    doc.Edit.Selection.GetBounds(range);
    return doc.Edit.HasSelection() && range.Start.Par == par && range.Start.Char == ch && range.End.Par == par &&
           range.End.Char == ch + 1;
  };
  commands.ExecuteCommand(4231);
  CaretAt(doc, 0);
  commands.ExecuteCommand(4226);
  EXPECT_TRUE(selectedAt(1, 1));
  commands.ExecuteCommand(4226);
  EXPECT_TRUE(selectedAt(3, 1)) << "the selected picture is passed";
  commands.ExecuteCommand(4226);
  EXPECT_TRUE(selectedAt(3, 1)) << "none below: the selection stays";
  commands.ExecuteCommand(4225);
  EXPECT_TRUE(selectedAt(1, 1));
  CaretAt(doc, 4, 2);
  commands.ExecuteCommand(4225);
  EXPECT_TRUE(selectedAt(3, 1));
}

TEST_F(NavigationCommandsTest, RepetitionsAndOverlongSentencesGoToTheOverusedWordsTool) {
  TDoc& doc = Open("h.rtf", kHeadings);
  CaretAt(doc, 2, 1);
  commands.ExecuteCommand(4240);
  commands.ExecuteCommand(4226);
  commands.ExecuteCommand(4241);
  commands.ExecuteCommand(4225);
  EXPECT_EQ(host.OverusedWords, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
  EXPECT_EQ(doc.Edit.Caret.Par, 2);
  EXPECT_EQ(doc.Edit.Caret.Char, 1);
}

const char* const kSections =
    "{\\rtf1\\ansi\\pard A\\par B\\par\\sect\\sectd C\\par D\\par\\sect\\sectd E\\par F\\par}";

TEST_F(NavigationCommandsTest, BrowsingSectionsGoesToTheirFirstParagraphsOrTheCaretsOwn) {
  TDoc& doc = Open("s.rtf", kSections);
  ASSERT_EQ(doc.SectionCount(), 3);
  commands.ExecuteCommand(4233);
  struct Case {
    int32_t From, Command, To;
  };
  // Each section break is a paragraph of its own: the sections start at paragraphs 0, 3 and 6. At
  // either end the caret goes to the start of its own paragraph.
  ASSERT_EQ(doc.SectionAt(1)->FirstPar, 3);
  ASSERT_EQ(doc.SectionAt(2)->FirstPar, 6);
  const Case cases[] = {{1, 4226, 3}, {3, 4226, 6}, {4, 4225, 0}, {7, 4225, 3}, {7, 4226, 7}, {1, 4225, 1}};
  for (const Case& c : cases) {
    CaretAt(doc, c.From, 1);
    commands.ExecuteCommand(c.Command);
    EXPECT_EQ(doc.Edit.Caret.Par, c.To) << c.From << " " << c.Command;
    EXPECT_EQ(doc.Edit.Caret.Char, 0) << c.From << " " << c.Command;
  }
}

// A paragraph long enough to run over several pages: browsing by page goes to the first text line
// of the page before or after the caret's, also where that line is in the middle of a paragraph.
TEST_F(NavigationCommandsTest, BrowsingPagesGoesToTheFirstLineOfTheNextOrPreviousPage) {
  std::string words;
  for (int i = 0; i < 2500; ++i) words += "word" + std::to_string(i) + " ";
  TDoc& doc = Open("p.rtf", "{\\rtf1\\ansi Start\\par " + words + "\\par End\\par}");
  doc.PaginateRest();
  ASSERT_GE(doc.PageCount(), 4);
  const auto firstLineOf = [&doc](int32_t page) {
    const TLine* line = doc.PageAt(page)->FirstLine(0x07);
    return TDocPos{line->Par->Index, line->FirstChar, 0, 0};
  };
  const auto pageOfCaret = [&doc] {
    TDocPos located = doc.Edit.Caret;
    doc.LocatePosition(located, false);
    return located.Page;
  };
  commands.ExecuteCommand(4234);
  CaretAt(doc, 0, 2);
  commands.ExecuteCommand(4226);
  EXPECT_EQ(pageOfCaret(), 1);
  EXPECT_EQ(ComparePositions(doc.Edit.Caret, firstLineOf(1)), 0);
  EXPECT_EQ(doc.Edit.Caret.Par, 1) << "the page starts inside the long paragraph";
  EXPECT_GT(doc.Edit.Caret.Char, 0);
  commands.ExecuteCommand(4226);
  EXPECT_EQ(ComparePositions(doc.Edit.Caret, firstLineOf(2)), 0);
  // The view shows the page's top just below the window's top.
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  ViewOf(doc).GetPageRect(2, left, top, right, bottom);
  EXPECT_EQ(ViewOf(doc).ScrollY, top - 10);
  commands.ExecuteCommand(4225);
  EXPECT_EQ(ComparePositions(doc.Edit.Caret, firstLineOf(1)), 0);
  // From the middle of the first page back: its own first line.
  const TDocPos middle = firstLineOf(1);
  CaretAt(doc, middle.Par, middle.Char - 40);
  ASSERT_EQ(pageOfCaret(), 0);
  commands.ExecuteCommand(4225);
  EXPECT_EQ(ComparePositions(doc.Edit.Caret, firstLineOf(0)), 0);
  // From the last page on: its own first line.
  const int32_t last = doc.PageCount() - 1;
  CaretAt(doc, doc.ParCount() - 1, 1);
  ASSERT_EQ(pageOfCaret(), last);
  commands.ExecuteCommand(4226);
  EXPECT_EQ(ComparePositions(doc.Edit.Caret, firstLineOf(last)), 0);
  // In draft view the page object does not browse.
  EXPECT_TRUE(commands.IsCommandEnabled(4226));
  ViewOf(doc).SetViewMode(1);
  EXPECT_FALSE(commands.IsCommandEnabled(4226));
  EXPECT_FALSE(commands.IsCommandEnabled(4225));
}

const char* const kFootAndEndnotes =
    "{\\rtf1\\ansi Before the notes\\par "
    "One{\\super\\chftn}{\\footnote \\pard {\\super\\chftn} First note.} and two{\\super\\chftn}"
    "{\\footnote \\pard {\\super\\chftn} Second note.}\\par "
    "End{\\super\\chftn}{\\footnote\\ftnalt \\pard {\\super\\chftn} An endnote.} and"
    " three{\\super\\chftn}{\\footnote \\pard {\\super\\chftn} Third note.}\\par}";

// From the text the reference marks of the kind are selected in turn (the selected one passed);
// inside the note story the caret goes from note to note and stays at the ends.
TEST_F(NavigationCommandsTest, BrowsingFootnotesAndEndnotesBothWaysFromTheTextAndInTheirStory) {
  TDoc& doc = Open("fe.rtf", kFootAndEndnotes);
  const std::vector<TField*> footnotes = GetNotes(doc, stFootnotes);
  const std::vector<TField*> endnotes = GetNotes(doc, stEndnotes);
  ASSERT_EQ(footnotes.size(), 3u);
  ASSERT_EQ(endnotes.size(), 1u);
  const auto referenceSelected = [&doc](const TField* note) {
    TDocRange range;
    doc.Edit.Selection.GetBounds(range);
    return doc.Edit.HasSelection() && ComparePositions(range.Start, note->Reference->Start) == 0 &&
           ComparePositions(range.End, note->Reference->End) == 0 &&
           ComparePositions(doc.Edit.Caret, note->Reference->Start) == 0;
  };
  commands.ExecuteCommand(4238);
  CaretAt(doc, 0);
  commands.ExecuteCommand(4226);
  EXPECT_TRUE(referenceSelected(footnotes[0]));
  commands.ExecuteCommand(4226);
  EXPECT_TRUE(referenceSelected(footnotes[1]));
  commands.ExecuteCommand(4226);
  EXPECT_TRUE(referenceSelected(footnotes[2])) << "the endnote's reference is passed";
  commands.ExecuteCommand(4226);
  EXPECT_TRUE(referenceSelected(footnotes[2])) << "none below: the selection stays";
  commands.ExecuteCommand(4225);
  EXPECT_TRUE(referenceSelected(footnotes[1]));
  // Endnotes from the end of the text backwards.
  commands.ExecuteCommand(4239);
  CaretAt(doc, 2, doc.ParAt(2)->CharCount() - 1);
  commands.ExecuteCommand(4225);
  EXPECT_TRUE(referenceSelected(endnotes[0]));
  // Inside the footnotes: from note to note by paragraph, the caret alone.
  commands.ExecuteCommand(4238);
  CaretAt(doc, footnotes[1]->Start.Par, footnotes[1]->Start.Char + 2);
  commands.ExecuteCommand(4226);
  EXPECT_EQ(ComparePositions(doc.Edit.Caret, footnotes[2]->Start), 0);
  EXPECT_FALSE(doc.Edit.HasSelection());
  commands.ExecuteCommand(4226);
  EXPECT_EQ(ComparePositions(doc.Edit.Caret, footnotes[2]->Start), 0) << "the last note: the caret stays";
  CaretAt(doc, footnotes[1]->Start.Par, footnotes[1]->Start.Char + 2);
  commands.ExecuteCommand(4225);
  EXPECT_EQ(ComparePositions(doc.Edit.Caret, footnotes[0]->End), 0);
}

// Addresses from the address books: nothing without books or when the chooser is cancelled; the
// chosen ones typed as one step, each on its own line, with an empty line between two.
TEST_F(NavigationCommandsTest, ChosenAddressesAreTypedAsOneStep) {
  testsupport::TScriptedNavigationHost& books = host;
  TDoc& doc = Open("a.rtf", "{\\rtf1\\ansi Dear\\par}");
  CaretAt(doc, 0, 0);
  commands.ExecuteCommand(5100);
  EXPECT_EQ(books.AddressChoices, 0) << "no books: no chooser";
  books.Books = true;
  commands.ExecuteCommand(5100);
  EXPECT_EQ(books.AddressChoices, 1);
  EXPECT_EQ(doc.Edit.LastDoneIndex, -1) << "cancelled: nothing typed";
  books.Addresses = {u"Ann Example, 1 Road", u"Bob Example, 2 Street"};
  commands.ExecuteCommand(5100);
  EXPECT_EQ(doc.Edit.LastDoneIndex, 0) << "one step";
  // Each paragraph's characters, control codes as "<code>".
  std::vector<std::string> lines;
  for (int32_t par = 0; par < doc.ParCount(); ++par) {
    std::string line;
    const TPar* paragraph = doc.ParAt(par);
    for (int32_t i = 0; i < paragraph->CharCount(); ++i) {
      const uint8_t code = paragraph->CharCodes().Data()[i];
      line += code >= 32 ? std::string(1, static_cast<char>(code)) : "<" + std::to_string(code) + ">";
    }
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Ann Example, 1 Road<2>", "<2>", "Bob Example, 2 Street<2>", "Dear<2>"}));
  commands.ExecuteCommand(5105);
  EXPECT_EQ(books.BookManagers, 1);
}

const char* const kNotes =
    "{\\rtf1\\ansi Before the notes\\par "
    "One{\\super\\chftn}{\\footnote \\pard {\\super\\chftn} First note.} and two{\\super\\chftn}"
    "{\\footnote \\pard {\\super\\chftn} Second note.}\\par "
    "Three{\\super\\chftn}{\\footnote \\pard {\\super\\chftn} Third note.} end\\par}";

TEST_F(NavigationCommandsTest, NoteNavigationFromTheTextAndWithinTheNotes) {
  TDoc& doc = Open("n.rtf", kNotes);
  const std::vector<TField*> notes = GetNotes(doc, stFootnotes);
  ASSERT_EQ(notes.size(), 3u);
  for (const TField* note : notes) ASSERT_NE(note->Reference, nullptr);
  const auto at = [&doc](const TDocPos& pos) { return ComparePositions(doc.Edit.Caret, pos) == 0; };
  // Before the first reference: previous and next both go to the first.
  CaretAt(doc, 0);
  commands.ExecuteCommand(5067);
  EXPECT_TRUE(at(notes[0]->Reference->Start));
  CaretAt(doc, 0);
  commands.ExecuteCommand(5068);
  EXPECT_TRUE(at(notes[0]->Reference->Start));
  // From a reference on.
  commands.ExecuteCommand(5068);
  EXPECT_TRUE(at(notes[1]->Reference->Start));
  commands.ExecuteCommand(5068);
  EXPECT_TRUE(at(notes[2]->Reference->Start));
  commands.ExecuteCommand(5068);
  EXPECT_TRUE(at(notes[2]->Reference->Start)) << "the last stays";
  commands.ExecuteCommand(5067);
  EXPECT_TRUE(at(notes[1]->Reference->Start));
  // "Go to footnote" enters the note; inside it goes back to the reference.
  commands.ExecuteCommand(5065);
  EXPECT_TRUE(at(notes[1]->Start));
  EXPECT_EQ(doc.StoryOfPar(doc.Edit.Caret.Par), stFootnotes);
  commands.ExecuteCommand(5068);
  EXPECT_TRUE(at(notes[2]->Start));
  commands.ExecuteCommand(5065);
  EXPECT_TRUE(at(notes[2]->Reference->Start));
  // No endnotes: nothing happens.
  const TDocPos before = doc.Edit.Caret;
  commands.ExecuteCommand(5070);
  EXPECT_EQ(ComparePositions(doc.Edit.Caret, before), 0);
}

// Footnotes and endnotes with automatic marks at the caret, one step each; from inside a note the
// command goes back to its reference instead of inserting.
TEST_F(NavigationCommandsTest, NoteCommandsInsertAtTheCaretAndLeadBackFromANote) {
  TDoc& doc = Open("i.rtf", "{\\rtf1\\ansi Text here\\par}");
  CaretAt(doc, 0, 4);
  commands.ExecuteCommand(5051);
  ASSERT_EQ(GetNotes(doc, stFootnotes).size(), 1u);
  EXPECT_EQ(doc.StoryOfPar(doc.Edit.Caret.Par), stFootnotes) << "the caret goes into the note";
  const TField* reference = GetNotes(doc, stFootnotes)[0]->Reference;
  ASSERT_NE(reference, nullptr);
  const int32_t done = doc.Edit.LastDoneIndex;
  commands.ExecuteCommand(5052);
  EXPECT_EQ(doc.Edit.LastDoneIndex, done) << "nothing inserted from inside a note";
  EXPECT_EQ(ComparePositions(doc.Edit.Caret, reference->Start), 0);
  commands.ExecuteCommand(5052);
  EXPECT_EQ(GetNotes(doc, stEndnotes).size(), 1u);
  Undo(doc);
  EXPECT_EQ(GetNotes(doc, stEndnotes).size(), 0u);
  EXPECT_EQ(GetNotes(doc, stFootnotes).size(), 1u);
}

class NoteOptionsCommandTest : public commandfamily::CommandFamilyTest {
protected:
  void SetUp() override {
    CommandFamilyTest::SetUp();
    navigation.Register();
    saved = Options();
    // The note options dialog answers with its result, a roman footnote format and the whole
    // document.
    host.NoteOptions = [this](TDoc&, TNoteOptionsRecord& note, TSectionChange& options, int32_t& applyTo) {
      if (result == 1) return 1;
      note.Story = 2;
      options.Footnotes.NumberFormat = 2;
      applyTo = atWholeDocument;
      return result;
    };
  }
  void TearDown() override {
    Options() = saved;
    CommandFamilyTest::TearDown();
  }
  testsupport::TScriptedNavigationHost host;
  TNavigationCommandExecutor navigation{commands, host};
  TOptions saved;
  int result = 1;
};

// Cancelled: nothing; applied: the sections' options in one step; insert: the options and an
// endnote (the kind chosen, kept for the next time), undone together.
TEST_F(NoteOptionsCommandTest, TheOptionsGoToTheSectionsAndTheNoteIsLinkedToThem) {
  TDoc& doc = Open("n.rtf", "{\\rtf1\\ansi Text here\\par}");
  doc.Edit.Caret = TDocPos{0, 4, 0, 0};
  doc.Edit.Selection.SetRange(0, 4, 0, 4);
  commands.ExecuteCommand(5050);
  EXPECT_EQ(host.NoteOptionsShown, 1);
  EXPECT_EQ(doc.SectionAt(0)->Footnotes.NumberFormat, 0);
  EXPECT_EQ(doc.Edit.LastDoneIndex, -1);

  result = 2;
  commands.ExecuteCommand(5050);
  EXPECT_EQ(doc.SectionAt(0)->Footnotes.NumberFormat, 2);
  EXPECT_EQ(doc.StoryCount(stEndnotes), 0);
  EXPECT_EQ(Options().Internal.NoteKind, 2);
  Undo(doc);
  EXPECT_EQ(doc.SectionAt(0)->Footnotes.NumberFormat, 0);

  result = 0;
  commands.ExecuteCommand(5050);
  EXPECT_EQ(doc.SectionAt(0)->Footnotes.NumberFormat, 2);
  EXPECT_EQ(doc.StoryCount(stEndnotes), 1);
  Undo(doc);
  EXPECT_EQ(doc.StoryCount(stEndnotes), 0);
  EXPECT_EQ(doc.SectionAt(0)->Footnotes.NumberFormat, 0) << "one step";
}

}  // namespace
