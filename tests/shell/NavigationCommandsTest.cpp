// Browsing by object and moving between notes, through the command dispatcher on RTF fixtures.
#include "shell/NavigationCommands.h"

#include "core/Options.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "editing/NoteCommands.h"
#include "editing/SectionCommands.h"
#include "editing/UndoHistory.h"
#include "shell/CommandFamilyFixture.h"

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
  INavigationHost host;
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
  struct RecordingHost : INavigationHost {
    std::vector<std::pair<bool, bool>> Calls;
    void BrowseOverusedWords(bool repetitions, bool forward) override { Calls.push_back({repetitions, forward}); }
  } recording;
  TNavigationCommandExecutor own{commands, recording};
  own.Register();
  TDoc& doc = Open("h.rtf", kHeadings);
  CaretAt(doc, 2, 1);
  commands.ExecuteCommand(4240);
  commands.ExecuteCommand(4226);
  commands.ExecuteCommand(4241);
  commands.ExecuteCommand(4225);
  EXPECT_EQ(recording.Calls, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
  EXPECT_EQ(doc.Edit.Caret.Par, 2);
  EXPECT_EQ(doc.Edit.Caret.Char, 1);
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

// The note options dialog answers with its result, a roman footnote format and the whole
// document.
class NoteOptionsHost final : public INavigationHost {
public:
  int EditFootnoteOptions(TDoc&, TNoteOptionsRecord& note, TSectionChange& options, int32_t& applyTo) override {
    ++Shown;
    if (Result == 1) return 1;
    note.Story = 2;
    options.Footnotes.NumberFormat = 2;
    applyTo = atWholeDocument;
    return Result;
  }
  int Result = 1;
  int Shown = 0;
};

class NoteOptionsCommandTest : public commandfamily::CommandFamilyTest {
protected:
  void SetUp() override {
    CommandFamilyTest::SetUp();
    navigation.Register();
    saved = Options();
  }
  void TearDown() override {
    Options() = saved;
    CommandFamilyTest::TearDown();
  }
  NoteOptionsHost host;
  TNavigationCommandExecutor navigation{commands, host};
  TOptions saved;
};

// Cancelled: nothing; applied: the sections' options in one step; insert: the options and an
// endnote (the kind chosen, kept for the next time), undone together.
TEST_F(NoteOptionsCommandTest, TheOptionsGoToTheSectionsAndTheNoteIsLinkedToThem) {
  TDoc& doc = Open("n.rtf", "{\\rtf1\\ansi Text here\\par}");
  doc.Edit.Caret = TDocPos{0, 4, 0, 0};
  doc.Edit.Selection.SetRange(0, 4, 0, 4);
  commands.ExecuteCommand(5050);
  EXPECT_EQ(host.Shown, 1);
  EXPECT_EQ(doc.SectionAt(0)->Footnotes.NumberFormat, 0);
  EXPECT_EQ(doc.Edit.LastDoneIndex, -1);

  host.Result = 2;
  commands.ExecuteCommand(5050);
  EXPECT_EQ(doc.SectionAt(0)->Footnotes.NumberFormat, 2);
  EXPECT_EQ(doc.StoryCount(stEndnotes), 0);
  EXPECT_EQ(Options().Internal.NoteKind, 2);
  Undo(doc);
  EXPECT_EQ(doc.SectionAt(0)->Footnotes.NumberFormat, 0);

  host.Result = 0;
  commands.ExecuteCommand(5050);
  EXPECT_EQ(doc.SectionAt(0)->Footnotes.NumberFormat, 2);
  EXPECT_EQ(doc.StoryCount(stEndnotes), 1);
  Undo(doc);
  EXPECT_EQ(doc.StoryCount(stEndnotes), 0);
  EXPECT_EQ(doc.SectionAt(0)->Footnotes.NumberFormat, 0) << "one step";
}

}  // namespace
