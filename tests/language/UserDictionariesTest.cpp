// The words a user adds to the spellchecker: ignored for the session, or written to a user
// dictionary (a new one made in the user's folder when there is none).
#include <gtest/gtest.h>

#include <filesystem>

#include "LanguageFixture.h"
#include "language/SpellcheckLexicon.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"

using namespace languagetest;

namespace {

class UserDictionariesTest : public SpellcheckTest {};

TEST_F(UserDictionariesTest, AnIgnoredOrAddedWordIsCorrectAndANewDictionaryIsMadeWhenNoneExists) {
  Package("en", 1033, {"the", "house"});
  TSpellchecker* spellchecker = Checker(1033);
  ASSERT_NE(spellchecker, nullptr);
  ASSERT_TRUE(spellchecker->EditableLexicons.empty());
  EXPECT_EQ(spellchecker->CheckSpelling("teh", nullptr, 1033, nullptr, true), crMisspelt);
  spellchecker->IgnoreWord("teh");
  EXPECT_EQ(spellchecker->CheckSpelling("teh", nullptr, 1033, nullptr, true), crCorrect)
      << "the cached answer went with the ignore";

  // No user dictionary yet: "My Dictionary 1.tlx" is made (a file of that name already there
  // makes it the second).
  Write("My Dictionary 1.tlx", "taken\n");
  EXPECT_EQ(spellchecker->CheckSpelling("wrod", nullptr, 1033, nullptr, true), crMisspelt);
  ASSERT_TRUE(spellchecker->AddWordToDictionary("wrod", -1, Folder()));
  ASSERT_EQ(spellchecker->EditableLexicons.size(), 1u);
  EXPECT_EQ(spellchecker->EditableLexicons[0].FileName, Folder() + "My Dictionary 2.tlx");
  EXPECT_TRUE(std::filesystem::exists(Folder() + "My Dictionary 2.tlx"));
  EXPECT_EQ(spellchecker->CheckSpelling("wrod", nullptr, 1033, nullptr, true), crCorrect);
  // A dictionary index the spellchecker does not have adds nothing.
  EXPECT_FALSE(spellchecker->AddWordToDictionary("other", 3, Folder()));
  EXPECT_EQ(spellchecker->CheckSpelling("other", nullptr, 1033, nullptr, true), crMisspelt);
  // The added word is written when the dictionary is let go.
  spellchecker->Unload();
  EXPECT_NE(testsupport::ReadFileBytes(Folder() + "My Dictionary 2.tlx").find("wrod"), std::string::npos);
}

}  // namespace
