// The words a user adds to the spellchecker: ignored for the session, or written to a user
// dictionary (a new one made in the user's folder when there is none).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "LanguageFixture.h"
#include "language/SpellcheckLexicon.h"
#include "language/SpellcheckManager.h"
#include "language/StringListEditor.h"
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
  ASSERT_TRUE(spellchecker->AddWordToDictionary("wrod", -1));
  ASSERT_EQ(spellchecker->EditableLexicons.size(), 1u);
  EXPECT_EQ(spellchecker->EditableLexicons[0].FileName, Folder() + "My Dictionary 2.tlx");
  EXPECT_TRUE(std::filesystem::exists(Folder() + "My Dictionary 2.tlx"));
  EXPECT_EQ(spellchecker->CheckSpelling("wrod", nullptr, 1033, nullptr, true), crCorrect);
  EXPECT_NE(testsupport::ReadFileBytes(Folder() + "My Dictionary 2.tlx").find("wrod"), std::string::npos)
      << "written as soon as it is added";
  // A dictionary index the spellchecker does not have adds nothing.
  EXPECT_FALSE(spellchecker->AddWordToDictionary("other", 3));
  EXPECT_EQ(spellchecker->CheckSpelling("other", nullptr, 1033, nullptr, true), crMisspelt);
  // The added word is written when the dictionary is let go.
  spellchecker->Unload();
  EXPECT_NE(testsupport::ReadFileBytes(Folder() + "My Dictionary 2.tlx").find("wrod"), std::string::npos);
}

// A word removed or added in the dictionary's list editor is in the file as soon as the editor
// closes with OK; Cancel leaves the file as it was.
TEST_F(UserDictionariesTest, AnEditedDictionaryIsWrittenWhenTheEditorCloses) {
  Package("en", 1033, {"the", "house"});
  TSpellchecker* spellchecker = Checker(1033);
  ASSERT_NE(spellchecker, nullptr);
  ASSERT_TRUE(spellchecker->AddWordToDictionary("wrod", -1));
  ASSERT_TRUE(spellchecker->AddWordToDictionary("blarg", 0));
  const std::string file = spellchecker->EditableLexicons[0].FileName;
  struct TEditor : TStringListDialog {
    bool Answer = true;
    bool Edit(TStringListRequest& request) override {
      std::erase(*request.List, AnsiString("wrod"));
      request.List->push_back("zorbly");
      return Answer;
    }
  } editor;
  RegisterStringListDialog(&editor);
  editor.Answer = false;
  EXPECT_FALSE(spellchecker->EditDictionary(0, ""));
  EXPECT_EQ(testsupport::ReadFileBytes(file), "blarg\r\nwrod\r\n") << "Cancel changes nothing";
  editor.Answer = true;
  EXPECT_TRUE(spellchecker->EditDictionary(0, ""));
  RegisterStringListDialog(nullptr);
  const std::string written = testsupport::ReadFileBytes(file);
  EXPECT_EQ(written.find("wrod"), std::string::npos) << written;
  EXPECT_NE(written.find("blarg"), std::string::npos) << written;
  EXPECT_NE(written.find("zorbly"), std::string::npos) << written;
  EXPECT_EQ(spellchecker->CheckSpelling("wrod", nullptr, 1033, nullptr, true), crMisspelt);
  EXPECT_EQ(spellchecker->CheckSpelling("zorbly", nullptr, 1033, nullptr, true), crCorrect);
}

// Clearing the ignored words makes an ignored word misspelt again (the cached answer goes too)
// and leaves the user dictionary alone.
TEST_F(UserDictionariesTest, ClearingTheIgnoredWordsMakesThemMisspeltAgain) {
  Package("en", 1033, {"the", "house"});
  TSpellchecker* spellchecker = Checker(1033);
  ASSERT_NE(spellchecker, nullptr);
  EXPECT_FALSE(SpellcheckManager().HasIgnoredWords());
  spellchecker->IgnoreWord("teh");
  ASSERT_TRUE(spellchecker->AddWordToDictionary("wrod", -1));
  EXPECT_EQ(spellchecker->CheckSpelling("teh", nullptr, 1033, nullptr, true), crCorrect);
  EXPECT_TRUE(SpellcheckManager().HasIgnoredWords());
  SpellcheckManager().ClearIgnoredWords();
  EXPECT_FALSE(SpellcheckManager().HasIgnoredWords());
  EXPECT_EQ(spellchecker->CheckSpelling("teh", nullptr, 1033, nullptr, true), crMisspelt);
  EXPECT_EQ(spellchecker->CheckSpelling("wrod", nullptr, 1033, nullptr, true), crCorrect);
}

// A package of the program's read-only folder: the user's dictionary, the settings naming it and
// the word cache go to the user's own folder (nothing beside the package is made or rewritten),
// and the next start finds the dictionary there.
TEST_F(UserDictionariesTest, ASystemPackageKeepsTheUsersDictionarySettingsAndCacheInTheUsersFolder) {
  namespace fs = std::filesystem;
  const fs::path system = Dir / "system", user = Dir / "user";
  fs::create_directories(system);
  fs::create_directories(user);
  testsupport::WriteFileBytes(system / "en.zlx", MakeLexiconBytes({"the", "house"}, 1033));
  testsupport::WriteFileBytes(system / "en.qsc", SettingsText(1033, {"en.zlx"}));
  const auto contents = [](const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      files[entry.path().filename().string()] = testsupport::ReadFileBytes(entry.path());
    return files;
  };
  const auto shipped = contents(system);
  const auto restart = [&] {
    FreeSpellcheckGlobals();
    SetSpellcheckFolders({user.string() + "/", system.string() + "/"});
  };
  restart();
  TSpellchecker* spellchecker = Checker(1033);
  ASSERT_NE(spellchecker, nullptr);
  EXPECT_TRUE(spellchecker->SystemPackage);
  ASSERT_TRUE(spellchecker->AddWordToDictionary("wrod", -1));
  ASSERT_EQ(spellchecker->EditableLexicons.size(), 1u);
  EXPECT_EQ(spellchecker->EditableLexicons[0].FileName, user.string() + "/My Dictionary 1.tlx");
  EXPECT_EQ(spellchecker->CheckSpelling("wrod", nullptr, 1033, nullptr, true), crCorrect);
  spellchecker->WaitForZidadUvudLoad();
  spellchecker->ZidadUvudWords.Add("house", 2);
  spellchecker->ZidadUvudPhrases.Add("the house", 1);
  restart();  // the program ends: dictionary, settings and cache are written

  EXPECT_EQ(contents(system), shipped) << "the package's folder is left as it was";
  EXPECT_NE(testsupport::ReadFileBytes(user / "My Dictionary 1.tlx").find("wrod"), std::string::npos);
  EXPECT_TRUE(fs::exists(user / "en.qsu"));
  EXPECT_TRUE(fs::exists(user / "en.cache"));

  spellchecker = Checker(1033);
  ASSERT_NE(spellchecker, nullptr);
  ASSERT_EQ(spellchecker->EditableLexicons.size(), 1u);
  EXPECT_EQ(spellchecker->EditableLexicons[0].FileName, user.string() + "/My Dictionary 1.tlx");
  EXPECT_EQ(spellchecker->CheckSpelling("wrod", nullptr, 1033, nullptr, true), crCorrect);
  spellchecker->WaitForZidadUvudLoad();
  EXPECT_EQ(spellchecker->ZidadUvudWords.Count(), 1) << "the cache is read back from the user's folder";
  // A package that the user installed in the own folder still keeps its settings beside it.
  FreeSpellcheckGlobals();
  SetSpellcheckFolders({Folder()});
  Package("fr", 1036, {"maison"});
  TSpellchecker* own = Checker(1036);
  ASSERT_NE(own, nullptr);
  EXPECT_FALSE(own->SystemPackage);
  ASSERT_TRUE(own->AddWordToDictionary("mot", -1));
  FreeSpellcheckGlobals();
  EXPECT_NE(testsupport::ReadFileBytes(Folder() + "fr.qsc").find("My Dictionary 1.tlx"), std::string::npos);
}

}  // namespace
