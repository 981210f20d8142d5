// Footnotes and endnotes through the edit dispatcher: a note over a selection, its mark and the
// caret in its text, and conversion between the two kinds there and back.
#include <gtest/gtest.h>

#include <algorithm>

#include "EditingTestSupport.h"
#include "core/FontManager.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "editing/AttributeQueries.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/FieldRegistry.h"
#include "editing/NoteCommands.h"
#include "editing/TextEditActions.h"
#include "editing/UndoHistory.h"
#include "support/TestSupport.h"

using namespace edittest;

namespace {

// Each test follows one path: build a document, put the caret and selection in it, fill an options
// record, hand it to the dispatcher through a command's argument struct, then compare the text,
// the note fields and the serialized model. The argument struct holds only a pointer to the
// options, so both must live until ExecuteCommand returns.
class NoteCommandsTest : public ::testing::Test {
protected:
  // The actions are registered before each test because the tests reach the note commands only
  // through ExecuteCommand.
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
    RegisterNoteEditActions();
  }
  // Returns null when the document has no note text, so a caller should check the result before
  // using it. With several, the last one found comes back and the test is marked as failed.
  static TField* OnlyNoteText(const TDoc& doc) {
    TField* found = nullptr;
    for (int32_t i = 0; i < doc.FieldCount(); ++i)
      if (doc.FieldAt(i)->Type == rtNoteText) {
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a function that returns one.
        EXPECT_EQ(found, nullptr);
        found = doc.FieldAt(i);
      }
    return found;
  }
  // A style index without a style gives "(none)", so a wrong index shows up as a readable mismatch
  // instead of a null dereference.
  static std::string StyleName(const TDoc& doc, int32_t par) {
    const TStyle* style = doc.Styles().At(doc.ParAt(par)->Format[psStyle]);
    return style ? style->Name : "(none)";
  }
};

TEST_F(NoteCommandsTest, AFootnoteOverASelectionWithAOneCharacterMark) {
  auto doc = MakeDoc({"one two three"});
  const std::string before = SerializeModel(*doc);
  // The end is exclusive: characters 4, 5 and 6 are selected.
  doc->Edit.Selection.SetRange(0, 4, 0, 7);  // "two"
  doc->Edit.Caret = TDocPos{0, 7, 0, 0};
  TNoteOptionsRecord options;
  // Story 1 puts the note into the footnote story; the endnote test below uses 2.
  options.Story = 1;
  options.Mark = u"*";
  TInsertNoteArgs args;
  args.Options = &options;
  ExecuteCommand(*doc, args);
  // The mark takes the place of the selected word, which does not move into the note: the note's
  // own paragraph starts with just the mark and a space.
  EXPECT_EQ(ParText(*doc, 0), "one * three<2>");
  ASSERT_EQ(doc->StoryCount(stFootnotes), 1);
  const int32_t note = doc->StoryStart(stFootnotes);
  EXPECT_EQ(ParText(*doc, note), "* <2>");
  EXPECT_EQ(StyleName(*doc, note), "Footnote Text");
  EXPECT_EQ(doc->Edit.Caret.Par, note);
  // The mark is character 0 and the space character 1, so typing goes on at 2.
  EXPECT_EQ(doc->Edit.Caret.Char, 2);
  TField* text = OnlyNoteText(*doc);
  ASSERT_TRUE(text);
  ASSERT_TRUE(text->Reference);
  // The link runs both ways: from the note text to its reference and from there back to the same
  // note text.
  EXPECT_EQ(text->Reference->NoteText, text);
  // A mark given by the caller switches automatic numbering off for this reference.
  EXPECT_EQ(text->Reference->Automatic, 0);
  EXPECT_EQ(text->Endnote, 0);
  UndoAll(*doc);
  EXPECT_EQ(SerializeModel(*doc), before) << FirstDifference(before, SerializeModel(*doc));
}

// A mark picked from a font's symbols keeps that font in the text and at the start of the note,
// each inside a SYMBOL field naming the font; one undo takes it all back.
TEST_F(NoteCommandsTest, AMarkPickedFromAFontStandsInThatFontInTheTextAndTheNote) {
  ASSERT_TRUE(FontManager);
  auto doc = MakeDoc({"one two"});
  const std::string before = SerializeModel(*doc);
  // An empty range at 3 replaces nothing, so the mark goes in between "one" and the space.
  doc->Edit.Selection.SetRange(0, 3, 0, 3);
  doc->Edit.Caret = TDocPos{0, 3, 0, 0};
  TNoteOptionsRecord options;
  options.Story = 1;
  options.Mark = u"#";
  options.FontName = "Symbol";
  TInsertNoteArgs args;
  args.Options = &options;
  ExecuteCommand(*doc, args);
  // Fatal on purpose: the character positions used further down hold only for exactly this text.
  ASSERT_EQ(ParText(*doc, 0), "one# two<2>");
  const int32_t note = doc->StoryStart(stFootnotes);
  ASSERT_EQ(ParText(*doc, note), "# <2>");
  EXPECT_EQ(doc->Edit.Caret.Char, 2) << "after the mark and the space";
  // The loop below reads Start and End straight from the fields, so the index has to match the
  // text after the insertion.
  RefreshFieldIndex(*doc);
  // Each field holds just the mark, so that layout shows it in the named font.
  std::vector<const TField*> symbols;
  for (int32_t i = 0; i < doc->FieldCount(); ++i) {
    const TField* field = doc->FieldAt(i);
    if (field->Type != rtField || field->Kind != fkSymbol) continue;
    AnsiString font;
    EXPECT_EQ(ParseSymbolInstruction(field->Text, font), '#');
    EXPECT_EQ(font, "Symbol");
    EXPECT_EQ(field->Start.Par, field->End.Par);
    EXPECT_EQ(field->End.Char - field->Start.Char, 1) << "paragraph " << field->Start.Par;
    symbols.push_back(field);
  }
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_NE(symbols[0]->Start.Par, symbols[1]->Start.Par) << "one in the text, one in the note";
  // In the text the mark carries the font itself; the text after it keeps its own.
  TCharFormat mark, after;
  TScopedFlag stored(*doc, dfStoredAttrs);  // the characters' own attributes, not typing ones
  // In "one# two" the mark is character 3 and the space character 4. Position 4 is expected to
  // give the mark's font and position 5 the space's, so a position reports the character in front
  // of it.
  GetCharAttrsAt(*doc, TDocPos{0, 4, 0, 0}, mark);
  GetCharAttrsAt(*doc, TDocPos{0, 5, 0, 0}, after);
  EXPECT_EQ(FontManager->FontName(mark[csFont]), "Symbol");
  EXPECT_NE(FontManager->FontName(after[csFont]), "Symbol");
  UndoAll(*doc);
  EXPECT_EQ(SerializeModel(*doc), before) << FirstDifference(before, SerializeModel(*doc));
}

// A note renumbered by layout: the label at the start of its text repeats the new mark.
TEST_F(NoteCommandsTest, TheLabelOfARenumberedNoteFollowsItsReference) {
  auto doc = MakeDoc({"one two"});
  // The later position comes first: a note at 7 leaves position 3 where it was, while the other
  // order would shift the end of the text. It also means the notes are created in the reverse of
  // their order in the text.
  for (const int32_t at : {7, 3}) {
    doc->Edit.Caret = TDocPos{0, at, 0, 0};
    doc->Edit.Selection.SetRange(0, at, 0, at);
    // No mark is set, so the note is numbered automatically.
    TNoteOptionsRecord options;
    options.Story = 1;
    TInsertNoteArgs args;
    args.Options = &options;
    ExecuteCommand(*doc, args);
  }
  // Goes from the reference to its note text and looks for the label field that starts at the same
  // position; null when there is none.
  const auto labelOf = [&](const TField* reference) -> const TField* {
    for (int32_t i = 0; i < doc->FieldCount(); ++i) {
      const TField* label = doc->FieldAt(i);
      if (label->Type == rtNoteLabel && SamePosition(GetFieldRange(*doc, *label).Start, GetFieldRange(*doc, *reference->NoteText).Start))
        return label;
    }
    return nullptr;
  };
  std::vector<TField*> references;
  for (int32_t i = 0; i < doc->FieldCount(); ++i)
    if (doc->FieldAt(i)->Type == rtNoteRef) references.push_back(doc->FieldAt(i));
  ASSERT_EQ(references.size(), 2u);
  // The fields may be listed in another order than they stand in the text, here above all, as the
  // second note was inserted first. Sorting by position makes references[0] the note that must get
  // number 1.
  std::sort(references.begin(), references.end(), [&](const TField* a, const TField* b) {
    return ComparePositions(GetFieldRange(*doc, *a).Start, GetFieldRange(*doc, *b).Start) < 0;
  });
  // The numbers are compared only after a full layout, since layout is what writes the marks.
  doc->Paginate(0, TDoc::kPaginateAll);
  for (const char* mark : {"1", "2"}) {
    const TField* reference = references[mark[0] == '1' ? 0 : 1];
    EXPECT_EQ(reference->Mark, mark);
    ASSERT_TRUE(labelOf(reference));
    EXPECT_EQ(labelOf(reference)->Mark, mark);
  }
  // The first note goes: the second becomes note 1, and so does its label.
  const TDocRange first = GetFieldRange(*doc, *references[0]);
  TDeleteRangeArgs del;
  del.Start = first.Start;
  del.End = first.End;
  ExecuteCommand(*doc, del);
  // Deleting the reference in the text takes its note out of the footnote story too.
  ASSERT_EQ(doc->StoryCount(stFootnotes), 1);
  // Layout runs again because the remaining note gets its new number there, not in the deletion.
  doc->Paginate(0, TDoc::kPaginateAll);
  EXPECT_EQ(references[1]->Mark, "1");
  ASSERT_TRUE(labelOf(references[1]));
  EXPECT_EQ(labelOf(references[1])->Mark, "1");
}

TEST_F(NoteCommandsTest, AnAutomaticallyNumberedEndnoteCarriesTheNumberCharacter) {
  auto doc = MakeDoc({"text"});
  doc->Edit.Caret = TDocPos{0, 4, 0, 0};
  doc->Edit.Selection.SetRange(0, 4, 0, 4);
  TNoteOptionsRecord options;
  options.Story = 2;
  TInsertNoteArgs args;
  args.Options = &options;
  ExecuteCommand(*doc, args);
  // The text holds a placeholder character, shown as <17>, and not the digits, so renumbering need
  // not touch the text. The same character opens the note.
  EXPECT_EQ(ParText(*doc, 0), "text<17><2>");
  ASSERT_EQ(doc->StoryCount(stEndnotes), 1);
  EXPECT_EQ(ParText(*doc, doc->StoryStart(stEndnotes)), "<17> <2>");
  EXPECT_EQ(doc->Edit.Caret.Char, 2);
  EXPECT_EQ(OnlyNoteText(*doc)->Endnote, 1);
}

// The conversion arguments name only the notes and no direction: each note changes to the other
// kind, so running the same command twice must end where it began.
TEST_F(NoteCommandsTest, AFootnoteTurnedIntoAnEndnoteAndBackIsAFootnoteAgain) {
  auto doc = MakeDoc({"text"});
  doc->Edit.Caret = TDocPos{0, 4, 0, 0};
  doc->Edit.Selection.SetRange(0, 4, 0, 4);
  // Left at its defaults, the record asks for an automatically numbered footnote.
  TNoteOptionsRecord options;
  TInsertNoteArgs insert;
  insert.Options = &options;
  ExecuteCommand(*doc, insert);
  // The baseline is the document with the footnote in it, not the bare text; both the second
  // conversion and the two undos must come back to it.
  const std::string footnote = SerializeModel(*doc);
  TField* text = OnlyNoteText(*doc);
  ASSERT_TRUE(text);
  // The command receives a pointer to this vector, and it is used for both conversions, so it has
  // to outlive them.
  std::vector<TField*> notes{text};
  TConvertNotesArgs convert;
  convert.Notes = &notes;
  ExecuteCommand(*doc, convert);
  EXPECT_EQ(doc->StoryCount(stFootnotes), 0);
  ASSERT_EQ(doc->StoryCount(stEndnotes), 1);
  EXPECT_EQ(text->Endnote, 1);
  EXPECT_EQ(StyleName(*doc, doc->StoryStart(stEndnotes)), "Endnote Text");
  // The caret stays with the note as its paragraph moves to the other story.
  EXPECT_EQ(doc->Edit.Caret.Par, doc->StoryStart(stEndnotes));
  ExecuteCommand(*doc, convert);
  EXPECT_EQ(text->Endnote, 0);
  ASSERT_EQ(doc->StoryCount(stFootnotes), 1);
  EXPECT_EQ(StyleName(*doc, doc->StoryStart(stFootnotes)), "Footnote Text");
  EXPECT_EQ(SerializeModel(*doc), footnote) << FirstDifference(footnote, SerializeModel(*doc));
  // Two undos take back the two conversions, one step each, and leave the insertion done.
  Undo(*doc);
  Undo(*doc);
  EXPECT_EQ(SerializeModel(*doc), footnote) << FirstDifference(footnote, SerializeModel(*doc));
}

TEST_F(NoteCommandsTest, NotesReadFromAFileCarryLabelsAndMarksOverTheirStyledRuns) {
  auto doc = LoadRtf(testsupport::SourceDir() / "tests" / "data" / "editing" / "note-styles.rtf");
  ASSERT_TRUE(doc);
  // These pointers refer to fields of the loaded document and are valid only while it lives.
  std::vector<const TField*> labels, references;
  for (int32_t i = 0; i < doc->FieldCount(); ++i) {
    const TField* field = doc->FieldAt(i);
    if (field->Type == rtNoteLabel) labels.push_back(field);
    if (field->Type == rtNoteRef) references.push_back(field);
  }
  // A label over each note's mark in its text, like the ones an inserted note has.
  ASSERT_EQ(labels.size(), 2u);
  for (const TField* label : labels) {
    EXPECT_EQ(doc->StoryOfPar(label->Start.Par), stFootnotes);
    EXPECT_EQ(label->Start.Par, label->End.Par);
    EXPECT_EQ(label->End.Char - label->Start.Char, 1);
  }
  // Each reference covers its mark: the automatic number and the custom "*".
  ASSERT_EQ(references.size(), 2u);
  for (const TField* reference : references) {
    // Start.Char indexes the paragraph's character codes, so this reads the first character the
    // reference covers.
    const uint8_t code = doc->ParAt(reference->Start.Par)->CharCodes().Data()[reference->Start.Char];
    EXPECT_EQ(code, reference->Automatic ? static_cast<uint8_t>(ccNoteRef) : static_cast<uint8_t>('*'));
  }
}

}  // namespace
