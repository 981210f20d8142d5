/*
 * Keeps one AutoCorrect rule set per primary language, made on first request, and answers
 * questions about it for the spelling checker and the typing code. The public queries go through
 * Find, so even a const query may load a language and add it to the shared list. Changes are
 * passed on by RulesChanged, and SaveAll writes the loaded sets back. RegisterAutocorrectManager
 * has to run with a manager before AutocorrectManager is called, which throws otherwise.
 */
#include "language/AutocorrectManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/SettingsStorage.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/WordList.h"
#include "platform/CodePage.h"

namespace {

TAutocorrectManager* gManager = nullptr;

}  // namespace

TAutocorrectManager::TAutocorrectManager(TSettingsStorage* storage) : FStorage(storage), FBuiltIn(AutocorrectRules()) {}

TAutocorrectManager::~TAutocorrectManager() = default;

// Sublanguages share one set, since the mask keeps the low ten bits: 0x409 and 0x809 both become
// 9. The sets are held by pointer, so a returned reference stays good when a later language makes
// the vector grow.
TAutocorrectLangOptions& TAutocorrectManager::Find(int32_t language) const {
  const int32_t primary = language & 0x3FF;
  for (auto options = FLangOptions.rbegin(); options != FLangOptions.rend(); ++options)
    if ((*options)->Lang == primary) return **options;
  auto options = std::make_unique<TAutocorrectLangOptions>(primary);
  options->Load(FStorage);
  FLangOptions.push_back(std::move(options));
  return *FLangOptions.back();
}

TAutocorrectLangOptions& TAutocorrectManager::GetLangOptions(int32_t language) { return Find(language); }

void TAutocorrectManager::AddReplacement(int32_t language, const AnsiString& left, const AnsiString& right) {
  GetLangOptions(language).AddReplacement(left, right);
  RulesChanged(language);
}

// Looks only for a spelling manager that already exists. The lexicons are refilled before the
// results are invalidated, so that a new check meets the new rules.
void TAutocorrectManager::RulesChanged(int32_t language) {
  TSpellcheckManager* spelling = ExistingSpellcheckManager();
  if (!spelling) return;
  for (const auto& spellchecker : spelling->Spellcheckers)
    if (spellchecker && spellchecker->Initialized && spellchecker->PrimaryLanguage() == (language & 0x3FF))
      spellchecker->FillAutocorrectLexicons();
  spelling->InvalidateResults();
}

void TAutocorrectManager::SaveAll(TSettingsStorage& storage, bool loadStored) {
  // Languages 0..97 are the ones a rule set is kept for.
  constexpr int32_t kLastStoredLanguage = 97;
  TSettingsStorage* stored = FStorage ? FStorage : &storage;
  // Sets are otherwise loaded on demand, so a language not used in this session would be missing
  // from a different target storage. Loading each stored one first carries it over.
  if (loadStored)
    for (int32_t language = 0; language <= kLastStoredLanguage; ++language)
      if (stored->KeyExists("Autocorrect\\" + std::to_string(language))) Find(language);
  for (const auto& options : FLangOptions) options->Save(storage);
}

std::vector<AnsiString> TAutocorrectManager::ExceptionWords(int32_t language) const {
  const TAutocorrectLangOptions& options = Find(language);
  std::vector<AnsiString> words;
  for (const TWordList::TItem& item : options.CapSentEx.Items) words.push_back(item.Text);
  for (const TWordList::TItem& item : options.OtherEx.Items) words.push_back(item.Text);
  return words;
}

std::vector<std::pair<AnsiString, AnsiString>> TAutocorrectManager::ReplacementPairs(int32_t language) const {
  const TAutocorrectLangOptions& options = Find(language);
  // Lang holds only the primary language; 0x400 adds the default sublanguage, so 9 becomes 0x409.
  const int codePage = LanguageCodePage(static_cast<uint32_t>(options.Lang) | 0x400);
  std::vector<std::pair<AnsiString, AnsiString>> pairs;
  pairs.reserve(static_cast<size_t>(options.PairCount()));
  TReplaceTextPair pair;
  for (int i = 0; i < options.PairCount(); ++i) {
    options.GetPair(i, pair);
    pairs.emplace_back(pair.Left, WideToCodePage(codePage, pair.Right));
  }
  return pairs;
}

bool TAutocorrectManager::AcceptsUnaccentedCapitals(int32_t language) const {
  const TAutocorrectLangOptions& options = Find(language);
  return options.Lang == 12 && options.LanguageFlag(2);
}

// On false, opening and closing are left untouched. The mask keeps the index inside the four rows;
// kind 2, for example, gives 0x84 and 0x93.
bool TAutocorrectManager::SmartQuotes(int32_t language, char& opening, char& closing) const {
  const TAutocorrectLangOptions& options = Find(language);
  if (!options.AllowQuotes) return false;
  // Windows-1252: “ ” « » „
  static constexpr char kQuotes[4][2] = {{'\x93', '\x94'}, {'\xAB', '\xBB'}, {'\x84', '\x93'}, {'\xBB', '\xAB'}};
  opening = kQuotes[options.Quotes & 3][0];
  closing = kQuotes[options.Quotes & 3][1];
  return true;
}

bool TAutocorrectManager::IsOrdinal(int32_t language, const AnsiString& word) const {
  const TAutocorrectLangOptions& options = Find(language);
  // A language without ordinal forms of its own falls back to the built-in rules.
  if (options.Ordinals.empty()) return FBuiltIn.IsOrdinal(language, word);
  return options.FindOrdinalSuffix(CodePageToWide(LanguageCodePage(static_cast<uint32_t>(options.Lang) | 0x400), word)) > 0;
}

AnsiString TAutocorrectManager::ApplyLigatures(int32_t language, const AnsiString& word) const {
  // A rule set with flags forms them only while its first flag is on.
  const TAutocorrectLangOptions& options = Find(language);
  // LanguageFlag is also false for a language without a flag row, so the row is tested first;
  // otherwise such a language would never get ligatures.
  if (options.FlagsRow >= 0 && !options.LanguageFlag(0)) return word;
  return options.ApplyLigatures(word);
}

// Both rule registries must follow the manager: passing nullptr clears all three pointers
// together.
void RegisterAutocorrectManager(TAutocorrectManager* manager) {
  gManager = manager;
  RegisterAutocorrectRules(manager);
  RegisterAutoCorrectRules(manager ? &manager->TypingRules() : nullptr);
}

// The answer is one shared object that the next call overwrites, whatever its language, so a
// caller must not hold the reference across calls.
const TAutoCorrectRuleSet& TAutocorrectTypingRules::RulesFor(int32_t language) const {
  const TAutocorrectLangOptions& options = FManager.Rules(language);
  FAnswer.Opening = options.SepL;
  FAnswer.Closing = options.SepR;
  FAnswer.QuoteStyle = options.Quotes;
  FAnswer.TwoSpacesAfterSentence = options.TwoSentSpcs;
  FAnswer.NonbrSpcs = options.NonbrSpcs;
  FAnswer.Abbreviations.clear();
  // Only entries ending in a period count as abbreviations here; "etc." passes, "etc" does not.
  for (const TWordList::TItem& item : options.CapSentEx.Items)
    if (!item.Text.empty() && item.Text.back() == '.') FAnswer.Abbreviations.push_back(item.Text);
  std::sort(FAnswer.Abbreviations.begin(), FAnswer.Abbreviations.end());
  return FAnswer;
}

TAutocorrectManager& AutocorrectManager() {
  if (!gManager) throw std::logic_error("The AutoCorrect manager is not available");
  return *gManager;
}

bool HasAutocorrectManager() { return gManager != nullptr; }
