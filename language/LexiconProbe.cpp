// The lexicon probes of a word check: the exact probe over every loaded lexicon and the
// wildcard probe that answers one pattern for a whole alphabet in one merge pass.
#include <algorithm>
#include <cstring>

#include "core/LangCase.h"
#include "core/LangCompare.h"
#include "language/AutocorrectRules.h"
#include "language/HunspellEngine.h"
#include "language/SpellcheckLexicon.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"

namespace {

constexpr char kWildcard = '\x01';

bool AddUnique(TSuggestions* list, const AnsiString& text) {
  if (!list || std::find(list->begin(), list->end(), text) != list->end()) return false;
  list->push_back(text);
  return true;
}

// The word counted for Zidad Uvud when the hunspell engine accepts it.
AnsiString HunspellCountedForm(int32_t handle, const AnsiString& word, int codePage) {
  AnsiString form = word;
  AnsiString stripped = word;
  while (stripped.size() > 2 && (stripped.back() == '-' || stripped.back() == '.')) stripped.pop_back();
  if (stripped != word && HunspellSpell(handle, stripped, codePage)) form = stripped;
  if (IsAllLower(form) || IsMixedCase(form)) return form;
  const AnsiString lower = LangLowerCase(form);
  if (HunspellSpell(handle, lower, codePage)) return lower;
  if (form.size() == 1) return form;
  AnsiString capital = lower;
  capital[0] = LangUpperChar(capital[0]);
  if (HunspellSpell(handle, capital, codePage)) return capital;
  return form;
}

// Case-insensitive collation of a word against a candidate under the lexicon's locale.
int Compare(uint32_t locale, std::string_view a, std::string_view b) { return CompareLanguageText(locale, a, b, true); }

struct TWildcard {
  const std::string& Pattern;
  size_t Position;
  const std::vector<char>& Alphabet;
  uint32_t Locale;
  TSuggestions* Suggestions;

  AnsiString Candidate(int i) const {
    AnsiString c = Pattern;
    c[Position] = Alphabet[i];
    return c;
  }
};

// Merge of the words lo..hi (through wordAt) with the candidates clo..chi. A word that is not
// eligible (an entry carrying corrections) still orders the merge but is never offered.
template <typename TWordAt, typename TEligible>
void Merge(const TWildcard& w, const TWordAt& wordAt, const TEligible& eligible, int lo, int hi, int clo, int chi) {
  if (lo > hi || clo > chi) return;
  if (lo == hi) {
    const std::string_view word = wordAt(lo);
    if (word.size() != w.Pattern.size() || !eligible(lo)) return;
    const char at = LangUpperChar(word[w.Position]);
    for (int c = clo; c <= chi; ++c) {
      if (LangUpperChar(w.Alphabet[c]) != at) continue;
      if (Compare(w.Locale, word, w.Candidate(c)) == 0) AddUnique(w.Suggestions, AnsiString(word));
      return;
    }
    return;
  }
  const int m = lo + (hi - lo) / 2;
  const int k = clo + (chi - clo) / 2;
  const std::string_view word = wordAt(m);
  const int r = Compare(w.Locale, word, w.Candidate(k));
  if (r == 0) {
    if (word.size() == w.Pattern.size() && eligible(m)) AddUnique(w.Suggestions, AnsiString(word));
    Merge(w, wordAt, eligible, lo, m - 1, clo, k - 1);
    Merge(w, wordAt, eligible, m + 1, hi, k + 1, chi);
  } else if (r < 0) {
    // The first candidate above word m.
    int a = clo, b = k;
    while (a < b) {
      const int mid = (a + b) / 2;
      if (Compare(w.Locale, w.Candidate(mid), word) > 0) b = mid;
      else a = mid + 1;
    }
    Merge(w, wordAt, eligible, m + 1, hi, a, chi);
    Merge(w, wordAt, eligible, lo, m, clo, a - 1);
  } else {
    // The last candidate below word m.
    int a = k, b = chi;
    while (a < b) {
      const int mid = (a + b + 1) / 2;
      if (Compare(w.Locale, w.Candidate(mid), word) < 0) a = mid;
      else b = mid - 1;
    }
    Merge(w, wordAt, eligible, lo, m - 1, clo, a);
    Merge(w, wordAt, eligible, m, hi, a + 1, chi);
  }
}

}  // namespace

// The case rule: may the text word stand for the lexicon entry?
bool CaseMatches(const AnsiString& word, const AnsiString& entry) {
  if (word == entry) return true;
  if (IsMixedCaseWord(word)) return false;
  if (IsAllLower(entry)) return true;
  return IsCapitalizedWord(entry) && (IsCapitalizedWord(word) || IsAllUpper(word));
}

bool TSpellchecker::ProbeWord(const AnsiString& word, TProbeContext& context) {
  if (word.empty()) return false;
  TSpellcheckManager& manager = SpellcheckManager();
  const bool caseRule = (SpellFlags() & sfCaseRule) != 0;
  const int codePage = LanguageCodePage(static_cast<uint32_t>(Language));
  // The loaded lexicons, and the autocorrect pairs after them when asked for.
  const size_t loaded = LoadedLexicons.size();
  const size_t lexiconCount = loaded + (context.UseAutocorrectPairs ? 1 : 0);
  auto lexiconAt = [&](size_t i) { return i < loaded ? LoadedLexicons[i] : AutocorrectPairs.get(); };

  if (manager.CheckFlags & cfWildcard) {
    const size_t position = word.find(kWildcard);
    if (position == AnsiString::npos) return false;
    for (size_t i = 0; i < lexiconCount; ++i) {
      TSpellcheckLexicon* lexicon = lexiconAt(i);
      if (lexicon->Kind == lkText) {
        if (lexicon == AutocorrectPairs.get()) continue;
        const TWildcard w{word, position, WordCharacters, static_cast<uint32_t>(Language), context.Suggestions};
        PushLangLocale(static_cast<uint32_t>(Language));
        Merge(w, [&](int i) { return std::string_view(lexicon->Words[i]); }, [](int) { return true; }, 0,
              lexicon->Words.Count() - 1, 0, static_cast<int>(WordCharacters.size()) - 1);
        PopLangLocale();
      } else if (!UsesHunspell && lexicon->WordCount > 0) {
        int lo = 0, hi = lexicon->WordCount - 1;
        if (position > 0) {
          const uint8_t first = static_cast<uint8_t>(word[0]);
          lo = lexicon->FirstIndex[first];
          hi = lexicon->LastIndex[first];
          if (lo == kNoWordIndex) continue;
        }
        const TWildcard w{word, position, lexicon->Alphabet, lexicon->Locale, context.Suggestions};
        PushLangLocale(lexicon->Locale);
        // An entry with corrections never matches.
        Merge(w, [&](int i) { return std::string_view(lexicon->Word(i)); },
              [&](int i) { return !lexicon->HasCorrections(i); }, lo, hi, 0,
              static_cast<int>(lexicon->Alphabet.size()) - 1);
        PopLangLocale();
      }
    }
    return false;
  }

  // Without suggestions and without counting, the answer is only whether some lexicon knows the
  // word; most words of a text are entries spelt as they stand, found by a hash probe before any
  // lexicon is searched under its collation.
  if (!context.Searching && !context.Collect && !UsesHunspell)
    for (size_t i = 0; i < lexiconCount; ++i) {
      const TSpellcheckLexicon* lexicon = lexiconAt(i);
      if (lexicon->Kind != lkCompressed) continue;
      const int32_t index = lexicon->FindExact(word);
      if (index >= 0 && !lexicon->HasCorrections(index)) return true;
    }

  bool found = false;
  TSpellcheckLexicon::TWordKey key;
  for (size_t i = 0; i < lexiconCount; ++i) {
    TSpellcheckLexicon* lexicon = lexiconAt(i);
    if (lexicon->Kind == lkText) {
      int index;
      if (!lexicon->Words.Find(word, index)) continue;
      const AnsiString& entry = lexicon->Words[index];
      if (lexicon == AutocorrectPairs.get()) {
        if (context.Suggestions) {
          const auto pairs = AutocorrectRules().ReplacementPairs(Language);
          const int32_t pair = lexicon->Words.Items[index].Value;
          if (pair >= 0 && pair < static_cast<int32_t>(pairs.size())) {
            AnsiString replacement = pairs[pair].second;
            if (LangLowerCase(replacement) != LangLowerCase(entry) && entry != word && !replacement.empty()) {
              if (IsAllUpper(word)) replacement = LangUpperCase(replacement);
              else if (IsUpperChar(word[0])) replacement[0] = LangUpperChar(replacement[0]);
            }
            if (AddUnique(context.Suggestions, replacement)) ++context.DirectHits;
          }
        }
        continue;
      }
      if (context.Searching) {
        if (AddUnique(context.Suggestions, entry)) ++context.DirectHits;
        found = true;
        continue;
      }
      if (!caseRule || CaseMatches(word, entry)) {
        if (context.Collect) CountZidadUvudWord(entry);
        return true;
      }
      continue;
    }
    if (UsesHunspell) {
      if (context.Searching) continue;  // the engine's suggestions came first
      if (HunspellSpell(HunspellHandle, word, codePage)) {
        if (context.Collect) CountZidadUvudWord(HunspellCountedForm(HunspellHandle, word, codePage));
        return true;
      }
      continue;
    }
    if (!context.Searching) {
      int32_t index = lexicon->FindExact(word);
      if (index >= 0 && !context.Collect && !lexicon->HasCorrections(index)) return true;
      if (index < 0) index = lexicon->FindEqual(word, &key);
      if (index < 0) continue;
      const AnsiString entry = lexicon->Word(index);
      // Entries that differ only in case stand side by side ("Fox", a name, and "fox"): the
      // lookup lands on one of them, and each is tried.
      int32_t first = index;
      while (first > 0 && LangSameText(lexicon->Word(first - 1), entry)) --first;
      for (int32_t k = first; k < lexicon->WordCount && LangSameText(lexicon->Word(k), entry); ++k) {
        if (lexicon->HasCorrections(k) || (caseRule && !CaseMatches(word, lexicon->Word(k)))) continue;
        if (context.Collect) CountZidadUvudWord(lexicon->Word(k));
        return true;
      }
      continue;
    }
    const int32_t index = lexicon->FindEntry(word);
    if (index < 0) continue;
    const AnsiString entry = lexicon->Word(index);
    found = true;
    if (lexicon->HasCorrections(index)) {
      for (const AnsiString& correction : lexicon->Corrections(index))
        if (AddUnique(context.Suggestions, correction)) ++context.DictionaryCorrections;
    } else if (AddUnique(context.Suggestions, entry)) {
      ++context.DirectHits;
    }
  }
  return found;
}
