// Word forms and families: the stems a suffix leaves with English spelling repairs, the forms the
// affix rules make, families from the lists, and the related-words question with its cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LanguageFixture.h"
#include "language/WordForms.h"

using namespace languagetest;

namespace {

bool Holds(const std::vector<AnsiString>& list, const char* word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

bool HoldsForm(const std::vector<TTaggedWord>& list, const char* word) {
  return std::any_of(list.begin(), list.end(), [&](const TTaggedWord& form) { return form.first == word; });
}

TEST(WordForms, SuffixesLeaveStemsWithEnglishRepairs) {
  const struct {
    const char* Word;
    const char* Suffix;
    const char* Stem;
  } cases[] = {{"running", "ing", "run"},      // a doubled consonant
               {"carried", "ed", "carry"},     // "i" back to "y"
               {"wolves", "es", "wolf"},       // "v" back to "f"
               {"knives", "es", "knife"},      // and "fe"
               {"abolition", "tion", "abolish"},
               {"packing", "ing", "pack"},     // "ck"
               {"hoped", "ed", "hope"},        // an "e" put back
               {"agreed", "ed", "agree"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Word);
    std::vector<AnsiString> stems;
    AddSuffixStemVariants(c.Word, c.Suffix, true, stems);
    EXPECT_TRUE(Holds(stems, c.Stem));
  }
  std::vector<AnsiString> none;
  AddSuffixStemVariants("sing", "ing", true, none);  // not longer than the suffix by more than 2
  AddSuffixStemVariants("wolves", "ing", true, none);
  EXPECT_TRUE(none.empty());
  std::vector<AnsiString> french;
  AddSuffixStemVariants("running", "ing", false, french);
  EXPECT_EQ(french, std::vector<AnsiString>{"runn"}) << "the repairs are English";
}

TEST(WordForms, TheRulesMakeTaggedFormsOfFourLettersOrMore) {
  std::vector<TTaggedWord> forms;
  AddWordForms("Arachnophobia", 1033, 7, forms);
  EXPECT_TRUE(HoldsForm(forms, "arachnophobe"));
  EXPECT_TRUE(std::all_of(forms.begin(), forms.end(), [](const TTaggedWord& f) { return f.second == 7; }));

  forms.clear();
  AddWordForms("running", 1033, 1, forms);
  EXPECT_TRUE(HoldsForm(forms, "running"));
  EXPECT_FALSE(HoldsForm(forms, "run")) << "three letters never enter a family";
  EXPECT_TRUE(std::all_of(forms.begin(), forms.end(), [](const TTaggedWord& f) { return f.first.size() >= 4; }));

  forms.clear();
  AddWordForms("unhappiness", 1033, 0, forms);
  EXPECT_TRUE(HoldsForm(forms, "happiness")) << "a prefix cut";
  EXPECT_TRUE(HoldsForm(forms, "happy"));
  SetWordFormPrefixes(false);
  forms.clear();
  AddWordForms("unhappiness", 1033, 0, forms);
  SetWordFormPrefixes(true);
  EXPECT_FALSE(HoldsForm(forms, "happiness"));

  forms.clear();
  AddWordForms("maisons", 1036, 0, forms);
  EXPECT_TRUE(HoldsForm(forms, "maison")) << "French: the plural s";
  forms.clear();
  AddWordForms("Häuser", 1031, 0, forms);
  EXPECT_EQ(forms.size(), 1u) << "a language without rules: the word alone";
}

class WordFamiliesTest : public SpellcheckTest {
protected:
  TOverusedWordsLangData Data{1033};
};

TEST_F(WordFamiliesTest, FormsOfOneWordAreRelatedAndTheAnswerIsCached) {
  EXPECT_TRUE(AreRelatedWords(Data, "shows", "showed", nullptr));
  EXPECT_TRUE(AreRelatedWords(Data, "showing", "shows", nullptr));
  EXPECT_TRUE(AreRelatedWords(Data, "wolves", "wolf", nullptr));
  EXPECT_FALSE(AreRelatedWords(Data, "shows", "house", nullptr));
  ASSERT_EQ(Data.RelatedPairsCache.count("shows/house"), 1u);
  // A second question about the pair is answered from the cache.
  Data.RelatedPairsCache["shows/house"] = 1;
  EXPECT_TRUE(AreRelatedWords(Data, "shows", "house", nullptr));

  // The user's families join words no rule joins, and are followed on.
  Data.CustomFamilies = {"go,went", "went,gone"};
  Data.BuildCustomIndexes();
  std::vector<AnsiString> family;
  CollectWordFamily(Data, "go", family);
  EXPECT_TRUE(Holds(family, "went"));
  EXPECT_TRUE(Holds(family, "gone"));
  EXPECT_EQ(std::count(family.begin(), family.end(), "go"), 1) << "each member once, the word itself too";
  EXPECT_TRUE(AreRelatedWords(Data, "gone", "go", nullptr));

  // A family the user adds joins words answered before as unrelated.
  EXPECT_FALSE(AreRelatedWords(Data, "stroll", "walk", nullptr));
  Data.CustomFamilies.push_back("walk,stroll");
  Data.BuildCustomIndexes();
  EXPECT_TRUE(AreRelatedWords(Data, "stroll", "walk", nullptr));
}

// The forms completions are grouped by: the lists' families, else the suffix rules without
// prefix cutting.
TEST_F(WordFamiliesTest, CompletionFormsComeFromTheListsOrElseFromTheSuffixRules) {
  std::vector<AnsiString> forms = CompletionFamilyForms(Data, "housing");
  EXPECT_TRUE(Holds(forms, "house"));
  forms = CompletionFamilyForms(Data, "unhappiness");
  EXPECT_TRUE(Holds(forms, "unhappy"));
  EXPECT_FALSE(Holds(forms, "happiness")) << "no prefix is cut";
  // A family the lists hold stands for the word: the rules add nothing to it.
  Data.CustomFamilies = {"housing,lodging"};
  Data.BuildCustomIndexes();
  forms = CompletionFamilyForms(Data, "housing");
  EXPECT_TRUE(Holds(forms, "lodging"));
  EXPECT_TRUE(Holds(forms, "house")) << "the custom family alone leaves the rules their say";
}

TEST_F(WordFamiliesTest, WordsOfDifferentCaseClassesAreRelatedOnlyThroughAFamilyList) {
  const struct {
    const char* Text;
    int Class;
  } classes[] = {{"rose", 0}, {"Rose", 1}, {"ROSE", 3}, {"iPhone", 2}, {"42", 0}};
  for (const auto& c : classes) EXPECT_EQ(WordCaseClass(c.Text, 1033), c.Class) << c.Text;

  Package("en", 1033, {"Rose", "roses"});
  TSpellchecker* spellchecker = Checker(1033);
  ASSERT_NE(spellchecker, nullptr);
  EXPECT_TRUE(AreRelatedWords(Data, "rose", "roses", nullptr)) << "without a spellchecker: by their forms";
  EXPECT_FALSE(AreRelatedWords(Data, "Rose", "roses", spellchecker)) << "a name and a common word";
  TOverusedWordsLangData joined(1033);
  joined.CustomFamilies = {"rose,roses"};
  joined.BuildCustomIndexes();
  EXPECT_TRUE(AreRelatedWords(joined, "Rose", "roses", spellchecker));
}

}  // namespace
