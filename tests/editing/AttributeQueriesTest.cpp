/*
 * Checks which attributes are reported for a position, a range or a selection, and which ones
 * typed text will take. Most character tests write a paragraph record by record: an attribute
 * record holds for the text behind it until another replaces it, and positions count characters,
 * not records. GetCharAttrsAt fills CurrentCharAttrs, from which UpdateTypingAttrs works out the
 * typing attributes at the caret, so the two are called in that order. Where parts of a range
 * disagree, the common value is kUndefined. Font faces, the editing host and the keyboard layouts
 * are global, and a test that sets one takes it away again.
 */
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "core/KeyboardLayouts.h"
#include "core/Options.h"
#include "document/Field.h"
#include "document/Services.h"
#include "editing/AttributeQueries.h"
#include "editing/EditingHost.h"
#include "support/ScriptedEditingHost.h"
#include "tests/document/DocumentFakes.h"

namespace {

using editingtest::EditingTest;

// Colours hold red in the lowest byte, so full red and full green, which make yellow, read
// 0x00FFFF.
constexpr int32_t kYellow = 0x00FFFF;

class AttributeQueriesTest : public EditingTest {
protected:
  // Returns a paragraph without any content, not even a paragraph mark. The caller appends its own
  // records and has to finish with ccParMark.
  TPar* EmptyFirstPar() {
    MakeDoc({""});
    TPar* par = Doc->ParAt(0);
    par->DeleteStream(0, par->Stream.Size());
    return par;
  }
};

// Two letters followed by an automatically numbered footnote reference whose mark is raised.
TEST_F(AttributeQueriesTest, BehindARaisedNoteReferenceTheTextIsNotRaised) {
  TPar* par = EmptyFirstPar();
  TField* reference = Doc->NewField(rtNoteRef);
  reference->Automatic = 1;
  reference->Start = Pos(0, 2);
  reference->End = Pos(0, 3);
  par->AppendText("ab");
  par->AppendRecord(rcRangeStart, static_cast<int32_t>(reference->Handle));
  par->AppendRecord(csVertPos, 1);
  par->AppendRecord(rcSpecialChar, ccNoteRef);
  par->AppendRecord(csVertPos, 0);
  par->AppendRecord(rcRangeEnd, static_cast<int32_t>(reference->Handle));
  par->AppendRecord(rcSpecialChar, ccParMark);
  // Two letters, the reference and the paragraph mark; the four attribute and range records do not
  // count. The positions used below depend on this.
  ASSERT_EQ(par->CharCount(), 4);

  TCharFormat attrs;
  GetCharAttrsAt(*Doc, Pos(0, 3), attrs);
  // A position normally takes the attributes of the character before it, here the raised mark.
  // Behind a note reference the raising is dropped, so that text typed there stands on the line;
  // dfStoredAttrs asks for the stored value instead.
  EXPECT_EQ(attrs[csVertPos], 0);
  {
    TScopedFlag stored(*Doc, dfStoredAttrs);
    GetCharAttrsAt(*Doc, Pos(0, 3), attrs);
    EXPECT_EQ(attrs[csVertPos], 1);
  }
  // The reference itself and the letters before it keep their own attributes.
  GetCharAttrsAt(*Doc, Pos(0, 2), attrs);
  EXPECT_EQ(attrs[csVertPos], 0);
  // A bookmark ending at the same place changes nothing.
  reference->Type = rtBookmark;
  // Nothing but the type of the range differs from the first query, so the 0 found there was due
  // to the note reference.
  GetCharAttrsAt(*Doc, Pos(0, 3), attrs);
  EXPECT_EQ(attrs[csVertPos], 1);
}

TEST_F(AttributeQueriesTest, CommonAttributesOfARange) {
  TPar* par = EmptyFirstPar();
  par->AppendText("a");
  par->AppendRecord(csBold, 1);
  par->AppendText("b");
  par->AppendRecord(csBold, 0);
  par->AppendText("c");
  par->AppendRecord(rcSpecialChar, ccParMark);
  struct Case {
    int32_t from, to, bold;
  };
  // The end of a range is exclusive: 1 to 2 covers just the bold "b" and gives 1, while 0 to 2
  // mixes "a" and "b" and has no common value.
  const Case cases[] = {{0, 3, kUndefined}, {0, 1, 0}, {1, 2, 1}, {2, 3, 0}, {0, 2, kUndefined}};
  for (const Case& c : cases) {
    TCharFormat attrs;
    GetCommonCharAttrs(*Doc, TDocRange{Pos(0, c.from), Pos(0, c.to)}, attrs);
    EXPECT_EQ(attrs[csBold], c.bold) << c.from << "-" << c.to;
  }
}

TEST_F(AttributeQueriesTest, OneFaceInTwoCharacterSetsKeepsTheFontSlot) {
  // Fonts 5 and 6 are one face in two character sets.
  docfakes::FakeFontFaces faces{{{"Zero", 0}, {"One", 0}, {"Two", 0}, {"Three", 0}, {"Four", 0}, {"Face", 0},
                                 {"Face", 204}, {"Other", 0}}};
  TPar* par = EmptyFirstPar();
  par->AppendRecord(csFont, 5);
  par->AppendText("ab");
  par->AppendRecord(csFont, 6);
  par->AppendText("cd");
  par->AppendRecord(csFont, 7);
  par->AppendText("ef");
  par->AppendRecord(rcSpecialChar, ccParMark);
  RegisterFontFaces(&faces);
  TCharFormat attrs;
  // The text uses slots 5 and 6, which have the same face name, so the range counts as one font
  // and reports the slot it met first. Slot 7 has another name and makes the result undefined.
  GetCommonCharAttrs(*Doc, TDocRange{Pos(0, 0), Pos(0, 4)}, attrs);
  EXPECT_EQ(attrs[csFont], 5);
  GetCommonCharAttrs(*Doc, TDocRange{Pos(0, 0), Pos(0, 6)}, attrs);
  EXPECT_EQ(attrs[csFont], kUndefined);
  // Without the face list names cannot be compared, and the differing slot numbers 5 and 6 are
  // enough to make the font undefined.
  RegisterFontFaces(nullptr);
  GetCommonCharAttrs(*Doc, TDocRange{Pos(0, 0), Pos(0, 4)}, attrs);
  EXPECT_EQ(attrs[csFont], kUndefined);
}

TEST_F(AttributeQueriesTest, CommonParagraphFormat) {
  MakeDoc({"intro", "second"});
  Doc->ParAt(1)->Format.Set(psAlignment, paRight);
  AddRow({1440, 2880});
  const int32_t rowEnd = Doc->ParCount() - 1;
  ASSERT_TRUE(Doc->IsRowEndPar(rowEnd));
  // The mark is centred so that its format would show up in the results if it were taken into
  // account.
  Doc->ParAt(rowEnd)->Format.Set(psAlignment, paCentre);

  TParFormat format;
  GetCommonParFormat(*Doc, TDocRange{Pos(0, 0), Pos(1, 2)}, format);
  // The two paragraphs differ in alignment alone, so that value is lost while the line spacing
  // they share is kept.
  EXPECT_EQ(format[psAlignment], kUndefined);
  EXPECT_EQ(format[psLineSpacing], DefaultParFormat[psLineSpacing]);
  // Only row-end marks: the table-cell paragraph format.
  GetCommonParFormat(*Doc, TDocRange{Pos(rowEnd, 0), Pos(rowEnd, 1)}, format);
  EXPECT_EQ(format, TableCellParFormat);
  // The row-end mark does not take part beside the cells.
  GetCommonParFormat(*Doc, TDocRange{Pos(2, 0), Pos(rowEnd, 1)}, format);
  EXPECT_EQ(format[psAlignment], TableCellParFormat[psAlignment]);
}

TEST_F(AttributeQueriesTest, LineHeightUnderTheLineSpacing) {
  MakeDoc({"x"});
  struct Case {
    int32_t multiple, value, height;
  };
  const Case cases[] = {
      {1, 360, 28},    // one and a half lines
      {1, 0, 4},
      {1, 240, 20},
      {1, -2000, 1},   // never below one unit
      {0, -240, 16},   // exactly 12 points at 96 dpi, whatever the line
      {0, -600, 40},
      {0, 240, 20},    // at least 12 points: the line is higher
      {0, 480, 32},
      {7, 480, 20},    // an unknown kind keeps the natural height
  };
  for (const Case& c : cases) {
    TParFormat format = DefaultParFormat;
    format[psLineMultiple] = c.multiple;
    format[psLineSpacing] = c.value;
    // The line is 20 high, of which 16 scale with a multiple, where 240 means single spacing: 360
    // gives 4 + 16 * 1.5 = 28 and 0 leaves 4. Without a multiple the value is in twips, 15 to the
    // pixel: a negative one is exact, a positive one a minimum, so 240 becomes 16 and gives way to
    // 20.
    EXPECT_EQ(LineHeightForSpacing(*Doc, 20, 16, format), c.height) << c.multiple << " " << c.value;
  }
}

TEST_F(AttributeQueriesTest, TypingAtTheEndOfAHighlightIsNotHighlighted) {
  TPar* par = EmptyFirstPar();
  par->AppendRecord(csHighlight, kYellow);
  par->AppendText("ab");
  par->AppendRecord(csHighlight, static_cast<int32_t>(kAutoColor));
  par->AppendText("cd");
  par->AppendRecord(rcSpecialChar, ccParMark);
  struct Case {
    int32_t caret, highlight;
  };
  const Case cases[] = {{1, kYellow}, {2, static_cast<int32_t>(kAutoColor)}, {4, static_cast<int32_t>(kAutoColor)}};
  for (const Case& c : cases) {
    Doc->Edit.Caret = Pos(0, c.caret);
    // At the caret the typing attributes start from CurrentCharAttrs, so these must be brought up
    // to date first. At position 2 they still say yellow, from the "b" before it, and the update
    // drops the highlight because it ends there.
    GetCharAttrsAt(*Doc, Doc->Edit.Caret, Doc->Edit.CurrentCharAttrs);
    UpdateTypingAttrs(*Doc, Doc->Edit.Caret, false);
    EXPECT_EQ(Doc->Edit.TypingAttrs[csHighlight], c.highlight) << c.caret;
  }
  // The pointer tools override what typing applies.
  testsupport::TScriptedEditingHost host;
  host.Brush[csItalic] = 1;
  RegisterEditingHost(&host);
  Options().Internal.HiliteCol = 0x00FF00;
  Options().Internal.FontCol = 0x0000FF;
  Doc->Edit.Caret = Pos(0, 1);
  GetCharAttrsAt(*Doc, Doc->Edit.Caret, Doc->Edit.CurrentCharAttrs);
  host.Tool = ptHighlight;
  UpdateTypingAttrs(*Doc, Doc->Edit.Caret, false);
  EXPECT_EQ(Doc->Edit.TypingAttrs[csHighlight], 0x00FF00);
  host.Tool = ptFontColor;
  UpdateTypingAttrs(*Doc, Doc->Edit.Caret, false);
  EXPECT_EQ(Doc->Edit.TypingAttrs[csColor], 0x0000FF);
  host.Tool = ptFormatBrush;
  UpdateTypingAttrs(*Doc, Doc->Edit.Caret, false);
  EXPECT_EQ(Doc->Edit.TypingAttrs[csItalic], 1);
  // The brush adds its italic, and the highlight is the text's yellow again: an update starts
  // afresh and keeps nothing of the highlight tool used before.
  EXPECT_EQ(Doc->Edit.TypingAttrs[csHighlight], kYellow);
  // The host is a local object, so it is unregistered before it goes out of scope.
  RegisterEditingHost(nullptr);
}

TEST_F(AttributeQueriesTest, TypingAttributesOfASelectionAndOfAnotherPosition) {
  TPar* par = EmptyFirstPar();
  par->AppendText("ab");
  par->AppendRecord(csBold, 1);
  par->AppendText("cd");
  par->AppendRecord(rcSpecialChar, ccParMark);
  // A position other than the caret: its own attributes.
  Doc->Edit.Caret = Pos(0, 0);
  // The caret is at 0, so CurrentCharAttrs would not fit position 3. The attributes are read from
  // the text there, where the "c" before it is bold.
  UpdateTypingAttrs(*Doc, Pos(0, 3), false);
  EXPECT_EQ(Doc->Edit.TypingAttrs[csBold], 1);
  EXPECT_EQ(Doc->Edit.PositionAttrs[csBold], 1);
  // A selection: the attributes at its start; the position attributes behind its end.
  Doc->Edit.Selection.SetRange(0, 1, 0, 2);
  // The selection covers the plain "b". Typing would replace it and takes its attributes, while
  // the position attributes come from the bold "c" that follows.
  UpdateTypingAttrs(*Doc, Pos(0, 0), false);
  EXPECT_EQ(Doc->Edit.TypingAttrs[csBold], 0);
  EXPECT_EQ(Doc->Edit.PositionAttrs[csBold], 1);
  // Deletion keeps the attributes of the first character and of the one behind the range.
  SaveRangeEdgeAttrs(*Doc, TDocRange{Pos(0, 0), Pos(0, 2)});
  EXPECT_EQ(Doc->Edit.DeletionStartAttrs[csBold], 0);
  EXPECT_EQ(Doc->Edit.DeletionEndAttrs[csBold], 1);
}

// At the caret typing continues the current attributes in the keyboard's language when that
// language needs another code page than the text's.
TEST_F(AttributeQueriesTest, TypingAtTheCaretTakesTheKeyboardsLanguage) {
  TPar* par = EmptyFirstPar();
  // 1031 is German, whose code page is 1252, so the Russian layout needs a different one and its
  // language wins.
  par->AppendRecord(csLanguage, 1031);
  par->AppendText("Text");
  par->AppendRecord(rcSpecialChar, ccParMark);
  Doc->Edit.Caret = Pos(0, 2);
  GetCharAttrsAt(*Doc, Pos(0, 2), Doc->Edit.CurrentCharAttrs);
  TKeyboardLayouts layouts;
  layouts.Layouts.resize(1);
  layouts.Layouts[0].Hkl = 1049;  // Russian: code page 1251
  TKeyboardLayouts* const saved = KeyboardLayouts;
  KeyboardLayouts = &layouts;
  UpdateTypingAttrs(*Doc, Pos(0, 2), false);
  // Put back before the checks, because the global pointer must not outlast the local layouts.
  KeyboardLayouts = saved;
  EXPECT_EQ(Doc->Edit.CurrentCharAttrs[csLanguage], 1031);
  EXPECT_EQ(Doc->Edit.TypingAttrs[csLanguage], 1049);
}

TEST_F(AttributeQueriesTest, StoryRanges) {
  MakeDoc({"main one", "main two"});
  AddPar("note", 0, stFootnotes);
  AddPar("header", 0, stHeadersFooters);
  TDocRange range;
  GetWholeRange(*Doc, range);
  // Paragraphs 0 and 1 are main text, 2 is the footnote and 3 the header. An end lies behind the
  // paragraph mark: "header" has 6 letters and ends at 7, "main two" has 8 characters and ends at
  // 9. The text stories take in the footnote but not the header.
  EXPECT_EQ(range.End.Par, 3);
  EXPECT_EQ(range.End.Char, 7);
  GetMainTextRange(*Doc, range);
  EXPECT_EQ(range.End.Par, 1);
  EXPECT_EQ(range.End.Char, 9);
  GetTextStoriesRange(*Doc, range);
  EXPECT_EQ(range.End.Par, 2);
  Doc->Edit.Caret = Pos(2, 1);
  GetCaretStoryRange(*Doc, range);
  EXPECT_EQ(range.Start.Par, 2);
  EXPECT_EQ(range.End.Par, 2);
  TCompoundFragment fragment;
  SelectionFragment(*Doc, fragment);
  // With nothing selected the fragment still has one range, an empty one at the start of the
  // caret's story: character 0, although the caret is at 1.
  EXPECT_TRUE(fragment.IsEmpty());
  EXPECT_EQ(fragment.GetRange(0)->Start.Par, 2);
  EXPECT_EQ(fragment.GetRange(0)->Start.Char, 0);
}

}  // namespace
