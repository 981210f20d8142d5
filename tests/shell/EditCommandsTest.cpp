// The edit, font and paragraph commands through the command dispatcher on small RTF documents:
// what each does to the model, to the undo history and which messages it shows.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/FormatSlots.h"
#include "core/DateTimeFormats.h"
#include "core/Options.h"
#include "core/ScriptedMessagePresenter.h"
#include "support/FixedAutoCorrectRules.h"
#include "support/ScriptedEditClipboard.h"
#include "support/ScriptedEditCommandDialogs.h"
#include "support/ScriptedFontCommandDialogs.h"
#include "support/ScriptedKeyboard.h"
#include "support/ScriptedParagraphCommandDialogs.h"
#include "document/AutoList.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Section.h"
#include "editing/FieldRegistry.h"
#include "editing/FormatOperations.h"
#include "editing/ListCommands.h"
#include "document/StyleList.h"
#include "editing/EditingServices.h"
#include "core/KeyboardLayouts.h"
#include "platform/KeyboardLayouts.h"
#include "editing/EditingTestSupport.h"
#include "editing/AttributeQueries.h"
#include "editing/Selection.h"
#include "editing/TableQueries.h"
#include "editing/TextQueries.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"
#include "editing/InsertFile.h"
#include "files/DocOpening.h"
#include "files/InsertedFileReading.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "support/NoProgramEnvironment.h"
#include "shell/commands/EditCommandExecutor.h"
#include "shell/commands/FontCommandExecutor.h"
#include "shell/commands/ParagraphCommandExecutor.h"
#include "support/ScriptedStateSource.h"
#include "support/TestSupport.h"

using namespace edittest;

namespace {

// What the windows, pattern dialogs and panels were asked, in order.
using TAskedLog = std::vector<std::string>;

class EditCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    // Tests below change date, view, internal and edit options, and this global object outlives
    // them, so each test starts from defaults.
    Options() = TOptions();
    SetMessagePresenter(&presenter);
    CommandManager().SetExecutor(&dispatcher);
    CommandManager().SetStateSource(&state);
    // The document's answers to the enabled tests, from the editing queries; pasting is possible.
    environment.FromEditing = true;
    // The document cannot answer whether the clipboard holds something to paste, so this is a
    // fixed answer; without it the paste tests could find their command disabled.
    environment.Pastable = true;
    dispatcher.SetEnvironment(&environment);
    edit.Register(dispatcher);
    paragraph.Register(dispatcher);
    font.Register(dispatcher);
    // These records also outlive a test. A brush value left by an earlier one would change what
    // the brush cases read.
    CopiedParaFormat = TParFormatClipboard{};
    CopiedCharFormat() = TCopiedCharFormat{};
    ClearCharFormat(CopiedCharFormat().Attrs);
  }
  void TearDown() override {
    while (pushed-- > 0) CommandManager().PopCommandDoc();
    // The manager holds bare pointers to members of this fixture, and they must be gone from it
    // before the fixture is destroyed.
    CommandManager().SetExecutor(nullptr);
    CommandManager().SetStateSource(nullptr);
    SetMessagePresenter(nullptr);
  }
  // A document read from RTF text, the command document from now on.
  TDoc& Load(const std::string& body) {
    // The number of documents held makes the name unique within the test's directory: the first is
    // doc0.rtf, the second doc1.rtf. After docs.clear() the numbering starts again and doc0.rtf is
    // overwritten.
    const std::filesystem::path file = home / ("doc" + std::to_string(docs.size()) + ".rtf");
    // The body is placed after the font table and inside the outer group, so it may begin with
    // further header groups such as a style sheet or a list table.
    testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}" + body + "}");
    docs.push_back(LoadRtf(file));
    // A fatal gtest assertion can only be used in a function returning void, so this function,
    // which returns a reference, takes the nonfatal form.
    EXPECT_NE(docs.back(), nullptr);
    // The manager gets a bare pointer while docs keeps the ownership. The newest document pushed
    // is the one commands work on, so a test that loads two must load the one it wants to command
    // last, or pop the other.
    CommandManager().PushCommandDoc(docs.back().get());
    ++pushed;
    // The reference stays good after further loads: a growing vector moves its unique_ptrs, not
    // the documents they own.
    return *docs.back();
  }
  // Puts the caret at a position with an empty selection there. The fields are written directly
  // and not through a command, so the current format has to be refreshed by hand; commands and
  // some tests read it.
  static void Caret(TDoc& doc, int32_t par, int32_t ch) {
    doc.Edit.Caret = TDocPos{par, ch, 0, 0};
    // The argument order is easy to get wrong: start paragraph, start character, 0, end character,
    // and the end paragraph last.
    SetSelection(doc, par, ch, 0, ch, par);
    UpdateCurrentFormat(doc);
  }
  // Selects from one position up to another, with the caret at the end. The end character is
  // exclusive: 0 to 5 in "Hello world" takes "Hello". Passing CharCount() as the end takes the
  // paragraph mark as well.
  static void Select(TDoc& doc, int32_t par, int32_t from, int32_t toPar, int32_t to) {
    doc.Edit.Caret = TDocPos{toPar, to, 0, 0};
    SetSelection(doc, par, from, 0, to, toPar);
    UpdateCurrentFormat(doc);
  }
  // The row that holds the paragraph, as a selection of whole rows.
  static void SelectRowOf(TDoc& doc, int32_t par) {
    // A row ends in a paragraph of its own that holds the row mark. The selection has to run
    // through that mark before it is extended to cells, so that the row counts as whole.
    const int32_t rowEnd = doc.GetRowRange(par).End.Par;
    Select(doc, par, 0, rowEnd, doc.ParAt(rowEnd)->CharCount());
    ExtendSelectionToCells(doc);
  }
  // Goes straight to the dispatcher, which leaves a disabled command without effect; several tests
  // below rely on that.
  void Run(int32_t command) { dispatcher.ExecuteCommand(command); }
  // LastDoneIndex is the zero-based index of the last operation still done, so -1 gives 0 and
  // undoing lowers the result. It counts operations, not undo steps: one undo can take back
  // several.
  static int32_t History(TDoc& doc) { return doc.Edit.LastDoneIndex + 1; }
  // The texts of all messages shown since the test began, oldest first, unless the test clears
  // presenter.Shown itself.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const TMessageRequest& request : presenter.Shown) texts.push_back(request.Text);
    return texts;
  }

  testsupport::TempDir home;
  TScriptedMessagePresenter presenter;
  TNoProgramEnvironment environment;
  testsupport::TScriptedStateSource state;  // Mouse 2: the Format Brush is the pointer tool
  TCommandDispatcher dispatcher;
  testsupport::TScriptedEditClipboard clipboard;
  TAskedLog asked;
  testsupport::TScriptedEditCommandDialogs editDialogs{asked};
  testsupport::TScriptedParagraphCommandDialogs paragraphDialogs{asked};
  testsupport::TScriptedFontCommandDialogs fontDialogs{asked};
  TEditCommandExecutor edit{clipboard, editDialogs};
  TParagraphCommandExecutor paragraph{paragraphDialogs};
  TFontCommandExecutor font{fontDialogs};
  std::vector<std::unique_ptr<TDoc>> docs;
  // The number of documents TearDown still has to pop. A test that calls PopCommandDoc itself must
  // lower this too, or TearDown pops once too often.
  int pushed = 0;
};

// Two paragraphs of 11 characters plus the mark each, so offset 5 is the space after "Hello" and 6
// is the "w". The main story then counts exactly two paragraphs.
constexpr const char* kTwoParagraphs = "\\pard Hello world\\par\\pard Second line\\par";
// Paragraph 0 is "Before" and the first cell is paragraph 1. Each row also has a row end paragraph
// after its cells, which is why tests ask GetRowRange for the second row's start and do not count
// cells.
constexpr const char* kTable =
    "\\pard Before\\par"
    "\\trowd\\cellx2000\\cellx4000\\pard\\intbl One\\cell Two\\cell\\row"
    "\\trowd\\cellx2000\\cellx4000\\pard\\intbl Three\\cell Four\\cell\\row"
    "\\pard After\\par";

// ---- characters and breaks

TEST_F(EditCommandsTest, PageBreaksSplitTheParagraphOnlyAwayFromItsStart) {
  TDoc& doc = Load(kTwoParagraphs);
  const std::string before = SerializeModel(doc);
  const int32_t pars = doc.StoryCount(stMain);
  // Between "Hello" and the space, so the paragraph has text on both sides of the break.
  Caret(doc, 0, 5);
  Run(3002);
  // Fatal, because the next checks read paragraph 1 as the new one.
  ASSERT_EQ(doc.StoryCount(stMain), pars + 1) << "a paragraph end went in before the break";
  EXPECT_EQ(ParText(doc, 0).substr(0, 5), "Hello");
  EXPECT_EQ(doc.ParAt(1)->CharCodes().Data()[0], ccPageBreak) << ParText(doc, 1);
  // The paragraph end and the break are two insertions but have to appear as a single operation.
  EXPECT_EQ(History(doc), 1);
  // Command 3840 is undo throughout these tests; one run must take back the split and the break
  // together.
  Run(3840);
  EXPECT_EQ(SerializeModel(doc), before);

  // The undo has restored the two paragraphs. The caret now stands where a paragraph already
  // begins, so no split is needed and the count must stay as it was.
  Caret(doc, 1, 0);
  Run(3002);
  EXPECT_EQ(doc.StoryCount(stMain), pars) << "at character 0 only the break";
  EXPECT_EQ(doc.ParAt(1)->CharCodes().Data()[0], ccPageBreak);
}

// Runs each character command with the caret at offset 5 and reads the same offset afterwards: the
// new character takes the caret's place and pushes the old text on.
TEST_F(EditCommandsTest, InsertedCharactersTakeTheirCodes) {
  struct TCase {
    int32_t Command;
    char16_t Expected;
  };
  const TCase cases[] = {{3010, u'\x2026'}, {3014, u'\x2018'}, {3019, u'\xBB'}, {3025, u'\x2003'},
                         {3026, u'\x2002'}, {3027, u'\x2005'}, {3004, u'\xA9'}, {3006, u'\x2122'}};
  for (const TCase& c : cases) {
    // A fresh document for each command, so the history count is 1 in each round and no earlier
    // insertion shifts the offset.
    TDoc& doc = Load(kTwoParagraphs);
    Caret(doc, 0, 5);
    Run(c.Command);
    EXPECT_EQ(CharAtW(doc, 0, 5), c.Expected) << c.Command << ": " << ParText(doc, 0);
    EXPECT_EQ(History(doc), 1) << c.Command;
  }
}

TEST_F(EditCommandsTest, SectionBreaksTypeTheirThreeBytes) {
  // The four commands are consecutive and their distance from 3080 is the break kind: 3080 gives
  // kind 0 and 3083 gives kind 3. Renumbering them would break this arithmetic.
  for (int32_t command = 3080; command <= 3083; ++command) {
    TDoc& doc = Load(kTwoParagraphs);
    const std::string before = SerializeModel(doc);
    const int32_t sections = doc.SectionCount();
    // The break goes in at the start of the second paragraph, so "Hello world" is left in section
    // 0.
    Caret(doc, 1, 0);
    Run(command);
    ASSERT_EQ(doc.SectionCount(), sections + 1) << command;
    // The kind is read from the section before the break, index 0, not from the new one that
    // follows it.
    EXPECT_EQ(doc.SectionAt(0)->Format.BreakKind, command - 3080) << command;
    Run(3840);
    EXPECT_EQ(SerializeModel(doc), before) << command;
  }
}

// At the very first position of a table, Enter makes room before the table. The first cell moves
// from paragraph 1 to paragraph 2, and paragraph 1 becomes an ordinary empty one.
TEST_F(EditCommandsTest, EnterAtATablesFirstPositionSplitsItAndInsertsNothing) {
  TDoc& doc = Load(kTable);
  ASSERT_TRUE(doc.IsTablePar(1));
  const std::string text = MainText(doc);
  const int32_t pars = doc.StoryCount(stMain);
  Caret(doc, 1, 0);
  Run(3000);
  EXPECT_EQ(doc.StoryCount(stMain), pars + 1) << "one empty paragraph before the table";
  EXPECT_FALSE(doc.IsTablePar(1));
  EXPECT_TRUE(doc.IsTablePar(2));
  EXPECT_EQ(ParText(doc, 2).substr(0, 3), "One") << "nothing was typed into the cell";
}

// The break is asked for inside the second row, where it cannot simply split a cell. The table is
// divided before that row, and the division and the break are recorded separately but undone
// together.
TEST_F(EditCommandsTest, APageBreakInATableSplitsItAndOneUndoTakesBoth) {
  TDoc& doc = Load(kTable);
  const std::string before = SerializeModel(doc);
  // The paragraph after the first row's end mark is the first cell of the second row, "Three".
  const int32_t row2 = doc.GetRowRange(1).End.Par + 1;
  ASSERT_TRUE(doc.IsTablePar(row2));
  Caret(doc, row2, 2);
  Run(3002);
  // The same index now holds the paragraph that was put between the two halves of the table.
  EXPECT_FALSE(doc.IsTablePar(row2)) << "the table was split at the row";
  // Several operations lie in the history, yet the single undo below must bring it back to 0,
  // which shows that they are grouped.
  EXPECT_GE(History(doc), 2);
  Run(3840);
  EXPECT_EQ(SerializeModel(doc), before) << FirstDifference(before, SerializeModel(doc));
  EXPECT_EQ(History(doc), 0);
}

// ---- deleting and the clipboard

TEST_F(EditCommandsTest, DeletingAFootnotesLastParagraphMarkIsRefused) {
  // A note of one paragraph and one whose last paragraph is empty.
  for (const char* note : {"Note text", "Note text\\par"}) {
    SCOPED_TRACE(note);
    // The note text is placed inside the footnote group. With the second variant the text is
    // followed by a paragraph end, which leaves an empty last paragraph in the note.
    TDoc& doc = Load(std::string("\\pard Text{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} ") + note + "}\\par");
    ASSERT_GT(doc.StoryCount(stFootnotes), 0);
    // StoryEnd gives the index of the story's last paragraph itself, not the one after it.
    const int32_t notePar = doc.StoryEnd(stFootnotes);
    const std::string before = SerializeModel(doc);
    // The message log lasts for the whole test, so without this the second round would find four
    // messages where two are expected.
    presenter.Shown.clear();
    // CharCount includes the mark, so the last character index is the mark. Delete (3200) at this
    // place would remove it.
    Caret(doc, notePar, doc.ParAt(notePar)->CharCount() - 1);
    Run(3200);
    Caret(doc, notePar + 0, doc.ParAt(notePar)->CharCount() - 1);
    // The second attempt is a selection that takes in the mark, run through Backspace (3220). Both
    // ways have to be refused with a message and leave no trace in the history.
    Select(doc, notePar, 0, notePar, doc.ParAt(notePar)->CharCount());
    Run(3220);
    EXPECT_EQ(Messages(), (std::vector<std::string>{kNoteEndDeleteMessage, kNoteEndDeleteMessage}));
    EXPECT_EQ(SerializeModel(doc), before);
    EXPECT_EQ(History(doc), 0);
  }
}

// Deleting forward at the start leaves "ello world". Backspace at the start of the second
// paragraph then removes the mark between the two, giving 10 + 11 = 21 characters of joined text.
TEST_F(EditCommandsTest, DeleteAndBackspaceTakeOneCharacterAndJoinAtTheMark) {
  TDoc& doc = Load(kTwoParagraphs);
  Caret(doc, 0, 0);
  Run(3200);
  EXPECT_EQ(ParText(doc, 0).substr(0, 4), "ello");
  Caret(doc, 1, 0);
  Run(3220);
  EXPECT_EQ(doc.StoryCount(stMain), 1) << MainText(doc);
  EXPECT_EQ(ParText(doc, 0).substr(0, 21), "ello worldSecond line");
  Caret(doc, 0, 0);
  Run(3220);
  // The third command finds nothing before the caret and must not record an empty operation.
  EXPECT_EQ(History(doc), 2) << "nothing before the story's start";
}

// The copy has to come first and the deletion must depend on its result; in the other order a
// failing clipboard would lose the text.
TEST_F(EditCommandsTest, CutDeletesOnlyWhatReachedTheClipboard) {
  TDoc& doc = Load(kTwoParagraphs);
  const std::string before = SerializeModel(doc);
  Select(doc, 0, 0, 0, 5);
  clipboard.CopySucceeds = false;
  Run(3420);
  EXPECT_EQ(SerializeModel(doc), before) << "the text stays when the copy failed";
  EXPECT_EQ(Messages(), std::vector<std::string>{kCopyErrorMessage});
  clipboard.CopySucceeds = true;
  // Six characters this time, so the space goes with "Hello" and the paragraph begins with
  // "world".
  Select(doc, 0, 0, 0, 6);
  Run(3420);
  EXPECT_EQ(ParText(doc, 0).substr(0, 5), "world");
  // The failed attempt is logged as well, so two entries mean one copy for each cut and no second
  // try.
  EXPECT_EQ(clipboard.Log, (std::vector<std::string>{"copy", "copy"}));
}

// Command 3445 appends the selection and deletes it only after the append succeeded, while 3440
// appends without deleting.
TEST_F(EditCommandsTest, CutToVavuroRuzeDeletesOnlyWhatWasAppended) {
  TDoc& doc = Load(kTwoParagraphs);
  const std::string before = SerializeModel(doc);
  Select(doc, 0, 0, 0, 6);
  clipboard.AppendSucceeds = false;
  Run(3445);
  EXPECT_EQ(SerializeModel(doc), before);
  clipboard.AppendSucceeds = true;
  // The failed attempt has left the selection in place, so the same text can be cut without
  // selecting it again.
  Run(3445);
  EXPECT_EQ(ParText(doc, 0).substr(0, 5), "world");
  Select(doc, 0, 0, 0, 5);
  Run(3440);
  Run(3460);  // disabled: the environment knows of no clips
  Run(3485);
  // Three appends come from the failed 3445, the successful 3445 and 3440. The disabled 3460 adds
  // nothing, and 3485 adds "collect".
  EXPECT_EQ(clipboard.Log, (std::vector<std::string>{"append", "append", "append", "collect"}));
  // The check compares with the value before the command, so it holds whatever the option's
  // default is.
  const bool plain = Options().Edit.VavuroRuzeCollectsPlainText;
  Run(3486);
  EXPECT_NE(Options().Edit.VavuroRuzeCollectsPlainText, plain);
}

// Uses the clipboard interface's own default behaviour in place of the scripted one. Cutting must
// then report the copy error and keep the text, and pasting (3360) must report that there is no
// clipboard manager.
TEST_F(EditCommandsTest, TheBuiltInClipboardNamesItsMissingProvider) {
  IEditClipboard none;
  TEditCommandExecutor plain(none, editDialogs);
  TDoc& doc = Load(kTwoParagraphs);
  const std::string before = SerializeModel(doc);
  // The fixture's executor serves the same command numbers, so it has to leave the dispatcher
  // before the other one registers.
  dispatcher.UnregisterExecutor(&edit);
  plain.Register(dispatcher);
  Select(doc, 0, 0, 0, 5);
  Run(3420);
  Run(3360);
  EXPECT_EQ(SerializeModel(doc), before);
  EXPECT_EQ(Messages(), (std::vector<std::string>{kCopyErrorMessage, kNoClipboardManager}));
  // The local executor dies at the end of this test while the dispatcher lives on, so it must be
  // unregistered here.
  dispatcher.UnregisterExecutor(&plain);
}

TEST_F(EditCommandsTest, CutOfWholeRowsDeletesTheRows) {
  TDoc& doc = Load(kTable);
  SelectRowOf(doc, 1);
  Run(3420);
  // The whole row is gone, not just the text of its cells: the second row's first cell now stands
  // at paragraph 1, where "One" was.
  EXPECT_EQ(ParText(doc, 1).substr(0, 5), "Three") << MainText(doc);
  EXPECT_EQ(clipboard.Log, std::vector<std::string>{"copy"});
}

TEST_F(EditCommandsTest, CopyAndCutAreDisabledOnRowEndMarksOnly) {
  TDoc& doc = Load(kTable);
  const int32_t rowEnd = doc.GetRowRange(1).End.Par;
  ASSERT_TRUE(doc.IsRowEndPar(rowEnd));
  // Takes the row end paragraph alone, mark included. It holds no cell text, so there is nothing
  // to copy or cut.
  Select(doc, rowEnd, 0, rowEnd, doc.ParAt(rowEnd)->CharCount());
  EXPECT_FALSE(dispatcher.IsCommandEnabled(3340));
  EXPECT_FALSE(dispatcher.IsCommandEnabled(3420));
  // Two characters inside a cell are ordinary text, and both commands must be available again.
  Select(doc, 1, 0, 1, 2);
  EXPECT_TRUE(dispatcher.IsCommandEnabled(3340));
  EXPECT_TRUE(dispatcher.IsCommandEnabled(3420));
}

TEST_F(EditCommandsTest, JoinWithTwoRangesShowsTheMultipleSelectionMessage) {
  TDoc& doc = Load("\\pard One\\par\\pard Two\\par\\pard Three\\par");
  const std::string before = SerializeModel(doc);
  doc.Edit.Selection.SetRange(0, 0, 0, 2);
  // The second range lies in paragraph 2 and leaves paragraph 1 out, so the selection is truly in
  // two pieces. Joining needs one continuous range and must refuse before it changes anything.
  doc.Edit.Selection.Insert(1, TDocRange{{2, 0, 0, 0}, {2, 2, 0, 0}});
  Run(3920);
  EXPECT_EQ(Messages(), std::vector<std::string>{kMultipleSelectionMessage});
  EXPECT_EQ(SerializeModel(doc), before);
  // One range from the first paragraph into the second. The mark between them becomes a space, so
  // "One" and "Two" read "One Two".
  Select(doc, 0, 0, 1, 3);
  Run(3920);
  EXPECT_EQ(ParText(doc, 0).substr(0, 7), "One Two");
}

TEST_F(EditCommandsTest, DuplicateCopiesWordsInPlaceAndWholeParagraphsAsParagraphs) {
  TDoc& doc = Load(kTwoParagraphs);
  const std::string before = SerializeModel(doc);
  Select(doc, 0, 0, 0, 5);
  Run(3500);
  // The copy goes next to the original with a space added between them: 5 + 1 + 5 + 1 + 5 = 17
  // characters.
  EXPECT_EQ(ParText(doc, 0).substr(0, 17), "Hello Hello world") << "smart spacing between the words";
  Run(3840);
  EXPECT_EQ(SerializeModel(doc), before);

  // The story's last paragraph, mark included: it follows as a paragraph of its own.
  Select(doc, 1, 0, 1, doc.ParAt(1)->CharCount());
  Run(3500);
  ASSERT_EQ(doc.StoryCount(stMain), 3) << MainText(doc);
  EXPECT_EQ(ParText(doc, 1), ParText(doc, 2));
  EXPECT_EQ(ParText(doc, 2).substr(0, 11), "Second line");
  Run(3840);
  EXPECT_EQ(SerializeModel(doc), before) << "one undo step";
}

TEST_F(EditCommandsTest, UnitsSelectedFromTheCaret) {
  TDoc& doc = Load("\\pard First sentence here. Second one.\\par\\pard Next\\par");
  struct TCase {
    int32_t Command;
    int32_t StartPar, StartChar, EndPar, EndChar;
  };
  // Includes the paragraph mark, so the cases that end here select the mark too.
  const int32_t length = doc.ParAt(0)->CharCount();
  // The caret stands at 8, inside "sentence". The word runs from 6 to 6 + 8 = 14 and leaves out
  // the space after it. Command 3805 goes on to the end of the second paragraph, while 3800 and
  // 3780 stop at the end of the first.
  const TCase cases[] = {{3760, 0, 6, 0, 14}, {3800, 0, 0, 0, length}, {3805, 0, 0, 1, doc.ParAt(1)->CharCount()},
                         {3780, 0, 0, 0, length}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Command);
    // Each case has to start from a bare caret; the previous one has left a selection and moved
    // the caret to its start.
    Caret(doc, 0, 8);
    Run(c.Command);
    ASSERT_TRUE(doc.Edit.HasSelection());
    const TDocRange& range = *doc.Edit.Selection.FirstRange();
    EXPECT_EQ(range.Start.Par, c.StartPar);
    EXPECT_EQ(range.Start.Char, c.StartChar);
    EXPECT_EQ(range.End.Par, c.EndPar);
    EXPECT_EQ(range.End.Char, c.EndChar);
    EXPECT_TRUE(SamePosition(doc.Edit.Caret, range.Start)) << "the caret stands at the start";
  }
}

TEST_F(EditCommandsTest, InsertCurrentDateAsAFieldCarriesThePictureAndTheCase) {
  TDoc& doc = Load(kTwoParagraphs);
  // With this option on the date goes in as a field; the next test turns it off and gets plain
  // text.
  Options().DateTime.UpdDtTm = true;
  // Case format 3 has to appear in the instruction as the FirstCap switch, which is checked below.
  Options().DateTime.LastUsedCaseFormat = 3;
  Caret(doc, 0, 5);
  Run(3540);
  const TField* date = nullptr;
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i)->Type == rtField) date = doc.FieldAt(i);
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->Kind, 31);
  // A search with rfind that may only match at position 0 is a test for the beginning of the text.
  EXPECT_EQ(date->Text.rfind("DATE \\@ \"", 0), 0u) << date->Text;
  EXPECT_NE(date->Text.find("\" \\* FirstCap"), std::string::npos) << date->Text;
  Run(3840);
  EXPECT_EQ(History(doc), 0) << "one undo step";
}

// The date picture is chosen by command number, and its spaces are replaced only while an
// auto-correct rule asks for it. The same picture is inserted twice, with the rule and without it,
// so the two texts can be compared.
TEST_F(EditCommandsTest, ADateTypedAsTextTakesNonbreakingSpacesWhereTheLanguageAsksForThem) {
  TDoc& doc = Load("\\pard\\par");
  Options().DateTime.UpdDtTm = false;
  Caret(doc, 0, 0);
  // The pictures belong to a language, so they are looked up in the caret's language, the one the
  // command will use.
  const TLangDateTimeFormatInfo& info = Options().DateTime.GetLangInfo(static_cast<uint32_t>(GetCaretLanguage(doc)));
  // Finds the first picture that contains a space, since one without spaces could not show the
  // replacement. The loop ends as soon as spaced is no longer negative.
  int32_t spaced = -1;
  for (int32_t i = 0; i < info.PictureCount() && spaced < 0; ++i)
    if (info.Picture(i).find(' ') != std::string::npos) spaced = i;
  ASSERT_GE(spaced, 0) << "no picture with a space";
  testsupport::TFixedAutoCorrectRules rules;  // every language asks for nonbreaking spaces
  rules.Rules.NonbrSpcs = true;
  RegisterAutoCorrectRules(&rules);
  // Picture commands are numbered from 4260 by picture index, so index 2 would be command 4262.
  Run(4260 + spaced);
  // The rules object is local and must not stay registered, and the second half of the test needs
  // the rule to be gone.
  RegisterAutoCorrectRules(nullptr);
  const std::string text = ParText(doc, 0);
  // The text helper writes the nonbreaking space as <12>, so this finds one, and the next check
  // shows that no ordinary space was left over.
  EXPECT_NE(text.find("<12>"), std::string::npos) << text;
  EXPECT_EQ(text.find(' '), std::string::npos) << text;

  // Without the rule the spaces stay ordinary ones.
  Run(3000);
  // Enter has just opened a new paragraph, so this second date stands alone in paragraph 1.
  Run(4260 + spaced);
  EXPECT_NE(ParText(doc, 1).find(' '), std::string::npos) << ParText(doc, 1);
}

TEST_F(EditCommandsTest, AddingToTheClipLibraryCarriesTheTransferStateOnlyMeanwhile) {
  TDoc& doc = Load(kTable);
  SelectRowOf(doc, 1);
  Run(5250);
  EXPECT_TRUE(editDialogs.FlagsSeen & cmfSavingFragment);
  EXPECT_EQ(editDialogs.KindSeen, tsRows);
  // A flag left behind would make later commands behave as if a fragment were still being saved.
  EXPECT_FALSE(CommandManager().Flags & (cmfSavingFragment | cmfCopying));
  // The value 255 means that no cells are selected; it is also what the dialog sees for the plain
  // text selection below.
  EXPECT_EQ(CommandManager().TableSelectionKind, 255);
  Select(doc, 0, 0, 0, 3);
  Run(5250);
  EXPECT_EQ(editDialogs.KindSeen, 255) << "text is no cell selection";
}

TEST_F(EditCommandsTest, PasteAllFormattingIsOneUndoStep) {
  TDoc& doc = Load("\\pard\\qc{\\b Bold centred}\\par\\pard Plain text\\par");
  const std::string before = SerializeModel(doc);
  Select(doc, 0, 0, 0, 4);
  // Command 3510 picks up both the paragraph and the character formatting of the selection, and
  // 3511 below puts both on the new selection.
  Run(3510);
  // Fatal, since without both records the paste below would prove nothing.
  ASSERT_TRUE(CopiedParaFormat.Present);
  ASSERT_TRUE(CopiedCharFormat().Present);
  Select(doc, 1, 0, 1, 5);
  Run(3511);
  EXPECT_EQ(doc.ParAt(1)->Format[psAlignment], paCentre);
  // Paragraph and character formatting are two operations in the history, but the one undo that
  // follows must remove both.
  EXPECT_EQ(History(doc), 2);
  Run(3840);
  EXPECT_EQ(SerializeModel(doc), before) << FirstDifference(before, SerializeModel(doc));
}

TEST_F(EditCommandsTest, TheInsertKeyCommandFlipsOverwriteMode) {
  // The document itself is not looked at, but it has to be loaded so that there is a command
  // document.
  Load(kTwoParagraphs);
  Run(3720);
  EXPECT_TRUE(environment.Overwrite);
  Run(3720);
  EXPECT_FALSE(environment.Overwrite);
}

// ---- font commands

TEST_F(EditCommandsTest, AttributeTogglesOverCurrentValuesAndTheBrush) {
  struct TToggle {
    // Partner is the attribute that cannot be on together with Slot, or -1 where there is none.
    int32_t Command, Slot, Partner;
  };
  const TToggle toggles[] = {{12120, csBold, -1},          {12140, csItalic, -1},
                             {12170, csStrike, csDoubleStrike}, {12171, csDoubleStrike, csStrike},
                             {12210, csSmallCaps, csAllCaps},   {12215, csAllCaps, csSmallCaps},
                             {12285, csShadow, csEmboss}};
  for (const TToggle& t : toggles) {
    // Each toggle is tried from a mixed value, from off and from on, once over the document and
    // once with the Format Brush.
    for (const int32_t current : {static_cast<int32_t>(kUndefined), 0, 1}) {
      for (const bool brush : {false, true}) {
        SCOPED_TRACE(testing::Message() << t.Command << " current " << current << " brush " << brush);
        TDoc& doc = Load(kTwoParagraphs);
        state.Mouse = brush ? 2 : 0;
        CopiedCharFormat() = TCopiedCharFormat{};
        ClearCharFormat(CopiedCharFormat().Attrs);
        if (brush) {
          CopiedCharFormat().Attrs[t.Slot] = current;
        } else if (current != 0) {
          // "Hello" holds the attribute wholly (1) or in its first two letters (mixed).
          TFormatFontArgs set;
          ClearCharFormat(set.Attrs);
          set.Attrs[t.Slot] = 1;
          // The whole word (0 to 5) makes the value uniform. Only its first two letters make the
          // selection mixed, which the query reports as kUndefined.
          const TDocRange range{{0, 0, 0, 0}, {0, current == 1 ? 5 : 2, 0, 0}};
          // Only the address is kept, so the range must stay alive until the command below has
          // run.
          set.Range = &range;
          ::ExecuteCommand(doc, set);
        }
        Select(doc, 0, 0, 0, 5);
        // Taken after the preparation, which may itself have recorded an operation.
        const int32_t history = History(doc);
        Run(t.Command);
        // Mixed always goes to 1. Over the document 0 and 1 simply change places (0 ^ 1 = 1, 1 ^ 1
        // = 0). The brush has a third state: 1 goes to 0, 0 goes to not set, and not set goes to
        // 1.
        const int32_t expected = current == kUndefined ? 1 : (brush && current == 0) ? kUndefined : current ^ 1;
        TCharFormat now{};
        if (brush) {
          now = CopiedCharFormat().Attrs;
          EXPECT_EQ(History(doc), history) << "the brush takes it, not the document";
        } else {
          GetCommonCharAttrs(doc, *doc.Edit.Selection.FirstRange(), now);
          EXPECT_EQ(History(doc), history + 1);
        }
        EXPECT_EQ(now[t.Slot], expected);
        // Switching on must write an explicit 0 for the partner. In the brush's record an unset
        // partner would not be enough, because it would leave the other attribute on wherever the
        // brush is used.
        if (expected == 1 && t.Partner >= 0) {
          EXPECT_EQ(now[t.Partner], 0);
        }
        // Takes the finished case's document off the command stack so that the next one starts
        // clean; the counter has to follow.
        CommandManager().PopCommandDoc();
        --pushed;
      }
    }
  }
  state.Mouse = 0;
}

// Superscript, subscript and single underline over the current value (mixed, 0, the command's
// own value, another value), with and without the Format Brush.
TEST_F(EditCommandsTest, PositionAndUnderlineTakeTheirValueOrGoBackToNone) {
  struct TCase {
    // Own is the value the command sets, and Other is a competing value in the same slot, such as
    // subscript for the superscript command.
    int32_t Command, Slot, Own, Other;
  };
  const TCase cases[] = {{12180, csVertPos, 1, 2}, {12200, csVertPos, 2, 1}, {12160, csUnderline, usSingle, usDouble}};
  for (const TCase& c : cases) {
    for (const int32_t current : {static_cast<int32_t>(kUndefined), 0, c.Own, c.Other}) {
      for (const bool brush : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.Command << " current " << current << " brush " << brush);
        TDoc& doc = Load(kTwoParagraphs);
        state.Mouse = brush ? 2 : 0;
        CopiedCharFormat() = TCopiedCharFormat{};
        ClearCharFormat(CopiedCharFormat().Attrs);
        if (brush) {
          CopiedCharFormat().Attrs[c.Slot] = current;
        } else if (current != 0) {
          // "Hello" holds the value wholly, or the own value in its first two letters (mixed).
          TFormatFontArgs set;
          ClearCharFormat(set.Attrs);
          // For the mixed case the command's own value covers only two letters, so the selection
          // has it in part and the command must complete it, not remove it.
          set.Attrs[c.Slot] = current == kUndefined ? c.Own : current;
          const TDocRange range{{0, 0, 0, 0}, {0, current == kUndefined ? 2 : 5, 0, 0}};
          set.Range = &range;
          ::ExecuteCommand(doc, set);
        }
        Select(doc, 0, 0, 0, 5);
        Run(c.Command);
        // For command 12180, whose own value is 1: mixed gives 1, 1 gives 0, and 2 is replaced by
        // 1. Plain text also gives 1, but a brush that holds 0 is unset.
        const int32_t expected = current == kUndefined ? c.Own
                                 : (brush && current == 0) ? static_cast<int32_t>(kUndefined)
                                 : current == c.Own ? 0
                                                    : c.Own;
        TCharFormat now{};
        if (brush)
          now = CopiedCharFormat().Attrs;
        else
          GetCommonCharAttrs(doc, *doc.Edit.Selection.FirstRange(), now);
        EXPECT_EQ(now[c.Slot], expected);
        CommandManager().PopCommandDoc();
        --pushed;
      }
    }
  }
  state.Mouse = 0;
}

TEST_F(EditCommandsTest, UnderlineKindsReplaceOrRemove) {
  TDoc& doc = Load("\\pard{\\uldb Double} {\\ul Single}\\par");
  Select(doc, 0, 0, 0, 6);
  // "Double" already has exactly this underline, so the command removes it.
  Run(12162);
  TCharFormat attrs{};
  GetCommonCharAttrs(doc, *doc.Edit.Selection.FirstRange(), attrs);
  EXPECT_EQ(attrs[csUnderline], usNone);
  // Offsets 7 to 13 cover "Single", after the space at 6. A different underline is replaced by the
  // command's own, not removed.
  Select(doc, 0, 7, 0, 13);
  Run(12162);
  GetCommonCharAttrs(doc, *doc.Edit.Selection.FirstRange(), attrs);
  EXPECT_EQ(attrs[csUnderline], usDouble);
}

TEST_F(EditCommandsTest, ScalingAndShrinkingThatChangeNothingRecordNothing) {
  TDoc& doc = Load(kTwoParagraphs);
  Select(doc, 0, 0, 0, 5);
  Run(12300);
  EXPECT_EQ(History(doc), 0) << "cancelled";
  // The dialog is now confirmed with the scale still at its default of 100, so no size would
  // change and no operation may be recorded.
  fontDialogs.ScaleAnswer = true;
  Run(12300);
  EXPECT_EQ(History(doc), 0) << "100 percent";
  fontDialogs.Scale = 200;
  Run(12300);
  EXPECT_EQ(History(doc), 1);
  // The text already fits on one page, so shrinking has nothing to do; it says so and leaves the
  // history alone.
  Run(12310);
  EXPECT_EQ(Messages(), std::vector<std::string>{kOnePageMessage});
  EXPECT_EQ(History(doc), 1);
}

// ---- paragraph commands

TEST_F(EditCommandsTest, SpacingBeforeSwitchesBetweenNothingAndTwelvePoints) {
  // The measure is in twips, 20 to a point, so 240 is 12 points and 120 is 6.
  TDoc& doc = Load("\\pard\\sb240 First\\par\\pard\\sb120 Second\\par");
  Caret(doc, 0, 1);
  Run(9240);
  EXPECT_EQ(doc.ParAt(0)->Format[psSpaceBefore], 0);
  Caret(doc, 1, 1);
  Run(9240);
  // The 6 points are neither of the two values the command switches between. They go to 12 points
  // and not to nothing.
  EXPECT_EQ(doc.ParAt(1)->Format[psSpaceBefore], 240);
  EXPECT_EQ(History(doc), 2);
}

TEST_F(EditCommandsTest, KeepWithNextOnMixedParagraphsTurnsItOn) {
  TDoc& doc = Load("\\pard\\keepn First\\par\\pard Second\\par");
  Select(doc, 0, 0, 1, 3);
  // One paragraph has the attribute and the other does not. The command must switch both on, and
  // only the second run, with all of them on, switches it off.
  Run(9270);
  EXPECT_EQ(doc.ParAt(0)->Format[psKeepNext], 1);
  EXPECT_EQ(doc.ParAt(1)->Format[psKeepNext], 1);
  Run(9270);
  EXPECT_EQ(doc.ParAt(0)->Format[psKeepNext], 0);
}

TEST_F(EditCommandsTest, SingleSpacingWithTheBrushAtSingleSpacingUnsetsIt) {
  TDoc& doc = Load(kTwoParagraphs);
  Caret(doc, 0, 1);
  state.Mouse = 2;
  // Everything else in the brush's record is unset, so only the two line spacing slots describe
  // what it carries.
  FillUndefined(CopiedParaFormat.Slots, kParaFormatSlotCount);
  CopiedParaFormat.Slots[psLineSpacing] = 240;
  CopiedParaFormat.Slots[psLineMultiple] = 1;
  // The record already holds single spacing, 240 with the multiple flag. Both slots have to be
  // unset together, because one without the other would mean a different spacing.
  Run(9180);
  EXPECT_EQ(CopiedParaFormat.Slots[psLineSpacing], kUndefined);
  EXPECT_EQ(CopiedParaFormat.Slots[psLineMultiple], kUndefined);
  Run(9200);
  // One and a half lines: 240 * 3 / 2 = 360.
  EXPECT_EQ(CopiedParaFormat.Slots[psLineSpacing], 360);
  EXPECT_EQ(History(doc), 0);
  state.Mouse = 0;
}

TEST_F(EditCommandsTest, AlignmentAlreadyInPlaceRecordsNoOperation) {
  TDoc& doc = Load("\\pard\\qc Centred\\par");
  Caret(doc, 0, 1);
  // The paragraph is centred already. The command must notice that and not record an operation
  // that changes nothing.
  Run(9081);
  EXPECT_EQ(History(doc), 0);
  Run(9083);
  EXPECT_EQ(doc.ParAt(0)->Format[psAlignment], paJustify);
  EXPECT_EQ(History(doc), 1);
}

// One bulleted list, its override and two items that use it. The items repeat the level's own
// indents, -360 and 720, and name style 1, so a test may put a style sheet in front of this text.
constexpr const char* kBullets =
    "{\\*\\listtable{\\list\\listtemplateid1\\listsimple{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u8226 ?;}"
    "{\\levelnumbers;}\\fi-360\\li720}\\listid1}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
    "\\pard\\s1\\ls1\\fi-360\\li720 Item one\\par\\pard\\s1\\ls1\\fi-360\\li720 Item two\\par";

TEST_F(EditCommandsTest, BulletsOnBulletedParagraphsRemoveTheList) {
  TDoc& doc = Load(kBullets);
  // A paragraph refers to its list by handle, and 0 means no list. This makes sure the lists were
  // read before the test removes them.
  ASSERT_NE(doc.ParAt(0)->Format[psList], 0);
  Select(doc, 0, 0, 1, 3);
  Run(9320);
  EXPECT_EQ(doc.ParAt(0)->Format[psList], 0);
  EXPECT_EQ(doc.ParAt(1)->Format[psList], 0);
  // Both paragraphs leave the list in one operation.
  EXPECT_EQ(History(doc), 1);
}

// Items whose indents differ from their list's level record.
constexpr const char* kIndentedBullets =
    "{\\*\\listtable{\\list\\listtemplateid1\\listsimple{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u8226 ?;}"
    "{\\levelnumbers;}\\fi-360\\li720}\\listid1}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
    "\\pard\\ls1\\fi-200\\li1000 Item one\\par\\pard\\ls1\\fi-200\\li1000 Item two\\par\\pard Plain\\par";

// The level record says -360 and 720, the paragraphs use -200 and 1000. For the dialog the
// definition takes on the paragraphs' indents, and it must get its recorded ones back even when
// the dialog is cancelled.
TEST_F(EditCommandsTest, TheListDialogShowsTheIndentsInUseAndTheDefinitionComesBack) {
  TDoc& doc = Load(kIndentedBullets);
  const int32_t handle = doc.ParAt(0)->Format[psList];
  TAutoList* list = doc.ListOfHandle(handle);
  ASSERT_NE(list, nullptr);
  // A copy by value, because the record itself is changed while the dialog is open.
  const TParFormat recorded = list->Levels[0].ParFormat;
  Select(doc, 0, 0, 1, 3);
  int32_t first = 0, left = 0;
  paragraphDialogs.ListDialog = [&](TListDialogRequest& request) {
    EXPECT_EQ(request.Current, list);
    first = request.Current->Levels[0].ParFormat[psFirstIndent];
    left = request.Current->Levels[0].ParFormat[psLeftIndent];
    // The answer false stands for cancel.
    return false;
  };
  Run(9315);
  EXPECT_EQ(first, -200);
  EXPECT_EQ(left, 1000);
  EXPECT_TRUE(list->Levels[0].ParFormat == recorded) << "the definition is restored after the dialog";
  EXPECT_EQ(History(doc), 0);
}

// Three answers of the list dialog: a list for all items, a list for the selection, and no list.
// The handles show the difference: a changed definition keeps its handle, while a list for the
// selection gets a new one.
TEST_F(EditCommandsTest, TheListDialogsChoiceReplacesTheListOrAppliesANewOne) {
  struct TCase {
    const char* Name;
    bool Chosen, WholeList;
  };
  for (const TCase& c : {TCase{"whole list", true, true}, TCase{"selection", true, false}, TCase{"no list", false, false}}) {
    SCOPED_TRACE(c.Name);
    TDoc& doc = Load(kIndentedBullets);
    const int32_t handle = doc.ParAt(0)->Format[psList];
    const int32_t lists = doc.ListCount();
    // Only the first item is selected, so the second shows whether the rest of the list was
    // touched.
    Select(doc, 0, 0, 0, 3);
    paragraphDialogs.ListDialog = [&](TListDialogRequest& request) {
      // Leaving Chosen empty while answering true is how the dialog says "no list".
      if (c.Chosen) {
        request.Chosen = std::make_unique<TAutoList>();
        request.Chosen->Assign(*request.Current);
        request.Chosen->Levels[0].NumberFormat = nfArabic;
        // The zero character is part of the level text. It is built with a count because a literal
        // that starts with it would be taken as an empty string.
        request.Chosen->Levels[0].LevelText = WideString(1, u'\0') + u".";
      }
      request.WholeList = c.WholeList;
      return true;
    };
    Run(9315);
    EXPECT_EQ(History(doc), 1);
    if (!c.Chosen) {
      EXPECT_EQ(doc.ParAt(0)->Format[psList], 0);
      EXPECT_EQ(doc.ParAt(1)->Format[psList], handle) << "only the selection leaves the list";
    } else if (c.WholeList) {
      EXPECT_EQ(doc.ParAt(0)->Format[psList], handle);
      EXPECT_EQ(doc.ParAt(1)->Format[psList], handle);
      EXPECT_EQ(doc.ListOfHandle(handle)->Levels[0].NumberFormat, nfArabic);
    } else {
      // The selection's list is added beside the old one, so the count grows by one and the old
      // definition stays in use for the second item.
      EXPECT_EQ(doc.ListCount(), lists + 1);
      EXPECT_NE(doc.ParAt(0)->Format[psList], handle);
      EXPECT_EQ(doc.ListOfHandle(doc.ParAt(0)->Format[psList])->Levels[0].NumberFormat, nfArabic);
      EXPECT_EQ(doc.ParAt(1)->Format[psList], handle);
      EXPECT_NE(doc.ListOfHandle(handle)->Levels[0].NumberFormat, nfArabic) << "the old list is unchanged";
    }
    CommandManager().PopCommandDoc();
    --pushed;
  }
}

TEST_F(EditCommandsTest, StyleControlledBulletsAskAndNoChangesNothing) {
  TDoc& doc = Load(std::string("{\\stylesheet{\\s0 Normal;}{\\s1 Bulleted;}}") + kBullets);
  ASSERT_GT(doc.ListCount(), 0);
  // The paragraphs' style carries their list.
  TStyle* style = doc.Styles().At(doc.ParAt(0)->Format[psStyle]);
  ASSERT_NE(style, nullptr);
  // The style sheet in the text gives the style no list, so it is set here by hand. From then on
  // the paragraph's list counts as controlled by its style.
  style->ParFormat[psList] = doc.ParAt(0)->Format[psList];
  // Taken after the style was changed by hand, so the comparison below covers only what the
  // command does.
  const std::string before = SerializeModel(doc);
  Caret(doc, 0, 1);
  // The answer has to be waiting before the command runs, because the question is asked and
  // answered within it.
  presenter.Click(mbkNo);
  Run(9370);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_NE(presenter.Shown[0].Text.find("style-controlled"), std::string::npos);
  EXPECT_EQ(SerializeModel(doc), before);
  EXPECT_EQ(History(doc), 0);
}

// ---- the dialogs' answers

// The first field of the kind; nullptr when there is none.
const TField* FieldOfKind(const TDoc& doc, uint8_t kind) {
  // Other kinds of entry share this collection, headers and footers among them, so the type is
  // compared before the kind.
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i)->Type == rtField && doc.FieldAt(i)->Kind == kind) return doc.FieldAt(i);
  return nullptr;
}

// Each window, pattern dialog and panel command reaches its interface with its page or pattern
// and changes nothing in the document itself.
TEST_F(EditCommandsTest, WindowsPatternDialogsAndPanelsAreAskedWithTheirPageAndChangeNothing) {
  struct TCase {
    int32_t Command;
    const char* Asked;
  };
  // The text logged names the request and its arguments. For the find commands that is the page
  // and then the command number, so 3641 is logged as page 1.
  const TCase cases[] = {
      {3580, "symbols"},          {3640, "find page 0 3640"},     {3641, "find page 1 3641"},
      {3645, "find page 0 3645"}, {3646, "find page 1 3646"},     {3647, "find page 0 3647"},
      {3648, "find page 1 3648"}, {3700, "save pictures"},        {12001, "pattern font 0"},
      {12002, "pattern font 1"},  {12441, "language 0"},          {12442, "language 1"},
      {12445, "default language"}, {12600, "clear languages"},    {12060, "drop 212100"},
      {12080, "drop 212200"},     {9001, "pattern paragraph 0"},  {9002, "pattern paragraph 1"},
      {9301, "pattern style 0"},  {9302, "pattern style 1"},      {9060, "drop 209050"},
      {9330, "panel 9330"},       {9600, "panel 9600"},           {9601, "panel 9601"},
      {9610, "panel 9610"},       {9620, "panel 9620"},           {9625, "panel 9625"}};
  TDoc& doc = Load(kIndentedBullets);
  Select(doc, 0, 0, 0, 5);
  // These answers make the commands that depend on an object, a highlighted list or a highlighted
  // style available; a disabled command would never reach its interface.
  environment.EmbeddedObjects = true;
  environment.Highlighted = doc.ListAt(0);
  environment.HighlightedStyleIndex = 0;
  const std::string before = SerializeModel(doc);
  // One document serves the whole table, since no command here may change it or add to its
  // history.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Command);
    asked.clear();
    Run(c.Command);
    EXPECT_EQ(asked, std::vector<std::string>{c.Asked});
    EXPECT_EQ(SerializeModel(doc), before);
    EXPECT_EQ(History(doc), 0);
  }
}

TEST_F(EditCommandsTest, PasteSpecialPastesTheChosenFormatOnly) {
  Load(kTwoParagraphs);
  Run(3400);
  EXPECT_TRUE(clipboard.Log.empty()) << "cancelled";
  editDialogs.PasteFormat = 5;
  Run(3400);
  // Paste Special ends in the ordinary paste command, 3360, with the chosen format 5 added. The
  // cancelled run before it has logged nothing.
  EXPECT_EQ(clipboard.Log, std::vector<std::string>{"paste 3360 5"});
}

TEST_F(EditCommandsTest, DateAndTimeInsertsTheChosenPictureInTheChosenLanguage) {
  TDoc& doc = Load(kTwoParagraphs);
  Options().DateTime.UpdDtTm = true;
  Options().DateTime.LastUsedCaseFormat = 0;
  Caret(doc, 0, 5);
  Run(3520);
  EXPECT_EQ(doc.FieldCount(), 0) << "cancelled";
  const TLangDateTimeFormatInfo& german = Options().DateTime.GetLangInfo(1031);
  // The date pictures come first and the time pictures follow, so this guarantees that the last
  // index is a time picture.
  ASSERT_GT(german.PictureCount(), german.DatePictureCount()) << "German has time pictures";
  editDialogs.DateLanguage = 1031;
  editDialogs.DatePicture = german.PictureCount() - 1;
  Run(3520);
  const TField* time = FieldOfKind(doc, fkTime);
  ASSERT_NE(time, nullptr) << "a time picture makes a TIME field";
  EXPECT_EQ(time->Text.rfind("TIME \\@ \"", 0), 0u) << time->Text;
  TCharFormat attrs{};
  GetCommonCharAttrs(doc, GetFieldRange(doc, *time), attrs);
  // The field takes the language chosen in the dialog, not the language of the text around it.
  EXPECT_EQ(attrs[csLanguage], 1031);
  Run(3840);
  // Inserting the field and setting its language have to be undone together.
  EXPECT_EQ(History(doc), 0) << "one undo step";
}

TEST_F(EditCommandsTest, TheFieldDialogsFieldIsInsertedAsOneStep) {
  TDoc& doc = Load(kTwoParagraphs);
  const std::string before = SerializeModel(doc);
  Caret(doc, 0, 5);
  Run(3630);
  EXPECT_EQ(History(doc), 0) << "cancelled";
  // Kind 17 is the one whose instruction begins with AUTHOR, as checked below; the dialog's own
  // switches have to follow in the same text.
  editDialogs.FieldKind = 17;
  editDialogs.FieldInstruction = "\\* Upper";
  Run(3630);
  const TField* author = FieldOfKind(doc, 17);
  ASSERT_NE(author, nullptr);
  EXPECT_EQ(author->Text.rfind("AUTHOR", 0), 0u) << author->Text;
  EXPECT_NE(author->Text.find("\\* Upper"), std::string::npos) << author->Text;
  ASSERT_GE(History(doc), 1);
  // The last done operation has to be the field insertion itself, and not some smaller edit made
  // along the way.
  EXPECT_EQ(UndoHistory(doc).Operations[static_cast<size_t>(doc.Edit.LastDoneIndex)]->Kind, okInsertField);
  Run(3840);
  EXPECT_EQ(SerializeModel(doc), before) << FirstDifference(before, SerializeModel(doc));

  // A date field over text of two languages is written in the caret's language.
  TDoc& mixed = Load("\\pard{\\lang1031 Hallo} {\\lang1036 monde}\\par");
  Select(mixed, 0, 0, 0, 11);
  // The selection of 11 characters covers both languages, so the current format has no single
  // language that the field could take.
  ASSERT_EQ(mixed.Edit.CurrentCharAttrs[csLanguage], kUndefined) << "mixed";
  // Read before the command, since the insertion replaces the selection and may move the caret.
  const int32_t caretLanguage = GetCaretLanguage(mixed);
  editDialogs.FieldKind = fkDate;
  editDialogs.FieldInstruction = "";
  Run(3630);
  const TField* date = FieldOfKind(mixed, fkDate);
  ASSERT_NE(date, nullptr);
  TCharFormat attrs{};
  GetCommonCharAttrs(mixed, GetFieldRange(mixed, *date), attrs);
  EXPECT_EQ(attrs[csLanguage], caretLanguage);
}

TEST_F(EditCommandsTest, TheKeyboardLayoutsChosenConvertTheSelection) {
  // The layouts are a global pointer. It is redirected to local objects for this test and has to
  // be put back before they die.
  TKeyboardLayouts* const saved = KeyboardLayouts;
  // Two layouts: the second types capitals through the keys that type small letters in the first.
  testsupport::TScriptedKeyboard keyboard;
  keyboard.Active = 0;
  TKeyboardLayouts layouts(&keyboard);
  KeyboardLayouts = &layouts;
  TDoc& doc = Load("\\pard quiet words\\par");
  Select(doc, 0, 0, 0, 5);
  Run(3960);
  EXPECT_EQ(History(doc), 0) << "cancelled";
  // Conversion goes from layout 0 to layout 1: each letter is traced to its key and typed again
  // there, so "quiet" becomes "QUIET". The unselected "words" stays.
  editDialogs.LayoutSource = 0;
  editDialogs.LayoutTarget = 1;
  Run(3960);
  KeyboardLayouts = saved;
  EXPECT_EQ(ParText(doc, 0).substr(0, 11), "QUIET words");
  EXPECT_EQ(History(doc), 1);
}

TEST_F(EditCommandsTest, TheChosenDocumentIsInsertedAtTheCaret) {
  TSilentLoadUi ui;
  TLoadServices services;
  services.Ui = &ui;
  TLoadingFileReader reader(services);
  // The reader is what turns the chosen file into a document. It is local, so its registration is
  // withdrawn below, once the insertion is done.
  RegisterInsertedFileReader(&reader);
  TDoc& doc = Load(kTwoParagraphs);
  const std::filesystem::path file = home / "inserted.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Inserted\\par}");
  Caret(doc, 1, 0);
  Run(3620);
  // No file was chosen. A preview in the dialog may already have asked for a password, so even
  // this path has to take it back.
  EXPECT_EQ(History(doc), 0) << "cancelled";
  EXPECT_EQ(editDialogs.PasswordsTakenBack, 1) << "a preview's password is taken back when cancelled";
  editDialogs.Files = {file};
  Run(3620);
  EXPECT_EQ(editDialogs.PasswordsTakenBack, 2) << "and after the insertion";
  RegisterInsertedFileReader(nullptr);
  EXPECT_NE(MainText(doc).find("Inserted"), std::string::npos) << MainText(doc);
  EXPECT_NE(MainText(doc).find("Hello world"), std::string::npos);
  // The cancelled attempt left no trace, and the whole insertion is one operation.
  EXPECT_EQ(History(doc), 1);
}

TEST_F(EditCommandsTest, FontFormatAppliesWhatTheDialogReturnsOrFillsTheBrush) {
  TDoc& doc = Load(kTwoParagraphs);
  Select(doc, 0, 0, 0, 5);
  Run(12000);
  EXPECT_EQ(History(doc), 0) << "no dialog answer: cancelled";
  // Starts with the wrong value, so the check below also shows that the dialog was really called.
  bool brushSeen = true;
  // Stands in for the font dialog: it checks what it is given, notes whether the brush is being
  // edited, and returns a bold, larger format with a language that must be ignored.
  fontDialogs.FontFormat = [&](TCharFormat& attrs, bool brush) {
    EXPECT_EQ(attrs[csLanguage], kUndefined) << "the dialog gets no language";
    brushSeen = brush;
    attrs[csBold] = 1;
    attrs[csSize] = 48;
    attrs[csLanguage] = 1031;  // a language the dialog returns is not applied
    return true;
  };
  // A copy from before the command, against which the unchanged language is compared.
  const TCharFormat languageBefore = doc.Edit.CurrentCharAttrs;
  Run(12000);
  EXPECT_FALSE(brushSeen);
  TCharFormat attrs{};
  GetCommonCharAttrs(doc, *doc.Edit.Selection.FirstRange(), attrs);
  EXPECT_EQ(attrs[csBold], 1);
  EXPECT_EQ(attrs[csSize], 48);
  EXPECT_EQ(attrs[csLanguage], languageBefore[csLanguage]);
  EXPECT_EQ(History(doc), 1);

  // With the Format Brush the dialog edits the brush's record and the document stays.
  state.Mouse = 2;
  Run(12000);
  state.Mouse = 0;
  EXPECT_TRUE(brushSeen);
  // The history still counts the one earlier change: the dialog's result went to the brush's
  // record only.
  EXPECT_EQ(History(doc), 1);
  EXPECT_EQ(CopiedCharFormat().Attrs[csBold], 1);
  EXPECT_EQ(CopiedCharFormat().Attrs[csSize], 48);
  EXPECT_TRUE(CopiedCharFormat().Present);
}

TEST_F(EditCommandsTest, TheChosenLanguageGoesOverTheSelectionAsALanguageChange) {
  TDoc& doc = Load(kTwoParagraphs);
  Select(doc, 0, 0, 0, 5);
  // The language in use, needed as the chooser's expected start value, for the "same language"
  // case and for the unselected text at the end.
  const int32_t current = doc.Edit.CurrentCharAttrs[csLanguage];
  Run(12440);
  EXPECT_EQ(fontDialogs.LanguageSeen, current) << "the chooser starts at the selection's language";
  EXPECT_EQ(History(doc), 0) << "cancelled";
  fontDialogs.Language = current;
  Run(12440);
  EXPECT_EQ(History(doc), 0) << "the same language changes nothing";
  fontDialogs.Language = 1036;
  Run(12440);
  TCharFormat attrs{};
  GetCommonCharAttrs(doc, *doc.Edit.Selection.FirstRange(), attrs);
  EXPECT_EQ(attrs[csLanguage], 1036);
  ASSERT_EQ(History(doc), 1);
  // The operation's kind decides the name shown for it. A language change must not go in as a
  // general font change, although it sets a character attribute.
  EXPECT_EQ(UndoHistory(doc).Operations[0]->Kind, 39) << "named \"change language\"";
  TCharFormat rest{};
  // Offsets 6 to 11 are "world", outside the selection.
  GetCommonCharAttrs(doc, TDocRange{{0, 6, 0, 0}, {0, 11, 0, 0}}, rest);
  EXPECT_EQ(rest[csLanguage], current) << "only the selection";
}

TEST_F(EditCommandsTest, ParagraphFormatAppliesWhatTheDialogReturnsButKeepsTheStyle) {
  TDoc& doc = Load("{\\stylesheet{\\s0 Normal;}{\\s1 Other;}}\\pard Hello world\\par\\pard Second line\\par");
  Select(doc, 0, 0, 1, 3);
  Run(9000);
  EXPECT_EQ(History(doc), 0) << "cancelled";
  // A value the command never passes, so the 0 below proves that the handler ran.
  int32_t kindSeen = -1;
  paragraphDialogs.ParaFormat = [&](TParFormat& format, int32_t kind) {
    kindSeen = kind;
    format[psAlignment] = paCentre;
    format[psSpaceAfter] = 120;
    // The dialog may return a style, but this command must not apply it; the loop below expects
    // style 0 on both paragraphs.
    format[psStyle] = 1;
    return true;
  };
  Run(9000);
  EXPECT_EQ(kindSeen, 0);
  for (const int32_t p : {0, 1}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(doc.ParAt(p)->Format[psAlignment], paCentre);
    EXPECT_EQ(doc.ParAt(p)->Format[psSpaceAfter], 120);
    EXPECT_EQ(doc.ParAt(p)->Format[psStyle], 0) << "the style stays";
  }
  EXPECT_EQ(History(doc), 1);
  state.Mouse = 2;
  FillUndefined(CopiedParaFormat.Slots, kParaFormatSlotCount);
  Run(9000);
  state.Mouse = 0;
  // The kind tells the dialog what it is editing: 0 was the selection, 3 is the brush's record.
  EXPECT_EQ(kindSeen, 3) << "the brush's kind";
  EXPECT_EQ(CopiedParaFormat.Slots[psAlignment], paCentre);
  EXPECT_EQ(History(doc), 1);
}

// The dialog works on its own copy of the styles. A rename made before cancelling must therefore
// not reach the document, while confirmed changes and the style to apply go in together.
TEST_F(EditCommandsTest, TheStyleListDialogsChangesApplyInOneStep) {
  TDoc& doc = Load("{\\stylesheet{\\s0 Normal;}{\\s1 Other;}}\\pard Hello world\\par\\pard Second line\\par");
  const std::string before = SerializeModel(doc);
  Caret(doc, 1, 2);
  int32_t preselected = -1;
  paragraphDialogs.StyleList = [&](int32_t current, TFormatStyleListInfo& changes) {
    preselected = current;
    (*changes.Styles)[1]->Name = "Not taken";
    return false;
  };
  Run(9300);
  EXPECT_EQ(preselected, 0);
  EXPECT_EQ(SerializeModel(doc), before) << "cancelled";
  paragraphDialogs.StyleList = [&](int32_t, TFormatStyleListInfo& changes) {
    (*changes.Styles)[1]->Name = "Renamed";
    changes.StyleToApply = 1;
    return true;
  };
  Run(9300);
  EXPECT_EQ(doc.Styles()[1]->Name, "Renamed");
  EXPECT_EQ(doc.ParAt(1)->Format[psStyle], 1) << "the style chosen goes over the caret's paragraph";
  EXPECT_EQ(doc.ParAt(0)->Format[psStyle], 0);
  // Renaming the style and applying it to the paragraph count as one operation, and the undo below
  // reverts both.
  EXPECT_EQ(History(doc), 1);
  Run(3840);
  EXPECT_EQ(SerializeModel(doc), before) << FirstDifference(before, SerializeModel(doc));
}

TEST_F(EditCommandsTest, TheGalleryListGoesOverPlainParagraphsAndASecondBulletsTakesItAway) {
  // Loaded first and only as the source of a list. The document loaded after it becomes the
  // command document.
  TDoc& bullets = Load(kBullets);
  TAutoList gallery;
  gallery.Assign(*bullets.ListAt(0));
  paragraphDialogs.Gallery = &gallery;
  TDoc& doc = Load(kTwoParagraphs);
  Select(doc, 0, 0, 1, 3);
  // With -1 there is no default list. The command must do nothing, even though the gallery stands
  // ready.
  Options().Internal.DefBulList = -1;
  Run(9320);
  EXPECT_EQ(doc.ParAt(0)->Format[psList], 0) << "no default bulleted list: nothing to apply";
  Options().Internal.DefBulList = 0;
  Run(9320);
  const int32_t handle = doc.ParAt(0)->Format[psList];
  ASSERT_NE(handle, 0);
  EXPECT_EQ(doc.ParAt(1)->Format[psList], handle);
  ASSERT_NE(doc.ListOfHandle(handle), nullptr);
  EXPECT_TRUE(doc.ListOfHandle(handle)->SameAs(gallery, false)) << "a copy of the gallery's list";
  // The document must own its list. Sharing the gallery's object would let a later edit change
  // both, and the gallery here is a local that dies with the test.
  EXPECT_NE(doc.ListOfHandle(handle), &gallery);
  EXPECT_EQ(History(doc), 1);
  Run(9320);
  EXPECT_EQ(doc.ParAt(0)->Format[psList], 0) << "bullets again: a switch";
  EXPECT_EQ(History(doc), 2);
}

TEST_F(EditCommandsTest, AChosenBulletChangesTheWholeListOrGivesTheSelectionAListOfItsOwn) {
  paragraphDialogs.Bullet = [](TAutoList& list, int32_t level, bool picture) {
    EXPECT_EQ(level, 0);
    EXPECT_FALSE(picture);
    list.Levels[0].LevelText = WideString(1, u'\x01') + u"\u25A0";
    return true;
  };
  struct TCase {
    const char* Name;
    // The last paragraph selected: 1 takes both of the list's items, 0 only the first. That alone
    // decides whether the list is changed in place or the selection gets a new one.
    int32_t LastPar;
  };
  for (const TCase& c : {TCase{"whole list", 1}, TCase{"first item", 0}}) {
    SCOPED_TRACE(c.Name);
    TDoc& doc = Load(kIndentedBullets);
    const int32_t handle = doc.ParAt(0)->Format[psList];
    // Copied by value, because the definition it comes from may be changed by the command.
    const WideString old = doc.ListOfHandle(handle)->Levels[0].LevelText;
    Select(doc, 0, 0, c.LastPar, 3);
    Run(9530);
    EXPECT_EQ(History(doc), 1);
    const TAutoList* first = doc.ListOfHandle(doc.ParAt(0)->Format[psList]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Levels[0].LevelText, WideString(1, u'\x01') + u"\u25A0");
    if (c.LastPar == 1) {
      EXPECT_EQ(doc.ParAt(0)->Format[psList], handle) << "the list's own definition changed";
      EXPECT_EQ(doc.ParAt(1)->Format[psList], handle);
    } else {
      EXPECT_NE(doc.ParAt(0)->Format[psList], handle);
      EXPECT_EQ(doc.ParAt(1)->Format[psList], handle);
      EXPECT_EQ(doc.ListOfHandle(handle)->Levels[0].LevelText, old) << "the rest of the list keeps its bullet";
    }
    CommandManager().PopCommandDoc();
    --pushed;
  }
}

TEST_F(EditCommandsTest, ABulletPictureGoesToTheClipboardFromADocumentOfItsOwn) {
  TDoc& doc = Load(kBullets);
  Caret(doc, 0, 1);
  Run(9532);
  EXPECT_TRUE(clipboard.Log.empty()) << "a bullet without a picture";
  // The loaded bullet is a character, so the picture is attached by hand. The snapshot is taken
  // afterwards and does not count this change.
  TDocPicture* bullet = doc.NewPicture();
  bullet->Width = 240;
  bullet->Height = 120;
  doc.ListOfHandle(doc.ParAt(0)->Format[psList])->Levels[0].BulletPicture = bullet;
  const std::string before = SerializeModel(doc);
  bool pictureSelected = false;
  int32_t width = 0;
  // The copied document exists only for the copy, so it is examined while the clipboard is being
  // called and the findings are kept in locals for the checks afterwards.
  clipboard.Copied = [&](TDoc& copied) {
    EXPECT_NE(&copied, &doc);
    // The picture must be alone in the selection and stand at the very start of the temporary
    // document.
    pictureSelected = IsSingleObjectSelected(copied) && copied.Edit.Selection.FirstRange()->Start.Par == 0 &&
                      copied.Edit.Selection.FirstRange()->Start.Char == 0;
    if (TDocObject* object = GetObjectAt(copied, TDocPos{0, 0, 0, 0})) width = object->Width;
  };
  Run(9532);
  EXPECT_EQ(clipboard.Log, std::vector<std::string>{"copy"});
  EXPECT_TRUE(pictureSelected);
  EXPECT_EQ(width, 240) << "a copy of the bullet's picture";
  EXPECT_EQ(SerializeModel(doc), before);
  EXPECT_EQ(History(doc), 0);
}

TEST_F(EditCommandsTest, TheListPagesCommandsWorkOnTheHighlightedList) {
  TDoc& doc = Load(std::string("{\\stylesheet{\\s0 Normal;}{\\s1 Bulleted;}}") + kIndentedBullets);
  const int32_t handle = doc.ParAt(0)->Format[psList];
  TAutoList* list = doc.ListOfHandle(handle);
  ASSERT_NE(list, nullptr);
  // The third paragraph, "Plain", belongs to no list, so joining, copying and removing can all be
  // seen on it.
  Caret(doc, 2, 1);
  // Nothing highlighted: nothing happens.
  for (const int32_t command : {9331, 9333, 9334, 9335}) Run(command);
  EXPECT_EQ(History(doc), 0);

  environment.Highlighted = list;
  asked.clear();
  Run(9331);
  EXPECT_EQ(doc.ParAt(2)->Format[psList], handle) << "the plain paragraph joins the list";
  EXPECT_EQ(asked, std::vector<std::string>{"focus"});
  // Makes the paragraph plain again, since the refusal below expects no list on it.
  Run(3840);

  // A list a style carries is refused.
  doc.Styles()[1]->ParFormat[psList] = handle;
  Run(9331);
  EXPECT_EQ(Messages(), std::vector<std::string>{kStyleControlledListRefusal});
  EXPECT_EQ(doc.ParAt(2)->Format[psList], 0);
  // Takes the list out of the style again; otherwise the following commands would be refused too.
  doc.Styles()[1]->ParFormat[psList] = kUndefined;

  // Edit: the dialog sees the indents in use; its list replaces the definition everywhere.
  asked.clear();
  int32_t firstSeen = 0;
  paragraphDialogs.ListDialog = [&](TListDialogRequest& request) {
    firstSeen = request.Current->Levels[0].ParFormat[psFirstIndent];
    request.Chosen = std::make_unique<TAutoList>();
    request.Chosen->Assign(*request.Current);
    request.Chosen->Levels[0].NumberFormat = nfArabic;
    request.Chosen->Levels[0].LevelText = WideString(1, u'\0') + u".";
    return true;
  };
  // A starting count, so the check below does not depend on what the earlier steps left in the
  // history.
  const int32_t history = History(doc);
  Run(9334);
  EXPECT_EQ(asked, std::vector<std::string>{"Edit List Format"});
  EXPECT_EQ(firstSeen, -200);
  // The pointer is still good because the definition was replaced within the same list object.
  EXPECT_EQ(list->Levels[0].NumberFormat, nfArabic);
  EXPECT_EQ(History(doc), history + 1);

  // New: a copy of the gallery's default list of the page's kind, edited, goes over the selection.
  TDoc& bullets = Load(kBullets);
  TAutoList gallery;
  gallery.Assign(*bullets.ListAt(0));
  // Loading the bullets made them the command document. Popping them puts the document under test
  // back on top; docs still owns both.
  CommandManager().PopCommandDoc();
  --pushed;
  paragraphDialogs.Gallery = &gallery;
  Options().View.LstMan_ShowLists = 3;
  environment.ListPage = true;
  asked.clear();
  const int32_t lists = doc.ListCount();
  Caret(doc, 2, 1);
  // The list dialog set up for the edit step is still installed and answers this request as well.
  Run(9332);
  EXPECT_EQ(asked, (std::vector<std::string>{"gallery 1", "New List Format"})) << "the highlighted list is numbered now";
  EXPECT_EQ(doc.ListCount(), lists + 1);
  EXPECT_NE(doc.ParAt(2)->Format[psList], 0);
  EXPECT_NE(doc.ParAt(2)->Format[psList], handle);

  // Copy: the selection takes a copy of the highlighted list; the page forgets its highlight.
  asked.clear();
  Caret(doc, 2, 1);
  // Counted again, because the new list from the step before has already raised the number.
  const int32_t before9333 = doc.ListCount();
  Run(9333);
  EXPECT_EQ(asked, (std::vector<std::string>{"highlight cleared", "focus"}));
  EXPECT_EQ(doc.ListCount(), before9333 + 1);
  EXPECT_NE(doc.ParAt(2)->Format[psList], handle);

  // Remove: the highlighted list's paragraphs leave it.
  asked.clear();
  // The highlighted list is still the first one, used by paragraphs 0 and 1, so those are the
  // paragraphs that leave it.
  Run(9335);
  EXPECT_EQ(doc.ParAt(0)->Format[psList], 0);
  EXPECT_EQ(doc.ParAt(1)->Format[psList], 0);
  EXPECT_EQ(asked, std::vector<std::string>{"focus"});
}

// The page commands are there only with their page and its highlighted entry; including or
// copying into the list the selection already wholly has is not offered.
TEST_F(EditCommandsTest, TheListAndStylePageCommandsNeedTheirPageAndAHighlightedEntry) {
  TDoc& doc = Load(std::string("{\\stylesheet{\\s0 Normal;}{\\s1 Other;}}") + kIndentedBullets);
  Caret(doc, 2, 1);
  for (const int32_t command : {9330, 9331, 9332, 9333, 9334, 9335, 9601, 9609, 9610, 9615, 9620}) {
    EXPECT_FALSE(dispatcher.IsCommandEnabled(command)) << command << " without the pages";
  }
  // This one needs neither a page nor a highlighted entry.
  EXPECT_TRUE(dispatcher.IsCommandEnabled(9600));
  environment.ListPage = true;
  // A new list needs only the page, while the other list commands also need something highlighted
  // to work on.
  EXPECT_TRUE(dispatcher.IsCommandEnabled(9332));
  environment.Highlighted = doc.ListOfHandle(doc.ParAt(0)->Format[psList]);
  for (const int32_t command : {9330, 9331, 9333, 9334, 9335}) {
    EXPECT_TRUE(dispatcher.IsCommandEnabled(command)) << command << " on a plain paragraph";
  }
  // Both items of the highlighted list. Joining or copying into it would change nothing, so both
  // are refused, but editing it still makes sense.
  Select(doc, 0, 0, 1, 3);
  EXPECT_FALSE(dispatcher.IsCommandEnabled(9331)) << "the selection is in that list already";
  EXPECT_FALSE(dispatcher.IsCommandEnabled(9333));
  EXPECT_TRUE(dispatcher.IsCommandEnabled(9334));
  environment.HighlightedStyleIndex = 1;
  for (const int32_t command : {9601, 9609, 9610, 9615, 9620}) {
    EXPECT_TRUE(dispatcher.IsCommandEnabled(command)) << command;
  }
}

TEST_F(EditCommandsTest, TheStylePageUpdatesAndAppliesTheHighlightedStyle) {
  TDoc& doc = Load("{\\stylesheet{\\s0 Normal;}{\\s1 Other;}}\\pard\\s1 Hello world\\par\\pard Second line\\par");
  Run(9609);
  Run(9615);
  EXPECT_EQ(History(doc), 0);
  EXPECT_TRUE(environment.StylesApplied.empty()) << "nothing highlighted";
  environment.HighlightedStyleIndex = 1;
  asked.clear();
  Run(9615);
  EXPECT_EQ(environment.StylesApplied, std::vector<AnsiString>{"Other"});
  EXPECT_EQ(asked, std::vector<std::string>{"focus"});
  Select(doc, 0, 0, 0, 5);
  Run(12120);
  Run(9609);
  EXPECT_EQ(doc.Styles()[1]->CharFormat[csBold], 1) << "the style takes the selection's formatting";
  // One operation for making the text bold and one for updating the style from it.
  EXPECT_EQ(History(doc), 2);
}

// The Sections page's commands ask for a highlighted section; merging asks for a section before
// (15662) or after (15663) it, deleting for a second section.
TEST_F(EditCommandsTest, TheSectionCommandsFollowTheSectionsPagesHighlight) {
  // Two section breaks make three sections, with indexes 0 to 2.
  Load("\\pard One\\par\\sect\\sectd\\sbkpage\\pard Two\\par\\sect\\sectd\\sbkpage\\pard Three\\par");
  struct Case {
    int32_t Highlighted;
    bool Go, PreviousMerge, NextMerge, Delete;
  };
  // The first section has none before it and the last none after it, so case 0 lacks the previous
  // merge and case 2 the next merge. With -1 nothing is highlighted and everything is off.
  for (const Case& c : {Case{-1, false, false, false, false}, Case{0, true, false, true, true},
                        Case{1, true, true, true, true}, Case{2, true, true, false, true}}) {
    SCOPED_TRACE(c.Highlighted);
    environment.HighlightedSectionIndex = c.Highlighted;
    for (const int32_t command : {15660, 15661, 15675}) EXPECT_EQ(dispatcher.IsCommandEnabled(command), c.Go) << command;
    EXPECT_EQ(dispatcher.IsCommandEnabled(15662), c.PreviousMerge);
    EXPECT_EQ(dispatcher.IsCommandEnabled(15663), c.NextMerge);
    EXPECT_EQ(dispatcher.IsCommandEnabled(15664), c.Delete);
  }
  // One section: nothing to merge with or to delete.
  Load("\\pard Alone\\par");
  // The only section is highlighted: going to it is possible, but there is no neighbour to merge
  // with and deleting would leave none.
  environment.HighlightedSectionIndex = 0;
  EXPECT_TRUE(dispatcher.IsCommandEnabled(15660));
  EXPECT_FALSE(dispatcher.IsCommandEnabled(15663));
  EXPECT_FALSE(dispatcher.IsCommandEnabled(15664));
}

// ---- every command once

TEST_F(EditCommandsTest, EveryCommandOfTheFamiliesRunsOnAFixture) {
  // The executor's own list of edit commands is joined with the whole number ranges of the
  // paragraph and font families. The set removes duplicates and runs them in ascending order.
  std::set<int32_t> commands;
  for (const int32_t c : TEditCommandExecutor::Commands()) commands.insert(c);
  for (int32_t c = 9000; c <= 9625; ++c) commands.insert(c);
  for (int32_t c = 12000; c <= 12600; ++c) commands.insert(c);
  for (const int32_t command : commands) {
    SCOPED_TRACE(command);
    // A new document for each command, because the one before may have changed its document in any
    // way.
    TDoc& doc = Load(kTable);
    Select(doc, 0, 0, 0, 3);
    // Asked before the command runs, since running it may change the answer.
    const bool enabled = dispatcher.IsCommandEnabled(command);
    const std::string before = SerializeModel(doc);
    Run(command);
    // For enabled commands it is enough that they run through; what they do is the subject of the
    // tests above.
    if (!enabled) {
      EXPECT_EQ(SerializeModel(doc), before) << "a disabled command changed the document";
    }
    // The document has to leave the command stack before docs.clear() destroys it, or the manager
    // would keep a dangling pointer.
    CommandManager().PopCommandDoc();
    --pushed;
    docs.clear();
  }
}


TEST_F(EditCommandsTest, InvertSelectionStaysInTheHeaderBeingEdited) {
  TDoc& doc = Load("{\\header\\pard Head one\\par\\pard Head two\\par}{\\footer\\pard Foot\\par}"
                   "\\pard Body text\\par");
  TField* header = doc.SectionAt(0)->HeaderFooter[hfOddHeader];
  ASSERT_NE(header, nullptr);
  // The range of the header's two paragraphs, which bounds everything the inversion may select.
  const TDocRange container = GetFieldRange(doc, *header);
  doc.EditedHeaderFooter = header;
  // Characters 2 to 4 of the header's first paragraph, so text remains on both sides within the
  // header.
  Select(doc, container.Start.Par, 2, container.Start.Par, 4);
  Run(3745);
  const TCompoundFragment& selection = doc.Edit.Selection;
  // The complement is in two pieces: from the header's start to character 2, and from character 4
  // to the header's end. Neither the footer nor the body may appear in it.
  ASSERT_EQ(selection.Count(), 2);
  EXPECT_TRUE(SamePosition(selection.GetRange(0)->Start, container.Start));
  EXPECT_TRUE(SamePosition(selection.GetRange(1)->End, container.End)) << "the footer is not taken";
  doc.EditedHeaderFooter = nullptr;
}

}  // namespace
