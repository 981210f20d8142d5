// The Calculate command: the evaluator's table of expressions and errors, the result's notation
// and currency, the decimal comma, sums over paragraphs, error selection and the search for an
// expression around the caret.
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "core/RichMessage.h"
#include "editing/Calculator.h"
#include "editing/EditingHost.h"
#include "editing/UndoHistory.h"
#include "support/MessageScript.h"
#include "support/RecordingCalculationClipboard.h"
#include "support/ScriptedEditingHost.h"

using namespace edittest;

namespace {

// The clipboard text of one expression evaluated on its own.
AnsiString Calculate(const AnsiString& text, char separator = '.') {
  // The context carries more than errors: while reading, the evaluator notes there what the
  // result's notation needs, such as decimals and currency. FormatCalcResult gets nothing but the
  // context, so the value has to be copied into Sum first.
  TCalcContext context;
  context.DecimalSeparator = separator;
  long double value = 0;
  if (!TryEvaluate(text, context, value)) return "error: " + context.ErrorText;
  context.Sum = value;
  return FormatCalcResult(context);
}

TEST(Calculator, ExpressionTable) {
  // A percentage behind + or - is taken of the value before it, so 200 + 10% adds 20, while a
  // leading 10% counts as plain 10. A number beside a bracket multiplies. Trailing zeros that were
  // typed are kept, as in 15.50. The pound literal is split in two because the digit 3 would
  // otherwise be read as part of the hex escape.
  const std::pair<const char*, const char*> cases[] = {
      {"2+3*4", "14"},
      {"(2+3)4", "20"},
      {"2(3+4)", "14"},
      {"2x", "error: invalid number \"x\""},
      {"1.5e3+1", "1501"},
      {"2 e3", "error: invalid number \"e3\""},
      {"200 + 10%", "220"},
      {"200 - 10%", "180"},
      {"10% + 5", "15"},
      {"12.50 + 3", "15.50"},
      {"12.5 + 3", "15.5"},
      {"7/2", "3.5"},
      {"6/3", "2"},
      {"2^3", "error: invalid number \"2^3\""},
      {"$12 + 3 dollars", "$15"},
      {"10 eur", "10 EUR"},
      {"5 euro", "5 \x80"},
      {"USD 4 * 2", "USD8"},
      {"\xA3" "3", "\xA3" "3"},
      {"5/0", "error: division by zero"},
      {"(2+3", "error: closing bracket \")\" expected"},
      {"5 - -3", "error: expression expected"},
      {"-5 + 2", "-3"},
      {"   ", "error: expression expected"},
      {"100000 * 100000", "1.00000E+010"},
      {"3 \xB7 4 : 2", "6"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Calculate(text), expected) << text;
}

TEST(Calculator, ADecimalCommaLocaleReadsAndWritesCommas) {
  EXPECT_EQ(Calculate("12,50 + 3", ','), "15,50");
  EXPECT_EQ(Calculate("7/2", ','), "3,5");
  EXPECT_EQ(Calculate("1.5 + 1", ','), "2,5");  // a point reads as the separator too
}

TEST(Calculator, ErrorPartsPointAtTheOffendingText) {
  TCalcContext context;
  long double value = 0;
  // Offsets count from zero in the evaluated text. A division error has no length and marks just
  // the place where reading stopped, whereas an operand that cannot be read is covered in full.
  // The context is used again, and the next error overwrites the last.
  ASSERT_FALSE(TryEvaluate("5/0", context, value));
  EXPECT_EQ(context.ErrorStart, 3);  // after the zero
  EXPECT_EQ(context.ErrorLength, 0);
  ASSERT_FALSE(TryEvaluate("1 + 2x + 3", context, value));
  EXPECT_EQ(context.ErrorStart, 5);  // the operand x
  EXPECT_EQ(context.ErrorLength, 1);
  // Deep nesting ends as an error, not a crash.
  ASSERT_FALSE(TryEvaluate(AnsiString(5000, '(') + "1" + AnsiString(5000, ')'), context, value));
}

class CalculateCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterCalculationClipboard(&Clipboard);
    RegisterEditingHost(&Sound);
  }
  // The registered objects are members of the fixture, so they are unregistered here, before they
  // are destroyed.
  void TearDown() override {
    RegisterEditingHost(nullptr);
    RegisterCalculationClipboard(nullptr);
  }
  testsupport::TRecordingCalculationClipboard Clipboard;
  testsupport::TScriptedEditingHost Sound;  // the event sounds the command plays
  testsupport::TMessageScript Messages;
};

TEST_F(CalculateCommandTest, ThreeParagraphsAreAddedAndNothingIsRecorded) {
  auto doc = MakeDoc({"1", "2", "3", "after"});
  const std::string before = SerializeModel(*doc);
  // Ends behind the "3" in the third paragraph, so "after" is not read. The paragraphs are
  // evaluated one by one and added: 1 + 2 + 3.
  doc->Edit.Selection.SetRange(0, 0, 2, 1);
  CalculateSelection(*doc);
  ASSERT_EQ(Clipboard.Results.size(), 1u);
  EXPECT_EQ(Clipboard.Results[0], "6");
  EXPECT_EQ(Sound.Sounds, std::vector<int32_t>{2660}) << "the calculate command's sound";
  EXPECT_FALSE(CanUndo(*doc));
  // The sum goes to the clipboard alone; the text is unchanged and there is no step to undo.
  EXPECT_EQ(SerializeModel(*doc), before);
}

TEST_F(CalculateCommandTest, AnErrorSelectsItsPartAndLeavesTheClipboardAlone) {
  auto doc = MakeDoc({"1", "   ", "", "3"});
  doc->Edit.Selection.SetRange(0, 0, 3, 1);
  CalculateSelection(*doc);
  EXPECT_TRUE(Clipboard.Results.empty());
  EXPECT_TRUE(Sound.Sounds.empty());
  ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(Messages.Presenter.Shown[0].Text, "Calculation error: expression expected.");
  // The blanks in paragraph 1 are no expression, so the whole command fails there, although the
  // paragraphs around it hold numbers. The caret shows where.
  EXPECT_EQ(doc->Edit.Caret.Par, 1);

  auto division = MakeDoc({"total 5/0 here"});
  division->Edit.Selection.SetRange(0, 6, 0, 9);
  CalculateSelection(*division);
  EXPECT_EQ(division->Edit.Caret.Par, 0);
  // The error offset 3 within "5/0" is added to the selection's start at 6.
  EXPECT_EQ(division->Edit.Caret.Char, 9);
}

// The error quotes the selected text as it stands, carets and all.
TEST_F(CalculateCommandTest, TheErrorQuotesTheTypedTextAsItStands) {
  const std::pair<const char*, const char*> cases[] = {{"1 + 2^b3", "2^b3"}, {"^p5", "^p5"}, {"10 - 3^u", "3^u"}};
  for (const auto& [text, number] : cases) {
    SCOPED_TRACE(text);
    // The script lives as long as the fixture, so messages from the previous text would spoil the
    // count.
    Messages.Presenter.Shown.clear();
    auto doc = MakeDoc({text});
    doc->Edit.Selection.SetRange(0, 0, 0, static_cast<int32_t>(std::string(text).size()));
    CalculateSelection(*doc);
    ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
    // Message text has caret codes of its own, so the comparison is made on the plain text a
    // reader would see; "^b" must come out as two characters and not as formatting.
    EXPECT_EQ(RichMessagePlainText(Messages.Presenter.Shown[0].Text),
              "Calculation error: invalid number \"" + std::string(number) + "\".");
    EXPECT_TRUE(Clipboard.Results.empty());
  }
}

TEST_F(CalculateCommandTest, TheLongestExpressionAroundTheCaretIsSelected) {
  auto doc = MakeDoc({"costs 12 + 30/4 today"});
  // The caret stands inside "30". The search goes both ways from there and takes all of "12 +
  // 30/4", characters 6 to 15, leaving out the words and the blanks next to them.
  doc->Edit.Caret = TDocPos{0, 12, 0, 0};
  doc->Edit.Selection.Clear();
  TCalcContext context;
  ASSERT_TRUE(FindExpressionAtCaret(*doc, context));
  ASSERT_EQ(doc->Edit.Selection.Count(), 1);
  EXPECT_EQ(doc->Edit.Selection.FirstRange()->Start.Char, 6);
  EXPECT_EQ(doc->Edit.Selection.FirstRange()->End.Char, 15);
  auto words = MakeDoc({"nothing to count"});
  words->Edit.Caret = TDocPos{0, 3, 0, 0};
  words->Edit.Selection.Clear();
  // Text without a number offers nothing to evaluate, and the search reports that by its result.
  EXPECT_FALSE(FindExpressionAtCaret(*words, context));
}

}  // namespace
