// Zidad Uvud: the words and phrases offered to complete the text typed before the caret, ranked
// by how the user writes, and the collection of typed text into the spellchecker's phrase list.
#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "core/CharClasses.h"
#include "core/LangCase.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/TextQueries.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/SpellingText.h"
#include "language/WordForms.h"

namespace {

using TClock = std::chrono::steady_clock;

// Gives the related forms of a word in a language; while it is empty, GroupFamilies leaves the
// order alone.
TCompletionFamilies gFamilies;

constexpr int32_t kTypedSpan = 63;          // characters before the caret the typed text comes from
constexpr size_t kMaxScanPhrase = 62;       // a phrase of the context scan grows no longer
// Bounds the time the context scan may take; when it runs out, the scores gathered so far are
// used.
constexpr auto kScanBudget = std::chrono::milliseconds(50);
constexpr int32_t kEncryptedFormat = 4;
// Primary languages, the low 10 bits of a language id: 1033 & 0x3FF and 2057 & 0x3FF are both 9.
constexpr int32_t kEnglish = 9, kFrench = 12, kItalian = 16;
constexpr int32_t kAmericanEnglish = 1033, kBritishEnglish = 2057;
constexpr size_t kMaxCompletions = 6, kMaxFrenchCompletions = 10;

// The same byte values are tested whatever the language of the text.
bool IsQuoteChar(uint8_t c) {
  return c == '"' || c == '\'' || c == '`' || c == 130 || c == 132 || c == 139 || c == 155 || (c >= 145 && c <= 148) ||
         c == 171 || c == 187;
}

bool HasUpper(const AnsiString& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return IsUpperChar(c); });
}

// Compares bytes, case included, unlike the lists' own comparison, which may ignore case.
bool StartsWithExactly(const AnsiString& text, const AnsiString& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// One paragraph's characters as the completion sees them: word characters, and the positions
// that are not plain code-page text (never part of typed text).
class TParChars {
public:
  // Chars is a view, so the characters it points to must stay unchanged while this object is in
  // use.
  TParChars(TPar& par, int32_t language) : Chars(ParagraphChars(par)), Language(language) {
    Plain.assign(Chars.size(), true);
    for (const int32_t k : par.ListSymbolChars())
      if (k >= 0 && static_cast<size_t>(k) < Plain.size()) Plain[static_cast<size_t>(k)] = false;
  }
  int32_t Size() const { return static_cast<int32_t>(Chars.size()); }
  uint8_t At(int32_t i) const { return static_cast<uint8_t>(Chars[static_cast<size_t>(i)]); }
  bool IsPlain(int32_t i) const { return i >= 0 && i < Size() && Plain[static_cast<size_t>(i)]; }
  // A character of a word; with elision the apostrophes separate words too.
  bool IsWord(int32_t i) const {
    // Positions outside the paragraph count as no word, so callers may ask about the place before
    // the first or after the last character. At has no such check.
    if (i < 0 || i >= Size()) return false;
    const uint8_t c = At(i);
    if (IsDelimiterChar[c]) return false;
    // With elision on, "l'ami" is read as the words "l" and "ami".
    return !(Elision && IsSpellingApostrophe(c, Language));
  }
  bool IsPlainWord(int32_t i) const { return IsPlain(i) && IsWord(i); }
  // Both ends are clamped, and an end before the start gives an empty text.
  AnsiString Text(int32_t from, int32_t to) const {
    from = std::clamp(from, 0, Size());
    to = std::clamp(to, from, Size());
    return NormalizeQuotes(AnsiString(Chars.substr(static_cast<size_t>(from), static_cast<size_t>(to - from))), Language);
  }
  // The start of the word that ends before a position (after skipping what is not a word), -1 when
  // there is none; wordEnd gets its end.
  int32_t PreviousWord(int32_t pos, int32_t& wordEnd) const {
    // In "the red car" from position 8, the blank at 7 is skipped, wordEnd becomes 7 and the
    // answer is 4, the start of "red".
    int32_t i = pos;
    while (i > 0 && !IsPlainWord(i - 1)) --i;
    if (i <= 0) return -1;
    wordEnd = i;
    while (i > 0 && IsPlainWord(i - 1)) --i;
    return i;
  }

  std::string_view Chars;
  std::vector<bool> Plain;
  int32_t Language;
  // Off for the first pass; Run turns it on for a second one.
  bool Elision = false;
};

// Computes the completions for one caret position. RunPass settles the typed text and fills the
// manager's list by Lookup; RankFound then filters, adapts and scores that list and answers a
// scored copy. Run may merge in a second English source or repeat the pass with elision, and
// writes the final order back to the manager's list.
class TCompletionRun {
public:
  TCompletionRun(TSpellcheckManager& manager, TDoc& doc, TPar& par, int32_t caret, int32_t language)
      : M(manager), Doc(doc), Chars(par, language), Caret(caret), Language(language) {}

  // second: the other English spellchecker, or nullptr.
  void Run(TSpellchecker& spellchecker, TSpellchecker* second);

private:
  struct TScored {
    TCompletion Completion;
    // Set by Rank from phrase or use counts and then changed by ScanContext; it can fall below its
    // starting value there.
    int32_t Score = 0;
  };

  // Finds the typed text with completions (or keeps the last one tried) and ranks them.
  std::vector<TScored> RunPass(TSpellchecker& spellchecker);
  // The ranked completions of the typed text as it stands, cut to the list's size.
  std::vector<TScored> CompleteTyped(TSpellchecker& spellchecker);
  // The completions the lookup found, filtered, ranked and cut to the list's size.
  std::vector<TScored> RankFound(TSpellchecker& spellchecker);
  // The second source's completions join the first's by score when the first spellchecker
  // accepts them.
  void Merge(std::vector<TScored>& first, const std::vector<TScored>& second, TSpellchecker& spellchecker);
  size_t MaximumSize() const;
  bool Lookup(TSpellchecker& spellchecker, const AnsiString& typed);
  bool PrefixMatches(const TWordList& list, int index, const AnsiString& typed) const;
  // The first and last index of the entries of a list that begin with the typed text (first > last:
  // none).
  std::pair<int, int> PrefixRange(const TWordList& list, const AnsiString& typed) const;
  int32_t UseCount(const TSpellchecker& spellchecker, int32_t object) const;
  void FilterPhrases(TSpellchecker& spellchecker);
  void AgreeInNumber(TSpellchecker& spellchecker);
  std::vector<TScored> Rank(TSpellchecker& spellchecker);
  void ScanContext(std::vector<TScored>& scored);
  void GroupFamilies(std::vector<TScored>& scored, TSpellchecker& spellchecker);
  void DropShortOnes(std::vector<TScored>& scored);
  void DropSameFirstWord(std::vector<TScored>& scored);

  TSpellcheckManager& M;
  TDoc& Doc;
  TParChars Chars;
  int32_t Caret;
  int32_t Language;
  // The text being completed and its start in the paragraph. RunPass sets them, and CompleteTyped
  // uses them again for the second spellchecker.
  AnsiString Typed;
  int32_t SpanStart = 0;
  bool SentenceStart = false;
  bool AfterPeriod = false;
  // The working list is the manager's own result list. Each Lookup clears it, so results to be
  // kept have to be copied out first.
  std::vector<TCompletion>& List() { return M.Completions; }
};

// The object is an index into this spellchecker's word list. Merged completions carry -1, which
// gives 0 here.
int32_t TCompletionRun::UseCount(const TSpellchecker& spellchecker, int32_t object) const {
  const TWordList& words = spellchecker.ZidadUvudWords;
  return object >= 0 && object < words.Count() ? words.Items[static_cast<size_t>(object)].Value : 0;
}

bool TCompletionRun::PrefixMatches(const TWordList& list, int index, const AnsiString& typed) const {
  const std::string_view entry = list[index];
  return entry.size() >= typed.size() && list.CompareTexts(entry.substr(0, typed.size()), typed) == 0;
}

// A binary search finds some entry that begins with the typed text, then the range widens from
// there both ways. With "car", "card", "care", "cat" and "car" typed, it hits index 1 and widens
// to 0..2.
std::pair<int, int> TCompletionRun::PrefixRange(const TWordList& list, const AnsiString& typed) const {
  int low = 0, high = list.Count() - 1, found = -1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const std::string_view entry = list[middle];
    // The entry is cut to the typed length, so that every entry with this beginning compares as
    // equal and the matches lie side by side.
    const int order = list.CompareTexts(entry.substr(0, std::min(entry.size(), typed.size())), typed);
    if (order == 0 && entry.size() >= typed.size()) {
      found = middle;
      break;
    }
    // An entry that compares as equal but is shorter than the typed text cannot be completed from
    // it, and the search goes on behind it.
    if (order < 0 || (order == 0 && entry.size() < typed.size())) low = middle + 1;
    else high = middle - 1;
  }
  if (found < 0) return {0, -1};
  int first = found, last = found;
  while (first > 0 && PrefixMatches(list, first - 1, typed)) --first;
  while (last + 1 < list.Count() && PrefixMatches(list, last + 1, typed)) ++last;
  return {first, last};
}

// Fills the working list with the entries that begin with the typed text, which needs at least 3
// characters.
bool TCompletionRun::Lookup(TSpellchecker& spellchecker, const AnsiString& typed) {
  List().clear();
  if (typed.size() <= 2) return false;
  const TWordList& words = spellchecker.ZidadUvudWords;
  const auto [first, last] = PrefixRange(words, typed);
  const bool typedUpper = IsAllUpper(typed) && HasUpper(typed);
  for (int i = first; i <= last; ++i) {
    AnsiString form = words[i];
    if (form.size() < typed.size()) continue;
    // An entry that matches just by collation takes on the case of the typed text: "THE" turns
    // "theory" into "THEORY", "The" turns it into "Theory". An entry with capitals of its own,
    // such as "NATO" for "Nat", stays as it is.
    if (!StartsWithExactly(form, typed)) {
      if (typedUpper) form = LangUpperCase(form);
      else if (IsUpperChar(typed[0]) && IsAllLower(form)) form[0] = LangUpperChar(form[0]);
    }
    // The index is kept for UseCount and GroupFamilies, so the word list must not change until the
    // run is over.
    List().push_back({form, i});
  }
  return !List().empty();
}

// Removes a completion of several words when a phrase with the same typed beginning is used more
// often and goes on differently. With "in t" typed, "in the" used 2 times goes if "in this" has 5;
// "in the end" with 5 does no harm, since it begins with "in the".
void TCompletionRun::FilterPhrases(TSpellchecker& spellchecker) {
  const TWordList& phrases = spellchecker.ZidadUvudPhrases;
  // Plain variables: a lambda may not capture structured bindings under every compiler the
  // project builds with (clang before 16).
  const std::pair<int, int> range = PrefixRange(phrases, Typed);
  const int first = range.first, last = range.second;
  std::erase_if(List(), [&](const TCompletion& completion) {
    if (completion.Text.find(' ') == AnsiString::npos || completion.Text.size() <= Typed.size()) return false;
    // In the middle of a sentence, capitals that the user typed exactly like the entry point to a
    // name, which is kept.
    if (!SentenceStart && HasUpper(completion.Text) && StartsWithExactly(completion.Text, Typed)) return false;
    const int32_t count = UseCount(spellchecker, completion.Object);
    for (int i = first; i <= last; ++i) {
      const std::string_view phrase = phrases[i];
      if (phrase.size() <= Typed.size() || phrases.Items[static_cast<size_t>(i)].Value <= count) continue;
      const bool beginsWithIt = phrase.size() >= completion.Text.size() &&
                                phrases.CompareTexts(phrase.substr(0, completion.Text.size()), completion.Text) == 0;
      if (!beginsWithIt) return true;
    }
    return false;
  });
}

// Fits the completions to a determiner before the typed text. The determiner may be the word just
// before it or the last two words together, with whatever stands between them.
void TCompletionRun::AgreeInNumber(TSpellchecker& spellchecker) {
  int32_t end1 = 0, end2 = 0;
  const int32_t start1 = Chars.PreviousWord(SpanStart, end1);
  if (start1 < 0) return;
  const AnsiString p1 = LangLowerCase(Chars.Text(start1, end1));
  const int32_t start2 = Chars.PreviousWord(start1, end2);
  const AnsiString p2 = start2 >= 0 ? LangLowerCase(Chars.Text(start2, end1)) : AnsiString();
  const auto in = [&](const TWordList& list) { return list.Contains(p1) || (!p2.empty() && list.Contains(p2)); };
  const bool english = (spellchecker.Language & 0x3FF) == kEnglish;
  const auto correct = [&](const AnsiString& word) {
    return spellchecker.CheckSpelling(word, nullptr, spellchecker.Language, nullptr, true) == crCorrect;
  };
  std::vector<TCompletion>& list = List();
  // The singular list is asked first, so a determiner found in both lists counts as singular.
  if (!in(spellchecker.SingularDeterminers)) {
    if (!in(spellchecker.PluralDeterminers)) return;
    for (size_t i = 0; i < list.size(); ++i) {
      const AnsiString& text = list[i].Text;
      if (text.empty() || text.back() == 's' || text.back() == 'S') continue;
      const AnsiString plural = text + (IsAllUpper(text) && HasUpper(text) ? "S" : "s");
      // The added letter is a mere guess at the plural; the form is used when the spellchecker
      // accepts it.
      if (!correct(plural)) continue;
      // In English the plural is offered besides the singular, right behind it; in other languages
      // it takes the singular's place.
      if (!english) {
        list[i].Text = plural;
      } else if (std::none_of(list.begin(), list.end(), [&](const TCompletion& c) { return c.Text == plural; })) {
        // The plural carries the singular's object and so shares its use count. Insertion may move
        // the list's storage, so the reference text must not be used after it.
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, {plural, list[i].Object});
        // Steps over the plural just inserted.
        ++i;
      }
    }
    return;
  }
  for (TCompletion& completion : list) {
    const AnsiString& text = completion.Text;
    if (text.size() < 2 || (text.back() != 's' && text.back() != 'S')) continue;
    const AnsiString singular = text.substr(0, text.size() - 1);
    // Words whose final s belongs to them stay whole: "glass" would become "glas", which the
    // spellchecker has to accept first.
    if (correct(singular)) completion.Text = singular;
  }
}

// Raises the scores of completions that occur in the document, nearest paragraphs first, so that
// the text around the caret counts even when time runs out.
void TCompletionRun::ScanContext(std::vector<TScored>& scored) {
  // Completions by their lower-case text (a phrase may equal several completions' texts).
  std::unordered_multimap<AnsiString, size_t> byText;
  for (size_t i = 0; i < scored.size(); ++i) byText.emplace(LangLowerCase(scored[i].Completion.Text), i);
  // When several completions have the same lower-case text, one of them gets the score.
  const auto find = [&](const AnsiString& text) -> int {
    const auto it = byText.find(LangLowerCase(text));
    return it == byText.end() ? -1 : static_cast<int>(it->second);
  };
  const TClock::time_point deadline = TClock::now() + kScanBudget;
  const int32_t caretPar = Doc.Edit.Caret.Par;
  int32_t back = caretPar, forward = caretPar + 1;
  bool useBack = true;
  while (back >= 0 || forward < Doc.ParCount()) {
    int32_t index;
    // From caret paragraph 5 the order is 5, 6, 4, 7, 3 and so on; when one side is used up, the
    // other goes on alone.
    if ((useBack && back >= 0) || forward >= Doc.ParCount()) index = back--;
    else index = forward++;
    useBack = !useBack;
    TPar* par = Doc.ParAt(index);
    if (!par) continue;
    const AnsiString text = NormalizeQuotes(ParagraphText(*par), Language);
    const int32_t size = static_cast<int32_t>(text.size());
    const auto wordChar = [&](int32_t k, bool hyphen) {
      const uint8_t c = static_cast<uint8_t>(text[static_cast<size_t>(k)]);
      return !IsDelimiterChar[c] || (hyphen && c == '-');
    };
    int32_t k = 0;
    while (k < size) {
      while (k < size && !wordChar(k, false)) ++k;
      if (k >= size) break;
      const int32_t start = k;
      while (k < size && wordChar(k, false)) ++k;
      // The time is checked at each word, so one very long paragraph cannot hold up the typing.
      // Scores given before the return stay.
      if (TClock::now() > deadline) return;
      // The word that ends at the caret is the one being typed and must not vote for itself.
      if (index == caretPar && k == Caret) continue;
      int matched = find(text.substr(static_cast<size_t>(start), static_cast<size_t>(k - start)));
      if (matched >= 0) scored[static_cast<size_t>(matched)].Score += 3;
      // The phrases that start with this word (hyphenated words counting as one).
      int32_t end = start;
      while (end < size && wordChar(end, true)) ++end;
      // The phrase grows word by word across blanks; other delimiters end it. Just end moves here,
      // not k, so the next word of the text can start phrases of its own.
      while (end < size && text[static_cast<size_t>(end)] == ' ') {
        int32_t next = end;
        while (next < size && text[static_cast<size_t>(next)] == ' ') ++next;
        if (next >= size || !wordChar(next, true)) break;
        int32_t nextEnd = next;
        while (nextEnd < size && wordChar(nextEnd, true)) ++nextEnd;
        if (static_cast<size_t>(nextEnd - start) > kMaxScanPhrase) break;
        end = nextEnd;
        const int phrase = find(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
        if (phrase >= 0) {
          // A longer match takes the place of the shorter one. With "New" and "New York" offered,
          // the text "New York" first gives "New" 3 points, then gives "New York" 1 and takes the
          // 3 back.
          scored[static_cast<size_t>(phrase)].Score += 1;
          if (matched >= 0) scored[static_cast<size_t>(matched)].Score -= 3;
          matched = phrase;
        }
      }
    }
  }
}

// Scores by the words before the typed text where the phrase list knows them, otherwise by use
// counts, then adds the document's context and sorts.
std::vector<TCompletionRun::TScored> TCompletionRun::Rank(TSpellchecker& spellchecker) {
  std::vector<TScored> scored;
  for (const TCompletion& completion : List()) scored.push_back({completion, 0});
  // A single completion needs no order, so the scan of the document is spared.
  if (scored.size() <= 1) return scored;
  // The word and the two words before the typed text, with the delimiters after each.
  int32_t end = 0;
  const int32_t start1 = Chars.PreviousWord(SpanStart, end);
  AnsiString c1, c2;
  if (start1 >= 0) {
    // The text up to the typed text includes the blanks, because CollectTypedWords stores its
    // phrases that way.
    c1 = Chars.Text(start1, SpanStart);
    const int32_t start2 = Chars.PreviousWord(start1, end);
    // With one word before, both contexts are equal, and the length test below keeps it from being
    // counted twice.
    c2 = start2 >= 0 ? Chars.Text(start2, SpanStart) : c1;
  }
  const TWordList& phrases = spellchecker.ZidadUvudPhrases;
  const auto phraseCount = [&](const AnsiString& text) {
    int index;
    return phrases.Find(text, index) ? phrases.Items[static_cast<size_t>(index)].Value : 0;
  };
  bool context = false;
  for (TScored& item : scored) {
    // Two words of context weigh three times as much as one. After "of the ", a completion stored
    // 2 times with both words and 3 times with "the " alone gets 60 * 2 + 20 * 3 = 180.
    if (!c2.empty()) item.Score = 60 * phraseCount(c2 + item.Completion.Text);
    if (!c1.empty() && c1.size() < c2.size()) item.Score += 20 * phraseCount(c1 + item.Completion.Text);
    context = context || item.Score != 0;
  }
  // When no phrase matched for any completion, the use counts decide; the 1 added gives unused
  // words a score above zero.
  if (!context)
    for (TScored& item : scored) item.Score = UseCount(spellchecker, item.Completion.Object) + 1;
  ScanContext(scored);
  // Equal scores are settled by use count, then by the shorter text; what is still equal keeps the
  // order of the list.
  std::stable_sort(scored.begin(), scored.end(), [&](const TScored& a, const TScored& b) {
    if (a.Score != b.Score) return a.Score > b.Score;
    const int32_t useA = UseCount(spellchecker, a.Completion.Object), useB = UseCount(spellchecker, b.Completion.Object);
    if (useA != useB) return useA > useB;
    return a.Completion.Text.size() < b.Completion.Text.size();
  });
  return scored;
}

// Moves related forms together behind the best-placed one of them. Afterwards the scores need not
// fall from top to bottom.
void TCompletionRun::GroupFamilies(std::vector<TScored>& scored, TSpellchecker& spellchecker) {
  if (!gFamilies || scored.size() <= 2) return;
  std::vector<std::vector<AnsiString>> families;
  // A name and a common word share no group: the case each is written in, by the spellchecker.
  std::vector<int> caseClasses;
  for (const TScored& item : scored) {
    // The word as collected, not as the typed text's case made it.
    const int32_t object = item.Completion.Object;
    const AnsiString& stored = object >= 0 && object < spellchecker.ZidadUvudWords.Count()
                                   ? spellchecker.ZidadUvudWords[object]
                                   : item.Completion.Text;
    caseClasses.push_back(WordCaseClass(spellchecker.GetPreferredForm(stored), Language));
    std::vector<AnsiString> family = gFamilies(Language, LangLowerCase(item.Completion.Text));
    // Sorted lower-case forms let related find a common one in a single walk through both
    // families.
    for (AnsiString& form : family) form = LangLowerCase(form);
    std::sort(family.begin(), family.end());
    families.push_back(std::move(family));
  }
  const auto related = [&](size_t a, size_t b) {
    const std::vector<AnsiString>& fa = families[a];
    const std::vector<AnsiString>& fb = families[b];
    bool share = false;
    for (size_t i = 0, j = 0; i < fa.size() && j < fb.size() && !share;) {
      if (fa[i] == fb[j]) share = true;
      else if (fa[i] < fb[j]) ++i;
      else ++j;
    }
    return share && caseClasses[a] == caseClasses[b];
  };
  for (size_t group = 0; group < scored.size();) {
    size_t lastMember = group;
    for (size_t k = group + 1; k < scored.size(); ++k) {
      // Compared with the last member, not the first, so a group can grow as a chain: if B is
      // related to A and C to B, C joins even when it shares nothing with A.
      if (!related(lastMember, k)) continue;
      // Moved right behind the group's last member, with its family.
      const size_t to = lastMember + 1;
      // The rotation puts item k at the new place and shifts those between down by one, so A B C
      // A2 becomes A A2 B C. The three lists are paired by index and have to be rotated alike.
      std::rotate(scored.begin() + static_cast<std::ptrdiff_t>(to), scored.begin() + static_cast<std::ptrdiff_t>(k),
                  scored.begin() + static_cast<std::ptrdiff_t>(k) + 1);
      std::rotate(families.begin() + static_cast<std::ptrdiff_t>(to), families.begin() + static_cast<std::ptrdiff_t>(k),
                  families.begin() + static_cast<std::ptrdiff_t>(k) + 1);
      std::rotate(caseClasses.begin() + static_cast<std::ptrdiff_t>(to), caseClasses.begin() + static_cast<std::ptrdiff_t>(k),
                  caseClasses.begin() + static_cast<std::ptrdiff_t>(k) + 1);
      lastMember = to;
    }
    group = lastMember + 1;
  }
}

// Drops completions that add too little to the typed text. With 5 characters typed and the option
// at 2, a completion needs at least 7.
void TCompletionRun::DropShortOnes(std::vector<TScored>& scored) {
  const size_t minimum = Typed.size() + static_cast<size_t>(std::clamp(Options().Edit.ZidadUvud_SuggAddedLength, 1, 20));
  for (size_t i = scored.size(); i-- > 0;) {
    if (i >= scored.size() || scored[i].Completion.Text.size() >= minimum) continue;
    // Rounded up, and taken before the item is erased: a dropped item with score 5 also takes
    // those behind it that score below 3.
    const int32_t half = (scored[i].Score + 1) / 2;
    scored.erase(scored.begin() + static_cast<std::ptrdiff_t>(i));
    // What follows it and scores below half of it goes with it.
    for (size_t j = i; j < scored.size();) {
      if (scored[j].Score < half) scored.erase(scored.begin() + static_cast<std::ptrdiff_t>(j));
      else ++j;
    }
  }
}

// Drops a phrase when its first word alone already stands higher in the list: "thank you" goes
// when "thank" is before it.
void TCompletionRun::DropSameFirstWord(std::vector<TScored>& scored) {
  for (size_t i = scored.size(); i-- > 1;) {
    const AnsiString& phrase = scored[i].Completion.Text;
    const size_t blank = phrase.find(' ');
    if (blank == AnsiString::npos) continue;
    const AnsiString first = phrase.substr(0, blank);
    const bool phraseAsTyped = HasUpper(phrase) && StartsWithExactly(phrase, Typed);
    for (size_t j = 0; j < i; ++j) {
      const AnsiString& earlier = scored[j].Completion.Text;
      if (LangLowerCase(earlier) != LangLowerCase(first)) continue;
      // Away from a sentence start, capitals may mark a name, so the phrase stays if the earlier
      // word has one or if the phrase begins with the typed text exactly and has capitals.
      if (SentenceStart || (!HasUpper(earlier) && !phraseAsTyped)) {
        scored.erase(scored.begin() + static_cast<std::ptrdiff_t>(i));
        // The phrase is gone, and the references into it with it, so the inner loop has to end
        // here.
        break;
      }
    }
  }
}

size_t TCompletionRun::MaximumSize() const {
  return (Language & 0x3FF) == kFrench ? kMaxFrenchCompletions : kMaxCompletions;
}

// Needs a RunPass before it, whose typed text and sentence state it reuses with another
// spellchecker's lists.
std::vector<TCompletionRun::TScored> TCompletionRun::CompleteTyped(TSpellchecker& spellchecker) {
  if (!Lookup(spellchecker, Typed)) return {};
  return RankFound(spellchecker);
}

// The order matters: number agreement comes before ranking, so that phrases are looked up with the
// final form, and the cut comes last, so that dropped items leave room for lower ones.
std::vector<TCompletionRun::TScored> TCompletionRun::RankFound(TSpellchecker& spellchecker) {
  FilterPhrases(spellchecker);
  if (SpanStart > 0) AgreeInNumber(spellchecker);
  std::vector<TScored> scored = Rank(spellchecker);
  GroupFamilies(scored, spellchecker);
  DropShortOnes(scored);
  DropSameFirstWord(scored);
  if (scored.size() > MaximumSize()) scored.resize(MaximumSize());
  return scored;
}

// Tries ever shorter tails of the text before the caret until one has completions: "want to comp",
// then "to comp", then "comp".
std::vector<TCompletionRun::TScored> TCompletionRun::RunPass(TSpellchecker& spellchecker) {
  List().clear();
  // The typed text: the tail of the last characters before the caret, from a word's start.
  int32_t start = std::max(0, Caret - kTypedSpan);
  // If the window begins inside a word, the rest of that word is skipped. With the caret at 100
  // the window starts at 37, and a word running across 36 and 37 is left out.
  if (start > 0 && Chars.IsPlainWord(start - 1) && Chars.IsPlainWord(start))
    while (start < Caret && Chars.IsPlainWord(start)) ++start;
  // Quotes are skipped even where they count as word characters, so an opening quote does not
  // become part of the typed text.
  const auto skipSeparators = [&](int32_t k) {
    while (k < Caret && (!Chars.IsWord(k) || !Chars.IsPlain(k) || IsQuoteChar(Chars.At(k)))) ++k;
    return k;
  };
  start = skipSeparators(start);
  for (;;) {
    const AnsiString text = Chars.Text(start, Caret);
    // With nothing found, the last text tried stays the typed text (a second source tries it).
    if (text.empty()) break;
    Typed = text;
    SpanStart = start;
    // The span follows each tail tried, so it fits the typed text when the loop ends.
    M.CompletionSpan = {Doc.Edit.Caret.Par, start, Caret - start};
    if (Lookup(spellchecker, Typed)) break;
    // The longest tail that has completions wins: the first word goes.
    while (start < Caret && Chars.IsPlainWord(start)) ++start;
    start = skipSeparators(start);
  }
  SentenceStart = IsSentenceStart(Doc, TDocPos{Doc.Edit.Caret.Par, SpanStart, 0, 0});
  AfterPeriod = SpanStart > 0 && Chars.At(SpanStart - 1) == '.';
  if (AfterPeriod || List().empty()) {
    List().clear();
    return {};
  }
  return RankFound(spellchecker);
}

// Lets the first spellchecker decide which completions of the second are offered. The spelling
// flags are shared state, so a return added before they are set back at the end would leave them
// changed.
void TCompletionRun::Merge(std::vector<TScored>& first, const std::vector<TScored>& second, TSpellchecker& spellchecker) {
  // Judged as words of their own: the ignore options and the case rule do not apply.
  const int32_t flags = SpellFlags();
  SetSpellFlags(flags & ~(sfIgnoreCapitalized | sfIgnoreAllCaps | sfIgnoreNumbers | sfIgnoreMixedCase | sfCaseRule));
  const auto correct = [&](const AnsiString& text) {
    return spellchecker.CheckSpelling(text, nullptr, spellchecker.Language, nullptr, false) == crCorrect;
  };
  // Accepts a text whose parts between blanks and hyphens are each correct. A text of one part is
  // refused, since it was already judged as a whole.
  const auto partsCorrect = [&](const AnsiString& text) {
    size_t parts = 0;
    for (size_t from = 0; from <= text.size();) {
      size_t to = text.find_first_of(" -", from);
      if (to == AnsiString::npos) to = text.size();
      if (to > from) {
        if (!correct(text.substr(from, to - from))) return false;
        ++parts;
      }
      from = to + 1;
    }
    return parts > 1;
  };
  for (size_t i = second.size(); i-- > 0;) {
    const TScored& candidate = second[i];
    const auto same = [&](const TScored& item) { return item.Completion.Text == candidate.Completion.Text; };
    const auto copy = std::find_if(first.begin(), first.end(), same);
    // The same text from the first source wins unless its score is lower; removing the lower copy
    // keeps the text from standing in the list twice.
    if (copy != first.end() && copy->Score >= candidate.Score) continue;
    std::erase_if(first, same);
    if (!correct(candidate.Completion.Text) && !partsCorrect(candidate.Completion.Text)) continue;
    const auto lower = std::find_if(first.begin(), first.end(), [&](const TScored& item) { return item.Score < candidate.Score; });
    // Inserted before the first lower score, so behind equal ones. The object is -1 because an
    // index into the second spellchecker's words would name a different word in the first's.
    first.insert(lower, TScored{TCompletion{candidate.Completion.Text, -1}, candidate.Score});
  }
  SetSpellFlags(flags);
}

// The second source is asked even when the first found nothing, since Typed then still holds the
// last tail tried.
void TCompletionRun::Run(TSpellchecker& spellchecker, TSpellchecker* second) {
  std::vector<TScored> found = RunPass(spellchecker);
  // Right after a period the second source has nothing to add either.
  if (second && !AfterPeriod && !Typed.empty()) {
    // The other English spelling completes the same typed text; the first spellchecker decides
    // which of its words may join.
    const std::vector<TScored> more = CompleteTyped(*second);
    Merge(found, more, spellchecker);
    // The merge inserts by score and may split a family, so the grouping is done again before the
    // cut.
    GroupFamilies(found, spellchecker);
    if (found.size() > MaximumSize()) found.resize(MaximumSize());
  }
  // The list still holds what the last Lookup and the filters left there, not the ranked result.
  List().clear();
  for (const TScored& item : found) List().push_back(item.Completion);
  if (!List().empty()) return;
  const int32_t primary = Language & 0x3FF;
  // In other languages an empty result is final.
  if (primary != kFrench && primary != kItalian) return;
  // Elision: the part after an apostrophe is completed.
  Chars.Elision = true;
  // Now "l'ami" can be completed from "ami"; the spans and the typed text are worked out anew.
  const std::vector<TScored> elided = RunPass(spellchecker);
  List().clear();
  for (const TScored& item : elided) List().push_back(item.Completion);
}

}  // namespace

void RegisterCompletionFamilies(TCompletionFamilies families) { gFamilies = std::move(families); }

// Clears the earlier result first, so that a return for lack of a usable caret position or
// spellchecker leaves nothing old behind.
void TSpellcheckManager::ComputeCompletions(TDoc& doc, bool overwriteMode) {
  Completions.clear();
  CompletionSpellchecker = nullptr;
  CompletionSpan = {};
  const TDocPos caret = doc.Edit.Caret;
  // Fewer than 3 characters before the caret can have no completion, as Lookup needs 3.
  if (!Options().Edit.ZidadUvud || doc.Edit.HasSelection() || caret.Char < 3 || overwriteMode) return;
  TPar* par = doc.ParAt(caret.Par);
  if (!par || caret.Char > par->CharCount()) return;
  const int32_t language = LanguageAt(*par, caret.Char - 1);
  TSpellchecker* spellchecker = FindSpellchecker(language, true);
  // While the word list is still loading nothing is offered; waiting for the loader here would
  // hold up the typing.
  if (!spellchecker || spellchecker->ZidadUvudLoading() || spellchecker->ZidadUvudWords.Count() == 0) return;
  CompletionSpellchecker = spellchecker;
  TParChars chars(*par, language);
  if (!chars.IsWord(caret.Char - 1)) return;
  // This covers a missing blank: in "mycomputer" with the caret after "my", the whole is misspelt
  // and the tail "computer" is known, so "my" counts as a word being typed.
  if (chars.IsWord(caret.Char)) {
    // Inside a word: only a misspelt word whose tail is a word of its own is completed.
    const auto end = [&](int32_t k) { return !chars.IsWord(k) || IsQuoteChar(chars.At(k)); };
    int32_t tailEnd = caret.Char, wordStart = caret.Char;
    while (tailEnd < chars.Size() && !end(tailEnd)) ++tailEnd;
    while (wordStart > 0 && !end(wordStart - 1)) --wordStart;
    const AnsiString tail = chars.Text(caret.Char, tailEnd);
    const AnsiString word = chars.Text(wordStart, tailEnd);
    const int32_t flags = SpellFlags();
    SetSpellFlags(flags & ~(sfIgnoreCapitalized | sfIgnoreAllCaps | sfIgnoreNumbers | sfIgnoreMixedCase));
    const bool wrong = spellchecker->CheckSpelling(word, nullptr, language, nullptr, false) != crCorrect;
    const bool tailKnown = spellchecker->CheckSpelling(tail, nullptr, language, nullptr, false) == crCorrect ||
                           spellchecker->ZidadUvudWords.Contains(tail);
    // Set back before the return below, so the flags are restored on both ways out.
    SetSpellFlags(flags);
    if (!wrong || !tailKnown) return;
  }
  // English has a second source: the other English spellchecker's words, when it is ready.
  TSpellchecker* second = nullptr;
  // American English takes British as its second source; every other English variant takes
  // American.
  if ((language & 0x3FF) == kEnglish) {
    // Only that language's own spellchecker: another English one standing in for it would be the
    // first source again.
    second = ExactPass(language == kAmericanEnglish ? kBritishEnglish : kAmericanEnglish, true);
    // A second source that is still loading or has no words is left out, and the first works
    // alone.
    if (second == spellchecker || (second && (second->ZidadUvudLoading() || second->ZidadUvudWords.Count() == 0)))
      second = nullptr;
  }
  TCompletionRun run(*this, doc, *par, caret.Char, language);
  run.Run(*spellchecker, second);
}

// Counts typed text together with the one and the two words before it, which are the phrases Rank
// looks up later. Text that spans paragraphs or has fewer than 3 characters is not collected.
void TSpellcheckManager::CollectTypedWords(TDoc& doc, const TDocRange& range, TSpellchecker& spellchecker) {
  if (!spellchecker.ZidadUvudCollectsWords || range.Start.Par != range.End.Par) return;
  if (range.End.Char - range.Start.Char < 3) return;
  if (Options().Edit.ZidadUvud_DontCollectEncDoc && doc.FormatId == kEncryptedFormat) return;
  TPar* par = doc.ParAt(range.Start.Par);
  if (!par) return;
  // CountZidadUvudPhrase does not wait itself, and the loader would replace the phrases added
  // before it finished.
  spellchecker.WaitForZidadUvudLoad();
  TParChars chars(*par, spellchecker.Language);
  AnsiString text = chars.Text(range.Start.Char, range.End.Char);
  int32_t before = std::clamp(range.Start.Char, 0, chars.Size());
  // For "house" typed after "in the ", the first round counts "the house" and the second "in the
  // house". At the start of a paragraph nothing can join, and the text alone is counted once.
  for (int round = 0; round < 2; ++round) {
    // The delimiters and the word before them join the front of the text.
    int32_t k = before;
    while (k > 0 && !chars.IsWord(k - 1)) --k;
    while (k > 0 && chars.IsWord(k - 1)) --k;
    text = chars.Text(k, before) + text;
    before = k;
    spellchecker.CountZidadUvudPhrase(text);
    spellchecker.SettingsModified = true;
    if (before < 2) break;
  }
}

// Learns from an accepted completion: the chosen entry gains, while the typed text and the shorter
// entries it begins with lose.
void TSpellcheckManager::CompletionAccepted(TDoc& doc, const TDocRange& inserted, const AnsiString& typed) {
  TSpellchecker* spellchecker = CompletionSpellchecker;
  if (!spellchecker) return;
  spellchecker->WaitForZidadUvudLoad();
  // A count stops at 0, and an unknown text is not added.
  const auto lower = [](TWordList& list, const AnsiString& text) {
    int index;
    if (list.Find(text, index) && list.Items[static_cast<size_t>(index)].Value > 0) --list.Items[static_cast<size_t>(index)].Value;
  };
  lower(spellchecker->ZidadUvudPhrases, typed);
  TPar* par = doc.ParAt(inserted.Start.Par);
  if (par && inserted.Start.Par == inserted.End.Par) {
    const AnsiString chosen = TParChars(*par, spellchecker->Language).Text(inserted.Start.Char, inserted.End.Char);
    int index;
    // Raised by 2, whereas the entries passed over lose 1.
    if (spellchecker->ZidadUvudWords.Find(chosen, index)) spellchecker->ZidadUvudWords.Items[static_cast<size_t>(index)].Value += 2;
    // Each shorter phrase the chosen one begins with was not what the user meant.
    for (size_t k = 1; k < chosen.size(); ++k)
      if (IsDelimiterChar[static_cast<uint8_t>(chosen[k])] && !IsDelimiterChar[static_cast<uint8_t>(chosen[k - 1])]) {
        // Cut where a word ends: for "in the end" the prefixes are "in" and "in the", but not the
        // whole text.
        const AnsiString prefix = chosen.substr(0, k);
        lower(spellchecker->ZidadUvudWords, prefix);
        lower(spellchecker->ZidadUvudPhrases, prefix);
      }
  }
  spellchecker->SettingsModified = true;
  // Comes last, so the inserted text is also counted with the words before it, in lists already
  // corrected.
  CollectTypedWords(doc, inserted, *spellchecker);
}
