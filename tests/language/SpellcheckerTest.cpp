#include <gtest/gtest.h>

#include <filesystem>

#include "core/LangCase.h"
#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "language/AutocorrectRules.h"
#include "language/SpellcheckLexicon.h"
#include "language/Spellchecker.h"
#include "language/ZidadUvudCache.h"
#include "LanguageFixture.h"
#include "support/ScriptedAutocorrectRules.h"

using namespace languagetest;

namespace {

class SpellcheckerTest : public SpellcheckTest {
protected:
  void SetUp() override {
    SpellcheckTest::SetUp();
    SetMessagePresenter(&Messages);
  }
  void TearDown() override {
    SpellcheckTest::TearDown();
    SetMessagePresenter(nullptr);
  }
  uint8_t Check(TSpellchecker* s, const std::string& word, TSuggestions* suggestions = nullptr) {
    return s->CheckSpelling(word, nullptr, s->Language, suggestions, false);
  }
  TScriptedMessagePresenter Messages;
};

}  // namespace

TEST_F(SpellcheckerTest, CaseRuleOfTheExactProbe) {
  Package("names", 1033, {"Paris", "london", "NASA", "house"});
  TSpellchecker* s = Checker(1033);
  ASSERT_NE(s, nullptr);
  struct Case {
    const char* word;
    uint8_t result;
  };
  const Case cases[] = {
      {"Paris", crCorrect}, {"PARIS", crCorrect}, {"paris", crMisspelt}, {"pArIs", crMisspelt},
      {"london", crCorrect}, {"London", crCorrect}, {"LONDON", crCorrect}, {"lOnDoN", crMisspelt},
      {"NASA", crCorrect},   {"Nasa", crMisspelt},  {"nasa", crMisspelt},
  };
  for (const Case& c : cases) EXPECT_EQ(Check(s, c.word), c.result) << c.word;
  // Without the case rule any case is accepted.
  Options().SpellFlags2 &= ~sfCaseRule;
  EXPECT_EQ(Check(s, "paris"), crCorrect);
}

TEST_F(SpellcheckerTest, LanguageRulesAroundTheProbe) {
  Package("en", 1033, {"John", "book", "books", "the", "McDonald", "irregardless", "it"});
  Write("user.tlx", "# my words\r\n\r\n-irregardless\r\n");
  Write("en.qsc", SettingsText(1033, {"en.zlx"}, {"user.tlx"}));
  Package("de", 2055, {"Stra\xDF" "e"});
  TSpellchecker* en = Checker(1033);
  TSpellchecker* ch = Checker(2055);
  ASSERT_NE(en, nullptr);
  ASSERT_NE(ch, nullptr);
  struct Case {
    TSpellchecker* checker;
    const char* word;
    uint8_t result;
  };
  const Case cases[] = {
      {en, "MMXXV", crCorrect},   {en, "MMDI", crMisspelt},      {en, "mmxxv", crMisspelt},
      {en, "1.5-2", crCorrect},   {en, "1,5", crMisspelt},       {en, "&", crCorrect},
      {en, "John's", crCorrect},  {en, "JOHN'S", crCorrect},     {en, "John'S", crMisspelt},
      {en, "it't", crMisspelt},   {en, "McDONALD", crCorrect},   {en, "irregardless", crMisspelt},
      {ch, "Strasse", crCorrect}, {ch, "Strassen", crMisspelt},
  };
  for (const Case& c : cases) EXPECT_EQ(Check(c.checker, c.word), c.result) << c.word;
  TSuggestions suggestions;
  EXPECT_EQ(Check(en, "John'S", &suggestions), crMisspelt);
  ASSERT_FALSE(suggestions.empty());
  EXPECT_EQ(suggestions[0], "John's");
  EXPECT_EQ(Check(en, "irregardless", &suggestions), crMisspelt);
  for (const AnsiString& s : suggestions) EXPECT_NE(LangLowerCase(s), "irregardless");
  // Ignore All lasts until the program ends.
  EXPECT_EQ(Check(en, "zzyzx"), crMisspelt);
  en->IgnoreAllList->AddWord("zzyzx");
  EXPECT_EQ(Check(en, "zzyzx"), crCorrect);
}

TEST_F(SpellcheckerTest, SuggestionsFromTheCandidateSteps) {
  Package("en", 1033,
          {"the", "etc.", "basically", "copies", "phone", "blue", "car", "cat", "ness", "inflammatory", "end",
           "then", "hello", "world", "walked", "cot", "cut", "coat"});
  TSpellchecker* s = Checker(1033);
  ASSERT_NE(s, nullptr);
  struct Case {
    const char* word;
    const char* expected;  // among the suggestions
    const char* never;     // never among them
  };
  const Case cases[] = {
      {"Teh", "The", nullptr},       {"TEH", "THE", nullptr},
      {"ect.", "etc.", nullptr},     {"basicly", "basically", nullptr},
      {"copys", "copies", nullptr},  {"Fone", "Phone", nullptr},
      {"bluecar", "blue car", nullptr}, {"catness", nullptr, "cat ness"},
      {"end.Then", "end. Then", nullptr}, {"Hello!world", "Hello! World", nullptr},
      {"wlaked", "walked", nullptr}, {"cxt", "cot", "coat"},
      {"antiinflammatory", "anti-inflammatory", nullptr},
  };
  for (const Case& c : cases) {
    TSuggestions suggestions;
    EXPECT_EQ(Check(s, c.word, &suggestions), crMisspelt) << c.word;
    EXPECT_LE(suggestions.size(), 6u) << c.word;
    if (c.expected) {
      EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), c.expected), suggestions.end()) << c.word;
    }
    if (c.never) {
      EXPECT_EQ(std::find(suggestions.begin(), suggestions.end(), c.never), suggestions.end()) << c.word;
    }
  }
}

TEST_F(SpellcheckerTest, SettingsLexiconsAndTheRetainQuestion) {
  Package("en", 1033, {"house"});
  Write("en.qsc", SettingsText(1033, {"en.zlx", "../outside.zlx", "missing.zlx"}, {"mine.tlx"}));
  // Lexicons load from the last: "missing.zlx" is dropped, "outside.zlx" kept for a later attempt.
  Messages.Click(mbkNo);
  Messages.Click(mbkYes);
  TSpellchecker* s = Checker(1033);
  ASSERT_NE(s, nullptr);
  // The names are cut to file names inside the folder; the missing user dictionary is made.
  ASSERT_EQ(s->FixedLexicons.size(), 2u);
  EXPECT_EQ(s->FixedLexicons[0].FileName, Folder() + "en.zlx");
  EXPECT_EQ(s->FixedLexicons[1].FileName, Folder() + "outside.zlx");
  EXPECT_TRUE(std::filesystem::exists(Dir / "mine.tlx"));
  EXPECT_TRUE(s->SettingsModified);
  ASSERT_EQ(Messages.Shown.size(), 2u);
  EXPECT_EQ(s->FixedLexicons[1].Lexicon, nullptr);
  EXPECT_NE(Messages.Shown[0].Text.find("Error loading spellcheck dictionary"), std::string::npos);
}

TEST_F(SpellcheckerTest, SharedLexiconsAndUserDictionariesAreWrittenBackClean) {
  Package("en", 1033, {"house"}, {"common.tlx"});
  Package("gb", 2057, {"colour"}, {"common.tlx"});
  Write("common.tlx", "; comment\r\n\r\nzebra\r\nalpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi\r\n");
  TSpellchecker* us = Checker(1033);
  TSpellchecker* gb = Checker(2057);
  ASSERT_TRUE(us && gb);
  EXPECT_EQ(us->EditableLexicons[0].Lexicon, gb->EditableLexicons[0].Lexicon);
  EXPECT_EQ(us->EditableLexicons[0].Lexicon->RefCount, 2);
  EXPECT_EQ(us->MaxPhraseSpaces, 11);
  us->Unload();
  EXPECT_NE(testsupport::ReadFileBytes(Dir / "common.tlx").find("; comment"), std::string::npos);
  gb->Unload();
  EXPECT_EQ(testsupport::ReadFileBytes(Dir / "common.tlx"),
            "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi\r\nzebra\r\n");
}

TEST_F(SpellcheckerTest, OwnLexiconPairsReplaceTheListedLexicons) {
  Write("english.zlx", MakeLexiconBytes({"house"}, 1033));
  Write("us.zlx", MakeLexiconBytes({"color"}, 1033));
  Write("other.zlx", MakeLexiconBytes({"other"}, 1033));
  Write("en.qsc", SettingsText(1033, {"other.zlx"}));
  Write("gb.qsc", SettingsText(2057, {"other.zlx"}));
  TSpellchecker* us = Checker(1033);
  TSpellchecker* gb = Checker(2057);
  ASSERT_TRUE(us && gb);
  ASSERT_EQ(us->FixedLexicons.size(), 2u);
  EXPECT_EQ(us->FixedLexicons[1].FileName, Folder() + "us.zlx");
  // Without uk.zlx the list from the file stays.
  ASSERT_EQ(gb->FixedLexicons.size(), 1u);
  EXPECT_EQ(gb->FixedLexicons[0].FileName, Folder() + "other.zlx");
}

TEST_F(SpellcheckerTest, ZidadUvudCacheRoundTripsAndDamagedCachesNeverHang) {
  TWordList words(TWordCompare::LocaleIgnoreCase, 1033), phrases(TWordCompare::LocaleIgnoreCase, 1033);
  words.Add("house", 3);
  words.Add("zebra", 1);
  phrases.Add("in the house", 2);
  const std::string good = EncodeZidadUvudCache(words, phrases);
  TWordList readWords, readPhrases;
  ASSERT_TRUE(DecodeZidadUvudCache(good, readWords, readPhrases));
  ASSERT_EQ(readWords.Count(), 2);
  EXPECT_EQ(readWords.Items[0].Value, 3);
  EXPECT_EQ(readPhrases[0], "in the house");

  std::string truncated = good.substr(0, good.size() - 3);
  std::string oversized = good;
  oversized[7] = '\x7F';  // words text size beyond the cap
  std::string countMismatch = EncodeZidadUvudCache(words, phrases);
  countMismatch[8] = 4;  // one count for two words
  const std::string cases[] = {truncated, oversized, countMismatch, good.substr(0, 20)};
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(DecodeZidadUvudCache(bytes, readWords, readPhrases));
    EXPECT_EQ(readWords.Count(), 0);
  }
  // A spellchecker whose cache fails to load still finishes waiting, and its lists are empty.
  for (const std::string& bytes : {truncated, countMismatch, good}) {
    Package("en", 1033, {"house"});
    Write("en.cache", bytes);
    FreeSpellcheckGlobals();
    SetSpellcheckFolders({Folder()});
    TSpellchecker* s = Checker(1033);
    ASSERT_NE(s, nullptr);
    s->WaitForZidadUvudLoad();
    EXPECT_FALSE(s->ZidadUvudLoading());
    EXPECT_EQ(s->ZidadUvudWords.Count(), bytes == good ? 2 : 0);
  }
}

TEST_F(SpellcheckerTest, TheCacheIsStartedOnlyWithBothListsFilledAndThenKeptUpToDate) {
  Package("en", 1033, {"house"});
  TSpellchecker* s = Checker(1033);
  ASSERT_NE(s, nullptr);
  s->CountZidadUvudWord("house");
  s->CountZidadUvudWord("it");  // two characters: never counted
  EXPECT_EQ(s->ZidadUvudWords.Count(), 1);
  s->SaveSpellcheckerSettings();
  EXPECT_FALSE(std::filesystem::exists(Dir / "en.cache"));
  s->CountZidadUvudPhrase("the house");
  s->SaveSpellcheckerSettings();
  EXPECT_TRUE(std::filesystem::exists(Dir / "en.cache"));

  // The words emptied by hand stay empty at the next start: the cache written before is
  // rewritten, the phrases kept.
  s->ZidadUvudWords.Clear();
  s->SaveSpellcheckerSettings();
  FreeSpellcheckGlobals();
  SetSpellcheckFolders({Folder()});
  s = Checker(1033);
  ASSERT_NE(s, nullptr);
  s->WaitForZidadUvudLoad();
  EXPECT_EQ(s->ZidadUvudWords.Count(), 0);
  ASSERT_EQ(s->ZidadUvudPhrases.Count(), 1);
  EXPECT_EQ(s->ZidadUvudPhrases[0], "the house");
}

TEST_F(SpellcheckerTest, HunspellPackagesAndTheirSafeguards) {
  ASSERT_TRUE(std::filesystem::exists("/usr/share/hunspell/en_US.dic")) << "hunspell-en-us comes with scripts/setup";
  Write("en_US.qsc", SettingsText(1033, {"/usr/share/hunspell/en_US.dic"}, {"mine.tlx"}, true));
  Write("mine.tlx", "qwertyx\r\n");
  SetHunspellDictionaryFolder("/usr/share/hunspell/");
  TSpellchecker* s = Checker(1033);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->UsesHunspell);
  EXPECT_NE(s->HunspellHandle, 0);
  EXPECT_EQ(Check(s, "walked"), crCorrect);
  EXPECT_EQ(Check(s, "qwertyx"), crCorrect);  // the user dictionary still counts
  TSuggestions suggestions;
  EXPECT_EQ(Check(s, "wlaked", &suggestions), crMisspelt);
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "walked"), suggestions.end());
  // Accented words pass in the dictionary's encoding.
  if (std::filesystem::exists("/usr/share/hunspell/de_DE.dic")) {
    Write("de_DE.qsc", SettingsText(1031, {"de_DE.dic"}, {}, true));
    FreeSpellcheckGlobals();
    SetSpellcheckFolders({Folder()});
    TSpellchecker* de = Checker(1031);
    ASSERT_NE(de, nullptr);
    EXPECT_EQ(Check(de, "Stra\xDF" "e"), crCorrect);
    EXPECT_EQ(Check(de, "Strazze"), crMisspelt);
    testsupport::WriteFileBytes(Dir / "de_DE.qsc", "");
    std::filesystem::remove(Dir / "de_DE.qsc");
  }

  // Two fixed lexicons, or a missing dictionary, cannot be initialised.
  Write("two.qsc", SettingsText(2057, {"a.dic", "b.dic"}, {}, true));
  Write("gone.qsc", SettingsText(1036, {"nothing.dic"}, {}, true));
  Messages.Click(mbkOK);
  Messages.Click(mbkOK);
  FreeSpellcheckGlobals();
  SetSpellcheckFolders({Folder()});
  EXPECT_EQ(Checker(2057), nullptr);
  EXPECT_EQ(Checker(1036), nullptr);
  EXPECT_TRUE(std::filesystem::exists(Dir / "two._sc"));
}

// Which installed spellchecker serves a language: exact, then the mapped variant, then any of
// the primary language; what counts as served for the download offer.
TEST_F(SpellcheckerTest, LanguagesAreServedExactlyThenByVariantThenByPrimaryLanguage) {
  Package("us", 1033, {"color"});
  Package("hr", 1050, {"kuca"});
  Package("nb", 1044, {"hus"});
  Package("pt", 2070, {"casa"});
  Package("pt2", 2070, {"casa"});
  Write("none.qsc", SettingsText(0, {"us.zlx"}));
  struct Case {
    int32_t language;
    const char* served;  // the settings file name of the answer; nullptr for none
    bool missing;        // noted among the languages without a spellchecker
  };
  const Case cases[] = {
      {1033, "us.qsc", false},
      {2057, "us.qsc", true},    // en-GB falls back by primary language, still counted as missing
      {13321, "us.qsc", false},  // en-PH (sublanguage 13) maps to en-US, found by the exact pass
      {2074, "hr.qsc", false},   // Serbian Latin is served by Croatian
      {3098, nullptr, true},     // Serbian Cyrillic has no 3098 and primary 26 is not widened
      {2068, nullptr, true},     // Norwegian Nynorsk is not served by Bokmål
      {1046, "pt.qsc", false},   // another Portuguese: the first listed of its primary language
      {2070, "pt2.qsc", false},  // two of one language: the later in the list wins
      {1031, nullptr, true},
      {1041, nullptr, false},    // no package to offer for Japanese: not noted
  };
  for (const Case& c : cases) {
    MissingLanguages().clear();
    TSpellchecker* s = SpellcheckManager().FindSpellchecker(c.language, true);
    const std::string name = s ? std::filesystem::path(s->SettingsFileName).filename().string() : "";
    if (c.served) {
      EXPECT_EQ(name, c.served) << c.language;
    } else {
      EXPECT_EQ(s, nullptr) << c.language << " " << name;
    }
    EXPECT_EQ(std::find(MissingLanguages().begin(), MissingLanguages().end(), c.language) != MissingLanguages().end(),
              c.missing)
        << c.language;
  }
  // The language list's test: Serbian Latin by Croatian, Nynorsk not by Bokmål.
  EXPECT_TRUE(SpellcheckManager().HasSpellchecker(2074));
  EXPECT_FALSE(SpellcheckManager().HasSpellchecker(3098));
  EXPECT_FALSE(SpellcheckManager().HasSpellchecker(2068));
  EXPECT_TRUE(SpellcheckManager().HasSpellchecker(1044));
  // A settings file of language 0 makes no spellchecker; nothing was dropped.
  EXPECT_EQ(SpellcheckManager().Spellcheckers.size(), 5u);
  EXPECT_TRUE(Messages.Shown.empty());
}

// French capitals without their accents are accepted only while the rule set says so; an
// AutoCorrect key is never a correct word, but its replacement comes first, in the word's case;
// the rule set's exceptions are words.
TEST_F(SpellcheckerTest, TheRuleSetDecidesUnaccentedCapitalsKeysAndExceptions) {
  testsupport::TScriptedAutocorrectRules rules;
  rules.Pairs = {{"teh", "the"}, {"adn", "and"}, {"sig", "^^signature"}};
  rules.Exceptions = {"e.g.", "Qwerty-Inc", "a b"};
  RegisterAutocorrectRules(&rules);
  Package("fr", 1036, {"\xE9t\xE9", "maison"});
  Package("en", 1033, {"the", "and", "house"});
  TSpellchecker* fr = Checker(1036);
  TSpellchecker* en = Checker(1033);
  ASSERT_TRUE(fr && en);
  EXPECT_EQ(Check(fr, "ETE"), crMisspelt);
  EXPECT_EQ(Check(fr, "\xC9T\xC9"), crCorrect);
  rules.Unaccented = true;
  EXPECT_EQ(Check(fr, "ETE"), crCorrect);
  EXPECT_EQ(Check(fr, "MAISON"), crCorrect);
  EXPECT_EQ(Check(fr, "ETEE"), crMisspelt);

  struct Case {
    const char* word;
    const char* first;  // the first suggestion
  };
  const Case cases[] = {{"teh", "the"}, {"Teh", "The"}, {"TEH", "THE"}, {"adn", "and"}};
  for (const Case& c : cases) {
    TSuggestions suggestions;
    EXPECT_EQ(Check(en, c.word, &suggestions), crMisspelt) << c.word;
    ASSERT_FALSE(suggestions.empty()) << c.word;
    EXPECT_EQ(suggestions[0], c.first) << c.word;
  }
  // A replacement with "^" is no pair of the spelling engine; exceptions of one word are words.
  EXPECT_FALSE(en->AutocorrectPairs->Words.Contains("sig"));
  EXPECT_EQ(Check(en, "e.g."), crCorrect);
  EXPECT_EQ(Check(en, "Qwerty-Inc"), crCorrect);
  EXPECT_FALSE(en->AutocorrectExceptions->Words.Contains("a b"));
  RegisterAutocorrectRules(nullptr);
}

// A fixed text lexicon is read-only: its comments stay in its file. A package without lexicons
// loads, and then only the number rules and the user's words make a word correct.
TEST_F(SpellcheckerTest, AFixedTextLexiconIsNeverRewrittenAndAnEmptyPackageLoads) {
  const std::string fixed = "# fixed list\r\n\r\nzebra\r\napple\r\n";
  Write("fixed.tlx", fixed);
  Write("en.qsc", SettingsText(1033, {"fixed.tlx"}));
  Write("gb.qsc", SettingsText(2057, {}));
  TSpellchecker* en = Checker(1033);
  TSpellchecker* gb = Checker(2057);
  ASSERT_TRUE(en && gb);
  EXPECT_EQ(Check(en, "apple"), crCorrect);
  en->Unload();
  EXPECT_EQ(testsupport::ReadFileBytes(Dir / "fixed.tlx"), fixed);
  EXPECT_TRUE(gb->Initialized);
  EXPECT_EQ(Check(gb, "colour"), crMisspelt);
  EXPECT_EQ(Check(gb, "MMXX"), crCorrect);
  gb->IgnoreAllList->AddWord("colour");
  EXPECT_EQ(Check(gb, "colour"), crCorrect);
  // A cache file of only its 20-byte header is not read.
  TWordList words(TWordCompare::LocaleIgnoreCase, 1033), phrases(TWordCompare::LocaleIgnoreCase, 1033);
  words.Add("house", 3);
  phrases.Add("the house", 1);
  Write("gb.cache", EncodeZidadUvudCache(words, phrases).substr(0, 20));
  FreeSpellcheckGlobals();
  SetSpellcheckFolders({Folder()});
  TSpellchecker* again = Checker(2057);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->ZidadUvudLoading());
  EXPECT_EQ(again->ZidadUvudWords.Count(), 0);
}

// The wildcard probe answers a whole alphabet in one merge; an entry that carries corrections
// is never offered, and the words around it are still found.
TEST_F(SpellcheckerTest, TheWildcardProbeSkipsEntriesWithCorrectionsButNotTheirNeighbours) {
  Write("en.zlx", MakeLexiconBytes({"cat", "cbt\tcat", "cot", "cut", "dog"}, 1033, true));
  Write("en.qsc", SettingsText(1033, {"en.zlx"}));
  TSpellchecker* s = Checker(1033);
  ASSERT_NE(s, nullptr);
  TSuggestions suggestions;
  EXPECT_EQ(Check(s, "cxt", &suggestions), crMisspelt);
  for (const char* word : {"cat", "cot", "cut"})
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), word), suggestions.end()) << word;
  EXPECT_EQ(std::find(suggestions.begin(), suggestions.end(), "cbt"), suggestions.end());
  // The misspelling entry itself: not correct, and its correction is offered.
  EXPECT_EQ(Check(s, "cbt", &suggestions), crMisspelt);
  ASSERT_FALSE(suggestions.empty());
  EXPECT_EQ(suggestions[0], "cat");
}

// Suggestions the user often types come first. A word of one letter gets no transpositions,
// deletions or replacements, only insertions.
TEST_F(SpellcheckerTest, OftenTypedSuggestionsComeFirstAndOneLetterGetsInsertionsOnly) {
  Package("en", 1033, {"qap", "qep", "qip", "qup", "a", "b", "qi", "iq"});
  TSpellchecker* s = Checker(1033);
  ASSERT_NE(s, nullptr);
  TSuggestions suggestions;
  Check(s, "qop", &suggestions);
  ASSERT_EQ(suggestions.size(), 4u);
  s->WaitForZidadUvudLoad();
  s->ZidadUvudWords.Add("qap", 9);
  Check(s, "qop", &suggestions);
  ASSERT_EQ(suggestions.size(), 4u);
  EXPECT_EQ(suggestions[0], "qap");
  s->ZidadUvudWords.Add("qip", 20);
  Check(s, "qop", &suggestions);
  ASSERT_EQ(suggestions.size(), 4u);
  EXPECT_EQ(suggestions[0], "qip");
  EXPECT_EQ(suggestions[1], "qap");
  Check(s, "q", &suggestions);
  std::sort(suggestions.begin(), suggestions.end());
  EXPECT_EQ(suggestions, (TSuggestions{"iq", "qi"}));
}

// A hunspell dictionary pair of the system gets a settings file in the user's folder unless a
// package already serves its language; a dictionary without its affix file gets none.
TEST_F(SpellcheckerTest, SystemHunspellPairsGetSettingsFilesForLanguagesWithoutAPackage) {
  const std::filesystem::path system = Dir / "system-hunspell";
  std::filesystem::create_directories(system);
  for (const char* name : {"de_DE.aff", "de_DE.dic", "fr_FR.aff", "fr_FR.dic", "it_IT.dic"})
    testsupport::WriteFileBytes(system / name, "");
  Package("fr", 1036, {"maison"});
  SetHunspellDictionaryFolder(system.string() + "/");
  FreeSpellcheckGlobals();
  SetSpellcheckFolders({Folder()});
  SpellcheckManager();
  ASSERT_TRUE(std::filesystem::exists(Dir / "de_DE.qsc"));
  const std::string settings = testsupport::ReadFileBytes(Dir / "de_DE.qsc");
  EXPECT_NE(settings.find("Language=1031"), std::string::npos);
  EXPECT_NE(settings.find("Engine=hunspell"), std::string::npos);
  EXPECT_NE(settings.find("Lexicon1=de_DE.dic"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Dir / "fr_FR.qsc"));
  EXPECT_FALSE(std::filesystem::exists(Dir / "it_IT.qsc"));
  // Nothing is written into the system folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(system), std::filesystem::directory_iterator()), 5);
}

// Lexicon names are file names inside the Spellcheck folder; a user dictionary that is a link
// leading out of the folder is never written through.
TEST_F(SpellcheckerTest, LexiconNamesStayInTheFolderAndLinksOutOfItAreNotWritten) {
  for (const auto& [name, part] : std::vector<std::pair<std::string, std::string>>{
           {"..", ""}, {".", ""}, {"a/..", ""}, {"C:\\lex\\mine.tlx", "mine.tlx"}, {"../../etc/passwd", "passwd"},
           {"d:mine.tlx", "mine.tlx"}})
    EXPECT_EQ(LexiconFileNamePart(name), part) << name;
  const std::filesystem::path outside = Dir / "outside";
  std::filesystem::create_directories(outside);
  testsupport::WriteFileBytes(outside / "target.tlx", "apple\r\n");
  Package("en", 1033, {"house"}, {"linked.tlx"});
  std::filesystem::create_symlink(outside / "target.tlx", Dir / "linked.tlx");
  TSpellchecker* s = Checker(1033);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->EditableLexicons.size(), 1u);
  Messages.Click(mbkOK);  // the write error
  s->EditableLexicons[0].Lexicon->AddWord("zebra");
  s->Unload();
  EXPECT_EQ(testsupport::ReadFileBytes(outside / "target.tlx"), "apple\r\n");
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_NE(Messages.Shown[0].Text.find("Error writing file"), std::string::npos);
}

// The French plural determiners that the stored list glued together stand as their parts.
TEST_F(SpellcheckerTest, TheFrenchDeterminersStandAsTheirParts) {
  Package("fr", 1036, {"maison"});
  TSpellchecker* s = Checker(1036);
  ASSERT_NE(s, nullptr);
  for (const char* glued : {"cent-unemille", "des\xE8s", "soixantecent", "toutesun", "trillions dedizaine de",
                            "vingt-et-unetrente"})
    EXPECT_FALSE(s->PluralDeterminers.Contains(glued)) << glued;
  for (const char* part : {"cent-une", "mille", "des", "\xE8s", "soixante", "cent", "toutes", "trillions de",
                           "dizaine de", "vingt-et-une", "trente"})
    EXPECT_TRUE(s->PluralDeterminers.Contains(part)) << part;
  EXPECT_TRUE(s->SingularDeterminers.Contains("une"));
}
