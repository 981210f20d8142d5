// Spelling suggestions: candidate spellings made from a misspelt word by fixed edits and
// language rules, kept when the lexicons know them, ranked by how often the user types them,
// put in the word's case and cut to six.
#include <algorithm>
#include <cstring>

#include "core/LangCase.h"
#include "core/LangCompare.h"
#include "core/NumberWords.h"
#include "language/AutocorrectRules.h"
#include "language/HunspellEngine.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/SpellingText.h"

namespace {

constexpr size_t kMaxSuggestions = 6;
// Edits are tried within the first 63 bytes; what follows is kept in Tail and put back on most
// candidates.
constexpr size_t kMaxWorkingLength = 63;

// Run swaps a prefix found at the start of a word for each of the others.
const char* const kNegativePrefixes[] = {"AB", "DIS", "IL", "IM", "IN", "IR", "NON", "UN"};

// Text is in capitals to match the upper-cased word, and Blank also offers the prefix as a
// separate word. Kind decides the hyphen: 2 always sets one, 0 leaves it to the vowel rule, and 1
// depends on the language of the dictionary.
struct TPrefix {
  const char* Text;
  bool Blank;
  int Kind;
};
// The order matters. PrefixSplit stops at the first entry whose initial lies beyond the word's, so
// initials must ascend, and a longer prefix must precede a shorter one that begins it: COUNTER
// before CO, PROTO before PRO.
const TPrefix kPrefixes[] = {
    {"AGRO", false, 1},   {"ALL", true, 2},     {"ANTI", false, 1},   {"AUTO", false, 2},   {"BACK", true, 2},
    {"BIO", false, 1},    {"CON", false, 0},    {"COUNTER", true, 1}, {"CO", false, 2},     {"DE", false, 1},
    {"ECO", false, 2},    {"EX", false, 2},     {"FORE", false, 0},   {"HALF", true, 2},    {"INTER", false, 1},
    {"KILO", false, 0},   {"MICRO", false, 1},  {"MID", false, 1},    {"MINI", false, 1},   {"MONO", false, 1},
    {"MULTI", false, 1},  {"NEO", false, 1},    {"NEURO", false, 1},  {"NON", false, 1},    {"OFF", true, 2},
    {"OUT", true, 2},     {"OVER", true, 1},    {"PRE", false, 1},    {"PROTO", false, 2},  {"PRO", false, 1},
    {"PSEUDO", false, 1}, {"QUARTER", true, 2}, {"QUASI", false, 2},  {"RE", false, 1},     {"SELF", true, 2},
    {"SEMI", false, 1},   {"SUB", false, 1},    {"SUPER", false, 1},  {"TRANS", false, 1},  {"ULTRA", false, 1},
    {"UN", false, 0}};

// Each row starts with the plain vowel, the one character FrenchVowel compares, so a letter typed
// with an accent is not varied.
const char kFrenchVowels[5][6] = {"a\xE0\xE2", "e\xE8\xE9\xEA\xEB", "i\xEE\xEF", "o\xF4", "u\xF9\xFB\xFC"};

int FrenchVowel(char c) {
  for (int v = 0; v < 5; ++v)
    if (kFrenchVowels[v][0] == c) return v;
  return -1;
}

// The comparison is exact, so spellings that differ in case are separate entries until Rank adapts
// their case.
bool AddUnique(TSuggestions& list, const AnsiString& text) {
  if (std::find(list.begin(), list.end(), text) != list.end()) return false;
  list.push_back(text);
  return true;
}

bool IsLetter(char c) { return IsCasedChar(c); }

// Capitalised: the first letter upper-cased.
AnsiString Capital(AnsiString s) {
  if (!s.empty()) s[0] = LangUpperChar(s[0]);
  return s;
}

class TSuggester {
public:
  // Needs a non-empty word and a suggestion list, which GatherSuggestions checks. A final "." is
  // kept out of the edits: "etc." gives N = 3, Head "etc" and Tail ".".
  TSuggester(TSpellchecker& spellchecker, const AnsiString& word, int32_t language, TProbeContext& context)
      : S(spellchecker), Word(word), L(language), Context(context), List(*context.Suggestions) {
    N = std::min(Word.size() - (Word.back() == '.' ? 1 : 0), kMaxWorkingLength);
    Head = Word.substr(0, N);
    Tail = Word.substr(N);
  }

  void Run();

private:
  // The probe gets no list, so asking about a candidate adds nothing to the suggestions.
  bool Found(const AnsiString& candidate) {
    TProbeContext probe{&S, nullptr};
    return S.ProbeWord(candidate, probe);
  }
  // The spell flags are shared state, so the case rule is switched off for this one probe and the
  // earlier flags are put back.
  bool FoundAnyCase(const AnsiString& candidate) {
    const int32_t flags = SpellFlags();
    SetSpellFlags(flags & ~sfCaseRule);
    const bool found = Found(candidate);
    SetSpellFlags(flags);
    return found;
  }
  void Offer(const AnsiString& candidate) {
    if (Found(candidate)) AddUnique(List, candidate);
  }
  // The flag that gives '\x01' its wildcard meaning sits in the shared manager, so it is set just
  // around this probe. Matches go straight into List.
  void Wildcard(const AnsiString& pattern) {
    TSpellcheckManager& manager = SpellcheckManager();
    manager.CheckFlags |= cfWildcard;
    TProbeContext probe{&S, &List};
    S.ProbeWord(pattern, probe);
    manager.CheckFlags &= static_cast<uint8_t>(~cfWildcard);
  }
  void FrenchAccents(AnsiString& lower, size_t from, int varied);
  size_t PrefixSplit();
  void Rank();

  TSpellchecker& S;
  const AnsiString Word;
  const int32_t L;
  TProbeContext& Context;
  TSuggestions& List;
  size_t N = 0;
  AnsiString Head, Tail;
};

// Takes the next plain vowel, tries each form in its row and recurses behind it; once no vowel is
// left to vary, the spelling is probed. "ete" leads to 5 * 5 = 25 probes. The limit of seven
// varied vowels keeps the growth bounded, at 5^7 = 78125 probes for seven times "e".
void TSuggester::FrenchAccents(AnsiString& lower, size_t from, int varied) {
  for (size_t i = from; i < N; ++i) {
    const int v = FrenchVowel(lower[i]);
    if (v < 0 || varied >= 7) continue;
    const char plain = lower[i];
    for (const char* p = kFrenchVowels[v] + std::strlen(kFrenchVowels[v]) - 1; p >= kFrenchVowels[v]; --p) {
      lower[i] = *p;
      FrenchAccents(lower, i + 1, varied + 1);
    }
    lower[i] = plain;
    return;
  }
  TProbeContext probe{&S, &List};
  probe.Searching = true;
  S.ProbeWord(lower + Tail, probe);
}

// Offers the hyphenated or spaced form of a word with a known prefix. The answer is the loop value
// k at which Run would split right after that prefix, or 0 without one, so that Run leaves this
// split out. "reread" answers 3, which keeps "re read" from being offered.
size_t TSuggester::PrefixSplit() {
  const AnsiString upper = LangUpperCase(Head);
  for (const TPrefix& prefix : kPrefixes) {
    if (upper[0] < prefix.Text[0]) break;
    const size_t length = std::strlen(prefix.Text);
    // At least three characters must follow the prefix; otherwise a shorter prefix further down
    // may still fit.
    if (upper.compare(0, length, prefix.Text) != 0 || Word.size() <= length + 2) continue;
    AnsiString rest = Word.substr(length);
    if (!FoundAnyCase(rest)) return length + 1;
    const AnsiString typedPrefix = Word.substr(0, length);
    // A hyphen separates two equal vowels where prefix and rest meet, as in "anti-inflammatory".
    // The test for 0 is needed because strchr also finds the terminator.
    auto vowelRule = [&] {
      const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(rest[0])));
      const bool excluded = !std::strcmp(prefix.Text, "CO") || !std::strcmp(prefix.Text, "DE") ||
                            !std::strcmp(prefix.Text, "PRE") || !std::strcmp(prefix.Text, "PRO") ||
                            !std::strcmp(prefix.Text, "RE");
      return std::strchr("aeiou", first) && first != 0 &&
             first == static_cast<char>(std::tolower(static_cast<unsigned char>(typedPrefix.back()))) && !excluded;
    };
    bool hyphen = false;
    // With dictionary language 1033, kind 1 takes a hyphen before a capitalised rest, before
    // capitals unknown in lower case, or by the vowel rule; with other languages it takes one
    // every time.
    if (prefix.Kind == 2) hyphen = true;
    else if (prefix.Kind == 1)
      hyphen = S.Language == 1033 ? (IsCapitalized(rest) || (IsAllUpper(rest) && !Found(LangLowerCase(rest))))
                                      || vowelRule()
                                  : true;
    else hyphen = vowelRule();
    if (hyphen) AddUnique(List, typedPrefix + "-" + rest);
    if (prefix.Blank) AddUnique(List, typedPrefix + " " + rest);
    return length + 1;
  }
  return 0;
}

// Steps run from the most direct source to the loosest guess, and this order survives among
// equally scored suggestions. Rules tied to the text's language use primaryL, those tied to the
// dictionary use primaryS; both are the low ten bits of a language number, where 9 is English and
// 12 French.
void TSuggester::Run() {
  const int32_t primaryL = L & 0x3FF;
  const int32_t primaryS = S.PrimaryLanguage();
  // A quick request is recognised by the address of its list. It skips the capitalising of step 3
  // and the ranking, so it is not cut to six here.
  const bool quick = &List == &QuickSuggestions();
  // 1. The engine's own suggestions.
  if (S.UsesHunspell)
    for (const AnsiString& s : HunspellSuggest(S.HunspellHandle, Word, LanguageCodePage(static_cast<uint32_t>(S.Language))))
      List.push_back(s);
  // 2. The word itself, ignoring case, and the corrections of a misspelling entry.
  const size_t before = List.size();
  // This probe works on the caller's own context, whose counts of direct hits and dictionary
  // corrections step 14 and Rank read later.
  Context.Searching = true;
  Context.Suggestions = &List;
  S.ProbeWord(Word, Context);
  // 3. Capitalised words get capitalised direct hits.
  if (!quick && IsUpperChar(Word[0]))
    for (size_t i = before; i < List.size(); ++i)
      if (IsAllLower(List[i])) List[i] = Capital(List[i]);
  // 4. French accents.
  if (primaryL == 12) {
    const size_t start = List.size();
    const int32_t flags = SpellFlags();
    // The accents are tried on a lower-cased word, so the case rule must be off or names would be
    // missed; the loop below puts the new entries back in the word's case.
    SetSpellFlags(flags & ~sfCaseRule);
    AnsiString lower = LangLowerCase(Head);
    FrenchAccents(lower, 0, 0);
    SetSpellFlags(flags);
    for (size_t i = start; i < List.size(); ++i) {
      if (IsAllUpper(Word)) List[i] = LangUpperCase(List[i]);
      else if (IsUpperChar(Word[0]) && IsAllLower(List[i])) List[i] = Capital(List[i]);
    }
  }
  // 5. From here a candidate counts only when found.
  Context.Searching = false;
  // 6. English prefixes and endings.
  if (primaryL == 9) {
    const AnsiString upper = LangUpperCase(Head);
    for (const char* prefix : kNegativePrefixes) {
      const size_t length = std::strlen(prefix);
      // At least four characters must follow the prefix. "unpossible" loses "un", and among the
      // replacements tried "im" gives "impossible".
      if (N < 6 || upper.compare(0, length, prefix) != 0 || N < length + 4) continue;
      for (const char* other : kNegativePrefixes) {
        // Comparing pointers is enough, since both loops walk the same array.
        if (other == prefix) continue;
        AnsiString replaced;
        for (size_t k = 0; other[k]; ++k)
          replaced += k == 0 ? CopyCharCase(Head[0], other[k]) : CopyCharCase(Head[1], other[k]);
        Offer(replaced + Head.substr(length));
      }
      break;
    }
    // One ending rule applies at most: "basicly" becomes "basically", "economy" "economics" and
    // "citys" "cities". The "cly" test comes first because such words also end in "y".
    const bool allUpper = IsAllUpper(Word);
    const AnsiString lowerWord = LangLowerCase(Word);
    if (lowerWord.size() >= 3 && lowerWord.compare(lowerWord.size() - 3, 3, "cly") == 0)
      Offer(Word.substr(0, Word.size() - 2) + (allUpper ? "AL" : "al") + Word.substr(Word.size() - 2));
    else if (LangLowerChar(Head[N - 1]) == 'y')
      Offer(Head.substr(0, N - 1) + (allUpper ? "ICS" : "ics"));
    else if (lowerWord.size() >= 2 && lowerWord.compare(lowerWord.size() - 2, 2, "ys") == 0)
      Offer(Word.substr(0, Word.size() - 2) + (allUpper ? "IES" : "ies"));
  }
  // 7. Transpositions.
  for (size_t i = 0; i + 1 < N; ++i) {
    // Case belongs to the position, not to the letter: "Hte" gives "The", not "tHe".
    AnsiString c = Head;
    c[i] = CopyCharCase(Head[i], Head[i + 1]);
    c[i + 1] = CopyCharCase(Head[i + 1], Head[i]);
    Offer(c + Tail);
  }
  // 8. Deletions.
  if (N > 2)
    for (size_t i = 0; i < N; ++i) {
      AnsiString c = Head.substr(0, i) + Head.substr(i + 1);
      if (Found(c + Tail)) {
        AddUnique(List, c + Tail);
        continue;
      }
      // A hyphen or apostrophe between letters may have split one word. If plain deletion is
      // unknown, the letter after the mark takes the case of the one before it: "to-Day" is tried
      // as "toDay", then as "today".
      if (i > 0 && i + 1 < N && (Head[i] == '\'' || Head[i] == '-') && IsLetter(Head[i - 1]) && IsLetter(Head[i + 1]) &&
          (i + 1 == N - 1 || (i + 2 < N && IsLetter(Head[i + 2]) && IsUpperChar(Head[i + 2]) == IsUpperChar(Head[i - 1])))) {
        c[i] = CopyCharCase(Head[i - 1], c[i]);
        Offer(c + Tail);
      }
    }
  // 9. Insertions and 10. replacements through the wildcard probe.
  for (size_t i = 0; i <= N; ++i) Wildcard(Head.substr(0, i) + '\x01' + Head.substr(i) + Tail);
  // A one-letter word is left out, as its pattern would be the bare wildcard and match regardless
  // of what was typed.
  if (N > 1)
    for (size_t i = 0; i < N; ++i) {
      AnsiString c = Head;
      c[i] = '\x01';
      Wildcard(c + Tail);
    }
  // 11. "f" as "ph".
  for (size_t i = 0; i < N; ++i)
    if (Head[i] == 'f' || Head[i] == 'F') {
      // The "h" is added in lower case, so the lookup ignores case: "FONE" is found as "PhONE",
      // and Rank turns it into "PHONE".
      const AnsiString c = Head.substr(0, i) + CopyCharCase(Head[i], 'p') + 'h' + Head.substr(i + 1) + Tail;
      if (FoundAnyCase(c)) AddUnique(List, c);
    }
  // 12. English "y" and "ie".
  if (primaryS == 9 && N > 3) {
    // "countrie" is tried as "country" and "cooky" as "cookie". The new ending is in lower case
    // whatever the word's case, hence the lookup without the case rule.
    const AnsiString lower = LangLowerCase(Head);
    AnsiString c;
    if (lower.back() == 'e' && lower[N - 2] == 'i' && N > 5) c = Head.substr(0, N - 2) + "y";
    else if (lower.back() == 'y' && N > 4) c = Head.substr(0, N - 1) + "ie";
    if (!c.empty() && FoundAnyCase(c)) AddUnique(List, c);
  }
  // 13. Three-character permutations.
  if (N > 2)
    for (size_t i = 0; i + 2 < N; ++i) {
      const char a = Head[i], b = Head[i + 1], c = Head[i + 2];
      // Three characters have six orders: one is the word itself and two are swaps of neighbours
      // done in step 7, which leaves these three.
      const AnsiString forms[3] = {AnsiString{c, b, a}, AnsiString{b, c, a}, AnsiString{c, a, b}};
      for (const AnsiString& form : forms) {
        AnsiString t = Head;
        for (int k = 0; k < 3; ++k) t[i + k] = CopyCharCase(Head[i + k], form[k]);
        Offer(t + Tail);
      }
    }
  // 14. Two words.
  if (Context.DictionaryCorrections == 0 && Head.find_first_of("'-") == AnsiString::npos) {
    const size_t skip = primaryS == 9 ? PrefixSplit() : 0;
    // k - 1 is the length of the first part: "alot" with k = 2 gives "a lot". The second part
    // keeps the tail, and endings listed in NonSplitSuffixes do not count as words.
    for (size_t k = 2; k <= N; ++k) {
      if (k == skip) continue;
      const AnsiString first = Word.substr(0, k - 1);
      const AnsiString second = Word.substr(k - 1);
      if (first.empty() || second.empty() || S.NonSplitSuffixes.Contains(LangLowerCase(second))) continue;
      if (Found(first) && Found(second)) AddUnique(List, first + " " + second);
    }
  }
  // 15. Two sentences.
  if (N >= 5 && std::count(Head.begin(), Head.end(), '.') == 1) {
    const size_t t = Head.find('.');
    // Both sides need two characters or more. "end.the" has its stop at 3 and becomes "end. The".
    if (t > 1 && t + 2 < N) {
      const AnsiString first = Word.substr(0, t);
      AnsiString second = Word.substr(t + 1);
      if (Found(first) && Found(second)) {
        if (IsAllLower(second)) second = Capital(second);
        AddUnique(List, first + ". " + second);
      }
    }
  }
  // 16. Punctuation without its blank.
  if (N >= 3) {
    const char* split = "!\"(),:;?\x84\x93\x94\xAB\xBB";
    size_t at = AnsiString::npos;
    int count = 0;
    for (size_t i = 0; i < N; ++i)
      if (Head[i] && std::strchr(split, Head[i])) {
        at = i;
        ++count;
      }
    // With several marks the place of the missing blank is unclear, so exactly one is required,
    // with text on both sides. "yes,but" becomes "yes, but" and "wait!come" becomes "wait! Come".
    if (count == 1 && at > 0 && at + 1 < Word.size()) {
      const AnsiString first = Word.substr(0, at);
      AnsiString second = Word.substr(at + 1);
      const char p = Word[at];
      if (Found(first) && Found(second)) {
        if (p == '!' || p == '?') {
          if (IsAllLower(second)) second = Capital(second);
          AddUnique(List, first + p + " " + second);
        } else if (p == '(' || p == '\x84' || p == '\x93' || p == '\xAB') {
          // An opening mark belongs to the word after it, so the blank goes before it: "word(see"
          // becomes "word (see".
          AddUnique(List, first + " " + p + second);
        } else if (p == '"') {
          char opening = '"', closing = '"';
          // Typographic quotes, unless the text around the word uses straight ones.
          if (!AutocorrectRules().SmartQuotes(L, opening, closing) || IsStraightQuoteContext(Context.Range))
            opening = closing = '"';
          // A plain quote may open or close, so both readings are offered.
          AddUnique(List, first + " " + opening + second);
          AddUnique(List, first + closing + " " + second);
        } else {
          AddUnique(List, first + p + " " + second);
        }
      }
    }
  }
  // 17. Roman numerals.
  const AnsiString upper = LangUpperCase(Word);
  // "Xiv" is offered as "XIV" (14). The upper bound leaves out "mmm", which would be 3000.
  if (!IsAllUpper(Word) && std::all_of(upper.begin(), upper.end(), [](char c) { return c && std::strchr("CDILMVX", c); })) {
    const int32_t value = RomanToInt(upper, -1);
    if (value >= 0 && value <= 2500) AddUnique(List, upper);
  }
  if (!quick) Rank();
}

// The list starts with the direct hits, then the dictionary corrections, then everything else; the
// two counts mark the borders. Direct hits keep their place, and corrections are sorted among
// themselves so that they stay ahead of the guesses.
void TSuggester::Rank() {
  const size_t direct = static_cast<size_t>(Context.DirectHits);
  const size_t corrections = static_cast<size_t>(Context.DictionaryCorrections);
  if (!List.empty() && List[0].empty()) List.erase(List.begin());
  // Suggestions in another case than the word go to the end.
  const bool wordLower = IsAllLower(Word);
  const bool wordUpper = IsAllUpper(Word);
  // Walking backwards keeps the indexes still to be visited valid when an entry moves to the end.
  // The index is signed because size - 2 is negative for short lists.
  for (int i = static_cast<int>(List.size()) - 2; i >= static_cast<int>(direct + corrections); --i) {
    const AnsiString& s = List[i];
    if (LangSameText(s, Word)) continue;
    if ((IsCapitalized(s) && wordLower) || (IsAllUpper(s) && !wordUpper)) {
      // A copy is needed, since s refers to the element that erase removes.
      const AnsiString moved = s;
      List.erase(List.begin() + i);
      List.push_back(moved);
    }
  }
  // With at most one entry behind the direct hits there is nothing to sort, so the wait for the
  // word data is spared.
  if (List.size() > direct + 1) {
    S.WaitForZidadUvudLoad();
    // The values found for a word add up: 3 from ZidadUvudWords and a place among the priority
    // words make 8.
    auto score = [&](const AnsiString& s) {
      int32_t value = 0;
      int index;
      if (S.ZidadUvudWords.Find(s, index)) value += S.ZidadUvudWords.Items[index].Value;
      if (S.ZidadUvudPhrases.Find(s, index)) value += S.ZidadUvudPhrases.Items[index].Value;
      if (S.PriorityWords.Contains(s)) value += 5;
      return value;
    };
    auto sortRange = [&](size_t from, size_t to) {
      if (from >= to || to > List.size()) return;
      std::vector<std::pair<int32_t, AnsiString>> scored;
      for (size_t i = from; i < to; ++i) scored.push_back({score(List[i]), List[i]});
      // The sort is stable, so equal scores keep the order in which the steps found them.
      std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      for (size_t i = from; i < to; ++i) List[i] = scored[i - from].second;
    };
    sortRange(direct + corrections, List.size());
    if (corrections > 1) sortRange(direct, direct + corrections);
  }
  // The case is adapted after scoring, because the scores are looked up under the spelling the
  // lexicons gave.
  for (size_t i = std::min(direct, List.size()); i < List.size(); ++i) {
    if (wordUpper) List[i] = LangUpperCase(List[i]);
    else if (IsUpperChar(Word[0]) && IsAllLower(List[i])) List[i] = Capital(List[i]);
  }
  // Capitals in these byte ranges get a second form with the plain letter, inserted right behind
  // the original so that both stand a chance before the cut. The extra ++i steps over the inserted
  // entry.
  if (L == 3084) {
    for (size_t i = 0; i < List.size(); ++i) {
      AnsiString plain = List[i];
      for (char& c : plain) {
        const uint8_t b = static_cast<uint8_t>(c);
        if (b >= 0xC0 && b <= 0xC2) c = 'A';
        else if (b >= 0xC8 && b <= 0xCA) c = 'E';
        else if (b >= 0xCC && b <= 0xCE) c = 'I';
        else if (b >= 0xD2 && b <= 0xD4) c = 'O';
        else if (b >= 0xD9 && b <= 0xDB) c = 'U';
      }
      if (std::find(List.begin(), List.end(), plain) == List.end()) List.insert(List.begin() + ++i, plain);
    }
  }
  // Adapting the case can make entries equal, as "paris" and "Paris" both become "Paris", so
  // duplicates go before the cut to six.
  TSuggestions unique;
  for (const AnsiString& s : List) AddUnique(unique, s);
  if (unique.size() > kMaxSuggestions) unique.resize(kMaxSuggestions);
  List = std::move(unique);
}

}  // namespace

void TSpellchecker::GatherSuggestions(const AnsiString& word, int32_t language, TProbeContext& context) {
  if (word.empty() || !context.Suggestions) return;
  // The case functions used during the search follow the dictionary's language, not the text's;
  // each push needs its pop.
  PushLangLocale(static_cast<uint32_t>(Language));
  TSuggester(*this, word, language, context).Run();
  PopLangLocale();
}
