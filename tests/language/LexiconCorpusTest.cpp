// The program's own English (United States) lexicons against hunspell's en_US over the words of
// long real English text (tests/data/language, hunspell's answer recorded beside them): every
// word hunspell accepts is correct for the program too.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/DataLocations.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "LanguageFixture.h"
#include "support/Fixtures.h"

using namespace languagetest;

namespace {

std::vector<std::string> LexiconListLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::istringstream text(testsupport::ReadFileBytes(file));
  for (std::string line; std::getline(text, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

class LexiconCorpusTest : public SpellcheckTest {
protected:
  void SetUp() override {
    SpellcheckTest::SetUp();
    InitProgramLocation();
    SetSpellcheckFolders({SystemSpellcheckFolder()});
  }
};

TEST_F(LexiconCorpusTest, EveryWordHunspellAcceptsInRealTextIsCorrect) {
  TSpellchecker* english = Checker(1033);
  ASSERT_NE(english, nullptr) << SystemSpellcheckFolder();
  ASSERT_FALSE(english->UsesHunspell) << "the program's own engine and lexicons";
  const std::filesystem::path folder = testsupport::DataDir() / "language";
  const std::vector<std::string> accepted = LexiconListLines(folder / "hunspell-en_US-accepted.txt");
  ASSERT_GT(accepted.size(), 5000u);
  std::vector<std::string> rejected;
  for (const std::string& word : accepted)
    if (english->CheckSpelling(word, nullptr, 1033, nullptr, false) != crCorrect) rejected.push_back(word);
  std::string list;
  for (const std::string& word : rejected) list += " " + word;
  EXPECT_TRUE(rejected.empty()) << rejected.size() << " words hunspell accepts are misspelt here:" << list;
  // The long words that were underlined.
  for (const char* word : {"Internationalization", "internationalization", "interoperability", "Interoperability"})
    EXPECT_EQ(english->CheckSpelling(word, nullptr, 1033, nullptr, false), crCorrect) << word;
  // A plain misspelling is still one.
  EXPECT_EQ(english->CheckSpelling("interoperabilty", nullptr, 1033, nullptr, false), crMisspelt);
}

}  // namespace
