/*
 * Finds words and phrases that recur close together, builds the list of word frequencies, and
 * looks for sentences with too many words. The repetition search gathers the words of the text
 * stories once, compares a word with those that follow it up to a set distance, and widens a match
 * into a phrase. The frequency list starts from the counts held for the document, merges entries
 * of one family when asked, and sorts them. Both use the language data of the store. The sentence
 * search borrows the document's selection for counting and puts it back.
 */
#include "language/OverusedWords.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <unordered_map>

#include "core/CharClasses.h"
#include "core/CodePages.h"
#include "core/LangCase.h"
#include "core/LangCompare.h"
#include "core/Options.h"
#include "core/OverusedWordsData.h"
#include "document/CompoundFragment.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/Par.h"
#include "editing/AttributeQueries.h"
#include "editing/Statistics.h"
#include "editing/TextQueries.h"
#include "editing/WordFrequencies.h"
#include "language/SpellcheckManager.h"
#include "language/SpellingText.h"
#include "language/WordForms.h"

namespace {

// Lies just above the ten bits of a primary language: 1024 & 0x3FF is 0, so words with this value
// must be sorted out before FamiliesOf masks their language.
constexpr int32_t kNoWordLanguage = 1024;
constexpr size_t kMaxGroupForms = 256;

// Applied to the raw paragraph text, so besides the plain quotes it takes the typographic ones of
// Windows-1252, 145 to 148 and the angle quotes 171 and 187.
bool IsQuote(uint8_t c) { return c == '"' || c == '\'' || c == '`' || (c >= 145 && c <= 148) || c == 171 || c == 187; }

// Digits alone make a number: "1984" is one, "1980s" and an empty text are not.
bool IsNumberWord(const AnsiString& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether two words of one language are one word for the search: equal, forms of one family
// (the family lists and the affix rules, with the language's spellchecker to keep names apart
// from common words) or words that sound alike.
class TFamilies {
public:
  TFamilies(TOverusedWordsLangData& data, bool inflected, bool homophones)
      : Data(data), Inflected(inflected), Homophones(homophones) {
    FSpellchecker = SpellcheckManager().FindSpellchecker(static_cast<int32_t>(data.Language), true);
  }

  // Equal lower-case texts settle the question without a look into the lists; the other two tests
  // run only when their option is on.
  bool Same(const AnsiString& a, const AnsiString& lowerA, const AnsiString& b, const AnsiString& lowerB) {
    if (lowerA == lowerB) return true;
    if (Inflected && AreRelatedWords(Data, a, b, FSpellchecker)) return true;
    return Homophones && (Data.InSameGroup(a, b, Data.HomophoneIndex) || Data.InSameGroup(a, b, Data.CustomHomophoneIndex));
  }

  TOverusedWordsLangData& Data;
  bool Inflected, Homophones;

private:
  TSpellchecker* FSpellchecker = nullptr;
};

// One word of the text stories: its place, its text (quotes normalised, apostrophes at its ends
// removed), lower-cased for comparing, and its language.
struct TWordItem {
  int32_t Par = 0, Start = 0, End = 0;
  AnsiString Text, Lower;
  int32_t Language = 0;
  bool Number = false;
  // A word made of apostrophes alone has an empty Text. It stays in the list and counts towards
  // the distance, but cannot start a match.
  bool Candidate() const { return !Text.empty() && !Number && Language != kNoWordLanguage; }
};

// Splits the paragraphs at delimiter characters. The list comes out in document order, and the
// search relies on that: a difference of indexes is a distance in words.
std::vector<TWordItem> CollectWords(TDoc& doc) {
  std::vector<TWordItem> words;
  TDocRange stories;
  GetTextStoriesRange(doc, stories);
  for (int32_t p = stories.Start.Par; p <= stories.End.Par; ++p) {
    TPar* par = doc.ParAt(p);
    if (!par) continue;
    const std::string_view chars = ParagraphChars(*par);
    const int32_t size = static_cast<int32_t>(chars.size());
    for (int32_t k = 0; k < size;) {
      if (IsDelimiterChar[static_cast<uint8_t>(chars[static_cast<size_t>(k)])]) {
        ++k;
        continue;
      }
      int32_t start = k;
      while (k < size && !IsDelimiterChar[static_cast<uint8_t>(chars[static_cast<size_t>(k)])]) ++k;
      int32_t end = k;
      TWordItem item;
      item.Par = p;
      // The language at the first character stands for the whole word, even where it changes
      // inside.
      item.Language = LanguageAt(*par, start);
      AnsiString text = NormalizeQuotes(AnsiString(chars.substr(static_cast<size_t>(start), static_cast<size_t>(end - start))),
                                        item.Language);
      size_t first = 0, last = text.size();
      while (first < last && text[first] == '\'') ++first;
      while (last > first && text[last - 1] == '\'') --last;
      // The cut is counted in the normalised text and applied to paragraph offsets, so
      // NormalizeQuotes has to keep the length. For 'tis' at 10 to 15, first is 1 and last is 4,
      // which gives Start 11, End 14 and the text tis.
      item.Start = start + static_cast<int32_t>(first);
      item.End = end - static_cast<int32_t>(text.size() - last);
      item.Text = text.substr(first, last - first);
      item.Lower = LangLowerCase(item.Text);
      item.Number = IsNumberWord(item.Text);
      words.push_back(std::move(item));
    }
  }
  return words;
}

// Nothing but blanks, hyphens and quotes between two words of one paragraph.
bool Joined(TDoc& doc, const TWordItem& a, const TWordItem& b) {
  if (a.Par != b.Par) return false;
  const TPar* par = doc.ParAt(a.Par);
  if (!par) return false;
  const std::string_view chars = ParagraphChars(*par);
  // Apostrophes cut from a word's ends fall into this gap, which is why quotes must pass. A comma
  // or a full stop ends the phrase.
  for (int32_t k = a.End; k < b.Start; ++k) {
    const uint8_t c = static_cast<uint8_t>(chars[static_cast<size_t>(k)]);
    if (c != ' ' && c != '-' && !IsQuote(c)) return false;
  }
  return true;
}

// Holds references to the document, the store and the options, and a word list taken at
// construction. The offsets fit only while the text stays unchanged, so an object serves one
// search and is then dropped.
class TRepetitionSearch {
public:
  TRepetitionSearch(TDoc& doc, TOverusedWordsStore& store, const TOverusedWordsOptions& options)
      : Doc(doc), Store(store), Options(options), Words(CollectWords(doc)) {}

  bool Find(const TDocPos& from, bool forward, TRepetition& found);

private:
  TFamilies& FamiliesOf(int32_t language) {
    // Sublanguages share one entry: 1033 and 2057 both give 9. The map keeps its elements in
    // place, so a reference returned earlier stays valid when another language is added.
    const uint32_t primary = static_cast<uint32_t>(language) & 0x3FF;
    auto it = FFamilies.find(primary);
    if (it == FFamilies.end())
      it = FFamilies.emplace(primary, TFamilies(Store.GetOverusedWordsLangData(primary), Options.ReportInflected,
                                                Options.ReportHomophones)).first;
    return it->second;
  }
  bool Same(TFamilies& families, size_t a, size_t b) {
    return families.Same(Words[a].Text, Words[a].Lower, Words[b].Text, Words[b].Lower);
  }
  // Find has already checked that word a is a candidate, so only b is tested here. The ignored
  // pairs are asked last, once the words are known to match.
  bool Match(TFamilies& families, size_t a, size_t b) {
    return Words[b].Candidate() && Same(families, a, b) &&
           !IsIgnoredPair(families.Data, Words[a].Text, Words[b].Text);
  }
  // Both words must lie in one paragraph, which Joined ensures while a phrase grows. The blanks
  // and hyphens between the words are part of the text.
  AnsiString PhraseText(size_t first, size_t last) const {
    const TPar* par = Doc.ParAt(Words[first].Par);
    if (!par) return {};
    const std::string_view chars = ParagraphChars(*par);
    return NormalizeQuotes(AnsiString(chars.substr(static_cast<size_t>(Words[first].Start),
                                                   static_cast<size_t>(Words[last].End - Words[first].Start))),
                           Words[first].Language);
  }
  bool Report(TFamilies& families, size_t i, size_t j, TRepetition& found);

  TDoc& Doc;
  TOverusedWordsStore& Store;
  const TOverusedWordsOptions& Options;
  std::vector<TWordItem> Words;
  std::map<uint32_t, TFamilies> FFamilies;
};

// Grows the matching pair i, j into the longest phrases that run in step, a0..a1 and b0..b1, and
// keeps a1 below b0 so that they cannot overlap. In "the big dog the big dog", with i = 0 and j =
// 3, the ends move to 2 and 5 and stop there, because a1 + 1 would reach b0. The result is false,
// with found untouched, when the whole phrase is an ignored pair.
bool TRepetitionSearch::Report(TFamilies& families, size_t i, size_t j, TRepetition& found) {
  size_t a0 = i, a1 = i, b0 = j, b1 = j;
  // Looser than Match: numbers and ignored pairs may carry a phrase on, since they can stand in
  // its middle. Those left at its ends are cut off afterwards.
  const auto extendable = [&](size_t x, size_t y) {
    return Words[x].Language != kNoWordLanguage && Words[y].Language != kNoWordLanguage && !Words[x].Text.empty() &&
           Same(families, x, y);
  };
  // Backwards while the words before both occurrences match.
  while (a0 > 0 && b0 - 1 > a1 && Joined(Doc, Words[a0 - 1], Words[a0]) && Joined(Doc, Words[b0 - 1], Words[b0]) &&
         extendable(a0 - 1, b0 - 1)) {
    --a0;
    --b0;
  }
  // Forwards in the same way.
  while (a1 + 1 < b0 && b1 + 1 < Words.size() && Joined(Doc, Words[a1], Words[a1 + 1]) &&
         Joined(Doc, Words[b1], Words[b1 + 1]) && extendable(a1 + 1, b1 + 1)) {
    ++a1;
    ++b1;
  }
  const auto trimmed = [&](size_t x, size_t y) {
    return Words[x].Number || Words[y].Number || IsIgnoredPair(families.Data, Words[x].Text, Words[y].Text);
  };
  // Both phrases shrink together to stay equally long. The pair i, j passed Match and so is
  // neither a number nor ignored, which means the trimming from either side stops there at the
  // latest.
  while (a0 < a1 && trimmed(a0, b0)) {
    ++a0;
    ++b0;
  }
  while (a1 > a0 && trimmed(a1, b1)) {
    --a1;
    --b1;
  }
  // The words may each be allowed to match while the phrase as a whole is on the ignore list. Find
  // then goes on with the next pair.
  if (IsIgnoredPair(families.Data, PhraseText(a0, a1), PhraseText(b0, b1))) return false;
  found.First = TDocRange{{Words[a0].Par, Words[a0].Start, 0, 0}, {Words[a1].Par, Words[a1].End, 0, 0}};
  found.Second = TDocRange{{Words[b0].Par, Words[b0].Start, 0, 0}, {Words[b1].Par, Words[b1].End, 0, 0}};
  return true;
}

// Takes the first word of a pair in the direction of the search, and for it the nearest following
// match. The second word is looked for after the first in both directions, so a backward search
// differs in the order of i and in stopping j before the position.
bool TRepetitionSearch::Find(const TDocPos& from, bool forward, TRepetition& found) {
  const size_t n = Words.size();
  // The first word at or after the position.
  size_t at = 0;
  while (at < n && (Words[at].Par < from.Par || (Words[at].Par == from.Par && Words[at].Start < from.Char))) ++at;
  // The distance counts list entries, numbers included: at 1 a word is compared with its direct
  // neighbour alone, and values above 500 are cut to keep the inner loop short.
  const size_t distance = static_cast<size_t>(std::clamp(Options.MinDistance, 1, 500));
  if (forward) {
    for (size_t i = at; i < n; ++i) {
      if (!Words[i].Candidate()) continue;
      TFamilies& families = FamiliesOf(Words[i].Language);
      for (size_t j = i + 1; j < n && j <= i + distance; ++j)
        if (Match(families, i, j) && Report(families, i, j, found)) return true;
    }
    return false;
  }
  // Backwards: repetitions that lie wholly before the position.
  for (size_t i = at; i-- > 0;) {
    if (!Words[i].Candidate()) continue;
    TFamilies& families = FamiliesOf(Words[i].Language);
    for (size_t j = i + 1; j < at && j <= i + distance; ++j)
      if (Match(families, i, j) && Report(families, i, j, found)) return true;
  }
  return false;
}

}  // namespace

// Builds a fresh TFamilies, and with it looks up the language's spellchecker, on each call; a
// search over many words keeps one per language instead, as FamiliesOf does.
bool AreSameFamily(TOverusedWordsLangData& data, const AnsiString& a, const AnsiString& b, bool inflected,
                   bool homophones) {
  TFamilies families(data, inflected, homophones);
  return data.SameWord(a, b) || families.Same(a, LangLowerCase(a), b, LangLowerCase(b));
}

// The pairs are stored as "a,b" lines and must be sorted by data.Compare for the binary search.
// Either order counts: with "their,there" listed, asking for there and their succeeds at the
// second lookup.
bool IsIgnoredPair(const TOverusedWordsLangData& data, const AnsiString& a, const AnsiString& b) {
  const auto listed = [&data](const AnsiString& line) {
    const auto at = std::lower_bound(data.IgnoredPairs.begin(), data.IgnoredPairs.end(), line,
                                     [&data](const AnsiString& entry, const AnsiString& key) { return data.Compare(entry, key) < 0; });
    // lower_bound gives the first line that is not below the key, which may be a different one, so
    // equality is still to be tested.
    return at != data.IgnoredPairs.end() && data.SameWord(*at, line);
  };
  return listed(a + "," + b) || listed(b + "," + a);
}

// Collects the words of the text stories anew on each call, so edits between two calls are taken
// into account. On false, found keeps its old value.
bool FindRepetition(TDoc& doc, TOverusedWordsStore& store, const TOverusedWordsOptions& options, const TDocPos& from,
                    bool forward, TRepetition& found) {
  return TRepetitionSearch(doc, store, options).Find(from, forward, found);
}

namespace {

struct TWorkEntry {
  AnsiString Text;
  bool Unwanted = false, Numeral = false, Phrase = false;
  std::vector<TWordOccurrence> Occurrences;
};

bool Before(const TWordOccurrence& a, const TWordOccurrence& b) { return a.Par < b.Par || (a.Par == b.Par && a.Start < b.Start); }

// The forms of a single word's family: its custom family line, its built-in line and, when the
// built-in lists hold nothing for it, the forms the affix rules make.
struct TEntryFamily {
  std::vector<AnsiString> Custom, BuiltIn, Rules;  // lower case
};

TEntryFamily FamilyOf(const TOverusedWordsLangData& data, const AnsiString& word) {
  TEntryFamily family;
  AddFamilyForms(data, word, data.CustomFamilyIndex, data.CustomFamilies, family.Custom);
  AddFamilyForms(data, word, data.InflectedIndex, data.InflectedFamilies, family.BuiltIn);
  // The affix rules step in only when the built-in line is missing; a custom line does not hold
  // them back.
  if (family.BuiltIn.empty()) {
    std::vector<TTaggedWord> forms;
    AddWordForms(word, static_cast<int32_t>(data.Language), 0, forms, &data.InflectedIndex, &data);
    for (TTaggedWord& form : forms) family.Rules.push_back(std::move(form.first));
  }
  for (auto* list : {&family.Custom, &family.BuiltIn, &family.Rules})
    for (AnsiString& form : *list) form = LangLowerCase(form);
  return family;
}

// Entries of one family become one entry. Every single word's forms go into one list pointing
// back to the word; then for every word, last first, the entries that share a form with it join
// it: those linked through a custom family bring their own families along, those linked only
// through the forms the affix rules make must be written in the same case class. The group's
// occurrences are put together in document order.
std::vector<TWorkEntry> GroupFamilies(const TOverusedWordsLangData& data, std::vector<TWorkEntry> entries) {
  const int32_t language = static_cast<int32_t>(data.Language);
  enum TLink : uint8_t { lkSelf, lkBuiltIn, lkCustom, lkRules };
  std::vector<AnsiString> lower(entries.size());
  std::vector<TEntryFamily> families(entries.size());
  // Maps a lower-case form to the entries that have it, with the way they came by it. Members are
  // found by looking up a form instead of comparing all entries with one another.
  std::unordered_map<AnsiString, std::vector<std::pair<size_t, TLink>>> owners;
  for (size_t e = 0; e < entries.size(); ++e) {
    if (entries[e].Phrase) continue;
    lower[e] = LangLowerCase(entries[e].Text);
    families[e] = FamilyOf(data, entries[e].Text);
    owners[lower[e]].emplace_back(e, lkSelf);
    for (const auto& [forms, link] : {std::pair{&families[e].Custom, lkCustom}, std::pair{&families[e].BuiltIn, lkBuiltIn},
                                      std::pair{&families[e].Rules, lkRules}})
      for (const AnsiString& form : *forms)
        if (form != lower[e]) owners[form].emplace_back(e, link);
  }
  // The result points into lower and families, so neither may be resized while it is in use.
  const auto formsOf = [&](size_t e) {
    std::vector<std::pair<const AnsiString*, TLink>> forms{{&lower[e], lkSelf}};
    for (const AnsiString& form : families[e].Custom) forms.emplace_back(&form, lkCustom);
    for (const AnsiString& form : families[e].BuiltIn) forms.emplace_back(&form, lkBuiltIn);
    for (const AnsiString& form : families[e].Rules) forms.emplace_back(&form, lkRules);
    return forms;
  };
  std::vector<bool> gone(entries.size(), false);
  std::vector<TWorkEntry> grouped;
  // Walking from the end leaves grouped in reverse order; the caller sorts it afterwards. An entry
  // marked gone belongs to a group already and is passed over from then on.
  for (size_t head = entries.size(); head-- > 0;) {
    if (gone[head]) continue;
    gone[head] = true;
    if (entries[head].Phrase) {
      grouped.push_back(std::move(entries[head]));
      continue;
    }
    std::vector<size_t> members{head};
    const int headCase = WordCaseClass(entries[head].Text, language);
    // Members whose families join the group: the head, and those linked through a custom family.
    std::vector<size_t> pending{head};
    while (!pending.empty()) {
      const size_t from = pending.back();
      pending.pop_back();
      for (const auto& [form, ownLink] : formsOf(from)) {
        const auto found = owners.find(*form);
        if (found == owners.end()) continue;
        for (const auto& [member, link] : found->second) {
          if (gone[member]) continue;
          // A link has two halves, how the group's word got the form and how the other entry got
          // it, and the stronger rule wins: custom on either side makes it custom, else rules on
          // either side makes it a rule link. With "walk" in the built-in line of the head
          // "walked", the entry "walk" joins whatever its case, but its own family is not
          // followed.
          const bool custom = ownLink == lkCustom || link == lkCustom;
          const bool rules = !custom && (ownLink == lkRules || link == lkRules);
          if (rules && WordCaseClass(entries[member].Text, language) != headCase) continue;
          gone[member] = true;
          members.push_back(member);
          if (custom) pending.push_back(member);
        }
      }
    }
    // An entry that found no relatives is passed on whole, with its flags.
    if (members.size() == 1) {
      grouped.push_back(std::move(entries[head]));
      continue;
    }
    // The forms in the family's order: the built-in line, the custom line, then the others, those
    // that start like the shortest member first, then shorter and alphabetical.
    std::vector<size_t> ordered;
    std::vector<bool> placed(members.size(), false);
    // The order follows the head's own lines; placed keeps a form that stands in both lines from
    // being added twice.
    for (const auto* line : {&families[head].BuiltIn, &families[head].Custom})
      for (const AnsiString& form : *line)
        for (size_t k = 0; k < members.size(); ++k)
          if (!placed[k] && lower[members[k]] == form) {
            placed[k] = true;
            ordered.push_back(members[k]);
          }
    std::vector<size_t> rest;
    for (size_t k = 0; k < members.size(); ++k)
      if (!placed[k]) rest.push_back(members[k]);
    const AnsiString shortest = lower[*std::min_element(members.begin(), members.end(), [&](size_t x, size_t y) {
      return lower[x].size() < lower[y].size();
    })];
    const auto startsLikeShortest = [&](size_t x) { return lower[x].compare(0, shortest.size(), shortest) == 0; };
    // Example: of go, went, going and goes, with none placed yet, the shortest is go. The forms
    // starting with it come first by length, go, goes, going, and went follows, so the text reads
    // "go / goes / going / went".
    std::stable_sort(rest.begin(), rest.end(), [&](size_t x, size_t y) {
      if (startsLikeShortest(x) != startsLikeShortest(y)) return startsLikeShortest(x);
      if (lower[x].size() != lower[y].size()) return lower[x].size() < lower[y].size();
      return LangStrIComp(entries[x].Text.c_str(), entries[y].Text.c_str()) < 0;
    });
    ordered.insert(ordered.end(), rest.begin(), rest.end());
    TWorkEntry merged;
    for (size_t k = 0; k < ordered.size(); ++k) {
      TWorkEntry& member = entries[ordered[k]];
      // The text stops growing after kMaxGroupForms forms, but the occurrences of the later ones
      // are still added, so the count stays complete.
      if (k < kMaxGroupForms) merged.Text += (k ? " / " : "") + member.Text;
      merged.Unwanted = merged.Unwanted || member.Unwanted;
      merged.Occurrences.insert(merged.Occurrences.end(), member.Occurrences.begin(), member.Occurrences.end());
    }
    // The members' lists are in order one by one but not when strung together.
    std::stable_sort(merged.Occurrences.begin(), merged.Occurrences.end(), Before);
    grouped.push_back(std::move(merged));
  }
  return grouped;
}

}  // namespace

// Returns an empty list when the document has no counted frequencies. Filtering comes before
// grouping, so that dropped entries cannot join a family, and grouping before sorting, so that a
// family ranks by its total: walk with 3 and walked with 2 stand as one entry of 5.
std::vector<TFrequencyEntry> BuildFrequencyList(TDoc& doc, TOverusedWordsStore& store,
                                                const TOverusedWordsOptions& options) {
  std::vector<TFrequencyEntry> list;
  const TWordFrequencies* counted = WordFrequenciesOf(doc);
  if (!counted) return list;
  const TOverusedWordsLangData& data = store.GetOverusedWordsLangData(static_cast<uint32_t>(counted->Language));
  std::vector<TWorkEntry> entries;
  for (const TWordFrequencyItem& item : counted->Items) {
    if (item.Occurrences.empty()) continue;
    TWorkEntry entry;
    entry.Text = item.Text;
    // The first occurrence speaks for the whole item on numerals and phrases, while one listed
    // occurrence is enough to make it unwanted.
    entry.Numeral = item.Occurrences.front().Number != 0;
    entry.Phrase = item.Occurrences.front().Phrase != 0;
    entry.Unwanted = std::any_of(item.Occurrences.begin(), item.Occurrences.end(),
                                 [](const TWordOccurrence& o) { return o.Listed != 0; });
    if ((entry.Numeral && !options.ReportNumerals) || (entry.Phrase && !options.ReportPhrases)) continue;
    entry.Occurrences = item.Occurrences;
    entries.push_back(std::move(entry));
  }
  if (options.GroupInflected) entries = GroupFamilies(data, std::move(entries));
  // More occurrences come first and equal counts fall back to the alphabet; with AlphaSort the
  // counts are ignored.
  std::stable_sort(entries.begin(), entries.end(), [&options](const TWorkEntry& a, const TWorkEntry& b) {
    if (!options.AlphaSort && a.Occurrences.size() != b.Occurrences.size()) return a.Occurrences.size() > b.Occurrences.size();
    return LangStrIComp(a.Text.c_str(), b.Text.c_str()) < 0;
  });
  // The partition must be stable, or the order just made would be lost within the two halves.
  if (options.BringUnwantedToTop)
    std::stable_partition(entries.begin(), entries.end(), [](const TWorkEntry& e) { return e.Unwanted; });
  for (TWorkEntry& entry : entries) {
    TFrequencyEntry out;
    out.Text = std::move(entry.Text);
    out.Unwanted = entry.Unwanted;
    out.Numeral = entry.Numeral;
    out.Phrase = entry.Phrase;
    for (const TWordOccurrence& o : entry.Occurrences)
      out.Occurrences.push_back(TDocRange{{o.Par, o.Start, 0, 0}, {o.Par, o.End, 0, 0}});
    list.push_back(std::move(out));
  }
  return list;
}

// One line per entry, text, tab and count, with line breaks between the lines and none after the
// last. The digits are ASCII and can be widened directly, unlike the entry, which goes through the
// code page.
WideString FrequencyListText(const std::vector<TFrequencyEntry>& list, int32_t codePage) {
  WideString text;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) text += u"\r\n";
    WideString entry;
    AnsiToWideCP(list[i].Text, codePage, entry);
    text += entry + u"\t";
    for (const char c : std::to_string(list[i].Occurrences.size())) text += static_cast<char16_t>(c);
  }
  return text;
}

// Same layout as FrequencyListText, but the bytes stay in the code page of the entries.
AnsiString FrequencyListBytes(const std::vector<TFrequencyEntry>& list) {
  AnsiString text;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) text += "\r\n";
    text += list[i].Text + "\t" + std::to_string(list[i].Occurrences.size());
  }
  return text;
}

// Names the charset for 874 and 1250 to 1258, so 1252 gives "windows-1252"; for other code pages
// the result is empty and the caller has to do without a name.
AnsiString FrequencyListCharset(int32_t codePage) {
  if (codePage == 874 || (codePage >= 1250 && codePage <= 1258)) return "windows-" + std::to_string(codePage);
  return {};
}

namespace {

int32_t SentenceWords(TDoc& doc, const TDocRange& sentence) {
  // The statistics count the selection: the sentence stands in for it meanwhile.
  TCompoundFragment saved;
  saved.Assign(doc.Edit.Selection);
  doc.Edit.Selection.SetRange(sentence.Start.Par, sentence.Start.Char, sentence.End.Par, sentence.End.Char);
  TDocStatistics stats;
  {
    // The flag is held for this block alone and ends before the selection is restored.
    TScopedFlag quick(doc, dfQuickWordCount);
    ComputeStatistics(doc, stats);
  }
  doc.Edit.Selection.Assign(saved);
  return stats.Words;
}

}  // namespace

// Walks sentence by sentence from the position and stops at the first with at least minWords
// words, so a limit of 30 also reports a sentence of exactly 30. On false, sentence and words are
// left as they were.
bool FindOverlongSentence(TDoc& doc, const TDocPos& from, bool forward, bool hasSelection, int32_t minWords,
                          TDocRange& sentence, int32_t& words) {
  TDocRange stories;
  GetTextStoriesRange(doc, stories);
  // A range that runs over a paragraph's end counts as empty too, since the walk below compares
  // characters within one paragraph.
  const auto empty = [](const TDocRange& r) { return r.Start.Par != r.End.Par || r.Start.Char >= r.End.Char; };
  TDocRange current;
  GetSentenceRange(doc, from, current);
  // From the caret into the sentence it stands in, else past the sentence at the position.
  TDocPos pos = from;
  // Going forward from a bare caret, pos stays put and the caret's own sentence is checked as
  // well. With a selection it is skipped, so a repeated search moves on from the last hit.
  if (!empty(current) && !(forward && !hasSelection)) pos = forward ? current.End : current.Start;
  for (;;) {
    if (pos.Par < stories.Start.Par || pos.Par > stories.End.Par) return false;
    const TPar* par = doc.ParAt(pos.Par);
    if (!par) return false;
    // In a paragraph of 10 characters the mark is at 9, and reaching it sends a forward search to
    // the next paragraph.
    const int32_t last = std::max(0, par->CharCount() - 1);  // the paragraph mark
    if (forward && pos.Char >= last) {
      pos = TDocPos{pos.Par + 1, 0, 0, 0};
      continue;
    }
    if (!forward && pos.Char <= 0) {
      const TPar* previous = doc.ParAt(pos.Par - 1);
      if (pos.Par - 1 < stories.Start.Par || !previous) return false;
      // Enters the previous paragraph at its mark, so that its last sentence is the next to be
      // looked at.
      pos = TDocPos{pos.Par - 1, std::max(0, previous->CharCount() - 1), 0, 0};
      continue;
    }
    TDocRange range;
    // Going backward, pos is the start of a sentence already dealt with, so the character before
    // it is asked for.
    GetSentenceRange(doc, forward ? pos : TDocPos{pos.Par, pos.Char - 1, 0, 0}, range);
    // Between sentences: one character on.
    if (empty(range) || (forward && range.End.Char <= pos.Char) || (!forward && range.Start.Char >= pos.Char)) {
      // Without this step the same position would be asked again and the loop would not end.
      pos.Char += forward ? 1 : -1;
      continue;
    }
    const int32_t count = SentenceWords(doc, range);
    if (count >= minWords) {
      sentence = range;
      words = count;
      return true;
    }
    pos = forward ? range.End : range.Start;
  }
}
