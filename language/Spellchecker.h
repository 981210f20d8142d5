#pragma once
// TSpellchecker: one language's spellchecker, made from a settings file (".qsc") in a
// Spellcheck folder. It owns its lexicon lists, word caches and Zidad Uvud lists, and either
// the own engine's lexicons or a hunspell instance. Life, settings, lexicon loading and the
// Zidad Uvud cache are in Spellchecker.cpp and ZidadUvudCache.cpp; the word check in
// WordCheck.cpp, the suggestions in Suggestions.cpp, the lexicon probes in LexiconProbe.cpp.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/Types.h"
#include "language/PreferredForms.h"
#include "language/WordList.h"

class TDoc;
class TLoadZidadUvudThread;
class TSpellcheckLexicon;
class TSpellchecker;
struct TWordSpan;

// Answers of a word check.
enum TCheckResult : uint8_t { crCorrect = 0, crChangeAll = 1, crMisspelt = 2 };

// Spelling option bits (Flags2).
enum TSpellFlag : int32_t {
  sfIgnoreCapitalized = 0x01,
  sfIgnoreAllCaps = 0x02,
  sfIgnoreNumbers = 0x04,
  sfIgnoreMixedCase = 0x08,
  sfIgnoreAddresses = 0x10,
  sfCaseRule = 0x20,
  sfReportDoubled = 0x40,
  sfAsYouType = 0x80,
  sfUnderline = 0x100,
};

// A list of suggestions; QuickSuggestions (Spellcheck manager) asks for a quick answer.
using TSuggestions = std::vector<AnsiString>;

// The state of one CheckWord call as the lexicon probes see it.
struct TProbeContext {
  TSpellchecker* Spellchecker = nullptr;
  TSuggestions* Suggestions = nullptr;  // may be nil
  const TWordSpan* Range = nullptr;     // where the word stands in the checked document, or nil
  bool Searching = false;               // suggestions are being gathered
  bool Collect = false;                 // found words are counted for Zidad Uvud
  bool UseAutocorrectPairs = false;     // the AutoCorrect keys are consulted
  int32_t DirectHits = 0;
  int32_t DictionaryCorrections = 0;
};

class TSpellchecker {
public:
  explicit TSpellchecker(const std::string& settingsFileName);
  ~TSpellchecker();
  TSpellchecker(const TSpellchecker&) = delete;
  TSpellchecker& operator=(const TSpellchecker&) = delete;

  // ---- life (Spellchecker.cpp)
  void LoadSettings();
  void SaveSpellcheckerSettings();
  void InitSpellchecker();
  void Reload();
  void Unload();
  void ClearCaches();
  // Kind 0 fixed, 1 editable, 2 editable and created empty when missing.
  void AddLexicon(const std::string& fileName, int kind);
  void RemoveUserLexicon(int index, bool editable);
  void ReleaseLexicon(TSpellcheckLexicon* lexicon);
  void NoteEntryWords(std::string_view entry);
  // The AutoCorrect exceptions and pairs of the language, taken again after the rule set changed.
  void FillAutocorrectLexicons();
  // The folder that the settings file's lexicon names resolve in.
  std::string Folder() const;
  // Where the user's dictionaries are made and resolved: the package's own folder, or the user's
  // Spellcheck folder for a system package (empty: nowhere).
  std::string DictionaryFolder() const;
  // The file the settings are written to: the package's settings file, or for a system package
  // the user's settings of it (<name>.qsu in the user's folder; empty: none).
  std::string UserSettingsFileName() const;
  int32_t PrimaryLanguage() const { return Language & 0x3FF; }

  // ---- the user's words (UserDictionaries.cpp)
  // The word is taken as correct until the program ends.
  void IgnoreWord(const AnsiString& word);
  // The words ignored in this run: whether there are any, and forgetting them all.
  bool HasIgnoredWords() const;
  void ClearIgnoredWords();
  // Adds the word to the user dictionary of that index (-1: none yet; a new one is made in the
  // dictionary folder); false when nothing was added.
  bool AddWordToDictionary(const AnsiString& word, int index);
  // Opens the list editor on the user dictionary of that index (-1: a new one is made in the
  // dictionary folder), its entry field holding the word; true when the dictionary was changed.
  bool EditDictionary(int index, const AnsiString& word);

  // ---- Zidad Uvud cache (ZidadUvudCache.cpp)
  void WaitForZidadUvudLoad();
  bool ZidadUvudLoading() const { return ZidadUvudLoader.load(std::memory_order_acquire) != nullptr; }
  void CountZidadUvudWord(const AnsiString& entry);
  void CountZidadUvudPhrase(const AnsiString& phrase);

  // ---- word check (WordCheck.cpp)
  uint8_t CheckSpelling(const AnsiString& word, const TWordSpan* range, int32_t language,
                        TSuggestions* suggestions, bool useCache);
  uint8_t CheckWord(const AnsiString& word, const TWordSpan* range, int32_t language, TSuggestions* suggestions);
  bool IsKnownWord(const AnsiString& word, int32_t language, TProbeContext& context);
  uint8_t CheckInContext(TDoc& doc, const TWordSpan& range, const AnsiString& word, TSuggestions* suggestions,
                         int32_t language);
  AnsiString GetPreferredForm(const AnsiString& word);
  AnsiString WideToLanguage(const WideString& text) const;
  WideString LanguageToWide(const AnsiString& text) const;

  // ---- lexicon probes (LexiconProbe.cpp)
  bool ProbeWord(const AnsiString& word, TProbeContext& context);

  // ---- suggestions (Suggestions.cpp)
  void GatherSuggestions(const AnsiString& word, int32_t language, TProbeContext& context);

  std::atomic<TLoadZidadUvudThread*> ZidadUvudLoader{nullptr};
  int32_t MaxPhraseSpaces = 3;
  std::string SettingsFileName;
  // The package lies outside the user's Spellcheck folder (the program's read-only system
  // folder): nothing is ever written beside it; the user's dictionaries, settings and cache go
  // to UserFolder instead.
  bool SystemPackage = false;
  std::string UserFolder;
  bool SettingsLoaded = false;
  bool Initialized = false;
  bool SettingsModified = false;
  int32_t Language = 0;
  bool UsesHunspell = false;
  int32_t HunspellHandle = 0;
  struct TLexiconItem {
    std::string FileName;
    TSpellcheckLexicon* Lexicon = nullptr;
  };
  std::vector<TLexiconItem> FixedLexicons;
  std::vector<TLexiconItem> EditableLexicons;
  std::vector<TSpellcheckLexicon*> LoadedLexicons;
  std::unique_ptr<TSpellcheckLexicon> IgnoreAllList;
  std::unique_ptr<TSpellcheckLexicon> AutocorrectExceptions;
  std::unique_ptr<TSpellcheckLexicon> AutocorrectPairs;
  std::unique_ptr<TSpellcheckLexicon> ChangeAllList;
  int32_t SelectedDictionary = 0;
  // Words found correct, compared byte by byte.
  std::unordered_set<AnsiString> CorrectWordCache;
  TWordList WholeHyphenatedWords;
  TWordList SplitHyphenatedWords;
  std::vector<char> WordCharacters;
  bool ZidadUvudCollectsWords = true;
  std::string ZidadUvudCacheFileName;
  TWordList ZidadUvudWords;
  TWordList ZidadUvudPhrases;
  TWordList PriorityWords;
  TWordList NonSplitSuffixes;
  TPreferredForms PreferredForms;
  uint32_t Generation = 0;
  TWordList SingularDeterminers;
  TWordList PluralDeterminers;

private:
  friend class TLoadZidadUvudThread;
  void LoadLexicon(std::vector<TLexiconItem>& list, int index, bool editable);
  // The user dictionary of that index (-1: a new one made in the dictionary folder); nullptr
  // when there is none.
  TLexiconItem* UserDictionary(int index);
  void FillWordCharacters();
  void FillDeterminers();
  bool SaveTextLexicon(const TSpellcheckLexicon& lexicon);
  // Writes a user dictionary after a change (an error message when it cannot be written).
  void WriteUserDictionary(TSpellcheckLexicon& lexicon);
  void StartZidadUvudLoader();
  void SaveZidadUvudCache();
  std::unique_ptr<TLoadZidadUvudThread> FLoaderThread;
};

// A lexicon name from a settings file reduced to its file name: the text after the last "\",
// ":" or "/". Empty when nothing usable is left ("", ".", "..").
std::string LexiconFileNamePart(const std::string& name);
// The CP-1252 determiner lists and the English split suffixes, exposed for tests.
const std::vector<const char*>& FrenchPluralDeterminers();
