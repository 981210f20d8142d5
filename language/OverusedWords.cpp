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
#include "language/SpellingText.h"

namespace {

constexpr int32_t kNoLanguage = 1024;
constexpr size_t kMaxGroupForms = 256;

bool IsQuote(uint8_t c) { return c == '"' || c == '\'' || c == '`' || (c >= 145 && c <= 148) || c == 171 || c == 187; }

bool IsDigits(const AnsiString& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The family and group lines a word stands in, per index (a word may stand in several).
struct TWordGroups {
  std::vector<int32_t> Custom, Inflected, Homophones, CustomHomophones;
};

std::vector<int32_t> LinesOf(const TOverusedWordsLangData& data, const TWordGroupIndex& index, const AnsiString& word) {
  std::vector<int32_t> lines;
  if (index.empty()) return lines;
  auto at = std::lower_bound(index.begin(), index.end(), word,
                             [&data](const TWordIndexEntry& entry, const AnsiString& w) { return data.Compare(entry.Word, w) < 0; });
  for (; at != index.end() && data.SameWord(at->Word, word); ++at) lines.push_back(at->Line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

bool Meet(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
  for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    if (a[i] == b[j]) return true;
    if (a[i] < b[j]) ++i;
    else ++j;
  }
  return false;
}

// The words of one language with their groups, looked up once each.
class TFamilies {
public:
  TFamilies(const TOverusedWordsLangData& data, bool inflected, bool homophones)
      : Data(data), Inflected(inflected), Homophones(homophones) {}

  const TWordGroups& Groups(const AnsiString& lower) {
    auto [it, made] = FCache.try_emplace(lower);
    if (made) {
      it->second.Custom = LinesOf(Data, Data.CustomFamilyIndex, lower);
      it->second.Inflected = LinesOf(Data, Data.InflectedIndex, lower);
      it->second.Homophones = LinesOf(Data, Data.HomophoneIndex, lower);
      it->second.CustomHomophones = LinesOf(Data, Data.CustomHomophoneIndex, lower);
    }
    return it->second;
  }
  bool Same(const AnsiString& lowerA, const AnsiString& lowerB) {
    if (lowerA == lowerB) return true;
    const TWordGroups& a = Groups(lowerA);
    const TWordGroups& b = Groups(lowerB);
    if (Inflected && (Meet(a.Custom, b.Custom) || Meet(a.Inflected, b.Inflected))) return true;
    return Homophones && (Meet(a.Homophones, b.Homophones) || Meet(a.CustomHomophones, b.CustomHomophones));
  }

  const TOverusedWordsLangData& Data;
  bool Inflected, Homophones;

private:
  std::unordered_map<AnsiString, TWordGroups> FCache;
};

// One word of the text stories: its place, its text (quotes normalised, apostrophes at its ends
// removed), lower-cased for comparing, and its language.
struct TWordItem {
  int32_t Par = 0, Start = 0, End = 0;
  AnsiString Text, Lower;
  int32_t Language = 0;
  bool Number = false;
  bool Candidate() const { return !Text.empty() && !Number && Language != kNoLanguage; }
};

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
      item.Language = LanguageAt(*par, start);
      AnsiString text = NormalizeQuotes(AnsiString(chars.substr(static_cast<size_t>(start), static_cast<size_t>(end - start))),
                                        item.Language);
      size_t first = 0, last = text.size();
      while (first < last && text[first] == '\'') ++first;
      while (last > first && text[last - 1] == '\'') --last;
      item.Start = start + static_cast<int32_t>(first);
      item.End = end - static_cast<int32_t>(text.size() - last);
      item.Text = text.substr(first, last - first);
      item.Lower = LangLowerCase(item.Text);
      item.Number = IsDigits(item.Text);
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
  for (int32_t k = a.End; k < b.Start; ++k) {
    const uint8_t c = static_cast<uint8_t>(chars[static_cast<size_t>(k)]);
    if (c != ' ' && c != '-' && !IsQuote(c)) return false;
  }
  return true;
}

class TRepetitionSearch {
public:
  TRepetitionSearch(TDoc& doc, TOverusedWordsStore& store, const TOverusedWordsOptions& options)
      : Doc(doc), Store(store), Options(options), Words(CollectWords(doc)) {}

  bool Find(const TDocPos& from, bool forward, TRepetition& found);

private:
  TFamilies& FamiliesOf(int32_t language) {
    const uint32_t primary = static_cast<uint32_t>(language) & 0x3FF;
    auto it = FFamilies.find(primary);
    if (it == FFamilies.end())
      it = FFamilies.emplace(primary, TFamilies(Store.GetOverusedWordsLangData(primary), Options.ReportInflected,
                                                Options.ReportHomophones)).first;
    return it->second;
  }
  bool Match(TFamilies& families, size_t a, size_t b) {
    return Words[b].Candidate() && families.Same(Words[a].Lower, Words[b].Lower) &&
           !IsIgnoredPair(families.Data, Words[a].Text, Words[b].Text);
  }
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

bool TRepetitionSearch::Report(TFamilies& families, size_t i, size_t j, TRepetition& found) {
  size_t a0 = i, a1 = i, b0 = j, b1 = j;
  const auto extendable = [&](size_t x, size_t y) {
    return Words[x].Language != kNoLanguage && Words[y].Language != kNoLanguage && !Words[x].Text.empty() &&
           families.Same(Words[x].Lower, Words[y].Lower);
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
  while (a0 < a1 && trimmed(a0, b0)) {
    ++a0;
    ++b0;
  }
  while (a1 > a0 && trimmed(a1, b1)) {
    --a1;
    --b1;
  }
  if (IsIgnoredPair(families.Data, PhraseText(a0, a1), PhraseText(b0, b1))) return false;
  found.First = TDocRange{{Words[a0].Par, Words[a0].Start, 0, 0}, {Words[a1].Par, Words[a1].End, 0, 0}};
  found.Second = TDocRange{{Words[b0].Par, Words[b0].Start, 0, 0}, {Words[b1].Par, Words[b1].End, 0, 0}};
  return true;
}

bool TRepetitionSearch::Find(const TDocPos& from, bool forward, TRepetition& found) {
  const size_t n = Words.size();
  // The first word at or after the position.
  size_t at = 0;
  while (at < n && (Words[at].Par < from.Par || (Words[at].Par == from.Par && Words[at].Start < from.Char))) ++at;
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

bool AreSameFamily(const TOverusedWordsLangData& data, const AnsiString& a, const AnsiString& b, bool inflected,
                   bool homophones) {
  TFamilies families(data, inflected, homophones);
  return data.SameWord(a, b) || families.Same(LangLowerCase(a), LangLowerCase(b));
}

bool IsIgnoredPair(const TOverusedWordsLangData& data, const AnsiString& a, const AnsiString& b) {
  const auto listed = [&data](const AnsiString& line) {
    const auto at = std::lower_bound(data.IgnoredPairs.begin(), data.IgnoredPairs.end(), line,
                                     [&data](const AnsiString& entry, const AnsiString& key) { return data.Compare(entry, key) < 0; });
    return at != data.IgnoredPairs.end() && data.SameWord(*at, line);
  };
  return listed(a + "," + b) || listed(b + "," + a);
}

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

}  // namespace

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
    entry.Numeral = item.Occurrences.front().Number != 0;
    entry.Phrase = item.Occurrences.front().Phrase != 0;
    entry.Unwanted = std::any_of(item.Occurrences.begin(), item.Occurrences.end(),
                                 [](const TWordOccurrence& o) { return o.Listed != 0; });
    if ((entry.Numeral && !options.ReportNumerals) || (entry.Phrase && !options.ReportPhrases)) continue;
    entry.Occurrences = item.Occurrences;
    entries.push_back(std::move(entry));
  }
  if (options.GroupInflected) {
    // Single words sharing a family line (custom or built in) become one entry.
    TFamilies families(data, true, false);
    std::vector<size_t> parent(entries.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&parent](size_t x) {
      while (parent[x] != x) x = parent[x] = parent[parent[x]];
      return x;
    };
    std::map<std::pair<int, int32_t>, size_t> owner;  // (index kind, line) -> first entry seen
    for (size_t e = 0; e < entries.size(); ++e) {
      if (entries[e].Phrase) continue;
      const TWordGroups& groups = families.Groups(LangLowerCase(entries[e].Text));
      const auto join = [&](int kind, const std::vector<int32_t>& lines) {
        for (const int32_t line : lines) {
          const auto [it, made] = owner.try_emplace({kind, line}, e);
          if (!made) parent[root(e)] = root(it->second);
        }
      };
      join(0, groups.Inflected);
      join(1, groups.Custom);
    }
    std::map<size_t, std::vector<size_t>> members;
    for (size_t e = 0; e < entries.size(); ++e) members[root(e)].push_back(e);
    std::vector<TWorkEntry> grouped;
    for (auto& [first, group] : members) {
      if (group.size() == 1) {
        grouped.push_back(std::move(entries[group[0]]));
        continue;
      }
      // The forms in family order: by their place in the family line they share, then shorter and
      // alphabetical.
      const auto placeOf = [&](size_t e) {
        const TWordGroups& groups = families.Groups(LangLowerCase(entries[e].Text));
        const std::vector<int32_t>& lines = !groups.Inflected.empty() ? groups.Inflected : groups.Custom;
        const std::vector<AnsiString>& source = !groups.Inflected.empty() ? data.InflectedFamilies : data.CustomFamilies;
        if (lines.empty() || lines[0] < 0 || static_cast<size_t>(lines[0]) >= source.size()) return size_t(~0u);
        const AnsiString line = "," + LangLowerCase(source[static_cast<size_t>(lines[0])]) + ",";
        const size_t at = line.find("," + LangLowerCase(entries[e].Text) + ",");
        return at == AnsiString::npos ? size_t(~0u) : at;
      };
      std::stable_sort(group.begin(), group.end(), [&](size_t a, size_t b) {
        const size_t pa = placeOf(a), pb = placeOf(b);
        if (pa != pb) return pa < pb;
        if (entries[a].Text.size() != entries[b].Text.size()) return entries[a].Text.size() < entries[b].Text.size();
        return LangStrIComp(entries[a].Text.c_str(), entries[b].Text.c_str()) < 0;
      });
      TWorkEntry merged;
      for (size_t k = 0; k < group.size(); ++k) {
        TWorkEntry& member = entries[group[k]];
        if (k < kMaxGroupForms) merged.Text += (k ? " / " : "") + member.Text;
        merged.Unwanted = merged.Unwanted || member.Unwanted;
        merged.Occurrences.insert(merged.Occurrences.end(), member.Occurrences.begin(), member.Occurrences.end());
      }
      std::stable_sort(merged.Occurrences.begin(), merged.Occurrences.end(), Before);
      grouped.push_back(std::move(merged));
    }
    entries = std::move(grouped);
  }
  std::stable_sort(entries.begin(), entries.end(), [&options](const TWorkEntry& a, const TWorkEntry& b) {
    if (!options.AlphaSort && a.Occurrences.size() != b.Occurrences.size()) return a.Occurrences.size() > b.Occurrences.size();
    return LangStrIComp(a.Text.c_str(), b.Text.c_str()) < 0;
  });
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

namespace {

int32_t SentenceWords(TDoc& doc, const TDocRange& sentence) {
  // The statistics count the selection: the sentence stands in for it meanwhile.
  TCompoundFragment saved;
  saved.Assign(doc.Edit.Selection);
  doc.Edit.Selection.SetRange(sentence.Start.Par, sentence.Start.Char, sentence.End.Par, sentence.End.Char);
  TDocStatistics stats;
  {
    TScopedFlag quick(doc, dfQuickWordCount);
    ComputeStatistics(doc, stats);
  }
  doc.Edit.Selection.Assign(saved);
  return stats.Words;
}

}  // namespace

bool FindOverlongSentence(TDoc& doc, const TDocPos& from, bool forward, bool hasSelection, int32_t minWords,
                          TDocRange& sentence, int32_t& words) {
  TDocRange stories;
  GetTextStoriesRange(doc, stories);
  const auto empty = [](const TDocRange& r) { return r.Start.Par != r.End.Par || r.Start.Char >= r.End.Char; };
  TDocRange current;
  GetSentenceRange(doc, from, current);
  // From the caret into the sentence it stands in, else past the sentence at the position.
  TDocPos pos = from;
  if (!empty(current) && !(forward && !hasSelection)) pos = forward ? current.End : current.Start;
  for (;;) {
    if (pos.Par < stories.Start.Par || pos.Par > stories.End.Par) return false;
    const TPar* par = doc.ParAt(pos.Par);
    if (!par) return false;
    const int32_t last = std::max(0, par->CharCount() - 1);  // the paragraph mark
    if (forward && pos.Char >= last) {
      pos = TDocPos{pos.Par + 1, 0, 0, 0};
      continue;
    }
    if (!forward && pos.Char <= 0) {
      const TPar* previous = doc.ParAt(pos.Par - 1);
      if (pos.Par - 1 < stories.Start.Par || !previous) return false;
      pos = TDocPos{pos.Par - 1, std::max(0, previous->CharCount() - 1), 0, 0};
      continue;
    }
    TDocRange range;
    GetSentenceRange(doc, forward ? pos : TDocPos{pos.Par, pos.Char - 1, 0, 0}, range);
    // Between sentences: one character on.
    if (empty(range) || (forward && range.End.Char <= pos.Char) || (!forward && range.Start.Char >= pos.Char)) {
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
