// The hyphenation module the build makes from Debian's patterns: English words break where
// libhyphen breaks them with the same patterns.
#include <gtest/gtest.h>
#include <hyphen.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/DataLocations.h"
#include "language/HyphManager.h"
#include "language/LangHyphData.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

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

namespace {

// The breaks of a word written with "-" at each (letters before each break).
std::vector<int32_t> BreaksOf(const std::string& hyphenated) {
  std::vector<int32_t> breaks;
  int32_t letters = 0;
  for (const char c : hyphenated) {
    if (c == '-') breaks.push_back(letters);
    else ++letters;
  }
  return breaks;
}

std::vector<std::string> HyphenationListLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::istringstream text(testsupport::ReadFileBytes(file));
  for (std::string line; std::getline(text, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// Over the words of long real English text (tests/data/language, with libhyphen's answer for
// Debian's en-US patterns recorded beside them), the module never breaks a word where libhyphen
// has no point, apart from the words recorded in hyphenation-known-differences.txt: words of no
// word list the module's exceptions are made from (names, chemical and other rare terms, words
// run together in the source), which the program's own syllable rule and pattern correction
// break. Breaks it leaves out are allowed: that procedure is deliberately more careful than the
// patterns alone.
TEST(BuiltHyphenationModule, RealTextWordsNeverBreakWhereLibhyphenHasNoPoint) {
  InitProgramLocation();
  THyphManager manager(HyphenationModuleFile(), nullptr);
  ASSERT_TRUE(manager.ModuleLoaded);
  const TLangHyphData& english = manager.GetLangHyphData(1033);
  const std::filesystem::path folder = testsupport::DataDir() / "language";
  const std::vector<std::string> words = HyphenationListLines(folder / "hyphenation-words.txt");
  const std::vector<std::string> reference = HyphenationListLines(folder / "libhyphen-en_US.txt");
  const std::vector<std::string> known = HyphenationListLines(folder / "hyphenation-known-differences.txt");
  ASSERT_EQ(words.size(), reference.size());
  ASSERT_GT(words.size(), 5000u);
  std::vector<std::string> wrong;
  size_t broken = 0, knownMet = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    std::vector<int32_t> ours;
    HyphenateWordPositions(english, words[i], ours);
    const std::vector<int32_t> theirs = BreaksOf(reference[i]);
    broken += !ours.empty();
    for (const int32_t at : ours)
      if (!std::binary_search(theirs.begin(), theirs.end(), at)) {
        if (std::binary_search(known.begin(), known.end(), words[i])) {
          ++knownMet;
          break;
        }
        std::string shown = words[i];
        for (auto it = ours.rbegin(); it != ours.rend(); ++it) shown.insert(static_cast<size_t>(*it), 1, '-');
        wrong.push_back(shown + " (libhyphen: " + reference[i] + ")");
        break;
      }
  }
  std::string list;
  for (const std::string& word : wrong) list += "\n  " + word;
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " words break where libhyphen has no point:" << list;
  EXPECT_EQ(knownMet, known.size()) << "a recorded difference is gone: take it off the list";
  EXPECT_GT(broken, words.size() / 2) << "most words of five letters and more break somewhere";
}

}  // namespace
