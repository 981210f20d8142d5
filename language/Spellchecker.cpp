/*
 * Holds the settings and word lists of one language's spellchecker, from reading its settings file
 * to saving it. InitSpellchecker loads the settings if needed, opens the Hunspell engine when they
 * name it, and then loads the fixed and editable lexicons. Lexicons read from files are shared
 * between spellcheckers through the manager and counted by reference. ReleaseLexicon gives a
 * reference back and, with the last one, writes a changed user dictionary. The language must be
 * known before the lists are built, since comparison, word characters and determiners depend on
 * it.
 */
#include "language/Spellchecker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/CodePages.h"
#include "core/FileRoutines.h"
#include "core/IniFile.h"
#include "core/LangCase.h"
#include "core/Messages.h"
#include "core/Resources.h"
#include "core/RichMessage.h"
#include "language/AutocorrectRules.h"
#include "language/HunspellEngine.h"
#include "language/LexiconCoding.h"
#include "language/PriorityWords.h"
#include "language/SpellcheckLexicon.h"
#include "language/SpellcheckManager.h"
#include "language/ZidadUvudCache.h"
#include "platform/CodePage.h"

namespace fs = std::filesystem;

namespace {

// Files larger than this are not taken for lexicons.
constexpr uintmax_t kMaxLexiconFileSize = 256u << 20;

// The determiner lists are kept in lower case, as the lists they fill compare without regard to
// case. An entry may hold several words.
const std::vector<const char*> kEnglishSingular = {
    "a", "an", "eighth", "every", "everybody", "everyone", "fifth", "first", "fourth", "little", "much",
    "ninth", "one", "second", "seventh", "sixth", "tenth", "that", "there is", "third", "this"};
const std::vector<const char*> kEnglishPlural = {
    "eight", "few", "fewer", "five", "four", "many", "nine", "one of the", "seven", "six", "ten",
    "there are", "these", "those", "three", "twenty", "two"};
// Windows-1252 text.
const std::vector<const char*> kFrenchSingular = {
    "au", "aucun", "aucune", "autre", "beau", "bel", "belle", "bon", "bonne", "bref", "br\xE8ve", "ce",
    "centi\xE8me", "certain", "certaine", "cette", "chaque", "cinqui\xE8me", "court", "courte", "de la",
    "dernier", "derni\xE8re", "deuxi\xE8me", "dixi\xE8me", "douzi\xE8me", "du", "\xE9ni\xE8me", "gentil",
    "gentille", "grand", "grande", "haut", "haute", "huiti\xE8me", "jeune", "joli", "jolie", "laquelle", "l",
    "lequel", "leur", "long", "longue", "ma", "maint", "mainte", "mauvaise", "m\xE9" "chant",
    "m\xE9" "chante", "meilleur", "meilleure", "m\xEAme", "milli\xE8me", "mon", "neuvi\xE8me", "notre",
    "nouveau", "nouvel", "nouvelle", "nul", "nulle", "onzi\xE8me", "petit", "petite", "premier",
    "premi\xE8re", "quatorzi\xE8me", "quatri\xE8me", "quel", "quelconque", "quelle", "quinzi\xE8me", "sa",
    "seizi\xE8me", "septi\xE8me", "seul", "seule", "sixi\xE8me", "son", "ta", "tel", "telle", "ton",
    "treizi\xE8me", "troisi\xE8me", "un", "une", "unique", "vieil", "vieille", "vingti\xE8me", "votre", "vrai",
    "vraie"};
// The stored list joined six pairs of neighbouring entries into words that never match; they
// stand here as their parts (the "un" glued to "toutes" is singular and is left out).
const std::vector<const char*> kFrenchPlural = {
    "autres", "aux", "billion de", "billions de", "centaine de", "centaines de", "cents", "cent-un",
    "cent-une", "ces", "cinq", "cinquantaine de", "cinquantaines de", "cinquante", "deux", "des", "dix",
    "\xE8s",
    "dix-huit", "dix-neuf", "dix-sept", "dizaine de", "dizaines de", "douzaine de", "douzaines de", "douze",
    "huit", "les", "leurs", "maintes", "maints", "mille", "m\xEAmes", "mes", "milles",
    "milliard de", "milliards de", "millier de", "milliers de", "million de", "millions de", "neuf", "nos",
    "onze", "plusieurs", "quarantaine de", "quarantaines de", "quarante", "quatorze", "quatre", "quelles",
    "quelques", "quels", "quinze", "seize", "sept", "ses", "six", "soixantaine de", "soixantaines de",
    "soixante", "cent", "telles", "tels", "tes", "toutes", "tous", "treize", "trentaine de",
    "trentaines de", "trente", "trillion de", "trillions de", "trois", "vingt", "vingt-et-un",
    "vingt-et-une", "vos"};
// Loaded by InitSpellchecker for English only.
const std::vector<const char*> kNonSplitSuffixes = {"able", "hood", "ion", "ling", "mania", "ness",
                                                    "ology", "phobia", "ship", "some", "tropism"};

// Clears the list first, so filling it again on a later initialisation adds nothing twice.
void FillList(TWordList& list, const std::vector<const char*>& words) {
  list.Clear();
  for (const char* word : words) list.Add(word);
}

// The error code keeps the library from throwing; a missing or unreachable file simply gives
// false.
bool IsRegularFile(const std::string& name) {
  std::error_code error;
  return fs::is_regular_file(name, error);
}

}  // namespace

const std::vector<const char*>& FrenchPluralDeterminers() { return kFrenchPlural; }

// Keeps what follows the last backslash, colon or slash, so "lists/us.zlx" becomes "us.zlx". A
// name that ends in a separator, or is "." or "..", gives an empty string, which callers must
// treat as no name.
std::string LexiconFileNamePart(const std::string& name) {
  const size_t cut = name.find_last_of("\\:/");
  std::string part = cut == std::string::npos ? name : name.substr(cut + 1);
  if (part == "." || part == "..") part.clear();
  return part;
}

// Reads no file; the language stays unset until LoadSettings. The change-all and autocorrect lists
// are made here because later steps use them without creating them.
TSpellchecker::TSpellchecker(const std::string& settingsFileName)
    : SettingsFileName(settingsFileName),
      WholeHyphenatedWords(TWordCompare::Locale, 0),
      SplitHyphenatedWords(TWordCompare::Locale, 0),
      NonSplitSuffixes(TWordCompare::Bytes, 0) {
  AutocorrectPairs = std::make_unique<TSpellcheckLexicon>(lkText, 0);
  ChangeAllList = std::make_unique<TSpellcheckLexicon>(lkText, 0);
  ChangeAllList->Words.Compare = TWordCompare::Locale;
  Generation = SpellcheckManager().Generation;
}

// Unload returns at once for a spellchecker that was never initialised, although LoadSettings may
// have started the loader, so the wait comes first. Unsaved settings are written last.
TSpellchecker::~TSpellchecker() {
  WaitForZidadUvudLoad();
  Unload();
  if (SettingsModified) SaveSpellcheckerSettings();
}

// Ends in a slash, because callers append file names directly.
std::string TSpellchecker::Folder() const { return fs::path(SettingsFileName).parent_path().string() + "/"; }

// User dictionaries of a system package live in the user's folder, not beside the package. The
// result may be empty if there is no such folder.
std::string TSpellchecker::DictionaryFolder() const { return SystemPackage ? UserFolder : Folder(); }

// For a system package, "english" with any extension becomes "english.qsu" in the user's folder.
// An empty result means there is nowhere to save.
std::string TSpellchecker::UserSettingsFileName() const {
  if (!SystemPackage) return SettingsFileName;
  if (UserFolder.empty()) return {};
  return UserFolder + fs::path(SettingsFileName).stem().string() + ".qsu";
}

// Builds the set of bytes that can belong to a word, in rising order. It depends on the code page
// of Language, so Language must be set first.
void TSpellchecker::FillWordCharacters() {
  WordCharacters.clear();
  const int codePage = LanguageCodePage(static_cast<uint32_t>(Language));
  auto in = [&](int c) {
    if (c == 32 || c == 39 || c == 45 || c == 46 || (c >= 48 && c <= 57) || (c >= 65 && c <= 90) || c == 95 ||
        (c >= 97 && c <= 122))
      return true;
    if (codePage == 1250 || codePage == 1257) return (c >= 192 && c <= 222) || (c >= 224 && c <= 246) || (c >= 248 && c <= 254);
    // Bytes 222, 247 and 254 are left out for this code page, and 223 counts only when the primary
    // language is 7.
    if (codePage == 1252)
      return (c >= 192 && c <= 221) || (c >= 224 && c <= 246) || (c >= 248 && c <= 253) || c == 255 ||
             (c == 223 && PrimaryLanguage() == 7);
    // Other code pages have no ranges of their own here, so each byte from 128 up counts as part
    // of a word.
    return c >= 128;
  };
  for (int c = 32; c < 256; ++c)
    if (in(c)) WordCharacters.push_back(static_cast<char>(c));
}

// The lists are made anew for the current language. Languages other than English and French get
// empty ones.
void TSpellchecker::FillDeterminers() {
  SingularDeterminers = TWordList(TWordCompare::LocaleIgnoreCase, static_cast<uint32_t>(Language));
  PluralDeterminers = TWordList(TWordCompare::LocaleIgnoreCase, static_cast<uint32_t>(Language));
  if (PrimaryLanguage() == 9) {
    FillList(SingularDeterminers, kEnglishSingular);
    FillList(PluralDeterminers, kEnglishPlural);
  } else if (PrimaryLanguage() == 12) {
    FillList(SingularDeterminers, kFrenchSingular);
    FillList(PluralDeterminers, kFrenchPlural);
  }
}

// SettingsLoaded turns true only at the end, so a missing settings file leaves it false and
// InitSpellchecker gives up.
void TSpellchecker::LoadSettings() {
  SettingsLoaded = false;
  if (!IsRegularFile(SettingsFileName)) return;
  TIniFile ini(SettingsFileName, TIniFile::ReadMode);
  ini.OpenKey("General");
  Language = ini.ReadInteger("Language", INT32_MIN, INT32_MAX, 0);
  const uint32_t language = static_cast<uint32_t>(Language);
  FillWordCharacters();
  UsesHunspell = ini.ReadString("Engine", "") == "hunspell";
  PriorityWords = TWordList(TWordCompare::LocaleIgnoreCase, language);
  // Words are appended without regard to order, which is why the list is sorted once afterwards.
  for (const AnsiString& word : LoadPriorityWords(PrimaryLanguage())) PriorityWords.Items.push_back({word, 0});
  PriorityWords.Sort();
  ZidadUvudCollectsWords = ini.ReadBool("ZidadUvudCollectsWords", true);
  // Entries are numbered from 1: a count of 2 reads "Lexicon1" and "Lexicon2". Only the last part
  // of each name is used, joined to the given folder; without a folder the list stays empty.
  auto readList = [](TIniFile& from, const char* section, const std::string& folder, std::vector<TLexiconItem>& list) {
    list.clear();
    from.OpenKey(section);
    const int32_t count = from.ReadInteger("Count", 0, 1000, 0);
    for (int32_t i = 1; i <= count; ++i) {
      const std::string name = LexiconFileNamePart(from.ReadString("Lexicon" + std::to_string(i), ""));
      if (!name.empty() && !folder.empty()) list.push_back({folder + name, nullptr});
    }
  };
  readList(ini, "Fixed Lexicons", Folder(), FixedLexicons);
  const std::string folder = Folder();
  auto exists = [&](const char* name) { return IsRegularFile(folder + name); };
  // For these languages the known files beside the settings replace the listed fixed lexicons, but
  // only if all files of the set exist. Otherwise the list from the settings stands.
  if (Language == 1033 && exists("english.zlx") && exists("us.zlx"))
    FixedLexicons = {{folder + "english.zlx", nullptr}, {folder + "us.zlx", nullptr}};
  else if (Language == 2057 && exists("english.zlx") && exists("uk.zlx"))
    FixedLexicons = {{folder + "english.zlx", nullptr}, {folder + "uk.zlx", nullptr}};
  else if (Language == 1036 && exists("fran\xC3\xA7" "ais.zlx"))
    FixedLexicons = {{folder + "fran\xC3\xA7" "ais.zlx", nullptr}};
  // A system package's user dictionaries are the user's: they resolve in the user's folder,
  // listed by the user's settings of the package once there are any.
  const std::string userSettings = SystemPackage ? UserSettingsFileName() : std::string();
  if (!userSettings.empty() && IsRegularFile(userSettings)) {
    TIniFile user(userSettings, TIniFile::ReadMode);
    user.OpenKey("General");
    // The package's value serves as the default, so a user file without this key changes nothing.
    ZidadUvudCollectsWords = user.ReadBool("ZidadUvudCollectsWords", ZidadUvudCollectsWords);
    readList(user, "Editable Lexicons", DictionaryFolder(), EditableLexicons);
  } else {
    // The names come from the package, but for a system package they still resolve in the user's
    // folder.
    readList(ini, "Editable Lexicons", DictionaryFolder(), EditableLexicons);
  }
  ZidadUvudWords = TWordList(TWordCompare::LocaleIgnoreCase, language);
  ZidadUvudPhrases = TWordList(TWordCompare::LocaleIgnoreCase, language);
  PreferredForms = TPreferredForms(static_cast<uint32_t>(language));
  // This list was made in the constructor, before the language was known.
  ChangeAllList->Words.Language = language;
  ZidadUvudCacheFileName = fs::path(SystemPackage ? UserSettingsFileName() : SettingsFileName).replace_extension(".cache").string();
  // Replacing the extension of an empty path would leave ".cache", a file in the current folder,
  // so the name is cleared when there is no user folder.
  if (SystemPackage && UserFolder.empty()) ZidadUvudCacheFileName.clear();
  // The word lists and the cache file name are renewed above, before the loader starts; renewing
  // them afterwards could disturb a load in progress.
  StartZidadUvudLoader();
  FillDeterminers();
  SettingsLoaded = true;
  // What was just read counts as saved, so the destructor writes nothing unless something changes
  // later.
  SettingsModified = false;
}

// Writes the settings and then the word cache. The cache step runs even when there is no settings
// file to write.
void TSpellchecker::SaveSpellcheckerSettings() {
  // A system package's own settings file is never rewritten: the user's part of the settings
  // goes to the user's settings of the package.
  if (const std::string fileName = UserSettingsFileName(); !fileName.empty()) {
    TIniFile ini(fileName, TIniFile::WriteMode);
    ini.OpenKey("General");
    // Language, engine and fixed lexicons belong to the package, so the user's file of a system
    // package leaves them out.
    if (!SystemPackage) {
      ini.WriteInteger("Language", Language);
      if (UsesHunspell) ini.WriteString("Engine", "hunspell");
    }
    ini.WriteBool("ZidadUvudCollectsWords", ZidadUvudCollectsWords);
    auto writeList = [&](const char* section, const std::vector<TLexiconItem>& list) {
      ini.OpenKey(section);
      ini.WriteInteger("Count", static_cast<int32_t>(list.size()));
      for (size_t i = 0; i < list.size(); ++i)
        ini.WriteString("Lexicon" + std::to_string(i + 1), LexiconFileNamePart(list[i].FileName));
    };
    if (!SystemPackage) writeList("Fixed Lexicons", FixedLexicons);
    writeList("Editable Lexicons", EditableLexicons);
    ini.Commit();
  }
  // The cache is saved only after the loader has finished, so that a half-loaded state is not
  // written.
  WaitForZidadUvudLoad();
  SaveZidadUvudCache();
  SettingsModified = false;
}

// Starts from an unloaded state. Initialized stays false if the settings are missing or the
// Hunspell engine does not open.
void TSpellchecker::InitSpellchecker() {
  Unload();
  if (!SettingsLoaded) LoadSettings();
  if (!SettingsLoaded) return;
  if (UsesHunspell) {
    // A Hunspell spellchecker needs exactly one fixed lexicon, the engine's dictionary file.
    if (FixedLexicons.size() != 1) return;
    std::string dictionary = FixedLexicons[0].FileName;
    // A dictionary that is not beside the settings is looked for by name in the common Hunspell
    // folder.
    if (!IsRegularFile(dictionary))
      dictionary = HunspellDictionaryFolder() + LexiconFileNamePart(dictionary);
    // The affix file must stand beside the dictionary under the same name: "en.dic" goes with
    // "en.aff".
    HunspellHandle = HunspellInitialize(fs::path(dictionary).replace_extension(".aff").string(), dictionary);
    if (HunspellHandle == 0) return;
  }
  // Set before the lexicons load, because Unload releases nothing while this is false.
  Initialized = true;
  const uint32_t language = static_cast<uint32_t>(Language);
  if (PrimaryLanguage() == 9) FillList(NonSplitSuffixes, kNonSplitSuffixes);
  // Runs from last to first, since LoadLexicon may erase the entry it was given; the lower indexes
  // still to come stay valid.
  for (int i = static_cast<int>(FixedLexicons.size()) - 1; i >= 0; --i) LoadLexicon(FixedLexicons, i, false);
  for (int i = static_cast<int>(EditableLexicons.size()) - 1; i >= 0; --i) LoadLexicon(EditableLexicons, i, true);
  IgnoreAllList = std::make_unique<TSpellcheckLexicon>(lkText, language);
  AutocorrectExceptions = std::make_unique<TSpellcheckLexicon>(lkText, language);
  // LoadedLexicons holds plain pointers. These two lists stay owned by their members and are in it
  // only to be searched with the others.
  LoadedLexicons.push_back(IgnoreAllList.get());
  LoadedLexicons.push_back(AutocorrectExceptions.get());
  // Comes last, as it returns without doing anything until the exception list exists.
  FillAutocorrectLexicons();
}

// Takes the autocorrect exceptions and replacement pairs of this language into word lists of the
// spellchecker.
void TSpellchecker::FillAutocorrectLexicons() {
  if (!AutocorrectExceptions || !AutocorrectPairs) return;
  const TAutocorrectRules& rules = AutocorrectRules();
  for (const AnsiString& entry : rules.ExceptionWords(Language)) {
    // An exception is taken only if it is one plain word: "approx." passes, while an entry with a
    // blank inside is left out. Bytes from 128 up pass unexamined.
    bool plain = !entry.empty();
    for (char c : entry)
      if (!(IsCasedChar(c) || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '\'' ||
            static_cast<uint8_t>(c) >= 0x80))
        plain = false;
    if (plain) AutocorrectExceptions->Words.Add(entry);
  }
  AutocorrectPairs->Words = TWordList(TWordCompare::LocaleIgnoreCase, static_cast<uint32_t>(Language));
  const auto pairs = rules.ReplacementPairs(Language);
  // The number stored with each word is the pair's index in the full list. Pairs with an empty
  // replacement or a "^" in it are skipped without renumbering: of three pairs with the middle one
  // skipped, the words carry 2 and 0.
  for (int i = static_cast<int>(pairs.size()) - 1; i >= 0; --i)
    if (!pairs[i].second.empty() && pairs[i].second.find('^') == AnsiString::npos)
      AutocorrectPairs->Words.Add(pairs[i].first, i);
}

void TSpellchecker::Reload() {
  if (!Initialized) return;
  std::unique_ptr<TSpellcheckLexicon> ignored = std::move(IgnoreAllList);
  InitSpellchecker();
  if (Initialized && IgnoreAllList) {
    std::replace(LoadedLexicons.begin(), LoadedLexicons.end(), IgnoreAllList.get(), ignored.get());
    IgnoreAllList = std::move(ignored);
  }
}

// Releases the lexicons, caches and engine but keeps the lists of file names, so a later
// InitSpellchecker can load the same lexicons again.
void TSpellchecker::Unload() {
  if (!Initialized) return;
  WaitForZidadUvudLoad();
  while (!LoadedLexicons.empty()) ReleaseLexicon(LoadedLexicons.back());
  // The pointers are reset because the lexicons behind them may be deleted by now.
  for (TLexiconItem& item : FixedLexicons) item.Lexicon = nullptr;
  for (TLexiconItem& item : EditableLexicons) item.Lexicon = nullptr;
  // The cached verdicts were reached with the lexicons just released.
  ClearCaches();
  if (HunspellHandle != 0) HunspellUninitialize(HunspellHandle);
  HunspellHandle = 0;
  Initialized = false;
}

void TSpellchecker::ClearCaches() {
  CorrectWordCache.clear();
  WholeHyphenatedWords.Clear();
  SplitHyphenatedWords.Clear();
}

// Raises the longest known phrase length, measured in blanks, and does not lower it. "in spite of"
// counts 2, and an entry with 20 blanks counts as 11.
void TSpellchecker::NoteEntryWords(std::string_view entry) {
  const int32_t blanks = static_cast<int32_t>(std::count(entry.begin(), entry.end(), ' '));
  if (blanks > MaxPhraseSpaces) MaxPhraseSpaces = std::min(11, blanks);
}

// Puts a lexicon into the given list entry: one already shared, one read from its file, or a new
// empty one for a missing user dictionary. If none of these works, the user decides whether the
// entry stays.
void TSpellchecker::LoadLexicon(std::vector<TLexiconItem>& list, int index, bool editable) {
  const std::string name = list[index].FileName;
  TSpellcheckManager& manager = SpellcheckManager();
  // A file that another spellchecker has loaded is not read again.
  TSpellcheckLexicon* lexicon = manager.FindSharedLexicon(name);
  if (!lexicon) {
    std::unique_ptr<TSpellcheckLexicon> made;
    std::error_code error;
    // The size is tested before the file is read, so an oversized file is not pulled into memory.
    const uintmax_t size = fs::file_size(name, error);
    const bool readable = !error && IsRegularFile(name) && size <= kMaxLexiconFileSize;
    std::string bytes;
    if (readable) {
      std::ifstream in(name, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (in.bad()) bytes.clear();
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // The length is tested first, because reading the signature needs the bytes of the header to
    // be there.
    if (readable && bytes.size() >= static_cast<size_t>(kLexiconHeaderSize) &&
        ReadLittleEndian(data) == kLexiconSignature) {
      made = std::make_unique<TSpellcheckLexicon>(lkCompressed, static_cast<uint32_t>(Language));
      // A damaged compressed file is not tried as text; it leads to the question below.
      if (!made->LoadCompressed(data, bytes.size())) made.reset();
    } else if (!editable && UsesHunspell) {
      // The words are held by the Hunspell engine, so an empty lexicon fills the place of the
      // engine's dictionary.
      made = std::make_unique<TSpellcheckLexicon>(lkCompressed, static_cast<uint32_t>(Language));
    } else if (readable) {
      made = std::make_unique<TSpellcheckLexicon>(lkText, static_cast<uint32_t>(Language));
      // NoteEntryWords counts blanks, so a string of blanks as long as the largest count in the
      // file passes that count on.
      if (made->LoadText(name)) NoteEntryWords(std::string(made->MaxEntryBlanks(), ' '));
      else made.reset();
    }
    if (!made && editable && !fs::exists(name, error)) {
      // A user dictionary that does not exist yet is created as an empty file. An existing one
      // that failed to load is not overwritten here.
      if (SaveStringToFile(name, "")) made = std::make_unique<TSpellcheckLexicon>(lkText, static_cast<uint32_t>(Language));
    }
    if (!made) {
      const int answer = ShowMessageDlg(
          "Error loading spellcheck dictionary \"" + RichLiteral(name) +
              "\".\r\rDo you wish to retain this dictionary and make another attempt later?",
          mtWarning, mbYesNo);
      if (answer != mrYes) {
        // Erasing shifts the later entries down, which is why callers go through the list from its
        // end.
        list.erase(list.begin() + index);
        SettingsModified = true;
        return;
      }
      // A fixed entry stays listed without a lexicon and is tried again at the next load.
      if (!editable) return;
      made = std::make_unique<TSpellcheckLexicon>(lkText, static_cast<uint32_t>(Language));
      made->Modified = false;
      // Kept empty for this run; its file is never written.
      made->FileName.clear();
      // This lexicon has no file name and is not shared, so ReleaseLexicon deletes it directly.
      list[index].Lexicon = made.get();
      LoadedLexicons.push_back(made.release());
      LoadedLexicons.back()->RefCount = 1;
      return;
    }
    // A fixed text lexicon is read-only: its comments stay in its file.
    if (!editable) made->Modified = false;
    // The name is set before the lexicon is handed to the manager, which looks up shared lexicons
    // by file name.
    made->FileName = name;
    lexicon = made.release();
    manager.AddSharedLexicon(lexicon);
  }
  // Each load takes one reference, whether the lexicon was shared or new; ReleaseLexicon gives it
  // back.
  ++lexicon->RefCount;
  LoadedLexicons.push_back(lexicon);
  list[index].Lexicon = lexicon;
}

bool TSpellchecker::SaveTextLexicon(const TSpellcheckLexicon& lexicon) {
  // Only a user dictionary in the user's own Spellcheck folder is written, and never through a
  // link that leads out of it.
  const std::string folder = DictionaryFolder();
  // An empty folder means the user has none, and dictionaries below /usr/ belong to the system.
  if (folder.empty() || folder.rfind("/usr/", 0) == 0) return false;
  struct stat info;
  // lstat looks at the link itself and not at its target, so a linked file is refused wherever it
  // points.
  if (lstat(lexicon.FileName.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return false;
  std::error_code error;
  // The folder ends in a slash, so parent_path only strips that slash: "/home/u/lists/" gives
  // "/home/u/lists". Both sides are then resolved through links and must be the same folder.
  if (fs::weakly_canonical(fs::path(lexicon.FileName).parent_path(), error) !=
      fs::weakly_canonical(fs::path(folder).parent_path(), error))
    return false;
  return SaveStringToFile(lexicon.FileName, lexicon.Text());
}

void TSpellchecker::ReleaseLexicon(TSpellcheckLexicon* lexicon) {
  // Removed from the list before anything else, whatever happens to the lexicon; the loop in
  // Unload ends only because of this.
  LoadedLexicons.erase(std::remove(LoadedLexicons.begin(), LoadedLexicons.end(), lexicon), LoadedLexicons.end());
  if (lexicon == IgnoreAllList.get() || lexicon == AutocorrectExceptions.get() || lexicon == AutocorrectPairs.get())
    return;  // owned by the spellchecker
  if (lexicon->FileName.empty()) {
    delete lexicon;
    return;
  }
  // Other spellcheckers still use the lexicon, so it is neither saved nor dropped yet.
  if (--lexicon->RefCount > 0) return;
  bool editable = false;
  // Only a file in this spellchecker's own editable list may be written, so its entry must still
  // be there at this point.
  for (const TLexiconItem& item : EditableLexicons) editable = editable || item.FileName == lexicon->FileName;
  // Saving is tried only if the other conditions hold. After a failure the user is told, and the
  // lexicon is dropped all the same.
  if (lexicon->Kind == lkText && lexicon->Modified && editable && !SaveTextLexicon(*lexicon))
    ShowErrorMsg("Error writing file \"" + RichLiteral(lexicon->FileName) + "\".");
  SpellcheckManager().DropSharedLexicon(lexicon);
}

// Kind 0 adds a fixed lexicon and other kinds an editable one; kind 2 also creates the file if it
// is missing. A file already in either list is ignored.
void TSpellchecker::AddLexicon(const std::string& fileName, int kind) {
  for (const auto* list : {&FixedLexicons, &EditableLexicons})
    for (const TLexiconItem& item : *list)
      if (item.FileName == fileName) return;
  std::vector<TLexiconItem>& list = kind == 0 ? FixedLexicons : EditableLexicons;
  if (kind == 2 && !fs::exists(fileName)) SaveStringToFile(fileName, "");
  list.push_back({fileName, nullptr});
  // The new entry is the last one. LoadLexicon may take it off again if the file cannot be loaded
  // and the user does not keep it.
  LoadLexicon(list, static_cast<int>(list.size()) - 1, kind != 0);
  SettingsModified = true;
}

void TSpellchecker::RemoveUserLexicon(int index, bool editable) {
  std::vector<TLexiconItem>& list = editable ? EditableLexicons : FixedLexicons;
  // An index outside the list is ignored.
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  // Released before the entry is erased, because ReleaseLexicon looks the file name up in the
  // editable list to decide whether to save changes.
  if (list[index].Lexicon) ReleaseLexicon(list[index].Lexicon);
  list.erase(list.begin() + index);
  SettingsModified = true;
}

// This and LanguageToWide convert with the code page of the spellchecker's language, not the
// user's, so Language must be loaded first.
AnsiString TSpellchecker::WideToLanguage(const WideString& text) const {
  return WideToCodePage(LanguageCodePage(static_cast<uint32_t>(Language)), text);
}

WideString TSpellchecker::LanguageToWide(const AnsiString& text) const {
  return CodePageToWide(LanguageCodePage(static_cast<uint32_t>(Language)), text);
}
