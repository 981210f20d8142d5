// The hyphenation module the build makes from Debian's patterns: English words break where
// libhyphen breaks them with the same patterns.
#include <gtest/gtest.h>
#include <hyphen.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/DataLocations.h"
#include "language/HyphManager.h"
#include "language/LangHyphData.h"

namespace {

std::vector<int32_t> LibhyphenBreaks(HyphenDict* dict, const std::string& word) {
  std::vector<char> hyphens(word.size() + 5, '0');
  char** rep = nullptr;
  int* pos = nullptr;
  int* cut = nullptr;
  hnj_hyphen_hyphenate2(dict, word.c_str(), static_cast<int>(word.size()), hyphens.data(), nullptr, &rep, &pos, &cut);
  EXPECT_EQ(rep, nullptr) << word << ": no English pattern changes letters";
  const int left = dict->lhmin > 0 ? dict->lhmin : 2, right = dict->rhmin > 0 ? dict->rhmin : 2;
  std::vector<int32_t> breaks;
  for (size_t i = 0; i + 1 < word.size(); ++i) {
    const auto letters = static_cast<int32_t>(i + 1);
    if ((hyphens[i] & 1) && letters >= left && letters <= static_cast<int32_t>(word.size()) - right)
      breaks.push_back(letters);
  }
  return breaks;
}

TEST(BuiltHyphenationModule, EnglishWordsBreakWhereLibhyphenBreaksThem) {
  InitProgramLocation();  // the tests' folder lies beside the program's
  const std::filesystem::path module = HyphenationModuleFile();
  ASSERT_TRUE(std::filesystem::exists(module)) << module;
  THyphManager manager(module, nullptr);
  ASSERT_TRUE(manager.ModuleLoaded);
  const TLangHyphData& english = manager.GetLangHyphData(1033);
  ASSERT_TRUE(english.HasModuleData);
  EXPECT_GT(english.Patterns.Count(), 4000u);
  EXPECT_GT(english.ExceptionWords.size(), 1000u);
  HyphenDict* dict = hnj_hyphen_load("/usr/share/hyphen/hyph_en_US.dic");
  ASSERT_NE(dict, nullptr);
  int broken = 0;
  for (const char* word : {"hyphenation", "computer", "algorithm", "development", "international", "information",
                           "beautiful", "document", "processor", "language", "constitution", "table",
                           "paragraph", "structure", "university", "photograph", "dictionary", "communication",
                           "responsibility", "extraordinary", "mathematics", "everything", "government",
                           "environment", "significant", "abolition", "arachnophobia", "encyclopedia",
                           "characteristic", "misunderstanding", "telephone", "consideration"}) {
    SCOPED_TRACE(word);
    std::vector<int32_t> ours;
    HyphenateWordPositions(english, word, ours);
    const std::vector<int32_t> theirs = LibhyphenBreaks(dict, word);
    EXPECT_EQ(ours, theirs);
    broken += !ours.empty();
  }
  hnj_hyphen_free(dict);
  EXPECT_GT(broken, 25) << "long words break";
}

}  // namespace
