#include <gtest/gtest.h>

#include "TypingFixture.h"
#include "editing/EditingServices.h"
#include "editing/SmartSpacing.h"

using namespace typingtest;

namespace {

class SmartSpacingTest : public TypingTest {
protected:
  void SetUp() override {
    TypingTest::SetUp();
    for (int c : std::initializer_list<int>{'(', '[', 0x93}) Rules.Opening[c] = 1;
    for (int c : std::initializer_list<int>{')', ']', '.', ',', ';', ':', '!', '?', 0x94}) Rules.Closing[c] = 1;
  }
  // The fix at the "|" of the text.
  TSpacingFix FixAt(const std::string& marked) {
    const size_t at = marked.find('|');
    std::string text = marked;
    text.erase(at, 1);
    Doc = std::make_unique<TDoc>(true);
    SetText({text});
    TPar& par = *Doc->ParAt(0);
    return DecideSpacingFix(GetSpacingContext(par, static_cast<int32_t>(at), Rules), Rules);
  }

  TAutoCorrectRuleSet Rules;
};

TEST_F(SmartSpacingTest, WordsMeetWithOneSpaceAndPunctuationWithNone) {
  struct Case {
    const char* text;
    bool add;
    int32_t before, after;
  } cases[] = {
      {"word|paste", true, 0, 0},      // a word pasted after a word
      {"word|(x)", true, 0, 0},        // a word and an opening character
      {"word|.", false, 0, 0},         // a closing character touches the word
      {"(|word", false, 0, 0},         // after an opening character
      {"|word", false, 0, 0},          // paragraph start
      {"word|", false, 0, 0},          // paragraph end
      {"a | b", false, 0, 1},          // a deleted word between two spaces: one stays
      {"a|  b", false, 0, 1},          // no spaces before: one of those after stays
      {"a   | b", false, 2, 1},        // spaces on both sides: the first before stays
      {"a |.", false, 1, 0},           // no space before a closing character
      {"( | x", false, 1, 1},          // nor after an opening one
      {"x | ", false, 1, 1},           // nor at the paragraph end
      {"12|:30", false, 0, 0},         // a time separator between digits closes
      {"12:|30", false, 0, 0},         // and opens
  };
  for (const Case& c : cases) {
    const TSpacingFix fix = FixAt(c.text);
    EXPECT_EQ(fix.AddSpace, c.add) << c.text;
    EXPECT_EQ(fix.RemoveBefore, c.before) << c.text;
    EXPECT_EQ(fix.RemoveAfter, c.after) << c.text;
  }
}

TEST_F(SmartSpacingTest, TwoSpacesStayAfterASentenceEndWhenTheLanguageKeepsThem) {
  EXPECT_EQ(FixAt("end. | next").RemoveAfter, 1);
  Rules.TwoSpacesAfterSentence = true;
  const TSpacingFix fix = FixAt("end. | next");
  EXPECT_EQ(fix.RemoveBefore + fix.RemoveAfter, 0);
  // Not after a word that ends no sentence, and three spaces still lose one.
  EXPECT_EQ(FixAt("end | next").RemoveAfter, 1);
  EXPECT_EQ(FixAt("end.  | next").RemoveBefore + FixAt("end.  | next").RemoveAfter, 2);
}

TEST_F(SmartSpacingTest, QuotesResolveByContextAndQuoteStyle) {
  // A straight quote after a space opens, after a word closes.
  EXPECT_FALSE(FixAt("say \"|word\"").AddSpace);
  EXPECT_FALSE(FixAt("say \"word|\"").AddSpace);
  // Touching a word, it closes.
  EXPECT_FALSE(FixAt("say|\"word\"").AddSpace);
  // Single curly quotes count as double ones.
  EXPECT_FALSE(FixAt("\x91|word").AddSpace);
  // Quote style 2: the opening curly double quote closes too.
  Rules.QuoteStyle = 2;
  EXPECT_FALSE(FixAt("word|\x93").AddSpace);
  Rules.QuoteStyle = 0;
  EXPECT_TRUE(FixAt("word|\x93").AddSpace);
  // Quote style 3: the guillemets swap roles.
  Rules.Opening[0xAB] = 1;
  Rules.Closing[0xBB] = 1;
  EXPECT_TRUE(FixAt("word|\xab").AddSpace);
  Rules.QuoteStyle = 3;
  EXPECT_FALSE(FixAt("word|\xab").AddSpace);
}

TEST_F(SmartSpacingTest, TheBuiltInRulesHaveEmptySetsAndOneSpace) {
  const TAutoCorrectRuleSet& rules = AutoCorrectRules().RulesFor(0x0409);
  EXPECT_EQ(rules.QuoteStyle, 0);
  EXPECT_FALSE(rules.TwoSpacesAfterSentence);
  for (int c = 0; c < 256; ++c) EXPECT_FALSE(rules.Opening[c] || rules.Closing[c]) << c;
}

}  // namespace
