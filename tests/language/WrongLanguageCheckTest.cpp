// The wrong-language check on a fake clock: German text marked as English, an English and a
// German spellchecker.
#include "language/WrongLanguageCheck.h"

#include <gtest/gtest.h>

#include "language/AutoSpell.h"
#include "language/SpellMarks.h"
#include "LanguageFixture.h"

using namespace languagetest;

namespace {

class WrongLanguageCheckTest : public DocSpellcheckTest {
protected:
  void SetUp() override {
    DocSpellcheckTest::SetUp();
    Package("en", 1033, {"the", "house", "is", "red", "a", "big", "cat", "sat"});
    Package("de", 1031, {"der", "die", "das", "hund", "ist", "gross", "und", "katze", "haus", "rot"});
    clock.Now = [this] { return Now += Advance; };
    clock.UserIdleFor = [this](uint32_t ms) { return Now - LastAction >= ms; };
    clock.MarkUserAction = [this] { LastAction = Now; };
  }
  // The background pass to its end.
  void RunBackground() {
    RestartAutoSpellcheck(*Doc);
    for (int step = 0; step < 10000 && Doc->BackgroundSpelling == 5; ++step) BackgroundSpellStep(*Doc, 0);
  }
  // Steps until the check ends (or gives up); true with its counts when it ended with them.
  bool RunCheck(TWrongLanguageCheck& check, TWrongLanguageCounts& counts) {
    for (int step = 0; step < 1000 && check.Running(*Doc); ++step) {
      if (check.Step(*Doc, counts)) return true;
      Now += 5000;  // the user stays away
    }
    return false;
  }
  uint32_t Now = 100000, LastAction = 100000, Advance = 0;
  TWrongLanguageClock clock;
};

TEST_F(WrongLanguageCheckTest, GermanTextMarkedAsEnglishIsCountedByEverySpellcheckerWithoutTouchingItsMarks) {
  for (int i = 0; i < 6; ++i) Par("der hund ist gross und die katze", 1033);
  Par("the cat sat", 1033);
  RunBackground();
  ASSERT_EQ(Doc->BackgroundSpelling, 4);
  const int32_t own = TWrongLanguageCheck::OwnMisspellings(*Doc);
  EXPECT_EQ(own, 42);
  TWrongLanguageCheck check(clock);
  ASSERT_TRUE(check.Start(*Doc));
  EXPECT_FALSE(check.Start(*Doc)) << "once per document";
  // Nothing while the user works.
  TWrongLanguageCounts counts;
  EXPECT_FALSE(check.Step(*Doc, counts));
  EXPECT_FALSE(SpellcheckManager().FindSpellchecker(1031, false)->Initialized);
  Now += 5000;
  EXPECT_FALSE(check.Step(*Doc, counts));
  EXPECT_TRUE(SpellcheckManager().FindSpellchecker(1031, false)->Initialized) << "one spellchecker loaded";
  EXPECT_EQ(LastAction, Now) << "loading stamps the user-action time";
  ASSERT_TRUE(RunCheck(check, counts));
  EXPECT_FALSE(check.Running(*Doc));
  EXPECT_EQ(counts.Own, 42);
  EXPECT_EQ(counts.Language, 1031);
  EXPECT_EQ(counts.Best, 3) << "only \"the cat sat\" is foreign to German";
  EXPECT_EQ(counts.Characters, 6 * 32 + 11);
  EXPECT_EQ(TWrongLanguageCheck::OwnMisspellings(*Doc), own) << "the counting leaves the marks alone";
  EXPECT_FALSE(check.Start(*Doc)) << "not again for this document";
}

TEST_F(WrongLanguageCheckTest, TheCountingKeepsToItsBudgetAndFewMisspellingsStartNothing) {
  for (int i = 0; i < 40; ++i) Par("der hund ist gross", 1033);
  RunBackground();
  TWrongLanguageCheck check(clock);
  ASSERT_TRUE(check.Start(*Doc));
  Now += 5000;
  TWrongLanguageCounts counts;
  EXPECT_FALSE(check.Step(*Doc, counts));  // loads German
  Now += 5000;
  // Every reading of the clock moves it on 4 ms: a step counts a few paragraphs only.
  Advance = 4;
  EXPECT_FALSE(check.Step(*Doc, counts));
  Advance = 0;
  EXPECT_TRUE(check.Running(*Doc));
  ASSERT_TRUE(RunCheck(check, counts));
  EXPECT_EQ(counts.Own, 160);
  EXPECT_EQ(counts.Best, 0);

  // A document with nine misspellings: no check.
  ReplaceDocument(true);
  Par("der hund ist gross und die katze ist rot", 1033);
  RunBackground();
  ASSERT_EQ(TWrongLanguageCheck::OwnMisspellings(*Doc), 9);
  EXPECT_FALSE(check.Start(*Doc));
}

}  // namespace
