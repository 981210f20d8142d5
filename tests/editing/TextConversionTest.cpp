// Case conversions through the edit dispatcher: the table of sentence, heading, upper, lower and
// inverted case, formatting kept, the word at the caret, refusals, and one undo step each.
#include <gtest/gtest.h>

#include <cctype>

#include "EditingTestSupport.h"
#include "editing/FieldMarks.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/KeyboardLayouts.h"
#include "core/Options.h"
#include "editing/AttributeQueries.h"
#include "editing/TextConversion.h"
#include "platform/KeyboardLayouts.h"
#include "support/MessageScript.h"
#include "support/ScriptedKeyboard.h"
#include "support/ScriptedKeyboardLayoutsDialog.h"
#include "tests/document/DocTestSupport.h"

using namespace edittest;

namespace {

// Options() outlives a single test, so the fixture saves FmtWithoutSel in SetUp and puts it back
// in TearDown; tests may set it freely. Select and Convert stand for the user's part: mark a
// range, then run one conversion command on it.
class TextConversionTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextConversionActions();
    SavedFormatWithoutSelection = Options().Edit.FmtWithoutSel;
  }
  // gtest runs TearDown after a failed ASSERT too, so the option does not leak into the next test.
  void TearDown() override { Options().Edit.FmtWithoutSel = SavedFormatWithoutSelection; }

  // The caret goes to the end of the range, as after selecting forwards. The end is exclusive: 0
  // to 4 takes characters 0, 1, 2 and 3.
  static void Select(TDoc& doc, int32_t par, int32_t from, int32_t toPar, int32_t to) {
    doc.Edit.Caret = TDocPos{toPar, to, 0, 0};
    doc.Edit.Selection.SetRange(par, from, toPar, to);
  }
  // Value and Fifth keep their defaults here; conversions that need them fill TConvertTextArgs
  // themselves.
  static void Convert(TDoc& doc, int32_t conversion, uint16_t flags = kConvertReselect) {
    TConvertTextArgs args;
    args.Conversion = conversion;
    args.Flags = flags;
    ExecuteCommand(doc, args);
  }

  // gtest makes a new fixture object for each test, so Shown starts without the messages of
  // earlier tests.
  testsupport::TMessageScript Messages;
  bool SavedFormatWithoutSelection = true;
};

// Expected leaves out the paragraph mark, which the test adds as "<2>".
struct TCaseCase {
  int32_t Conversion;
  const char* Text;
  const char* Expected;
};

TEST_F(TextConversionTest, CaseTableIsOneUndoStepEach) {
  // Capital words such as NASA stay when the text also has small letters, while a text wholly in
  // capitals is lowered first: "THIS IS LOUD." becomes "This is loud.". The sharp s has no single
  // capital here and stays. Its literals are split after \xDF because a following e or E would be
  // read as another hex digit of the escape.
  const TCaseCase cases[] = {
      {tcSentenceCase, "hello WORLD. the NASA team", "Hello WORLD. The NASA team"},
      {tcSentenceCase, "THIS IS LOUD.", "This is loud."},
      {tcHeadingCase, "the big NASA plan", "The Big NASA Plan"},
      {tcHeadingCase, "THE BIG PLAN", "The Big Plan"},
      {tcSentenceCase, "\xBFqu\xE9 tal?", "\xBFQu\xE9 tal?"},
      {tcInvertCase, "aBc1", "AbC1"},
      {tcUpperCase, "stra\xDF" "e \xE9t\xE9", "STRA\xDF" "E \xC9T\xC9"},
      {tcLowerCase, "MIXED Case 42", "mixed case 42"},
  };
  for (const TCaseCase& c : cases) {
    SCOPED_TRACE(c.Text);
    auto doc = MakeDoc({c.Text});
    const std::string before = SerializeModel(*doc);
    // The texts hold one byte a character, so the byte count is also the character index of the
    // paragraph mark, which stays outside the selection.
    const int32_t length = static_cast<int32_t>(std::string(c.Text).size());
    Select(*doc, 0, 0, 0, length);
    Convert(*doc, c.Conversion);
    EXPECT_EQ(ParText(*doc, 0), std::string(c.Expected) + "<2>");
    // The selection of before is selected again.
    ASSERT_EQ(doc->Edit.Selection.Count(), 1);
    EXPECT_EQ(doc->Edit.Selection.FirstRange()->End.Char, length);
    // Has to be taken before UndoSteps, which undoes as it counts; the model is back at the state
    // of before on the next check, and the redo is compared with this copy.
    const std::string after = SerializeModel(*doc);
    EXPECT_EQ(UndoSteps(*doc), 1);
    EXPECT_EQ(SerializeModel(*doc), before) << FirstDifference(before, SerializeModel(*doc));
    Redo(*doc);
    EXPECT_EQ(SerializeModel(*doc), after);
  }
}

TEST_F(TextConversionTest, FormattingAndParagraphFormatsSurviveAcrossParagraphs) {
  auto doc = MakeDoc({"", "second line"});
  TPar* first = doc->ParAt(0);
  // Emptying the stream removes the paragraph mark as well, so it has to be appended again at the
  // end.
  first->AssignStream(nullptr, 0);
  first->AppendText("plain ");
  first->AppendRecord(csBold, 1);
  first->AppendText("bold");
  first->AppendRecord(csBold, 0);
  first->AppendText(" tail");
  first->AppendRecord(rcSpecialChar, ccParMark);
  first->Format.Set(psAlignment, 1);
  doc->ParAt(1)->Format.Set(psAlignment, 2);
  // The range ends at character 6 of the second paragraph, behind "second", so " line" has to stay
  // in small letters.
  Select(*doc, 0, 0, 1, 6);
  Convert(*doc, tcUpperCase);
  EXPECT_EQ(MainText(*doc), "PLAIN BOLD TAIL<2>\nSECOND line<2>\n");
  TCharFormat attrs;
  // Attribute records do not count as characters: "plain " takes 0 to 5, "bold" 6 to 9 and " tail"
  // 10 to 14. Index 7 lies inside the bold run and 12 behind it.
  doc->ParAt(0)->CharAttrsAt(7, attrs);
  EXPECT_EQ(attrs[csBold], 1);
  doc->ParAt(0)->CharAttrsAt(12, attrs);
  EXPECT_EQ(attrs[csBold], 0);
  // The two paragraphs have different alignments, so a format copied from one to the other would
  // show.
  EXPECT_EQ(doc->ParAt(0)->Format[psAlignment], 1);
  EXPECT_EQ(doc->ParAt(1)->Format[psAlignment], 2);
}

// A picture in the range stays where it stood and a bookmark reaching into the next paragraph
// keeps its marks around the same letters; one undo brings the lower case back.
TEST_F(TextConversionTest, APictureAndABookmarkAcrossParagraphsStayInPlace) {
  auto doc = MakeDoc({"", "two words"});
  TPar* first = doc->ParAt(0);
  first->AssignStream(nullptr, 0);
  first->AppendText("one ");
  // The picture's record counts as one character: it stands at 4, between "one " and " pic".
  first->AppendRecord(rcPicture, static_cast<int32_t>(doc->NewPicture()->Handle));
  first->AppendText(" pic");
  first->AppendRecord(rcSpecialChar, ccParMark);
  TField* mark = doc->NewField(rtBookmark);
  mark->Text = "mark";
  TPar* second = doc->ParAt(1);
  // The bookmark runs from behind the "o" of "one" to behind "two". Both marks carry the handle of
  // the same field, which is what pairs them.
  second->InsertRecord(second->CharToOffset(3), rcRangeEnd, static_cast<int32_t>(mark->Handle));
  first->InsertRecord(first->CharToOffset(1), rcRangeStart, static_cast<int32_t>(mark->Handle));
  // The marks went into the streams directly, not through a command, so the field index is
  // declared stale by hand.
  doc->SetFlag(dfFieldIndexStale, true);
  const std::string before = SerializeModel(*doc);
  std::string expected = MainText(*doc);
  // toupper is undefined for negative values other than EOF, and a plain char may be negative,
  // hence the cast to unsigned char.
  for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Select(*doc, 0, 0, 1, 9);
  Convert(*doc, tcUpperCase);
  EXPECT_EQ(MainText(*doc), expected);
  // The positions in the field are brought up to date before they are read; they have to be the
  // ones the marks were inserted at, 1 and 3.
  RefreshFieldPositions(*doc);
  EXPECT_EQ(mark->Start.Par, 0);
  EXPECT_EQ(mark->Start.Char, 1);
  EXPECT_EQ(mark->End.Par, 1);
  EXPECT_EQ(mark->End.Char, 3);
  EXPECT_EQ(UndoSteps(*doc), 1);
  EXPECT_EQ(SerializeModel(*doc), before) << FirstDifference(before, SerializeModel(*doc));
}

TEST_F(TextConversionTest, RecordCharactersKeepTheirPlaceAndCountAsCharacters) {
  // A tab record between two sentences: the second sentence still starts at its first letter.
  auto doc = MakeDoc({""});
  TPar* par = doc->ParAt(0);
  par->AssignStream(nullptr, 0);
  par->AppendText("one.");
  par->AppendRecord(rcSpecialChar, ccTab);
  par->AppendText("two words");
  par->AppendRecord(rcSpecialChar, ccParMark);
  // The count includes the mark: 4 letters and stops, 1 tab, 9 for "two words" and 1 mark make 15,
  // so the selection ends at 14.
  Select(*doc, 0, 0, 0, par->CharCount() - 1);
  Convert(*doc, tcHeadingCase);
  EXPECT_EQ(ParText(*doc, 0), "One.<9>Two Words<2>");
}

TEST_F(TextConversionTest, WithoutASelectionTheWordAtTheCaretIsConvertedAndNothingStaysSelected) {
  Options().Edit.FmtWithoutSel = true;
  auto doc = MakeDoc({"alpha beta gamma"});
  // Index 8 is the "t" of "beta", which takes 6 to 9, so the word has to be found in both
  // directions from the caret.
  doc->Edit.Caret = TDocPos{0, 8, 0, 0};
  doc->Edit.Selection.Clear();
  Convert(*doc, tcUpperCase);
  EXPECT_EQ(ParText(*doc, 0), "alpha BETA gamma<2>");
  // Passes with no range at all as well as with an empty one, although Convert asks for
  // reselection by default.
  EXPECT_FALSE(doc->Edit.Selection.Count() == 1 && !IsEmptyRange(*doc->Edit.Selection.FirstRange()));
  EXPECT_TRUE(Messages.Presenter.Shown.empty());
}

TEST_F(TextConversionTest, SentenceCaseWithoutASelectionTakesTheSentenceBeforeTheCaret) {
  Options().Edit.FmtWithoutSel = true;
  auto doc = MakeDoc({"first one. second ONE here."});
  // Index 27 is behind the last full stop, directly before the mark. The first sentence keeps its
  // small "f", which shows that the conversion did not reach past the sentence at the caret.
  doc->Edit.Caret = TDocPos{0, 27, 0, 0};
  doc->Edit.Selection.Clear();
  Convert(*doc, tcSentenceCase);
  EXPECT_EQ(ParText(*doc, 0), "first one. Second ONE here.<2>");
}

TEST_F(TextConversionTest, AnEmptyRangeIsRefusedWithAMessageAndRecordsNothing) {
  // The caret stands inside "alpha", so a word is there to convert; the option being off is what
  // makes the range empty.
  Options().Edit.FmtWithoutSel = false;
  auto doc = MakeDoc({"alpha"});
  doc->Edit.Caret = TDocPos{0, 2, 0, 0};
  doc->Edit.Selection.Clear();
  Convert(*doc, tcUpperCase);
  EXPECT_EQ(ParText(*doc, 0), "alpha<2>");
  EXPECT_FALSE(CanUndo(*doc));
  ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
  // The message quotes the conversion's own name, and matching a part leaves the rest of the
  // wording free.
  EXPECT_NE(Messages.Presenter.Shown[0].Text.find("\"upper case\" operation can only be applied to a selection of text"),
            std::string::npos);
}

TEST_F(TextConversionTest, TextAlreadyInTheRequestedCaseRecordsNothing) {
  auto doc = MakeDoc({"LOUD"});
  Select(*doc, 0, 0, 0, 4);
  Convert(*doc, tcUpperCase);
  EXPECT_FALSE(CanUndo(*doc));
}

TEST_F(TextConversionTest, FontCharsetMovesTheFontsOfTheRangeAndKeepsItsCharacters) {
  struct Case {
    int32_t Value;    // minus a code page, or a language
    int32_t Charset;  // where the fonts go
  };
  // A language goes the same way as a code page: 0x0419 ends at charset 204, as -1251 does.
  for (const Case& c : {Case{-1251, 204}, Case{-1253, 161}, Case{0x0419, 204}}) {
    SCOPED_TRACE(c.Value);
    auto doc = MakeDoc({"abc def", "ghi"});
    const std::string before = SerializeModel(*doc);
    // The font of a character (the attribute query answers for the character before an index).
    const auto fontAt = [&](int32_t par, int32_t character) {
      // The index is raised by one so that callers can name the character itself: fontAt(0, 4)
      // queries index 5 and gets the font of the "d".
      TCharFormat attrs;
      GetParCharAttrs(*doc, *doc->ParAt(par), character + 1, attrs);
      return attrs[csFont];
    };
    const int32_t font = fontAt(0, 0);
    // If the font had the target charset from the start, the checks below would pass without any
    // conversion.
    ASSERT_NE(FontManager->CharsetOf(font), c.Charset);
    // Covers "def", the first mark and "gh". The characters just outside, the blank at (0, 3) and
    // the "i" at (1, 2), have to keep the old font.
    Select(*doc, 0, 4, 1, 2);
    TConvertTextArgs args;
    args.Conversion = tcFontCharset;
    args.Value = c.Value;
    args.Flags = kConvertReselect;
    ExecuteCommand(*doc, args);
    EXPECT_EQ(ParText(*doc, 0), "abc def<2>");
    EXPECT_EQ(ParText(*doc, 1), "ghi<2>");
    EXPECT_EQ(fontAt(0, 3), font);
    for (const auto& [par, index] : {std::pair{0, 4}, std::pair{0, 6}, std::pair{1, 0}, std::pair{1, 1}}) {
      const int32_t moved = fontAt(par, index);
      EXPECT_EQ(FontManager->CharsetOf(moved), c.Charset) << par << "," << index;
      // The new font is a different entry but has the same FontNumber, so the charset changes and
      // the typeface stays.
      EXPECT_EQ(FontManager->Font(moved).FontNumber, FontManager->Font(font).FontNumber);
    }
    EXPECT_EQ(fontAt(1, 2), font);
    const std::string after = SerializeModel(*doc);
    EXPECT_EQ(UndoSteps(*doc), 1);
    EXPECT_EQ(SerializeModel(*doc), before);
    Redo(*doc);
    EXPECT_EQ(SerializeModel(*doc), after);
  }
}

// Keyboard layouts need the keyboard-layout manager: without it the command names it and
// changes nothing.
TEST_F(TextConversionTest, KeyboardLayoutConversionNamesTheMissingLayoutManager) {
  TKeyboardLayouts* const saved = KeyboardLayouts;
  KeyboardLayouts = nullptr;
  doctest::FakeHost host;
  RegisterDocHost(&host);
  auto doc = MakeDoc({"ghbdtn"});
  const std::string before = SerializeModel(*doc);
  Select(*doc, 0, 0, 0, 6);
  Convert(*doc, tcKeyboardLayout);
  // The host is a local object, so it is taken out before the test can end.
  RegisterDocHost(nullptr);
  EXPECT_EQ(SerializeModel(*doc), before);
  EXPECT_FALSE(CanUndo(*doc));
  // Restored before the ASSERT below, which would leave the function at once and keep the global
  // pointer at null for later tests.
  KeyboardLayouts = saved;
  ASSERT_EQ(host.Failures.size(), 1u);
  EXPECT_NE(host.Failures[0].find("keyboard-layout manager"), std::string::npos);
}

// The selection becomes what the same keys give in the layout before the active one, in that
// layout's language, and that layout becomes active: one undo step. With one layout the command
// says it needs two and changes nothing; given indexes choose the pair.
TEST_F(TextConversionTest, KeyboardLayoutConversionRetypesTheKeysInTheOtherLayout) {
  TKeyboardLayouts* const saved = KeyboardLayouts;
  testsupport::TScriptedKeyboard keyboard;  // "us" (1033), then "de" (1031, active)
  TKeyboardLayouts layouts(&keyboard);
  // The global now points to a local object and has to be set back before this function ends.
  KeyboardLayouts = &layouts;
  auto doc = MakeDoc({"HELLO, World"});
  const std::string before = SerializeModel(*doc);
  Select(*doc, 0, 0, 0, 12);
  Convert(*doc, tcKeyboardLayout);
  // On the scripted keyboard the two layouts differ in letter case: from "de" to "us" gives small
  // letters, from "us" to "de" capitals.
  EXPECT_EQ(ParText(*doc, 0), "hello, world<2>") << "from the active layout (de) to the one before it (us)";
  TCharFormat attrs{};
  GetCommonCharAttrs(*doc, TDocRange{{0, 0, 0, 0}, {0, 12, 0, 0}}, attrs);
  EXPECT_EQ(attrs[csLanguage], 1033);
  EXPECT_EQ(keyboard.Activated, 0);
  // The index counts from 0, so 0 in a new document means that one step was recorded.
  EXPECT_EQ(doc->Edit.LastDoneIndex, 0) << "one undo step";
  const std::string after = SerializeModel(*doc);
  Undo(*doc);
  EXPECT_EQ(SerializeModel(*doc), before);
  Redo(*doc);
  EXPECT_EQ(SerializeModel(*doc), after);

  // Given indexes: from "us" to "de".
  auto lower = MakeDoc({"quiet"});
  Select(*lower, 0, 0, 0, 5);
  // Kind 2 takes the pair from the fields after it, source 0 and target 1. The arguments hold a
  // pointer to this object, so it has to live until the command has run.
  const TLayoutConversion given{2, 0, 1};
  TConvertTextArgs args;
  args.Conversion = tcKeyboardLayout;
  args.Value = given.Kind;
  args.Fifth = &given;
  ExecuteCommand(*lower, args);
  EXPECT_EQ(ParText(*lower, 0), "QUIET<2>");

  // Kind 1 asks the dialog with the layout of the caret's language ("de") and the one before it
  // preset; taking them converts from de to us, a cancel changes nothing, another choice is used.
  testsupport::TScriptedKeyboardLayoutsDialog dialog;
  const auto byDialog = [](const char* text) {
    auto target = MakeDoc({text});
    // The language record at the paragraph's start makes "de" the layout of the caret's language,
    // from which the preset pair follows.
    target->ParAt(0)->InsertRecord(0, csLanguage, 1031);
    Select(*target, 0, 0, 0, 5);
    TConvertTextArgs kindOne;
    kindOne.Conversion = tcKeyboardLayout;
    kindOne.Value = 1;
    ExecuteCommand(*target, kindOne);
    return ParText(*target, 0);
  };
  RegisterKeyboardLayoutsDialog(&dialog);
  EXPECT_EQ(byDialog("QUIET"), "quiet<2>") << "the preset pair: from de to us";
  dialog.Answer = false;
  EXPECT_EQ(byDialog("QUIET"), "QUIET<2>") << "cancelled";
  dialog.Answer = true;
  dialog.Source = 0;  // the preset pair swapped: from "us" to "de"
  dialog.Target = 1;
  EXPECT_EQ(byDialog("quiet"), "QUIET<2>") << "the swapped choice: from us to de";
  RegisterKeyboardLayoutsDialog(nullptr);
  // Each entry is a preset pair, source then target. The cancelled call asked too, and the swapped
  // answer did not change what was preset.
  EXPECT_EQ(dialog.Asked, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {1, 0}, {1, 0}}));

  testsupport::TScriptedKeyboard single;
  single.Count = 1;
  // The active index has to stay below Count, so it moves to 0 along with the single layout.
  single.Active = 0;
  TKeyboardLayouts one(&single);
  KeyboardLayouts = &one;
  Select(*lower, 0, 0, 0, 5);
  const std::string plain = SerializeModel(*lower);
  Convert(*lower, tcKeyboardLayout);
  // The checks before this line are EXPECTs, which do not end the test, so the pointer is restored
  // even after a failure; the ASSERT comes afterwards.
  KeyboardLayouts = saved;
  EXPECT_EQ(SerializeModel(*lower), plain);
  ASSERT_FALSE(Messages.Presenter.Shown.empty());
  EXPECT_EQ(Messages.Presenter.Shown.back().Text,
            "The \"convert between keyboard layouts\" operation requires at least two keyboard layouts to be installed.");
}

}  // namespace
