// Word binary documents built in the tests: fields and special characters, bookmarks, notes and
// character formatting.
#include <gtest/gtest.h>

#include "WordTestSupport.h"
#include "core/FontManager.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/FormatDefaults.h"
#include "formats/LibreOfficeText.h"
#include "support/TestSupport.h"

using wordread::Sprm16;
using wordread::Sprm32;
using wordread::Sprm8;
using wordread::TSamplePiece;
using wordread::TWordSample;
using wordread::TWordRun;

namespace fs = std::filesystem;

namespace {

// Character property that tests attach to field marks, note references and symbol placeholders,
// which are ordinary low code units until it marks them as special.
const std::string kSpecial = Sprm8(0x0855, 1);
// The field type of MACROBUTTON.
constexpr uint8_t kMacroButton = 51;

// Pieces of text whose field marks (19, 20, 21) carry the special-character property.
std::vector<TSamplePiece> FieldPieces(const std::u16string& text) {
  // Gives each mark a piece of its own, so the property covers the mark alone and not the
  // instruction or result around it. Characters keep their order, so positions counted in the
  // input text still hold for the file.
  std::vector<TSamplePiece> pieces;
  std::u16string plain;
  for (const char16_t c : text) {
    if (c != 19 && c != 20 && c != 21) {
      plain.push_back(c);
      continue;
    }
    // A mark at the start of the text, or right after another mark, has no plain text before it,
    // and then no empty piece is made.
    if (!plain.empty()) pieces.emplace_back(plain);
    plain.clear();
    pieces.emplace_back(std::u16string(1, c), false, kSpecial);
  }
  // Text after the last mark, the paragraph mark included, is still waiting here.
  if (!plain.empty()) pieces.emplace_back(plain);
  return pieces;
}

// Returns the fields of one type in the document's own order. Slots that hold null are passed
// over, so the index in the result is not the index in the document. The pointers belong to the
// document and last only as long as it does.
std::vector<const TField*> FieldsOfType(const TDoc& doc, uint8_t type) {
  std::vector<const TField*> fields;
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i) != nullptr && doc.FieldAt(i)->Type == type) fields.push_back(doc.FieldAt(i));
  return fields;
}

// ---- fields

TEST(WordFields, AFieldWithAnEmptyResultShowsASpace) {
  rtftest::TFontEnvironment fonts;
  TWordSample file;
  file.Pieces = {{u"a"}, {u"\x13 PAGE \x14\x15", false, kSpecial}, {u"b\r"}};
  // Positions count from 0 across the pieces: "a" is 0, the begin mark 1, the seven characters "
  // PAGE " and separator run up to 8, the end mark is 9, and 12 is the length of the text. The
  // list has one position more than Fields has entries.
  file.FieldCps = {1, 8, 9, 12};
  // Only the begin mark (19) carries the field type; the separator (20) and the end (21) carry 0.
  file.Fields = {{19, fkPage}, {20, 0}, {21, 0}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  // The result between marks 8 and 9 is empty, and the space between "a" and "b" stands in for it.
  // The bar shows where the paragraph ends.
  EXPECT_EQ(run.Text(), "a b|");
  const auto fields = FieldsOfType(run.Document, rtField);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->Kind, fkPage);
  // The instruction is stored as " PAGE " and kept without its outer blanks.
  EXPECT_EQ(fields[0]->Text, "PAGE");
}

TEST(WordFields, AnIfOverAMergeFieldMakesOnlyTheIf) {
  rtftest::TFontEnvironment fonts;
  TWordSample file;
  // The merge field lies in the instruction of the IF, before the outer separator, so neither its
  // own result nor a field for it may reach the document. Only "yes", the outer result, shows.
  const std::u16string field = u"\x13 IF \x13 MERGEFIELD x \x14\u00ABx\u00BB\x15 = \"1\" \"yes\" \x14yes\x15";
  file.Pieces = FieldPieces(field + u"\r");
  file.FieldCps = {0, 5, 20, 24, 39, 43, 44};
  // The entries follow the marks in text order, so the inner begin, separator and end stand
  // between the outer begin and the outer separator.
  file.Fields = {{19, 7}, {19, 59}, {20, 0}, {21, 0}, {20, 0}, {21, 0}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Text(), "yes|");
  const auto fields = FieldsOfType(run.Document, rtField);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->Kind, 7);
  EXPECT_EQ(fields[0]->Text, "IF");
}

TEST(WordFields, ASymbolFieldWithoutSeparatorShowsItsCharacterInItsFont) {
  rtftest::TFontEnvironment fonts;
  TWordSample file;
  // With no separator there is no stored result, and the character must come from the instruction:
  // 61 is decimal, the code of "=".
  file.Pieces = {{u"x"}, {u"\x13 SYMBOL 61 \\f \"Symbol\" \x15", false, kSpecial}, {u"y\r"}};
  file.FieldCps = {1, 25, 26};
  file.Fields = {{19, fkSymbol}, {21, 0}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  const int32_t symbol = fonts.Font("Symbol", 2);
  const std::string render = rtftest::Render(*run.Document.ParAt(0));
  const std::string expected = "x[30:";
  ASSERT_EQ(render.compare(render.find("x[30:"), expected.size(), expected), 0) << render;
  // The character is set between two font records: slot 0 changes to the Symbol font before "="
  // and back to the default font after it, ahead of the record that closes the field. Without the
  // second record "y" would show in Symbol too.
  EXPECT_NE(render.find("[0:" + std::to_string(symbol) + "]=[0:" + std::to_string(DefaultCharAttrs[csFont]) + "][31:"),
            std::string::npos)
      << render;
  EXPECT_EQ(run.Text(), "x=y|");
  const auto fields = FieldsOfType(run.Document, rtField);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->Kind, fkSymbol);
}

// A phonetic guide is an equation field (EQ) that sets the guide over its base text; stored
// without a separator and result, the base text is what shows. Only a whole field outside any
// other field's instruction shows it, and a stored result shows rather than the base.
TEST(WordFields, APhoneticGuideWithoutResultShowsItsBaseText) {
  rtftest::TFontEnvironment fonts;
  // Some literals are split after \x15 because the "b" that follows is a hexadecimal digit and
  // would otherwise become part of the escape.
  const struct {
    const char* name;
    std::u16string text;  // the main text; U+00A6 splits a piece without standing for a character
    bool is8Bit;
    const char* expected;
    size_t fields;  // fields made (an EQ with a result, the IF)
  } cases[] = {
      {"as Word writes it",
       u"a\x13 EQ \\* jc2 \\* \"Font:MS Mincho\" \\* hps11 \\o\\ad(\\s\\up 10(\u3068\u3046\u304D\u3087\u3046),"
       u"\u6771\u4EAC)\x15" u"b\r",
       false, "a\u6771\u4EACb", 0},
      {"as LibreOffice writes it", u"x \x13 EQ \\* jc0 \\* hps12 \\o(\\s\\up 11(\u304B\u3093\u3058),kanji)\x15 y\r", false,
       "x kanji y", 0},
      {"an instruction over two pieces", u"a\x13 EQ \\o(\\s\\up 10(g)\u00A6,\u6771\u4EAC)\x15" u"b\r", false,
       "a\u6771\u4EACb", 0},
      {"an 8-bit piece", u"a\x13 EQ \\o(\\s\\up 10(g),caf\u00E9)\x15" u"b\r", true, "acaf\u00E9b", 0},
      {"a stored result", u"a\x13 EQ \\o(\\s\\up 10(g),base)\x14R\x15" u"b\r", false, "aRb", 1},
      {"no phonetic guide", u"a\x13 EQ \\f(1,2)\x15" u"b\r", false, "ab", 0},
      {"inside another field's instruction", u"\x13 IF \x13 EQ \\o(\\s\\up 10(g),base)\x15 = 1 \"y\" \x14y\x15\r", false,
       "y", 1},
  };
  for (const auto& c : cases) {
    TWordSample file;
    std::u16string plain;
    int32_t cp = 0;
    // Ends the plain piece being gathered. It runs before each mark, at a splitter and after the
    // loop, and makes nothing when no text is waiting. Only plain text takes the 8-bit flag; the
    // marks are always 16-bit pieces, so the 8-bit case mixes both kinds.
    const auto flush = [&] {
      if (!plain.empty()) file.Pieces.emplace_back(plain, c.is8Bit);
      plain.clear();
    };
    for (const char16_t ch : c.text) {
      if (ch == u'\u00A6') {
        flush();
        // Skips the count below, since a splitter is not in the file: counting it would move the
        // positions of all marks after it.
        continue;
      }
      if (ch == 19 || ch == 20 || ch == 21) {
        flush();
        file.Pieces.emplace_back(std::u16string(1, ch), false, kSpecial);
        // The mark's own position, taken before cp moves past it. For "a", a begin mark, " EQ
        // \f(1,2)", an end mark and "b\r" the list becomes 1, 13 and, after the loop, 16.
        file.FieldCps.push_back(cp);
        // The field type: IF for the first begin of a text that holds one, else EQ.
        const bool ifField = ch == 19 && file.Fields.empty() && c.text.find(u"IF") != std::u16string::npos;
        // Fields is still empty only at the first mark, so in the nested case the outer begin gets
        // 7 (IF) and the inner one 49 (EQ). Separators and ends get 0.
        file.Fields.emplace_back(static_cast<uint8_t>(ch), ch != 19 ? 0 : ifField ? 7 : 49);
      } else {
        plain.push_back(ch);
      }
      ++cp;
    }
    flush();
    // Closes the list with the length of the text, splitters left out.
    file.FieldCps.push_back(cp);
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok) << c.name;
    EXPECT_EQ(run.MainPlainText(), c.expected) << c.name;
    // A guide shown by its base text becomes plain text and leaves no field behind, so only the
    // case with a stored result and the IF count one.
    EXPECT_EQ(FieldsOfType(run.Document, rtField).size(), c.fields) << c.name;
  }
}

// A file LibreOffice wrote with two phonetic guides, its text as LibreOffice reads it beside it
// (tests/data/doc-text/README.md).
TEST(WordFields, PhoneticGuidesAnotherWriterStoredShowTheirBaseText) {
  rtftest::TFontEnvironment fonts;
  const fs::path data = testsupport::SourceDir() / "tests" / "data";
  TWordRun run(testsupport::ReadFileBytes(data / "doc" / "phonetic-guides.doc"));
  ASSERT_TRUE(run.Ok);
  const std::string libreOffice = testsupport::ReadFileBytes(data / "doc-text" / "phonetic-guides.txt");
  EXPECT_TRUE(libreofficetext::MatchesBarListLabels(run.MainPlainText(), libreOffice))
      << "ours:        " << run.MainPlainText() << "\nLibreOffice: " << libreOffice;
}

// Word keeps a MACROBUTTON's display text in its instruction, after the macro's name, and stores
// no result.
TEST(WordFields, AMacroButtonWithoutSeparatorShowsItsDisplayText) {
  rtftest::TFontEnvironment fonts;
  // The second case has extra blanks around the macro's name and at the end: they are dropped,
  // while the blanks inside the display text stay.
  const struct {
    std::u16string Instruction;
    const char* Expected;
  } cases[] = {
      {u"MACROBUTTON NoMacro [Document Title]", "x[Document Title]y|"},
      {u" MACROBUTTON  GetDate   [Alt+R for Date]  ", "x[Alt+R for Date]y|"},
      {u"MACROBUTTON NoMacro", "x y|"},  // nothing to show: an empty result shows as a space
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Expected);
    TWordSample file;
    file.Pieces = {{u"x"}, {u"\x13" + c.Instruction + u"\x15", false, kSpecial}, {u"y\r"}};
    // The 2 counts the "x" and the begin mark before the instruction. "MACROBUTTON NoMacro" has 19
    // characters, so its end mark is at 21.
    const auto end = static_cast<int32_t>(2 + c.Instruction.size());
    file.FieldCps = {1, end, end + 1};
    file.Fields = {{19, kMacroButton}, {21, 0}};
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(run.Text(), c.Expected);
    const auto fields = FieldsOfType(run.Document, rtField);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]->Kind, kMacroButton);
    // Searching backwards from position 0 can match only at the very start, so this also proves
    // that the leading blank of the second instruction is gone.
    EXPECT_EQ(fields[0]->Text.rfind("MACROBUTTON ", 0), 0u) << fields[0]->Text;
  }
}

TEST(WordFields, ASymbolCharacterBecomesASymbolField) {
  rtftest::TFontEnvironment fonts;
  TWordSample file;
  // The "(" is only a placeholder. The operand holds the real character, 0xF041, in its upper half
  // and the font's index, here 0, in its lower half.
  file.Pieces = {{u"a"}, {u"(", false, kSpecial + Sprm32(0x6A09, 0xF041u << 16)}, {u"b\r"}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Text(), "a<U+F041>b|");
  const auto fields = FieldsOfType(run.Document, rtField);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->Kind, fkSymbol);
  AnsiString font;
  // 61505 is 0xF041 in decimal: the instruction made for the field must give back the same
  // character when it is parsed.
  EXPECT_EQ(ParseSymbolInstruction(fields[0]->Text, font), 61505) << fields[0]->Text;
  EXPECT_EQ(font, FontManager->Font(DefaultCharAttrs[csFont]).Name) << fields[0]->Text;
}

TEST(WordFields, SpecialCharactersThatStandForNothingGiveNothing) {
  rtftest::TFontEnvironment fonts;
  for (const char16_t c : {u'\x00', u'\x03', u'\x01', u'\x08'}) {
    TWordSample file;
    // Building the string from a count and a character lets the zero through, which a plain
    // literal would take as its end.
    file.Pieces = {{u"a"}, {std::u16string(1, c), false, kSpecial}, {u"b\r"}};
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(run.Text(), "ab|") << int(c);
  }
}

TEST(WordFields, AFieldEndingAtAParagraphStartClosesInTheParagraphBefore) {
  rtftest::TFontEnvironment fonts;
  TWordSample file;
  file.Pieces = {{u"\x13", false, kSpecial}, {u" PAGE "}, {u"\x14", false, kSpecial}, {u"7\r"},
                 {u"\x15", false, kSpecial}, {u"b\r"}};
  // The end mark at 10 is the first character of the second paragraph, right behind the paragraph
  // mark at 9. The field must still close in paragraph 0, or it would reach into a paragraph that
  // holds none of its result.
  file.FieldCps = {0, 7, 10, 13};
  file.Fields = {{19, fkPage}, {20, 0}, {21, 0}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Text(), "7|b|");
  const auto fields = FieldsOfType(run.Document, rtField);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->Start.Par, 0);
  EXPECT_EQ(fields[0]->End.Par, 0);
}

// ---- bookmarks

TEST(WordBookmarks, ABookmarkEndingAtAParagraphStartClosesInTheParagraphBefore) {
  rtftest::TFontEnvironment fonts;
  TWordSample file;
  file.Pieces = {{u"ab\rcd\r"}};
  file.BookmarkNames = {u"First", u""};
  // Both position lists end with 6, the length of the text. EndIndexes pairs each start with its
  // end: the first bookmark runs from 0 to 3, the second from 4 to 5, around the "d". An end is
  // the position after the last character, so 3 is already the start of "cd" although the bookmark
  // covers only "ab" and its paragraph mark.
  file.BookmarkStartCps = {0, 4, 6};
  file.BookmarkEndIndexes = {0, 1};
  file.BookmarkEndCps = {3, 5, 6};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Text(), "ab|cd|");
  const auto bookmarks = FieldsOfType(run.Document, rtBookmark);
  ASSERT_EQ(bookmarks.size(), 2u);
  EXPECT_EQ(bookmarks[0]->Text, "First");
  EXPECT_EQ(bookmarks[0]->Start.Par, 0);
  EXPECT_EQ(bookmarks[0]->End.Par, 0);
  // An empty name stays empty.
  EXPECT_EQ(bookmarks[1]->Text, "");
  EXPECT_EQ(bookmarks[1]->Start.Par, 1);
  EXPECT_EQ(bookmarks[1]->End.Par, 1);
}

// ---- notes

TWordSample WithFootnote(const std::string& referenceChpx) {
  TWordSample file;
  file.Pieces = {{u"A"}, {u"\x02", false, referenceChpx}, {u"B\r"}, {u"\x02", false, kSpecial}, {u" Note\r\r"}};
  // The two stories follow each other in one text, and these lengths divide it: "A", the
  // reference, "B" and the paragraph mark make 4 characters, the note's mark and " Note\r\r" make
  // 8. Whoever changes the pieces must change these and the positions below.
  file.Ccp[0] = 4;
  file.Ccp[1] = 8;
  file.FootnoteRefCps = {1, 4};
  file.FootnoteFrds = {1};
  // Counted from the start of the footnote story, not of the file: the note takes 0 to 7 with its
  // own paragraph mark, and the story's final mark takes 7 to 8.
  file.FootnoteTextCps = {0, 7, 8};
  return file;
}

TEST(WordNotes, AFootnoteReadsIntoItsStoryAndLinksToItsReference) {
  rtftest::TFontEnvironment fonts;
  TWordRun run(WithFootnote(kSpecial).Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Text(), "A{17}B|");
  // The note's own paragraph mark ends it; the story's final mark is not read.
  EXPECT_EQ(run.StoryText(stFootnotes), "{17} Note|");
  const auto references = FieldsOfType(run.Document, rtNoteRef);
  const auto texts = FieldsOfType(run.Document, rtNoteText);
  ASSERT_EQ(references.size(), 1u);
  ASSERT_EQ(texts.size(), 1u);
  // The link runs both ways, and both ends must name the same pair of fields.
  EXPECT_EQ(references[0]->NoteText, texts[0]);
  EXPECT_EQ(texts[0]->Reference, references[0]);
  EXPECT_EQ(references[0]->Automatic, 1);
  EXPECT_EQ(texts[0]->Endnote, 0);
}

TEST(WordNotes, AReferenceInDeletedTextMakesNoReference) {
  rtftest::TFontEnvironment fonts;
  TWordRun run(WithFootnote(kSpecial + Sprm8(0x0800, 1)).Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Text(), "AB|");
  EXPECT_TRUE(FieldsOfType(run.Document, rtNoteRef).empty());
  const auto texts = FieldsOfType(run.Document, rtNoteText);
  ASSERT_EQ(texts.size(), 1u);
  // The note's text is still read although its reference is dropped with the deleted text, so code
  // that follows this link must expect null.
  EXPECT_EQ(texts[0]->Reference, nullptr);
}

TEST(WordText, DeletedTextIsDroppedAndInsertedTextKept) {
  rtftest::TFontEnvironment fonts;
  TWordSample file;
  // Property 0x0800 marks deleted text and 0x0801 inserted text: the reader shows the document as
  // if the changes had been accepted.
  file.Pieces = {{u"keep "}, {u"gone ", false, Sprm8(0x0800, 1)}, {u"new", false, Sprm8(0x0801, 1)}, {u"\r"}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Text(), "keep new|");
}

TEST(WordText, TableCellsReadAsParagraphsAndAPageBreakInACellAsALineBreak) {
  rtftest::TFontEnvironment fonts;
  TWordSample file;
  const std::string inTable = Sprm8(0x2416, 1);
  // The row's end is a cell mark of its own that carries both properties, in table and end of row,
  // and it adds nothing to the text. The same character 0x0C gives {7} inside the cell and {8} in
  // the paragraph after the table.
  file.Pieces = {{u"one\x0Ctwo\x07", false, {}, inTable},
                 {u"three\x07", false, {}, inTable},
                 {u"\x07", false, {}, inTable + Sprm8(0x2417, 1)},
                 {u"after\x0C" u"end\r"}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  // Cells end with their cell marks, not with paragraph marks.
  EXPECT_EQ(run.Text(), "one{7}twothreeafter{8}end|");
  EXPECT_EQ(run.Document.ParAt(0)->Format[psInTable], 1);
}

TEST(WordText, ParagraphPropertiesWithACountByteOfZeroReadTheirRealCount) {
  rtftest::TFontEnvironment fonts;
  TWordSample file;
  file.PapxZeroCount = true;
  file.Pieces = {{u"cell\x07", false, {}, Sprm8(0x2416, 1)}, {u"\x07", false, {}, Sprm8(0x2416, 1) + Sprm8(0x2417, 1)},
                 {u"text\r"}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Text(), "celltext|");
  // Taking the zero for the length would leave the paragraph without properties, and it would not
  // count as part of a table.
  EXPECT_EQ(run.Document.ParAt(0)->Format[psInTable], 1);
}

TEST(WordCharacters, ARunNoPageListsKeepsThePropertiesBeforeIt) {
  rtftest::TFontEnvironment fonts;
  TWordSample file;
  file.LastPieceUnlisted = true;
  file.Pieces = {{u"Bold", false, Sprm8(0x0835, 1)}, {u"Still\r"}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  const std::string render = rtftest::Render(*run.Document.ParAt(0));
  EXPECT_NE(render.find("[2:1]"), std::string::npos) << render;
  // Bold is switched on once and never off: "Still" has no properties listed for it, which is not
  // the same as being listed as plain.
  EXPECT_EQ(render.find("[2:0]"), std::string::npos) << render;
  EXPECT_EQ(run.Text(), "BoldStill|");
}

// ---- character formatting

struct TCharCase {
  const char* what;
  std::string chpx;
  int slot;
  int32_t expected;
};

TEST(WordCharacters, AWord6FileWhoseBinTableLacksItsLastPagesFindsThemBehindTheListedOnes) {
  rtftest::TFontEnvironment fonts;
  for (const bool onNextPage : {false, true}) {
    TWordSample file;
    file.Word6 = true;
    file.Complex = false;
    file.LastPieceUnlisted = true;
    file.LastPieceOnNextPage = onNextPage;
    // Word 6 properties have one-byte codes: 0x55 is bold, and 1 switches it on.
    file.Pieces = {{u"Plain ", true}, {u"Bold\r", true, std::string("\x55\x01", 2)}};
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(run.Text(), "Plain Bold|");
    // Without a page for it the text keeps the properties before it.
    const TPar& par = *run.Document.ParAt(0);
    // Replays the paragraph's stream from the default format up to the text that holds "Bold", so
    // format ends as what is in force there. The text is searched rather than compared, because
    // without a bold record in between "Plain Bold" may come as one item.
    TCharFormat format = DefaultCharAttrs;
    TStreamWalker walker(par.Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      // Other records share the stream, and their codes are no index into the format.
      if (item.Kind == TStreamItemKind::Record && IsAttrCode(item.Code)) format[item.Code] = item.Value;
      if (item.Kind == TStreamItemKind::Text &&
          std::string(reinterpret_cast<const char*>(par.Stream.Data()) + item.Offset, static_cast<size_t>(item.Length)).find("Bold") !=
              std::string::npos)
        break;
    }
    EXPECT_EQ(format[csBold], onNextPage ? 1 : 0) << onNextPage;
  }
}

TEST(WordCharacters, CharacterSprmsSetTheModelsSlots) {
  rtftest::TFontEnvironment fonts;
  // Bold 0x81 inverts the value in force, so once gives 1 and twice gives 0. Colours hold red in
  // the lowest byte: index 6 is red, 0x0000FF. An index outside the palette, such as 20, gives the
  // automatic colour, and a scale of 0 or 601 leaves the default. Raise comes in half points and
  // is halved towards zero, so -5 gives -2, not -3. Size stays in half points. The last two cases
  // have no properties and show what the file itself sets.
  const TCharCase cases[] = {
      {"bold", Sprm8(0x0835, 1), csBold, 1},
      {"bold 0x81 twice", Sprm8(0x0835, 0x81) + Sprm8(0x0835, 0x81), csBold, 0},
      {"bold 0x81 over the style", Sprm8(0x0835, 0x81), csBold, 1},
      {"bold 0x80", Sprm8(0x0835, 0x80), csBold, 0},
      {"italic", Sprm8(0x0836, 1), csItalic, 1},
      {"kul 5", Sprm8(0x2A3E, 5), csUnderline, usSingle},
      {"kul 3", Sprm8(0x2A3E, 3), csUnderline, usDouble},
      {"ico 0", Sprm8(0x2A42, 0), csColor, static_cast<int32_t>(kAutoColor)},
      {"ico 20", Sprm8(0x2A42, 20), csColor, static_cast<int32_t>(kAutoColor)},
      {"ico 6", Sprm8(0x2A42, 6), csColor, 0x0000FF},
      {"ico 2", Sprm8(0x2A42, 2), csColor, 0xFF0000},
      {"highlight 7", Sprm8(0x2A0C, 7), csHighlight, 0x00FFFF},
      {"highlight 31", Sprm8(0x2A0C, 0x3F), csHighlight, static_cast<int32_t>(kAutoColor)},
      {"scale 0", Sprm16(0x4852, 0), csScale, DefaultCharAttrs[csScale]},
      {"scale 601", Sprm16(0x4852, 601), csScale, DefaultCharAttrs[csScale]},
      {"scale 50", Sprm16(0x4852, 50), csScale, 50},
      {"raise -5", Sprm16(0x4845, static_cast<uint16_t>(-5)), csRaise, -2},
      {"raise 6", Sprm16(0x4845, 6), csRaise, 3},
      {"size", Sprm16(0x4A43, 36), csSize, 36},
      {"spacing", Sprm16(0x8840, static_cast<uint16_t>(-20)), csSpacing, -20},
      {"colour", Sprm32(0x6870, 0x00336699), csColor, 0x00336699},
      {"superscript", Sprm8(0x2A48, 1), csVertPos, 1},
      {"double strike", Sprm8(0x2A53, 1), csDoubleStrike, 1},
      {"no formatting: the file's size and language", "", csSize, 20},
      {"no formatting: the file's language", "", csLanguage, 0x0409},
  };
  for (const TCharCase& c : cases) {
    TWordSample file;
    // The paragraph mark is a piece of its own without the properties, so the value checked can
    // come only from the text's piece.
    file.Pieces = {{u"Text", false, c.chpx}, {u"\r"}};
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok) << c.what;
    EXPECT_EQ(wordread::FormatAtText(*run.Document.ParAt(0))[c.slot], c.expected) << c.what;
  }
}

TEST(WordCharacters, Word6SprmsSetTheSameSlots) {
  rtftest::TFontEnvironment fonts;
  // Operands are narrower here than in the later format: raise is one signed byte, 0xFB for -5,
  // while size takes two bytes, low byte first, 0x30 0x00 for 48. In the skipped case the length 2
  // covers 0x55 0x01, which would read as bold if the reader stepped wrongly; only then comes 0x56
  // 0x01, italic.
  const TCharCase cases[] = {
      {"bold", std::string("\x55\x01", 2), csBold, 1},
      {"size", std::string("\x63\x30\x00", 3), csSize, 48},
      {"ico 6", std::string("\x62\x06", 2), csColor, 0x0000FF},
      {"raise -5", std::string("\x65\xFB", 2), csRaise, -2},
      // An unknown sprm with a length byte is skipped by its size.
      {"skipped", std::string("\x03\x02\x55\x01\x56\x01", 6), csItalic, 1},
  };
  for (const TCharCase& c : cases) {
    TWordSample file;
    file.Word6 = true;
    file.Pieces = {{u"Text", true, c.chpx}, {u"\r", true}};
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok) << c.what;
    EXPECT_EQ(wordread::FormatAtText(*run.Document.ParAt(0))[c.slot], c.expected) << c.what;
  }
}

TEST(WordCharacters, APieceModifierFormatsItsPiece) {
  rtftest::TFontEnvironment fonts;
  TWordSample file;
  // A one-sprm modifier: isprm 0x55 (bold) with the operand 1; and a CLX grpprl of italic.
  file.Prcs = {Sprm8(0x0836, 1)};
  // The lowest bit tells the two forms apart. Clear, it means one property: the code in the next
  // seven bits and the operand in the high byte, here 0x01AA. Set, the other bits are an index
  // into Prcs, so 0x0001 picks its first list.
  file.Pieces = {{u"Bold", false, {}, {}, static_cast<uint16_t>(0x55 << 1 | 1 << 8)},
                 {u"Italic", false, {}, {}, static_cast<uint16_t>(0 << 1 | 1)},
                 {u"\r"}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  const std::string render = rtftest::Render(*run.Document.ParAt(0));
  EXPECT_NE(render.find("[2:1]"), std::string::npos) << render;
  EXPECT_LT(render.find("[2:1]"), render.find("Bold")) << render;
  // A modifier ends with its piece: bold goes off where italic comes on, and italic goes off
  // before the paragraph mark, whose piece has no modifier.
  EXPECT_NE(render.find("Bold[3:1][2:0]Italic[3:0]|"), std::string::npos) << render;
}

}  // namespace
