// The word check of a spellchecker: normalisation, caches, ignore options, the language rules
// around the lexicon probe, clitics, and the acceptance of a word inside a known phrase.
#include <algorithm>
#include <cstring>

#include "core/CharClasses.h"
#include "core/Options.h"
#include "core/LangCase.h"
#include "core/LangCompare.h"
#include "core/NumberWords.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "language/AutocorrectRules.h"
#include "language/SpellcheckLexicon.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/SpellingText.h"
#include "language/WordSpan.h"

namespace {

// At most one of these fits a given word, so the search in CheckSpelling can stop at the first
// that does. Each is in lower case, as EndsWithIgnoringCase needs.
const char* const kCheckedClitics[] = {"'", "'d", "'ll", "'re", "'s", "'ve"};

bool IsCheckDigit(char c) { return c >= '0' && c <= '9'; }

// end is lower-case ASCII: a word whose last byte is neither that letter nor its capital is
// answered without mapping its case.
bool EndsWithIgnoringCase(const AnsiString& word, const AnsiString& end) {
  if (word.size() <= end.size() || end.empty()) return false;
  const char last = word.back();
  if (last != end.back() && !(end.back() >= 'a' && end.back() <= 'z' && last == end.back() - 'a' + 'A')) return false;
  return LangLowerCase(word.substr(word.size() - end.size())) == end;
}

// Swiss German: "ss" read as "ß" from the left, while the next "ss" does not begin the word.
bool SwissSharpS(AnsiString& word) {
  bool changed = false;
  size_t at = word.find("ss", 1);
  while (at != AnsiString::npos && at > 0) {
    word.replace(at, 2, "\xDF");
    changed = true;
    at = word.find("ss", at + 1);
  }
  return changed;
}

// Column 0 holds the plain capital, so a digit 0 in the count of IsKnownWord leaves the vowel as
// typed.
const char kFrenchCapitals[5][4] = {{'A', '\xC0', '\xC1', '\xC2'},
                                    {'E', '\xC8', '\xC9', '\xCA'},
                                    {'I', '\xCC', '\xCD', '\xCE'},
                                    {'O', '\xD2', '\xD3', '\xD4'},
                                    {'U', '\xD9', '\xDA', '\xDB'}};

int CapitalVowel(char c) {
  for (int v = 0; v < 5; ++v)
    if (kFrenchCapitals[v][0] == c) return v;
  return -1;
}

}  // namespace

// Probes the word as typed, then respelled forms that depend on the language or on a "Mc" or "Mac"
// beginning. A hit on one of them makes the typed word known.
bool TSpellchecker::IsKnownWord(const AnsiString& word, int32_t language, TProbeContext& context) {
  if (ProbeWord(word, context)) return true;
  if (language == 2055) {
    AnsiString sharp = word;
    if (SwissSharpS(sharp) && ProbeWord(sharp, context)) return true;
  }
  // CheckSpelling passes 3084 for French when unaccented capitals are accepted, and otherwise
  // 1036, which skips this search.
  if (language == 3084 && std::any_of(word.begin(), word.end(), [](char c) { return IsUpperChar(c); })) {
    AnsiString trial = word;
    // Every combination of the first four plain capital vowels.
    std::vector<size_t> vowels;
    for (size_t i = 0; i < trial.size() && vowels.size() < 4; ++i)
      if (CapitalVowel(trial[i]) >= 0) vowels.push_back(i);
    int combinations = 1;
    for (size_t i = 0; i < vowels.size(); ++i) combinations *= 4;
    // n is read as a base-4 number with one digit per vowel; n = 0 is the typed word, probed
    // already. "ETAT" has vowels at 0 and 2, so 16 combinations: n = 2 gives digit 2 for the E and
    // 0 for the A, which is "ÉTAT". Four vowels bound the loop at 255 probes.
    for (int n = 1; n < combinations; ++n) {
      int rest = n;
      for (size_t v : vowels) {
        // The row comes from word and not from trial, which may already hold an accented letter
        // here, and for that CapitalVowel gives -1.
        trial[v] = kFrenchCapitals[CapitalVowel(word[v])][rest % 4];
        rest /= 4;
      }
      if (ProbeWord(trial, context)) return true;
    }
  }
  if (word.size() > 4 && word[0] == 'M') {
    if (word.compare(0, 2, "Mc") == 0 && IsAllUpper(word.substr(2))) {
      // "McDONALD" is probed as "McDonald": the letter after the prefix stays, the rest goes to
      // lower case.
      const AnsiString form = "Mc" + word.substr(2, 1) + LangLowerCase(word.substr(3));
      if (ProbeWord(form, context)) return true;
    } else if (word.compare(0, 3, "Mac") == 0 && IsAllUpper(word.substr(3))) {
      const AnsiString form = "Mac" + word.substr(3, 1) + LangLowerCase(word.substr(4));
      if (ProbeWord(form, context)) return true;
    }
  }
  return false;
}

// Answers from the lists and lexicons; the ignore options and CorrectWordCache belong to
// CheckSpelling. The change-all list comes first, then the forbidden entries, then the lexicon
// probe, so a forbidden entry overrules a lexicon that knows the word.
uint8_t TSpellchecker::CheckWord(const AnsiString& word, const TWordSpan* range, int32_t language,
                                 TSuggestions* suggestions) {
  if (suggestions) suggestions->clear();
  int index;
  if (ChangeAllList->Words.Find(word, index)) {
    const int32_t replacement = ChangeAllList->Words.Items[index].Value;
    if (suggestions && replacement >= 0 && replacement < static_cast<int32_t>(ChangeAllList->Replacements.size()))
      suggestions->push_back(ChangeAllList->Replacements[replacement]);
    return crChangeAll;
  }
  // Forbidden entries of the text lexicons, the last loaded first.
  AnsiString forbidden;  // made for the first text lexicon with entries
  for (auto it = LoadedLexicons.rbegin(); it != LoadedLexicons.rend(); ++it) {
    if ((*it)->Kind != lkText || (*it)->Words.Count() == 0) continue;
    // A forbidden word is an entry with "-" in front. A word that already begins with "-" is
    // looked up as it is.
    if (forbidden.empty()) forbidden = word[0] == '-' ? word : "-" + word;
    if (!(*it)->Words.Contains(forbidden)) continue;
    if (suggestions && suggestions != &QuickSuggestions()) {
      TProbeContext context{this, suggestions};
      context.Range = range;
      GatherSuggestions(word, language, context);
      const AnsiString bare = word[0] == '-' ? word.substr(1) : word;
      // The gathering may bring up the forbidden word itself, which must not be offered, with or
      // without its "-".
      std::erase_if(*suggestions, [&](const AnsiString& s) {
        return LangSameText(s, bare) || LangSameText(s, "-" + bare);
      });
    }
    return crMisspelt;
  }
  TProbeContext context{this, suggestions};
  context.Range = range;
  // Autocorrect pairs count for the probe of the word; they are switched off again before
  // suggestions are gathered.
  context.UseAutocorrectPairs = true;
  context.Collect = ZidadUvudCollectsWords && range && IsPendingTypedWordRange(*range) &&
                    !(Options().Edit.ZidadUvud_DontCollectEncDoc && SpellingDocument() &&
                      SpellingDocument()->FormatId == 4);
  uint8_t result = IsKnownWord(word, language, context) ? crCorrect : crMisspelt;
  context.UseAutocorrectPairs = false;
  // Roman numerals in capitals are correct up to 2500 even if no lexicon has them: "MMD" passes
  // here, "MMDI" (2501) does not.
  if (result == crMisspelt && !word.empty() &&
      std::all_of(word.begin(), word.end(), [](char c) { return std::strchr("CDILMVX", c) && c != 0; })) {
    const int32_t value = RomanToInt(word, -1);
    if (value >= 0 && value <= 2500) result = crCorrect;
  }
  if (result == crMisspelt && word == "&") result = crCorrect;
  if (result == crMisspelt && suggestions) GatherSuggestions(word, language, context);
  return result;
}

// Normalises the text, lets the cache and the ignore options answer, then asks CheckWord, and last
// tries the word as a stem with a clitic. The answers given before CheckWord leave suggestions
// untouched, so on crCorrect the list may still hold what the caller passed in.
uint8_t TSpellchecker::CheckSpelling(const AnsiString& typed, const TWordSpan* range, int32_t language,
                                     TSuggestions* suggestions, bool useCache) {
  TSpellcheckManager& manager = SpellcheckManager();
  AnsiString word = typed;
  char apostrophe = '\'';
  bool metApostrophe = false;
  for (char& c : word) {
    if (c == '\r') c = '-';
    if (IsSpellingApostrophe(static_cast<uint8_t>(c), Language)) {
      // Apostrophes of all shapes become "'", so lexicons and cache see one form. The first one
      // typed is kept, to be put back into the suggestions.
      if (!metApostrophe) apostrophe = c;
      metApostrophe = true;
      c = '\'';
    }
  }
  manager.CheckFlags &= static_cast<uint8_t>(~cfLigatures);
  const int32_t primary = language & 0x3FF;
  if ((primary == 9 || primary == 12) && ExpandLigatures(word)) manager.CheckFlags |= cfLigatures;
  if (word.empty()) return crCorrect;
  if (useCache && CorrectWordCache.contains(word)) return crCorrect;

  const int32_t flags = SpellFlags();
  // These returns come before the cache is filled, so a word passed here for an option is not
  // remembered as correct.
  if ((flags & sfIgnoreCapitalized) && IsUpperChar(word[0])) return crCorrect;
  if ((flags & sfIgnoreAllCaps) && IsAllUpper(word)) return crCorrect;
  // Text such as "12-3." is correct whatever the options say.
  if (std::all_of(word.begin(), word.end(), [](char c) { return IsCheckDigit(c) || c == '-' || c == '.'; }))
    return crCorrect;
  if ((flags & sfIgnoreNumbers) && std::any_of(word.begin(), word.end(), IsCheckDigit)) return crCorrect;
  if ((flags & sfIgnoreMixedCase) && IsMixedCase(word)) return crCorrect;

  int32_t checkLanguage = language;
  if (primary == 12) checkLanguage = AutocorrectRules().AcceptsUnaccentedCapitals(12) ? 3084 : 1036;
  // There must be no return between here and PopLangLocale, or the pushed locale stays on. The
  // call for the stem below pushes and pops its own.
  PushLangLocale(static_cast<uint32_t>(Language));
  uint8_t result = CheckWord(word, range, checkLanguage, suggestions);
  const bool quick = suggestions == &QuickSuggestions();
  if (result != crCorrect && (primary == 9 || primary == 19) &&
      !(primary == 9 && word.size() >= 2 && word.back() == '\'' &&
        LangUpperCase(word.substr(0, word.size() - 1)) == "O")) {
    for (const char* clitic : kCheckedClitics) {
      const AnsiString ending = clitic;
      if (primary == 19 && ending != "'s") continue;
      if (!EndsWithIgnoringCase(word, ending)) continue;
      const AnsiString stem = word.substr(0, word.size() - ending.size());
      const AnsiString typedLetters = word.substr(stem.size() + 1);
      TSuggestions stemSuggestions;
      // The stem gets a list of its own, since the call would clear the one already gathered for
      // the whole word.
      const uint8_t stemResult =
          CheckSpelling(stem, nullptr, language, suggestions && !quick ? &stemSuggestions : suggestions, useCache);
      // "dog'S" has a correct stem but a capital ending: it is misspelt, with "dog's" offered
      // first. "DOG'S" passes, its stem being in capitals too.
      if (stemResult == crCorrect && !typedLetters.empty() && !IsAllUpper(stem) && IsAllUpper(typedLetters) &&
          std::any_of(typedLetters.begin(), typedLetters.end(), [](char c) { return IsCasedChar(c); })) {
        result = crMisspelt;
        if (suggestions && !quick) {
          suggestions->insert(suggestions->begin(), stem + apostrophe + LangLowerCase(typedLetters));
        }
      } else if (stemResult == crCorrect) {
        result = crCorrect;
      } else if (suggestions && !quick) {
        // For a wrong stem, its suggestions with the ending put back replace those for the whole
        // word. If the stem of "Jhon'S" yields "John", "John's" is offered: the ending is lowered
        // because "John" is not all in capitals.
        suggestions->clear();
        const AnsiString typedClitic = word.substr(stem.size());
        for (AnsiString s : stemSuggestions) {
          if (IsAllUpper(typedLetters) && !typedLetters.empty() && !IsAllUpper(s)) s += LangLowerCase(typedClitic);
          else s += typedClitic;
          suggestions->push_back(s);
        }
      }
      break;
    }
  }
  if (result != crCorrect && suggestions && !quick) {
    const bool ligatures = primary == 12 || (manager.CheckFlags & cfLigatures);
    for (AnsiString& s : *suggestions) {
      if (ligatures) s = AutocorrectRules().ApplyLigatures(language, s);
      std::replace(s.begin(), s.end(), '\'', apostrophe);
    }
  }
  PopLangLocale();
  if (result == crCorrect && useCache) CorrectWordCache.insert(word);
  return result;
}

// Looks for the form the spellchecker accepts, lower case first, and falls back to the word as
// typed. Value 0 marks a form confirmed by a check, which stays until Generation changes; 1 marks
// a typed one that a later call may replace.
AnsiString TSpellchecker::GetPreferredForm(const AnsiString& word) {
  TSpellcheckManager& manager = SpellcheckManager();
  if (manager.Generation != Generation) {
    PreferredForms.Clear();
    Generation = manager.Generation;
  }
  if (TPreferredForms::TForm* found = PreferredForms.Find(word)) {
    TPreferredForms::TForm& item = *found;
    if (item.Value == 0) return item.Text;
    // Typed forms: the one with fewer capitals wins, the newer on a tie.
    if (item.Text != word) {
      auto capitals = [](const AnsiString& s) { return std::count_if(s.begin(), s.end(), IsUpperChar); };
      // A stored "NASa" gives way to "Nasa", with 1 capital against 3.
      if (capitals(word) <= capitals(item.Text)) item.Text = word;
    }
    return item.Text;
  }
  const AnsiString lower = LangLowerCase(word);
  TSuggestions& quick = QuickSuggestions();
  const uint8_t result = CheckSpelling(lower, nullptr, Language, &quick, true);
  if (result == crCorrect) {
    PreferredForms.Add(lower, 0);
    return lower;
  }
  // If "paris" is misspelt and the first suggestion is "Paris", the same letters in another case,
  // that suggestion becomes the form.
  if (result == crMisspelt && !quick.empty() && LangLowerCase(quick[0]) == lower) {
    const AnsiString form = quick[0];
    PreferredForms.Add(form, 0);
    return form;
  }
  PreferredForms.Add(word, 1);
  return word;
}

// Accepts a word as part of a longer phrase or compound that CheckWord knows. The word alone is
// not tried again, so crMisspelt says nothing new about it. Pieces are collected on both sides,
// then each number of them before the word is paired with each number after it.
uint8_t TSpellchecker::CheckInContext(TDoc& doc, const TWordSpan& range, const AnsiString& typed,
                                      TSuggestions* suggestions, int32_t language) {
  TPar* par = doc.ParAt(range.Par);
  if (!par) return crMisspelt;
  const AnsiString word = NormalizeSpellingWord(typed, language, false);
  const AnsiString text = ParagraphText(*par);
  const int32_t count = static_cast<int32_t>(text.size());
  auto isWordChar = [&](int32_t i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    return c == '-' || c == '\r' || !IsDelimiterChar[c] || IsSpellingApostrophe(c, language) || c == '"';
  };
  auto skippable = [](uint8_t c) { return c == 32 || c == 12 || c == 19 || c == 20 || c == 21; };
  auto joiner = [](const AnsiString& piece) {
    const bool quote = piece.size() == 1 && std::strchr("\"'`\x84\x91\x92\x93\x94\xAB\xBB", piece[0]);
    return quote ? "" : " ";
  };
  // Phrases of several words can only be known when some lexicon holds a phrase.
  const bool phrases = AutocorrectPairs->HoldsPhrases() || ChangeAllList->HoldsPhrases() ||
                       std::any_of(LoadedLexicons.begin(), LoadedLexicons.end(),
                                   [](const TSpellcheckLexicon* lexicon) { return lexicon->HoldsPhrases(); });
  // Without them, a piece joined by a blank makes every longer phrase on its side one that
  // cannot be known: the pieces beyond it are not needed.
  auto enough = [&](const std::vector<AnsiString>& pieces) {
    return !phrases && !pieces.empty() && *joiner(pieces.back()) != '\0';
  };
  std::vector<AnsiString> before, after;
  int32_t i = range.Start - 1;
  // The nearest piece comes first in before. A mark that is neither skipped nor a word character
  // gives an empty piece and ends the search, so no phrase reaches across it.
  while (static_cast<int32_t>(before.size()) < MaxPhraseSpaces && i >= 0 && !enough(before)) {
    while (i >= 0 && skippable(static_cast<uint8_t>(text[i]))) --i;
    int32_t end = i + 1;
    while (i >= 0 && isWordChar(i)) --i;
    const AnsiString piece = NormalizeSpellingWord(text.substr(i + 1, end - i - 1), language, false);
    if (piece.empty()) break;
    before.push_back(piece);
  }
  i = range.End();
  while (static_cast<int32_t>(after.size()) < MaxPhraseSpaces && i < count && !enough(after)) {
    while (i < count && skippable(static_cast<uint8_t>(text[i]))) ++i;
    const int32_t start = i;
    while (i < count && isWordChar(i)) ++i;
    const AnsiString piece = NormalizeSpellingWord(text.substr(start, i - start), language, false);
    if (piece.empty()) break;
    after.push_back(piece);
  }
  auto accepted = [&](const AnsiString& phrase) {
    if (phrase.empty() || phrase == word || phrase.front() == ' ' || phrase.back() == ' ') return false;
    if (!phrases && phrase.find(' ') != AnsiString::npos) return false;
    if (CheckWord(phrase, nullptr, language, nullptr) == crCorrect) return true;
    return (language & 0x3FF) == 9 && phrase.find('\'') != AnsiString::npos &&
           CheckWord(NormalizeSpellingWord(phrase, language, true), nullptr, language, nullptr) == crCorrect;
  };
  for (size_t b = 0; b <= before.size(); ++b) {
    for (size_t a = 0; a <= after.size(); ++a) {
      if (a == 0 && b == 0) continue;
      // The phrase is left + word + right; a quote attaches without a blank.
      AnsiString left, right;
      // before runs outward from the word, so each piece goes in front: for {"and", "bread"}, left
      // becomes "and " and then "bread and ".
      for (size_t k = 0; k < b; ++k) left = before[k] + joiner(before[k]) + left;
      for (size_t k = 0; k < a; ++k) right += joiner(after[k]) + after[k];
      const AnsiString phrase = left + word + right;
      if (accepted(phrase)) return crCorrect;
      // Also without the pieces before a hyphen of the left part or after one of the right part.
      std::vector<size_t> starts{0}, ends{phrase.size()};
      // In "semi-ad hoc" with "hoc" as the word, the hyphen at index 4 gives the start 5, and "ad
      // hoc" is tried. On the right the cut falls before the hyphen, which is thus left out as
      // well.
      for (size_t h = 0; h < left.size(); ++h)
        if (left[h] == '-') starts.push_back(h + 1);
      for (size_t h = 0; h < right.size(); ++h)
        if (right[h] == '-') ends.push_back(left.size() + word.size() + h);
      for (size_t from : starts)
        for (size_t to : ends)
          if ((from > 0 || to < phrase.size()) && accepted(phrase.substr(from, to - from))) return crCorrect;
    }
  }
  // "(s)" or "(es)" after a word W.
  const AnsiString lower = LangLowerCase(word);
  // A bracketed ending is checked joined to the letters before the "(": "cat(s)" is accepted when
  // "cats" is correct.
  if ((language & 0x3FF) == 9 && (lower == "s" || lower == "es") && range.Start > 1 && range.End() < count &&
      text[range.Start - 1] == '(' && text[range.End()] == ')') {
    int32_t start = range.Start - 1;
    while (start > 0 && !IsDelimiterChar[static_cast<uint8_t>(text[start - 1])]) --start;
    const AnsiString previous = text.substr(start, range.Start - 1 - start);
    if (!previous.empty()) {
      if (CheckWord(previous + word, nullptr, language, nullptr) == crCorrect) return crCorrect;
      if (suggestions) {
        // The other ending is offered if it fits: "box(s)" fails as "boxs", but "boxes" is
        // correct, so "es" is suggested and the result is still crMisspelt.
        const AnsiString suffix = word == "s" ? "es" : word == "S" ? "ES" : word.substr(1, 1);
        if (CheckWord(previous + suffix, nullptr, language, nullptr) == crCorrect) *suggestions = {suffix};
      }
    }
  }
  return crMisspelt;
}
