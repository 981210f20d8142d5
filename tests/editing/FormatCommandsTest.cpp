// The format commands through the edit dispatcher: clamps, indent rules, exclusive attributes,
// formatting at a caret, relative sizes, resetting to a style and the refusals.
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "core/Messages.h"
#include "document/AutoList.h"
#include "document/Field.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "editing/AttributeQueries.h"
#include "editing/Formatting.h"
#include "editing/TextEditActions.h"
#include "support/MessageScript.h"

using namespace edittest;

namespace {

// The helpers are static and take the document as an argument, so the fixture keeps no state and
// one test can work on two documents.
class FormatCommandsTest : public ::testing::Test {
protected:
  // gtest runs this ahead of each test, so both calls are repeated within one process and have to
  // bear that. Commands run through ExecuteCommand need the registered actions.
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
  }
  // The caret goes to the end of the range, as after a selection made forwards. Equal start and
  // end give a collapsed range, which is how the tests place a bare caret.
  static void Select(TDoc& doc, int32_t par, int32_t from, int32_t toPar, int32_t to) {
    doc.Edit.Caret = TDocPos{toPar, to, 0, 0};
    doc.Edit.Selection.SetRange(par, from, toPar, to);
  }
  // Starts a request that asks for nothing, to which a test then adds the slots it wants changed.
  // Zero would not do as the empty value, since 0 is a real request: it switches an attribute off.
  static TCharFormat Unset() {
    TCharFormat f;
    ClearCharFormat(f);
    return f;
  }
  // Reads the paragraph's own records. Typing attributes waiting at the caret live in
  // Edit.CurrentCharAttrs and are checked separately.
  static TCharFormat AttrsAt(TDoc& doc, int32_t par, int32_t ch) {
    TCharFormat attrs;
    doc.ParAt(par)->CharAttrsAt(ch, attrs);
    return attrs;
  }
  static void Font(TDoc& doc, const TCharFormat& attrs) {
    TFormatFontArgs args;
    args.Attrs = attrs;
    ExecuteCommand(doc, args);
  }
};

// Out-of-range page values are cut to the nearest permitted one and not refused, and undo still
// brings back the exact model although the stored value differs from the requested one.
TEST_F(FormatCommandsTest, PageMarginsAndDistancesAreClamped) {
  auto doc = MakeDoc({"text"});
  const std::string before = SerializeModel(*doc);
  TChangePageParamsArgs args;
  TPageParams& page = args.Page;
  // A field left at kUndefined asks for no change. They are cleared first so that the request
  // names a single field, because the fields that are set decide which page change is made.
  page.Width = page.Height = page.Landscape = kUndefined;
  page.Left = page.Right = page.Top = page.Bottom = page.HeaderDistance = page.FooterDistance = kUndefined;
  page.Left = 20000;
  MakeDocRange(0, 0, 0, 0, args.Sections);
  ExecuteCommand(*doc, args);
  const TPageParams& result = doc->SectionAt(0)->Page;
  // The left margin may grow until 180 remains between it and the right margin. On a page 12240
  // wide with a right margin of 1800, the 20000 asked for becomes 10260.
  EXPECT_EQ(result.Left, result.Width - result.Right - 180);
  // The same arguments are used again, so the left request is withdrawn first; otherwise the
  // second command would ask for two fields.
  page.Left = kUndefined;
  // Nine tenths of the height is asked for and 40 percent is the limit: on a height of 15840,
  // 14256 becomes 6336.
  page.HeaderDistance = result.Height * 9 / 10;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(doc->SectionAt(0)->Page.HeaderDistance, doc->SectionAt(0)->Page.Height * 40 / 100);
  UndoAll(*doc);
  EXPECT_EQ(SerializeModel(*doc), before);
}

// With the left indent at 0, a first line at -720 would begin outside the text area. The left
// indent moves to 720 instead, so the first line starts at 720 - 720 = 0.
TEST_F(FormatCommandsTest, AHangingFirstLineOnLeftZeroMovesTheLeftIndent) {
  auto doc = MakeDoc({"text"});
  Select(*doc, 0, 0, 0, 4);
  TFormatParagraphsArgs args;
  ClearParaFormat(args.Format);
  args.Format[psFirstIndent] = -720;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(doc->ParAt(0)->Format[psFirstIndent], -720);
  EXPECT_EQ(doc->ParAt(0)->Format[psLeftIndent], 720);
  // The same request again records nothing.
  const bool couldUndo = CanUndo(*doc);
  // CanUndo is expected to be true already after the first command, so it could not reveal an
  // extra record by itself. The serial number would.
  const uint32_t serial = GetLastOperationSerial(*doc);
  ExecuteCommand(*doc, args);
  EXPECT_EQ(CanUndo(*doc), couldUndo);
  EXPECT_EQ(GetLastOperationSerial(*doc), serial);
}

// The two strikes exclude each other. When both are asked for, the double one wins and the single
// one is written as 0, not merely left unset.
TEST_F(FormatCommandsTest, StrikeAndDoubleStrikeGiveDoubleStrike) {
  auto doc = MakeDoc({"abc"});
  Select(*doc, 0, 0, 0, 3);
  TCharFormat attrs = Unset();
  attrs[csStrike] = 1;
  attrs[csDoubleStrike] = 1;
  Font(*doc, attrs);
  EXPECT_EQ(AttrsAt(*doc, 0, 1)[csDoubleStrike], 1);
  EXPECT_EQ(AttrsAt(*doc, 0, 1)[csStrike], 0);
}

// A collapsed selection inside a word stands for the whole word: the caret at 2 covers characters
// 0 to 4 of "hello", while character 6, the "w" of the next word, stays as it was.
TEST_F(FormatCommandsTest, BoldAtACaretInsideAWordBoldsTheWord) {
  auto doc = MakeDoc({"hello world"});
  Select(*doc, 0, 2, 0, 2);
  TCharFormat bold = Unset();
  bold[csBold] = 1;
  Font(*doc, bold);
  EXPECT_EQ(AttrsAt(*doc, 0, 0)[csBold], 1);
  EXPECT_EQ(AttrsAt(*doc, 0, 4)[csBold], 1);
  EXPECT_NE(AttrsAt(*doc, 0, 6)[csBold], 1);
  // At a word's end only the typing attributes change.
  const std::string text = SerializeModel(*doc);
  // Position 11 is the end of "hello world". The caret touches the word but is not inside it, so
  // the model must stay identical and the italic waits in CurrentCharAttrs for the next typed
  // text.
  Select(*doc, 0, 11, 0, 11);
  TCharFormat italic = Unset();
  italic[csItalic] = 1;
  Font(*doc, italic);
  EXPECT_EQ(SerializeModel(*doc), text);
  EXPECT_EQ(doc->Edit.CurrentCharAttrs[csItalic], 1);
}

// The step is added to the size of each run, not to one size for the whole selection: 20 becomes
// 22 and 24 becomes 26, so the difference between the runs survives. Sizes count in half points,
// which makes a step of 2 one point.
TEST_F(FormatCommandsTest, GrowFontStepsEachRunByOnePoint) {
  auto doc = MakeDoc({"aabb"});
  TPar* par = doc->ParAt(0);
  // Records are inserted from the back of the paragraph to the front, so an insertion does not
  // move the offsets of the characters still to be handled.
  par->InsertRecord(par->CharToOffset(2), csSize, 24);
  par->InsertRecord(par->CharToOffset(0), csSize, 20);
  Select(*doc, 0, 0, 0, 4);
  TChangeCharAttrByArgs args;
  args.Slot = csSize;
  args.Step = 2;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(AttrsAt(*doc, 0, 0)[csSize], 22);
  EXPECT_EQ(AttrsAt(*doc, 0, 3)[csSize], 26);
}

// A reset removes direct character formatting with two exceptions: the look of hyperlinks, and
// italics that cover just a part of a paragraph and so count as emphasis.
TEST_F(FormatCommandsTest, ResetToAStyleKeepsHyperlinksAndPartialItalics) {
  auto doc = MakeDoc({"see link and more", "all italic"});
  TPar* par = doc->ParAt(0);
  // "link" is a hyperlink in blue, underlined; "more" is italic.
  TField* link = doc->NewField(rtField);
  link->Kind = fkHyperlink;
  link->Text = "HYPERLINK \"http://x.org\"";
  // Character positions in "see link and more": the link covers 4 to 7, its formatting is switched
  // off at 8, and "more" starts at 13. The italic has no record ending it and runs to the end of
  // the paragraph.
  par->InsertRecord(par->CharToOffset(13), csItalic, 1);
  par->InsertRecord(par->CharToOffset(8), csUnderline, 0);
  par->InsertRecord(par->CharToOffset(8), csColor, kAutoColor);
  par->InsertRecord(par->CharToOffset(8), rcRangeEnd, static_cast<int32_t>(link->Handle));
  par->InsertRecord(par->CharToOffset(4), rcRangeStart, static_cast<int32_t>(link->Handle));
  par->InsertRecord(par->CharToOffset(4), csUnderline, 1);
  par->InsertRecord(par->CharToOffset(4), csColor, 0xFF0000);
  TPar* second = doc->ParAt(1);
  // A record at offset 0 with nothing after it to switch it off puts the whole paragraph in
  // italic.
  second->InsertRecord(0, csItalic, 1);
  // One selection over both paragraphs shows that the extent of the italic is judged paragraph by
  // paragraph, not over the selection.
  Select(*doc, 0, 0, 1, 10);
  TApplyStyleArgs args;
  args.Style = 0;
  args.Reset = 1;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(AttrsAt(*doc, 0, 5)[csColor], 0xFF0000);
  EXPECT_EQ(AttrsAt(*doc, 0, 5)[csUnderline], 1);
  EXPECT_EQ(AttrsAt(*doc, 0, 14)[csItalic], 1) << "partial italics stay";
  EXPECT_EQ(AttrsAt(*doc, 0, 1)[csItalic], 0);
  EXPECT_EQ(AttrsAt(*doc, 1, 3)[csItalic], 0) << "a paragraph wholly in italic loses it";
}

// Updating a style from a selection: the other paragraphs of the style take the slots its
// definition changed and keep their own formatting elsewhere; other styles' paragraphs stay as
// they were; one undo brings everything back.
TEST_F(FormatCommandsTest, UpdatingAStyleReachesEveryParagraphOfIt) {
  auto doc = MakeDoc({"first heading", "body text", "second heading", "third heading"});
  // The sheet is searched by the built-in style's identifier, and a negative index would mean that
  // the style is not there.
  const int32_t heading = doc->Styles().IndexOfStdId(bsHeading1);
  ASSERT_GE(heading, 0);
  for (int32_t p : {0, 2, 3}) {
    TApplyStyleArgs apply;
    apply.Style = heading;
    // The reset leaves the three headings without formatting of their own, so what they show later
    // comes from the style or from the steps below.
    apply.Reset = 1;
    Select(*doc, p, 0, p, 2);
    ExecuteCommand(*doc, apply);
  }
  // The third heading has a direct space before of its own.
  doc->ParAt(3)->Format.Set(psSpaceBefore, 480);
  const TParFormat bodyBefore = doc->ParAt(1)->Format;
  const TCharFormat bodyChars = AttrsAt(*doc, 1, 2);
  // The snapshot is taken after the headings are styled and the space before is set by hand, so
  // exactly three undo steps lead back to it: the centring, the italic and the style update.
  const std::string before = SerializeModel(*doc);
  // The first heading centred and in italic, then the style updated from it.
  Select(*doc, 0, 0, 0, 13);
  TFormatParagraphsArgs centre;
  ClearParaFormat(centre.Format);
  centre.Format[psAlignment] = paCentre;
  ExecuteCommand(*doc, centre);
  TCharFormat italic = Unset();
  italic[csItalic] = 1;
  Font(*doc, italic);
  TUpdateStyleFromSelectionArgs update;
  // A style of -1 means the style of the selected paragraph, here the first heading's.
  update.Style = -1;
  ExecuteCommand(*doc, update);
  for (int32_t p : {2, 3}) {
    EXPECT_EQ(doc->ParAt(p)->Format[psAlignment], paCentre) << p;
    EXPECT_EQ(AttrsAt(*doc, p, 3)[csItalic], 1) << p;
  }
  EXPECT_EQ(doc->ParAt(3)->Format[psSpaceBefore], 480) << "an unchanged slot keeps its direct value";
  EXPECT_TRUE(doc->ParAt(1)->Format == bodyBefore);
  EXPECT_TRUE(AttrsAt(*doc, 1, 2) == bodyChars);
  // The first undo takes back the whole update, the style's definition together with the
  // paragraphs it reached. The next two take back the italic and the centring of the first
  // heading.
  Undo(*doc);
  EXPECT_EQ(doc->ParAt(2)->Format[psAlignment], doc->ParAt(3)->Format[psAlignment]);
  EXPECT_NE(doc->ParAt(2)->Format[psAlignment], paCentre);
  Undo(*doc);
  Undo(*doc);
  EXPECT_EQ(SerializeModel(*doc), before);
}

// Updating a style from a list paragraph whose indents differ from its list level's: the level
// takes them when only that style's paragraphs use the list; when a paragraph of a style without
// a list uses it too, the style gets a copy of the list of its own and the shared one stays.
TEST_F(FormatCommandsTest, UpdatingAStyleFromAListParagraphMovesTheListLevelsIndents) {
  for (const bool shared : {false, true}) {
    auto doc = MakeDoc({"item one", "item two", "other"});
    const int32_t heading = doc->Styles().IndexOfStdId(bsHeading1);
    TAutoList& list = *doc->NewList();
    // The count constructor is needed for the zero character, since a string built from a plain
    // literal would end at it.
    list.Levels[0].LevelText = std::u16string(1, u'\0') + u".";
    list.Levels[0].ParFormat[psFirstIndent] = -360;
    list.Levels[0].ParFormat[psLeftIndent] = 720;
    const int32_t handle = static_cast<int32_t>(list.Handle);
    for (int32_t p = 0; p < (shared ? 3 : 2); ++p) {
      TPar* par = doc->ParAt(p);
      par->Format.Set(psList, handle);
      par->Format.Set(psListLevel, 0);
      par->Format.Set(psFirstIndent, p == 0 ? -360 : -360);
      // Paragraph 0 is indented to 1440 while the level says 720. That difference is what the
      // update has to carry over to a list level.
      par->Format.Set(psLeftIndent, p == 0 ? 1440 : 720);
    }
    // The third paragraph gets the heading style in both rounds, but it uses the list just in the
    // shared one. There it is the user from another style that keeps the level from being changed
    // in place.
    doc->ParAt(2)->Format.Set(psStyle, heading);
    Select(*doc, 0, 0, 0, 8);
    TUpdateStyleFromSelectionArgs update;
    update.Style = -1;
    ExecuteCommand(*doc, update);
    // Read after the command, as the update may have pointed the style at another list.
    const TStyle& normal = *doc->Styles()[doc->ParAt(0)->Format[psStyle]];
    if (!shared) {
      EXPECT_EQ(list.Levels[0].ParFormat[psLeftIndent], 1440);
      EXPECT_EQ(normal.ParFormat[psList], handle);
      Undo(*doc);
      EXPECT_EQ(list.Levels[0].ParFormat[psLeftIndent], 720) << "one undo takes the level back";
    } else {
      EXPECT_EQ(list.Levels[0].ParFormat[psLeftIndent], 720) << "the shared list stays";
      ASSERT_NE(normal.ParFormat[psList], handle);
      const TAutoList* own = doc->ListOfHandle(static_cast<uint32_t>(normal.ParFormat[psList]));
      ASSERT_NE(own, nullptr);
      EXPECT_EQ(own->Levels[0].ParFormat[psLeftIndent], 1440);
      // The paragraph of the other style must still point at the original list, or it would take
      // on the new indents with the copy.
      EXPECT_EQ(doc->ParAt(2)->Format[psList], handle);
    }
  }
}

TEST_F(FormatCommandsTest, RefusalsShowTheirMessagesAndChangeNothing) {
  // The script collects the messages shown. It lives through the whole test, so Shown grows from
  // one entry to two over the two refusals.
  testsupport::TMessageScript script;
  auto doc = MakeDoc({"one page"});
  const std::string before = SerializeModel(*doc);
  TShrinkPageCountArgs shrink;
  ExecuteCommand(*doc, shrink);
  ASSERT_EQ(script.Presenter.Shown.size(), 1u);
  EXPECT_EQ(script.Presenter.Shown[0].Text, "Cannot shrink page count. Document has only one page.");

  auto styled = MakeDoc({"a", "b"});
  // The style is set on the paragraph directly, outside the commands, so it leaves no undo step.
  // CanUndo being false at the end therefore shows that the refused update recorded nothing.
  styled->ParAt(1)->Format.Set(psStyle, styled->Styles().IndexOfStdId(bsHeading1));
  Select(*styled, 0, 0, 1, 1);
  TUpdateStyleFromSelectionArgs update;
  // With -1 the style has to come from the selection, and a selection over two styles does not
  // give a single one.
  update.Style = -1;
  ExecuteCommand(*styled, update);
  ASSERT_EQ(script.Presenter.Shown.size(), 2u);
  EXPECT_EQ(script.Presenter.Shown[1].Text,
            "The \"update style\" operation can only be applied to a selection of paragraphs of the same style.");
  EXPECT_FALSE(CanUndo(*styled));
  EXPECT_EQ(SerializeModel(*doc), before);
}

}  // namespace
