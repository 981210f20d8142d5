// Typing, deleting and moving through the edit dispatcher on documents with the fake window:
// what the text becomes, and that one undo brings the model back byte for byte.
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "support/FixedAutoCorrectRules.h"
#include "support/ScriptedEditingHost.h"
#include "support/TestSupport.h"
#include "document/Field.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "document/layout/LayoutDump.h"
#include "editing/AttributeQueries.h"
#include "editing/Deleting.h"
#include "editing/EditFlags.h"
#include "editing/EditingHost.h"
#include "editing/EditingServices.h"
#include "editing/Selection.h"
#include "editing/TableQueries.h"
#include "editing/TextEditActions.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"

using namespace edittest;

namespace {

// Runs editing commands on small documents and checks the resulting text, formats and undo state.
// A typical test builds a document, writes a caret or selection straight into its edit state,
// sends an argument struct through ExecuteCommand, and reads paragraphs back with ParText, where a
// number in angle brackets stands for a record such as <2> for the paragraph mark. Many tests take
// a SerializeModel snapshot once their setup is finished and compare it again after undoing, so
// setup done by hand has to come before the snapshot. Hosts and auto-correct rules are registered
// globally by pointer to locals, and the tests that do so clear them before returning.
class TypingActionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
  }
  // Writes the position directly and collapses the selection onto it. No caret routine runs, so
  // the current character attributes are not refreshed here.
  static void Caret(TDoc& doc, int32_t par, int32_t ch) {
    doc.Edit.Caret = TDocPos{par, ch, 0, 0};
    doc.Edit.Selection.SetRange(par, ch, par, ch);
  }
  // The caret goes to the end of the range, so par/from is the anchor and toPar/to the moving
  // side.
  static void Select(TDoc& doc, int32_t par, int32_t from, int32_t toPar, int32_t to) {
    doc.Edit.Caret = TDocPos{toPar, to, 0, 0};
    doc.Edit.Selection.SetRange(par, from, toPar, to);
  }
  // The whole string travels in one command, so a multi-character sequence such as a section break
  // escape reaches the handler in one piece.
  static void Type(TDoc& doc, const std::u16string& text) {
    TTypeTextArgs args;
    args.Text = text;
    ExecuteCommand(doc, args);
  }
  // The end is exclusive and the paragraph mark counts as one character: 0 to 6 in "three" covers
  // five letters and the mark. Passing any flags replaces the default, so a call with 0 or
  // idSmartSpacing alone runs without idLastParMark.
  static void Delete(TDoc& doc, int32_t par, int32_t from, int32_t toPar, int32_t to, uint16_t flags = idLastParMark) {
    TDeleteRangeArgs args;
    args.Start = TDocPos{par, from, 0, 0};
    args.End = TDocPos{toPar, to, 0, 0};
    args.Flags = flags;
    ExecuteCommand(doc, args);
  }
  // Undoes everything and compares with the model before.
  static void ExpectUndoAllRestores(TDoc& doc, const std::string& before) {
    UndoAll(doc);
    const std::string after = SerializeModel(doc);
    EXPECT_EQ(after, before) << FirstDifference(before, after);
  }
};

TEST_F(TypingActionsTest, OverwriteReplacesTheNextCharacterOnlyInsideTheParagraph) {
  auto doc = MakeDoc({"abcd"});
  const std::string before = SerializeModel(*doc);
  testsupport::TScriptedEditingHost host;
  host.Overwrite = true;
  // Overwrite mode is read from the registered host. The host lives on this test's stack, so the
  // registration has to be cleared before the test ends.
  RegisterEditingHost(&host);
  Caret(*doc, 0, 1);
  Type(*doc, u"X");
  EXPECT_EQ(ParText(*doc, 0), "aXcd<2>");
  // Offset 4 is just before the mark of "aXcd". Replacing the next character here would eat the
  // mark, so the typed letter must be inserted instead.
  Caret(*doc, 0, 4);
  Type(*doc, u"Y");
  EXPECT_EQ(ParText(*doc, 0), "aXcdY<2>") << "before the mark nothing is replaced";
  // Selects "aX". If overwriting also applied after the selection was replaced, the "c" would go
  // too and the text would be "ZdY".
  Select(*doc, 0, 0, 0, 2);
  Type(*doc, u"Z");
  EXPECT_EQ(ParText(*doc, 0), "ZcdY<2>") << "a selection is only replaced";
  RegisterEditingHost(nullptr);
  ExpectUndoAllRestores(*doc, before);
}

TEST_F(TypingActionsTest, EnterAtTheEndOfAHeadingGivesTheNextStyle) {
  auto doc = MakeDoc({"Title", "Body"});
  const int32_t heading = doc->Styles().IndexOfStdId(bsHeading1);
  ASSERT_GE(heading, 0);
  const TStyle* style = doc->Styles()[heading];
  ASSERT_GE(style->NextStyle, 0);
  // If the heading were followed by itself, the style check after Enter could not tell a switch to
  // the next style from a plain copy.
  ASSERT_NE(style->NextStyle, heading);
  doc->ParAt(0)->Format.Set(psStyle, heading);
  const std::string before = SerializeModel(*doc);
  Caret(*doc, 0, 5);
  Type(*doc, u"\r");
  ASSERT_EQ(doc->StoryCount(stMain), 3);
  EXPECT_EQ(doc->ParAt(0)->Format[psStyle], heading);
  EXPECT_EQ(doc->ParAt(1)->Format[psStyle], style->NextStyle);
  // In the middle both halves stay headings.
  Caret(*doc, 0, 2);
  // Splits "Title" after "Ti". The paragraph made by the first Enter moves down to index 2, so
  // paragraph 1 is now the second half of the heading.
  Type(*doc, u"\r");
  EXPECT_EQ(ParText(*doc, 0), "Ti<2>");
  EXPECT_EQ(ParText(*doc, 1), "tle<2>");
  EXPECT_EQ(doc->ParAt(1)->Format[psStyle], heading);
  ExpectUndoAllRestores(*doc, before);
}

TEST_F(TypingActionsTest, CrLfMakesOneParagraphAndControlBytesNoRecords) {
  auto doc = MakeDoc({"ab"});
  Caret(*doc, 0, 1);
  // Typed between "a" and "b": the "\r\n" pair makes a single break, and of the three control
  // characters after the "2" just one leaves a record, the <16> in the second paragraph.
  Type(*doc, std::u16string(u"1\r\n2\x0001\x001e\x001f", 7));
  ASSERT_EQ(doc->StoryCount(stMain), 2);
  EXPECT_EQ(ParText(*doc, 0), "a1<2>");
  EXPECT_EQ(ParText(*doc, 1), "2<16>b<2>");
}

TEST_F(TypingActionsTest, SectionBreakEscapeTakesTheOldHeaders) {
  auto doc = MakeDoc({"first", "second"});
  TSection* old = doc->SectionAt(0);
  TField* header = doc->NewField(rtHeaderFooter);
  // The header hangs on the only section there is, so after the split it shows which of the two
  // sections inherited it.
  old->HeaderFooter[hfOddHeader] = header;
  const std::string before = SerializeModel(*doc);
  Caret(*doc, 1, 0);
  // The length is given because the second unit is zero; built from the bare literal, the string
  // would stop after the first unit.
  Type(*doc, std::u16string(u"\x000c\x0000\x0002", 3));
  ASSERT_EQ(doc->SectionCount(), 2);
  // Sections are looked up by paragraph next, which needs their bounds to match the new break.
  doc->UpdateSectionBounds();
  TSection* first = doc->SectionOfPar(0);
  TSection* last = doc->SectionOfPar(doc->StoryEnd(stMain));
  ASSERT_NE(first, last);
  EXPECT_EQ(first->Format.BreakKind, sbEvenPage);
  EXPECT_EQ(first->HeaderFooter[hfOddHeader], header);
  // The section after the break must start with every slot empty; the header belongs to the text
  // before the break and must not be shared by both.
  for (TField* slot : last->HeaderFooter) EXPECT_EQ(slot, nullptr);
  ExpectUndoAllRestores(*doc, before);
}

TEST_F(TypingActionsTest, InsideATableTheEscapeIsALineBreak) {
  auto doc = MakeDoc({"cell"});
  doc->ParAt(0)->Format.Set(psInTable, 1);
  ASSERT_TRUE(doc->IsTablePar(0));
  Caret(*doc, 0, 2);
  // The same three units as for a section break. All of them are consumed, but they leave a single
  // <7> record and no second section.
  Type(*doc, std::u16string(u"\x000c\x0000\x0002", 3));
  EXPECT_EQ(ParText(*doc, 0), "ce<7>ll<2>");
  EXPECT_EQ(doc->SectionCount(), 1);
}

// A hyperlink over characters first..last of paragraph 0.
TField* AddHyperlink(TDoc& doc, int32_t first, int32_t last, const std::string& target) {
  TField* link = doc.NewField(rtField);
  link->Kind = fkHyperlink;
  link->Text = "HYPERLINK \"" + target + "\"";
  TPar* par = doc.ParAt(0);
  par->InsertRecord(par->CharToOffset(last), rcRangeEnd, static_cast<int32_t>(link->Handle));
  par->InsertRecord(par->CharToOffset(first), rcRangeStart, static_cast<int32_t>(link->Handle));
  // The records were put in by hand, so the field index has to be marked stale before fields are
  // looked up by position.
  doc.SetFlag(dfFieldIndexStale, true);
  return link;
}

TEST_F(TypingActionsTest, TypingInAHyperlinkThatShowsItsAddressRetargetsIt) {
  auto doc = MakeDoc({"see www.ab.com or here"});
  TField* address = AddHyperlink(*doc, 4, 14, "www.ab.com");
  TField* named = AddHyperlink(*doc, 18, 22, "www.other.com");
  const std::string before = SerializeModel(*doc);
  Caret(*doc, 0, 9);
  Type(*doc, u"x");
  EXPECT_EQ(address->Text, "HYPERLINK \"www.axb.com\"");
  // The first "x" pushed the second link from 18 to 19, so 21 is the middle of "here". Its text
  // never matched its target, and the target must stay as it is.
  Caret(*doc, 0, 21);
  Type(*doc, u"x");
  EXPECT_EQ(named->Text, "HYPERLINK \"www.other.com\"");
  ExpectUndoAllRestores(*doc, before);
}

TEST_F(TypingActionsTest, SmartSpacingAroundPastedAndDeletedWords) {
  testsupport::TFixedAutoCorrectRules rules;
  // The rule tables are indexed by character code. Closing characters take no space before them,
  // which the "a word." case relies on.
  for (int c : std::initializer_list<int>{'.', ',', ')'}) rules.Rules.Closing[c] = 1;
  rules.Rules.Opening['('] = 1;
  RegisterAutoCorrectRules(&rules);
  auto doc = MakeDoc({"one word", "a word b", "end. word next", "a word."});
  // A word pasted right after a word gets one space.
  TTextStream pasted;
  BuildTextStream(*doc, "paste", TDocPos{0, 3, 0, 0}, 0, pasted);
  Caret(*doc, 0, 3);
  TInsertStreamArgs insert;
  // The arguments only point at the stream, so pasted has to outlive the command.
  insert.Content = &pasted.Stream;
  insert.Flags = idSmartSpacing | idTrailingAttrs;
  ExecuteCommand(*doc, insert);
  EXPECT_EQ(ParText(*doc, 0), "one paste word<2>");
  // Removing "word" from "a word b" leaves a space on either side; smart spacing drops one of
  // them.
  Delete(*doc, 1, 2, 1, 6, idSmartSpacing);
  EXPECT_EQ(ParText(*doc, 1), "a b<2>");
  Delete(*doc, 3, 2, 3, 6, idSmartSpacing);
  EXPECT_EQ(ParText(*doc, 3), "a.<2>") << "no space before a closing character";
  // Switched on only for the last case. Cutting "word" out of "end. word next" leaves two spaces
  // after the full stop, and with this rule both stay.
  rules.Rules.TwoSpacesAfterSentence = true;
  Delete(*doc, 2, 5, 2, 9, idSmartSpacing);
  EXPECT_EQ(ParText(*doc, 2), "end.  next<2>");
  RegisterAutoCorrectRules(nullptr);
}

TEST_F(TypingActionsTest, DeletingParagraphMarks) {
  auto doc = MakeDoc({"one", "two", "three"});
  doc->ParAt(0)->Format.Set(psAlignment, paCentre);
  const std::string before = SerializeModel(*doc);
  // Inside a paragraph to the next one's start: joined, with the first one's format.
  Delete(*doc, 0, 2, 1, 0);
  EXPECT_EQ(ParText(*doc, 0), "ontwo<2>");
  EXPECT_EQ(doc->ParAt(0)->Format[psAlignment], paCentre);
  // The story's last paragraphs go whole only with bit 7.
  Delete(*doc, 1, 0, 1, 6, 0);
  EXPECT_EQ(doc->StoryCount(stMain), 2);
  EXPECT_EQ(ParText(*doc, 1), "<2>");
  Delete(*doc, 1, 0, 1, 1, idLastParMark);
  EXPECT_EQ(doc->StoryCount(stMain), 1);
  EXPECT_EQ(ParText(*doc, 0), "ontwo<2>");
  ExpectUndoAllRestores(*doc, before);
}

// The last paragraphs deleted from a paragraph's start to the document's end go whole: the
// heading before them keeps its style and format, as if they had never been there.
TEST_F(TypingActionsTest, DeletingTheLastParagraphsKeepsTheHeadingBeforeThem) {
  // The index comes from a temporary document and is used in the two below, so it relies on
  // MakeDoc giving each document the same style order.
  const int32_t heading = MakeDoc({"x"})->Styles().IndexOfStdId(bsHeading1);
  auto expected = MakeDoc({"Title"});
  expected->ParAt(0)->Format.Set(psStyle, heading);
  expected->ParAt(0)->Format.Set(psAlignment, paCentre);
  auto doc = MakeDoc({"Title", "first body", "second body"});
  doc->ParAt(0)->Format.Set(psStyle, heading);
  doc->ParAt(0)->Format.Set(psAlignment, paCentre);
  // Gives the last paragraph a look of its own. Were its mark the one to survive, the heading
  // would turn up right aligned.
  doc->ParAt(2)->Format.Set(psAlignment, paRight);
  const std::string before = SerializeModel(*doc);
  // "second body" has 11 characters, so 12 takes in the document's last mark.
  Delete(*doc, 1, 0, 2, 12);
  ASSERT_EQ(doc->StoryCount(stMain), 1);
  EXPECT_EQ(ParText(*doc, 0), "Title<2>");
  EXPECT_EQ(doc->ParAt(0)->Format[psStyle], heading);
  EXPECT_EQ(doc->ParAt(0)->Format[psAlignment], paCentre);
  // The stories (paragraphs with their formats and content) as a document that only ever held
  // the heading has them.
  const auto stories = [](TDoc& d) {
    const std::string model = SerializeModel(d);
    // Keeps what comes before the sections part. If that line were not found, substr would return
    // the whole dump and the comparison would simply cover more.
    return model.substr(0, model.find("\nsections:"));
  };
  const std::string model = stories(*doc);
  const std::string wanted = stories(*expected);
  EXPECT_EQ(model, wanted) << FirstDifference(wanted, model);
  ExpectUndoAllRestores(*doc, before);
}

TEST_F(TypingActionsTest, DeletingAllTheMainTextLeavesOneDefaultParagraph) {
  auto doc = MakeDoc({"Title", "body"});
  const int32_t heading = doc->Styles().IndexOfStdId(bsHeading1);
  doc->ParAt(0)->Format.Set(psStyle, heading);
  // Both paragraphs are headings, so style 0 afterwards cannot have come from either mark; it has
  // to be a reset.
  doc->ParAt(1)->Format.Set(psStyle, heading);
  const std::string before = SerializeModel(*doc);
  Delete(*doc, 0, 0, 1, 5);
  ASSERT_EQ(doc->StoryCount(stMain), 1);
  EXPECT_EQ(ParText(*doc, 0), "<2>");
  EXPECT_EQ(doc->ParAt(0)->Format[psStyle], 0);
  ExpectUndoAllRestores(*doc, before);
}

TEST_F(TypingActionsTest, ALoneCellEndMarkStays) {
  auto doc = MakeDoc({"before"});
  TPar* cell = doc->AppendPar(stMain, TableCellParFormat);
  cell->AppendText("c");
  cell->AppendRecord(rcCellEnd, 0);
  TTableRow* row = doc->NewTableRow();
  row->CellCount = 1;
  // The table is built by hand: one cell paragraph, then a row end paragraph whose record holds
  // the row's handle, then an ordinary paragraph to close the story.
  doc->AppendPar(stMain, TableCellParFormat)->AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
  doc->AppendPar(stMain, DefaultParFormat)->AppendRecord(rcSpecialChar, ccParMark);
  const std::string before = SerializeModel(*doc);
  // First the cell end mark alone, then the cell's text together with its mark. Neither may change
  // the model or leave an undo step behind.
  Delete(*doc, 1, 1, 1, 2);
  Delete(*doc, 1, 0, 1, 2);
  EXPECT_EQ(ParText(*doc, 1), "c<4>");
  EXPECT_FALSE(CanUndo(*doc));
  EXPECT_EQ(SerializeModel(*doc), before);
}

TEST_F(TypingActionsTest, DeletingASectionBreakMovesItsHeadersOn) {
  auto doc = MakeDoc({"one", "two"});
  TSection* last = doc->SectionAt(0);
  TSection* first = doc->AddSection(0, last);
  TPar* par = doc->ParAt(0);
  // Stream positions are bytes, not characters, hence CharToOffset and kRecordSize. The paragraph
  // mark after "one" is taken out so that a section break record, holding the first section's
  // handle, can end the paragraph instead.
  par->DeleteStream(par->CharToOffset(3), kRecordSize);
  par->AppendRecord(rcSectionBreak, static_cast<int32_t>(first->Handle));
  doc->UpdateSectionBounds();
  TField* header = doc->NewField(rtHeaderFooter);
  // Only the section that is about to lose its break has a header, so finding it on the remaining
  // section proves that it was handed over.
  first->HeaderFooter[hfOddHeader] = header;
  const std::string before = SerializeModel(*doc);
  // The range holds just the break itself, from after "one" to the start of "two".
  Delete(*doc, 0, 3, 1, 0);
  ASSERT_EQ(doc->SectionCount(), 1);
  EXPECT_EQ(doc->SectionAt(0)->HeaderFooter[hfOddHeader], header);
  EXPECT_EQ(ParText(*doc, 0), "onetwo<2>");
  ExpectUndoAllRestores(*doc, before);
}

TEST_F(TypingActionsTest, DeletingAFootnoteMarkTakesItsTextAndOneUndoBringsBoth) {
  auto doc = MakeDoc({"ab"});
  TField* ref = doc->NewField(rtNoteRef);
  TField* text = doc->NewField(rtNoteText);
  ref->NoteText = text;
  ref->Automatic = 1;
  // The mark and the note text refer to each other, which is how deleting the mark can find the
  // text in the other story.
  text->Reference = ref;
  TPar* main = doc->ParAt(0);
  // The three records all go in at character 1, back to front: end, mark, start. In the stream
  // they then read start, mark, end.
  main->InsertRecord(main->CharToOffset(1), rcRangeEnd, static_cast<int32_t>(ref->Handle));
  main->InsertRecord(main->CharToOffset(1), rcSpecialChar, ccNoteRef);
  main->InsertRecord(main->CharToOffset(1), rcRangeStart, static_cast<int32_t>(ref->Handle));
  TPar* note = doc->AppendPar(stFootnotes, DefaultParFormat);
  note->AppendRecord(rcRangeStart, static_cast<int32_t>(text->Handle));
  note->AppendText("note");
  note->AppendRecord(rcRangeEnd, static_cast<int32_t>(text->Handle));
  note->AppendRecord(rcSpecialChar, ccParMark);
  doc->SetFlag(dfFieldIndexStale, true);
  // Confirms the hand-built paragraph: the range records do not show in the text, so the mark
  // alone occupies characters 1 to 2.
  ASSERT_EQ(ParText(*doc, 0), "a<17>b<2>");
  const std::string before = SerializeModel(*doc);
  Delete(*doc, 0, 1, 0, 2);
  EXPECT_EQ(ParText(*doc, 0), "ab<2>");
  // Accepts either an empty footnote story or one with a paragraph left over, as long as the
  // note's text is gone.
  for (int32_t p = doc->StoryStart(stFootnotes); p < doc->StoryStart(stFootnotes) + doc->StoryCount(stFootnotes); ++p)
    EXPECT_EQ(ParText(*doc, p).find("note"), std::string::npos);
  // One Undo rather than UndoAll, because the mark and its note have to come back in the same
  // step.
  Undo(*doc);
  const std::string after = SerializeModel(*doc);
  EXPECT_EQ(after, before) << FirstDifference(before, after);
}

// Find and replace across paragraphs with a replacement that holds paragraph breaks: the
// paragraphs it makes take the replaced paragraphs' formats and mark attributes in order, the
// last one the last; one undo brings the text and the formats back.
TEST_F(TypingActionsTest, AReplacementWithBreaksKeepsTheReplacedParagraphsLooks) {
  auto doc = MakeDoc({"left one", "centred two", "right three", "after"});
  doc->ParAt(0)->Format.Set(psAlignment, paLeft);
  doc->ParAt(1)->Format.Set(psAlignment, paCentre);
  doc->ParAt(2)->Format.Set(psAlignment, paRight);
  doc->ParAt(2)->Format.Set(psSpaceBefore, 240);
  const std::string before = SerializeModel(*doc);
  const auto replace = [&](const std::u16string& text) {
    TReplaceTextArgs args;
    // From after "left " in the first paragraph to after "right" in the third, so " three"
    // survives behind the replacement's last piece.
    args.Start = TDocPos{0, 5, 0, 0};
    args.End = TDocPos{2, 5, 0, 0};
    args.Text = text;
    // The flag is raised only while the command runs and drops again when the lambda returns.
    TScopedFlag replacing(*doc, dfFindReplacing);
    ExecuteCommand(*doc, args);
  };
  // Three paragraphs replaced by four: the looks in order, the last one's again for the last.
  replace(u"A\rB\rC\rD");
  // Four paragraphs lose the two marks inside the range and gain three from the breaks: 4 - 2 + 3
  // = 5.
  ASSERT_EQ(doc->StoryCount(stMain), 5);
  EXPECT_EQ(ParText(*doc, 0), "left A<2>");
  EXPECT_EQ(ParText(*doc, 3), "D three<2>");
  EXPECT_EQ(doc->ParAt(0)->Format[psAlignment], paLeft);
  EXPECT_EQ(doc->ParAt(1)->Format[psAlignment], paCentre);
  EXPECT_EQ(doc->ParAt(2)->Format[psAlignment], paRight);
  EXPECT_EQ(doc->ParAt(3)->Format[psAlignment], paRight);
  // The spacing was set on the third paragraph only, so this shows that its whole format was
  // carried over and not just the alignment.
  EXPECT_EQ(doc->ParAt(3)->Format[psSpaceBefore], 240);
  EXPECT_EQ(doc->ParAt(4)->Format[psAlignment], paLeft);
  ExpectUndoAllRestores(*doc, before);
}

TEST_F(TypingActionsTest, AMoveOntoItselfDoesNothing) {
  auto doc = MakeDoc({"move me"});
  TMoveOrCopyRangeArgs args;
  args.Start = TDocPos{0, 0, 0, 0};
  args.End = TDocPos{0, 4, 0, 0};
  // The target lies inside the range being moved, 0 to 4, so there is nowhere to move it. The
  // command must also leave no undo step.
  args.Target = TDocPos{0, 2, 0, 0};
  args.Flags = idMove;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(ParText(*doc, 0), "move me<2>");
  EXPECT_FALSE(CanUndo(*doc));
}

TEST_F(TypingActionsTest, AMoveWithinTheParagraphLandsAtItsTarget) {
  auto doc = MakeDoc({"alpha beta gamma"});
  const std::string before = SerializeModel(*doc);
  TMoveOrCopyRangeArgs args;
  args.Start = TDocPos{0, 0, 0, 0};
  args.End = TDocPos{0, 6, 0, 0};
  // 16 is the end of the text, counted before "alpha " is taken out of its old place.
  args.Target = TDocPos{0, 16, 0, 0};
  args.Flags = idMove;
  ExecuteCommand(*doc, args);
  // The space that ended the moved range is expected between the words; joining the pieces
  // literally would give "beta gammaalpha ".
  EXPECT_EQ(ParText(*doc, 0), "beta gamma alpha<2>");
  ExpectUndoAllRestores(*doc, before);
}

// Whole rows of the document's own selection are handed on as rows; text as no table kind.
TEST_F(TypingActionsTest, CopyingSelectedRowsNamesThemRows) {
  testsupport::TempDir folder;
  const std::filesystem::path file = folder / "rows.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\pard Before\\par"
                                    "\\trowd\\cellx2000\\cellx4000\\pard\\intbl One\\cell Two\\cell\\row"
                                    "\\trowd\\cellx2000\\cellx4000\\pard\\intbl Three\\cell Four\\cell\\row"
                                    "\\pard After\\par}");
  auto doc = LoadRtf(file, true);
  ASSERT_TRUE(doc);
  const int32_t last = doc->StoryEnd(stMain);
  const auto copy = [&] {
    TMoveOrCopyRangeArgs args;
    // The fragment is the document's own selection. Without idMove in the flags the source stays
    // where it is.
    args.Fragment = &doc->Edit.Selection;
    args.Target = TDocPos{last, 0, 0, 0};
    ExecuteCommand(*doc, args);
  };
  // The first row, its row end included, as one range.
  Select(*doc, 1, 0, 3, doc->ParAt(3)->CharCount());
  ASSERT_TRUE(IsCellSelection(*doc, doc->Edit.Selection));
  copy();
  EXPECT_EQ(EditingHost().PasteTableSelType(), tsRows);
  // Plain text from "Before". Copying it after the rows also shows that the table kind is set
  // afresh and not left over from the previous copy.
  Select(*doc, 0, 0, 0, 3);
  copy();
  EXPECT_EQ(EditingHost().PasteTableSelType(), 255);
}

}  // namespace

namespace {

// After an edit the caret is placed again with the attributes of the text at it, which further
// typing and the format controls take (not those of wherever the caret stood before).
TEST_F(TypingActionsTest, AfterTypingTheCaretCarriesTheAttributesOfItsText) {
  testsupport::TempDir folder;
  const std::filesystem::path file = folder / "bold.rtf";
  // Two paragraphs with clearly different characters: plain ones, then bold ones at 20 points, as
  // \fs counts half points.
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi plain\\par\\b\\fs40 bold\\par}");
  auto doc = LoadRtf(file);
  ASSERT_TRUE(doc);
  Caret(*doc, 1, 2);  // placed without the caret routine: the current attributes are stale
  Type(*doc, u"x");
  ASSERT_EQ(doc->Edit.Caret.Par, 1);
  ASSERT_EQ(doc->Edit.Caret.Char, 3);
  TCharFormat atCaret{};
  GetCharAttrsAt(*doc, doc->Edit.Caret, atCaret);
  EXPECT_TRUE(doc->Edit.CurrentCharAttrs == atCaret);
  TCharFormat plain{};
  GetCharAttrsAt(*doc, TDocPos{0, 1, 0, 0}, plain);
  // Guards the check above: if both paragraphs had the same attributes, stale ones taken from
  // elsewhere could pass as correct.
  EXPECT_FALSE(atCaret == plain);
}

// Keys deep in a long paragraph lay out again only the lines they reach, and the pages only when
// those lines moved: the layout after them is the layout of the whole document made again.
TEST_F(TypingActionsTest, KeysInALongParagraphLeaveTheLayoutOfAWholeRelayout) {
  std::string longText;
  // 40 sentences of 56 characters make 2240, so the caret at 900 has many lines both above and
  // below it.
  for (int i = 0; i < 40; ++i) longText += "Every key goes through the dispatcher as one operation. ";
  std::vector<std::string> texts(30, "A short paragraph before and after the long one.");
  texts[15] = longText;
  auto doc = MakeDoc(texts);
  doc->ReformatAllPars();  // the new document's first paragraph was laid out before its text came
  doc->Paginate(0, TDoc::kPaginateAll);
  // Dumps the layout the edits left behind, then rebuilds everything and compares the two. It
  // leaves the document fully laid out again, so each stretch of 60 edits is tested from a correct
  // start.
  const auto expectWholeLayout = [&doc](const std::string& what) {
    doc->Paginate(0, TDoc::kPaginateAll);
    const std::string kept = DumpLayout(*doc);
    doc->ReformatAllPars();
    doc->Paginate(0, TDoc::kPaginateAll);
    EXPECT_EQ(kept, DumpLayout(*doc)) << what;
  };
  const std::u16string keys = u"the quick brown fox jumps over a lazy dog ";
  Caret(*doc, 15, 900);
  for (int i = 0; i < 240; ++i) {
    // One character per command, so the partial layout runs for each key and not once for the
    // whole text.
    Type(*doc, std::u16string(1, keys[static_cast<size_t>(i) % keys.size()]));
    if (i % 60 == 59) expectWholeLayout("after key " + std::to_string(i));
  }
  for (int i = 0; i < 180; ++i) {
    // The Delete helper does not place the caret, so it is read anew each time; the command itself
    // has to step it back by one.
    const TDocPos caret = doc->Edit.Caret;
    ASSERT_GT(caret.Char, 0);
    Delete(*doc, caret.Par, caret.Char - 1, caret.Par, caret.Char, 0x0080);
    if (i % 60 == 59) expectWholeLayout("after deletion " + std::to_string(i));
  }
  // 240 keys less 180 deletions leave 60 extra characters, and the 1 is the paragraph mark.
  EXPECT_EQ(doc->ParAt(15)->CharCount(), static_cast<int32_t>(longText.size()) + 60 + 1);
}

}  // namespace
