// The language chooser's lines and answers, and the font scaling's range and answer.
#include <gtest/gtest.h>

#include <vector>

#include "core/LangManager.h"
#include "core/Options.h"
#include "core/Types.h"
#include "dialogs/ChooseLangModel.h"
#include "dialogs/ScaleFontModel.h"

namespace {

// The language chooser and the font scaling are tested through their models, which read and write
// process-wide options and the recent-language history. Each test starts with 1036 and 1033 as
// recent languages, and TearDown restores what was saved, so accepted choices do not leak into
// other tests. The history is set before a model is built, because its lines begin with the recent
// languages. Select then picks a line, and Accept gives the answer and records the choice.
class LanguageDialogsModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    SavedOptions = Options();
    SavedHistory = LangManager().History;
    LangManager().History = {1036, 1033};
  }
  void TearDown() override {
    LangManager().History = SavedHistory;
    Options() = SavedOptions;
  }
  // Gives the first match, as a language may stand among the recent ones and again further down;
  // -1 when no line has it.
  static int LineOf(const TChooseLangModel& model, uint32_t language) {
    for (size_t i = 0; i < model.Lines().size(); ++i)
      if (model.Lines()[i].Language == language) return static_cast<int>(i);
    return -1;
  }
  TOptions SavedOptions;
  std::vector<uint32_t> SavedHistory;
};

TEST_F(LanguageDialogsModelTest, RecentLanguagesFirstThenNoLanguageThenAll) {
  const TChooseLangModel offered(1031, clOfferNoLanguage);
  ASSERT_GT(offered.Lines().size(), 3u);
  EXPECT_EQ(offered.Lines()[0].Language, 1036u);
  EXPECT_FALSE(offered.Lines()[0].Separator);
  EXPECT_EQ(offered.Lines()[1].Language, 1033u);
  EXPECT_TRUE(offered.Lines()[1].Separator) << "a line under the last recent language";
  EXPECT_EQ(offered.Lines()[2].Language, 1024u);
  EXPECT_EQ(offered.Chosen(), 1031);
  const TChooseLangModel plain(1033, 0);
  EXPECT_EQ(LineOf(plain, 1024), -1) << "no language only when offered";
  EXPECT_EQ(plain.Selected(), 1) << "the first line of the language given";
  // A language none of the lists holds is added at the end and chosen.
  const TChooseLangModel odd(0x7F7F, 0);
  EXPECT_EQ(odd.Lines().back().Language, 0x7F7Fu);
  EXPECT_EQ(odd.Selected(), static_cast<int>(odd.Lines().size()) - 1);
  // An undefined language gets no line of its own, unlike the unknown 0x7F7F, so nothing is
  // selected.
  const TChooseLangModel none(kUndefined, 0);
  EXPECT_EQ(none.Selected(), -1);
  EXPECT_EQ(none.Chosen(), kUndefined);
}

TEST_F(LanguageDialogsModelTest, OkAnswersAChangeOrWithFlag2TheSameLanguage) {
  struct TCase {
    int32_t Initial;
    uint8_t Flags;
    uint32_t Chosen;
    bool Answer;
  };
  // Choosing the initial language again answers false unless clReportSame is set; another choice
  // answers true without it.
  const TCase cases[] = {
      {1033, 0, 1033, false},
      {1033, clReportSame, 1033, true},
      {1033, clOfferNoLanguage, 1024, true},
      {1036, 0, 1033, true},
  };
  for (const TCase& c : cases) {
    // The previous case's Accept moved its choice to the front, so the history is reset before the
    // next model is built.
    LangManager().History = {1036, 1033};
    TChooseLangModel model(c.Initial, c.Flags);
    model.Select(LineOf(model, c.Chosen));
    int32_t language = c.Initial;
    EXPECT_EQ(model.Accept(language), c.Answer) << c.Initial << " " << int(c.Flags) << " " << c.Chosen;
    EXPECT_EQ(language, c.Answer ? static_cast<int32_t>(c.Chosen) : c.Initial);
    // The choice stands first among the recent languages, the rest after it.
    ASSERT_FALSE(LangManager().History.empty());
    // This holds for the first case too: the choice is recorded even where Accept answers false.
    EXPECT_EQ(LangManager().History.front(), c.Chosen);
    const TChooseLangModel next(c.Initial, c.Flags);
    EXPECT_EQ(next.Lines().front().Language, c.Chosen);
  }
  // Nothing chosen answers nothing and changes no history.
  TChooseLangModel model(1033, 0);
  model.Select(-1);
  int32_t language = 1033;
  // Set after the model is built and without 1033, so anything Accept stored would show.
  LangManager().History = {1036};
  EXPECT_FALSE(model.Accept(language));
  EXPECT_EQ(LangManager().History, std::vector<uint32_t>{1036});
}

TEST_F(LanguageDialogsModelTest, FontScalingTakesOneToAThousandAndAHundredScalesNothing) {
  // 150 is none of the typed values, so a changed option proves that Accept stored the number.
  Options().Internal.LastFntScaleFactor = 150;
  struct TCase {
    const char* Typed;
    const char* Refusal;  // "" taken
    bool Result;
  };
  // A percent sign may follow, with or without a space. Numbers outside 1 to 1000 and text that is
  // no number are refused with different messages, while 100 is accepted but yields no scaling.
  const TCase cases[] = {
      {"100", "", false},
      {"100 %", "", false},
      {"1", "", true},
      {"1000%", "", true},
      {"1001", "The number must be between 1% and 1000%.", false},
      {"0", "The number must be between 1% and 1000%.", false},
      {"", "The specified number is invalid.", false},
      {"12a", "The specified number is invalid.", false},
  };
  for (const TCase& c : cases) {
    TScaleFontModel model;
    EXPECT_EQ(model.Percent(), 150) << "the last percentage to start with";
    model.SetText(c.Typed);
    EXPECT_EQ(model.Refusal(), c.Refusal) << c.Typed;
    const bool accepted = model.Accept();
    EXPECT_EQ(accepted, std::string(c.Refusal).empty()) << c.Typed;
    int32_t percent = -1;
    // Result is asked only after an accepted entry; the && skips it otherwise.
    EXPECT_EQ(accepted && model.Result(percent), c.Result) << c.Typed;
    if (c.Result) {
      EXPECT_EQ(percent, model.Percent());
    }
    // An accepted 100 is remembered although it scales nothing; a refused entry leaves 150 in
    // place.
    EXPECT_EQ(Options().Internal.LastFntScaleFactor, accepted ? model.Percent() : 150) << c.Typed;
    // The next case's model must again start from 150.
    Options().Internal.LastFntScaleFactor = 150;
  }
}

}  // namespace
