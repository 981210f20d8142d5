#include "editing/WordFrequencies.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cctype>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/CharClasses.h"
#include "core/LangCompare.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/AttributeQueries.h"
#include "editing/EditingHost.h"
#include "editing/EditingState.h"
#include "editing/UndoHistory.h"
#include "platform/Collation.h"

namespace {

const TWordListBuilder gBuiltInBuilder;
const TWordUsageData gBuiltInUsageData;
TScanPolling gBuiltInPolling;
const TWordListBuilder* gBuilder = nullptr;
const TWordUsageData* gUsageData = nullptr;
TScanPolling* gPolling = nullptr;

constexpr int32_t kProgressSteps = 410;

uint32_t gUsageGeneration = 0;

bool SameText(const AnsiString& a, const AnsiString& b) {
  return a.size() == b.size() && LangStrIComp(a.c_str(), b.c_str()) == 0;
}

bool IsFunctionWord(const AnsiString& word) {
  for (const char* function : {"a", "and", "or", "that", "the", "to"})
    if (SameText(word, function)) return true;
  return false;
}

// English phrases that begin or end with a function word say nothing; "to" followed by at least
// two more words starts a phrase that does.
bool IsSkippablePhrase(const AnsiString& text, int32_t language) {
  if ((language & 0x3FF) != 9) return false;
  size_t firstEnd = 0;
  while (firstEnd < text.size() && !IsDelimiterChar[static_cast<uint8_t>(text[firstEnd])]) ++firstEnd;
  size_t lastStart = text.size();
  while (lastStart > 0 && !IsDelimiterChar[static_cast<uint8_t>(text[lastStart - 1])]) --lastStart;
  const AnsiString first = text.substr(0, firstEnd);
  const AnsiString last = text.substr(lastStart);
  if (IsFunctionWord(first)) {
    const bool longTo = SameText(first, "to") && firstEnd < text.size() && text[firstEnd] == ' ' &&
                        text.find(' ', firstEnd + 1) != AnsiString::npos;
    if (!longTo) return true;
  }
  return IsFunctionWord(last);
}

// One item of the sorted list of the count.
struct TListItem {
  std::string_view Text;  // in its paragraph's list
  int32_t Par = 0;
  int32_t Item = 0;
  int32_t Entry = -1;  // its group's first entry; -1 when dropped or not the group's first item
  int32_t Class = 0;   // rank of its text in the locale's order (equal texts share one)
};

// The text as the locale compares it: up to its first zero.
std::string_view ComparedText(std::string_view text) { return text.substr(0, text.find('\0')); }

// A hash of the lower-cased form of the text up to its first zero (as the locale compares it)
// when that is printable ASCII, under which texts the locale could call equal (case ignored)
// always meet; false for any other text. Eight bytes at a time: a byte outside 0x20..0x7E
// marks its chunk, whose first such byte then ends the text (a zero) or refuses it.
bool FoldedAsciiHash(std::string_view text, uint64_t& hash) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  uint64_t h = 0x9E3779B97F4A7C15ull;
  size_t length = text.size();
  for (size_t k = 0; k < length;) {
    const size_t n = std::min<size_t>(8, length - k);
    uint64_t chunk = 0;  // the bytes in order from the lowest, zeros after the n bytes
    if (n == 8 && std::endian::native == std::endian::little) {
      std::memcpy(&chunk, text.data() + k, 8);
    } else {
      for (size_t i = 0; i < n; ++i) chunk |= static_cast<uint64_t>(static_cast<uint8_t>(text[k + i])) << (8 * i);
    }
    const uint64_t inChunk = n == 8 ? ~0ull : (1ull << (8 * n)) - 1;
    // Flags at or above a byte below 0x20 or above 0x7E; the lowest flag is always such a byte.
    const uint64_t outside = (((chunk - 0x20 * kOnes) & ~chunk) | ((chunk + kOnes) | chunk)) & kHigh & inChunk;
    if (outside != 0) {
      size_t i = 0;
      while (i < n && static_cast<uint8_t>(text[k + i]) >= 0x20 && static_cast<uint8_t>(text[k + i]) <= 0x7E) ++i;
      if (text[k + i] != '\0') return false;
      length = k + i;  // the rest of this chunk goes again, shortened
      continue;
    }
    // Capitals (0x41..0x5A) get 0x20 added: no byte carries into the next below 0x7F.
    const uint64_t fromA = chunk + (0x80 - 'A') * kOnes;
    const uint64_t afterZ = chunk + (0x80 - 'Z' - 1) * kOnes;
    chunk |= (fromA & ~afterZ & kHigh) >> 2;
    h = (h ^ chunk) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    k += n;
  }
  h = (h ^ length) * 0x94D049BB133111EBull;
  hash = h ^ (h >> 32);
  return true;
}

// The sort key of a text under the collator (or, without one, its UTF-16 units big-endian, the
// order the comparison falls back to).
void SortKey(const UCollator* collator, const WideString& text, std::string& key) {
  key.clear();
  if (CollationKeyUtf16(collator, text, key)) return;
  key.clear();
  for (char16_t unit : text) {
    key.push_back(static_cast<char>(unit >> 8));
    key.push_back(static_cast<char>(unit & 0xFF));
  }
}

// The collator tells every printable ASCII character (case ignored) from every other and none
// is ignored: then two ASCII texts it calls equal have the same lower-cased form.
bool AsciiFoldIsFaithful(const UCollator* collator) {
  if (collator == nullptr) return true;  // the fallback compares units exactly
  std::vector<std::string> keys;
  std::string key;
  SortKey(collator, WideString(), key);
  keys.push_back(key);
  for (char16_t c = 0x20; c <= 0x7E; ++c) {
    if (c >= u'A' && c <= u'Z') continue;
    SortKey(collator, WideString(1, c), key);
    keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

// Sorts the pairs so that equal hashes stand together: spread over buckets by their top bits
// first, so that each bucket is sorted within the cache.
void SortHashes(std::vector<std::pair<uint64_t, uint32_t>>& hashes) {
  constexpr int kBucketBits = 12;
  if (hashes.size() < (size_t{1} << 16)) {
    std::sort(hashes.begin(), hashes.end());
    return;
  }
  std::vector<uint32_t> starts((size_t{1} << kBucketBits) + 1, 0);
  for (const auto& h : hashes) ++starts[(h.first >> (64 - kBucketBits)) + 1];
  for (size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
  std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
  std::vector<std::pair<uint64_t, uint32_t>> spread(hashes.size());
  for (const auto& h : hashes) spread[next[h.first >> (64 - kBucketBits)]++] = h;
  for (size_t b = 0; b + 1 < starts.size(); ++b) std::sort(spread.begin() + starts[b], spread.begin() + starts[b + 1]);
  hashes = std::move(spread);
}

struct TEntry {
  TWordOccurrence Occurrence;
  int32_t Count = 0;  // valid in a group's first entry
};

class TWordCount {
public:
  explicit TWordCount(TDoc& doc)
      : FDoc(doc), FBuilder(gBuilder ? *gBuilder : gBuiltInBuilder), FUsage(gUsageData ? *gUsageData : gBuiltInUsageData),
        FPolling(gPolling ? *gPolling : gBuiltInPolling), FNewest(GetLastOperationSerial(doc)),
        FNextRedo(GetNextRedoSerial(doc)) {}

  bool Run(TWordFrequencies& result) {
    const int32_t last = FDoc.StoryEnd(stEndnotes);
    FLists.assign(static_cast<size_t>(std::max(last + 1, 0)), TParWordList{});
    size_t total = 0;
    for (int32_t p = last; p >= 0; --p) {
      FBuilder.BuildWordList(FDoc, p, FLists[static_cast<size_t>(p)]);
      total += FLists[static_cast<size_t>(p)].Count();
      if (p % 50 == 0) {
        if (!Poll()) return false;
        EditingHost().StepProgress(static_cast<int32_t>(static_cast<int64_t>(last - p) * 100 / std::max(1, last)));
      }
    }
    FItems.reserve(total);
    for (int32_t p = last; p >= 0; --p) {
      const TParWordList& list = FLists[static_cast<size_t>(p)];
      for (int32_t k = static_cast<int32_t>(list.Count()) - 1; k >= 0; --k)
        FItems.push_back(TListItem{list.TextAt(static_cast<size_t>(k)), p, k, -1});
    }
    if (!Poll()) return false;
    const int32_t language = PredominantLanguage(FDoc);
    DropLonePhrases(language);
    if (!Poll()) return false;
    SortByText();
    FEntries.reserve(FItems.size() * 3 / 2);
    EditingHost().StepProgress(300);
    if (!Poll()) return false;
    Group();
    if (!Poll()) return false;
    result.Language = language;
    if (!Filter(result.Language)) return false;
    result.Items.clear();
    for (const TListItem& item : FItems) {
      if (item.Entry < 0) continue;
      TWordFrequencyItem out;
      out.Text.assign(item.Text);
      const int32_t count = FEntries[static_cast<size_t>(item.Entry)].Count;
      for (int32_t k = 0; k < count; ++k) out.Occurrences.push_back(FEntries[static_cast<size_t>(item.Entry + k)].Occurrence);
      result.Items.push_back(std::move(out));
    }
    result.NewestSerial = FNewest;
    result.NextRedoSerial = FNextRedo;
    return true;
  }

private:
  // A phrase whose text (case ignored) occurs nowhere else leaves the list unless it is a kept
  // word: it goes before the texts are ordered, as do empty texts, which are never counted.
  void DropLonePhrases(int32_t language) {
    const UCollator* collator = StringSortCollator(TextLocale(), kCompareStringSort | kCompareIgnoreCase);
    if (!AsciiFoldIsFaithful(collator)) {
      FItems.erase(std::remove_if(FItems.begin(), FItems.end(), [](const TListItem& item) { return item.Text.empty(); }),
                   FItems.end());
      return;
    }
    // Texts whose hashes meet may be equal and stay; a hash met once is a text met once.
    std::vector<std::pair<uint64_t, uint32_t>> hashes;
    hashes.reserve(FItems.size());
    for (size_t k = 0; k < FItems.size(); ++k) {
      uint64_t hash = 0;
      if (FoldedAsciiHash(FItems[k].Text, hash)) hashes.emplace_back(hash, static_cast<uint32_t>(k));
    }
    SortHashes(hashes);
    std::vector<uint8_t> single(FItems.size(), 0);
    for (size_t k = 0; k < hashes.size(); ++k)
      if ((k == 0 || hashes[k - 1].first != hashes[k].first) && (k + 1 == hashes.size() || hashes[k + 1].first != hashes[k].first))
        single[hashes[k].second] = 1;
    hashes = {};
    // In the items' order, which follows the paragraphs' lists through memory.
    size_t kept = 0;
    for (size_t k = 0; k < FItems.size(); ++k) {
      const TListItem& item = FItems[k];
      if (item.Text.empty()) continue;
      if (single[k] && OccurrenceOf(item).Phrase) {
        FText.assign(item.Text);
        if (!FUsage.IsKeptWord(language, FText)) continue;
      }
      FItems[kept++] = item;
    }
    FItems.resize(kept);
  }

  // Orders the items by text as the locale compares them, case ignored, items of equal texts in
  // their present order: each distinct text is converted and given its sort key once.
  void SortByText() {
    const UCollator* collator = StringSortCollator(TextLocale(), kCompareStringSort | kCompareIgnoreCase);
    FClassOf.clear();
    FClassOf.reserve(FItems.size());
    std::vector<std::string_view> distinct;
    for (TListItem& item : FItems) {
      const auto [at, added] = FClassOf.emplace(ComparedText(item.Text), static_cast<int32_t>(distinct.size()));
      if (added) distinct.push_back(at->first);
      item.Class = at->second;
    }
    std::vector<std::string> keys(distinct.size());
    for (size_t k = 0; k < distinct.size(); ++k)
      SortKey(collator, TextLocaleToWide(distinct[k].data(), distinct[k].size()), keys[k]);
    std::vector<int32_t> order(distinct.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&keys](int32_t a, int32_t b) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]; });
    std::vector<int32_t> rank(distinct.size());
    int32_t next = -1;
    for (size_t k = 0; k < order.size(); ++k) {
      if (k == 0 || keys[static_cast<size_t>(order[k])] != keys[static_cast<size_t>(order[k - 1])]) ++next;
      rank[static_cast<size_t>(order[k])] = next;
    }
    for (auto& [text, index] : FClassOf) index = rank[static_cast<size_t>(index)];
    for (TListItem& item : FItems) item.Class = rank[static_cast<size_t>(item.Class)];
    std::stable_sort(FItems.begin(), FItems.end(), [](const TListItem& a, const TListItem& b) { return a.Class < b.Class; });
    FClassFirst.assign(static_cast<size_t>(next + 1), -1);
    for (size_t k = FItems.size(); k-- > 0;) FClassFirst[static_cast<size_t>(FItems[k].Class)] = static_cast<int32_t>(k);
  }

  // Equal texts as the count groups them: the same length, equal to the locale.
  static bool SameItemText(const TListItem& a, const TListItem& b) {
    return a.Class == b.Class && a.Text.size() == b.Text.size();
  }

  const TWordOccurrence& OccurrenceOf(const TListItem& item) const {
    return FLists[static_cast<size_t>(item.Par)].Occurrences[static_cast<size_t>(item.Item)];
  }

  // Input is handled; a cancel, or an edit of the document meanwhile, ends the count.
  bool Poll() {
    if (FPolling.EndScan(FDoc)) return false;
    return GetLastOperationSerial(FDoc) == FNewest && GetNextRedoSerial(FDoc) == FNextRedo;
  }

  void Group() {
    for (size_t i = 0; i < FItems.size();) {
      if (FItems[i].Text.empty()) {
        ++i;
        continue;
      }
      const auto first = static_cast<int32_t>(FEntries.size());
      FItems[i].Entry = first;
      FEntries.push_back(TEntry{OccurrenceOf(FItems[i]), 1});
      size_t j = i + 1;
      for (; j < FItems.size() && SameItemText(FItems[j], FItems[i]); ++j) {
        FEntries.push_back(TEntry{OccurrenceOf(FItems[j]), 0});
        ++FEntries[static_cast<size_t>(first)].Count;
      }
      // Each group in position order; the count stays with the first entry.
      std::vector<TWordOccurrence> occurrences;
      for (auto k = static_cast<size_t>(first); k < FEntries.size(); ++k) occurrences.push_back(FEntries[k].Occurrence);
      std::sort(occurrences.begin(), occurrences.end(), [](const TWordOccurrence& a, const TWordOccurrence& b) {
        return a.Par != b.Par ? a.Par < b.Par : a.Start < b.Start;
      });
      for (size_t k = 0; k < occurrences.size(); ++k) FEntries[static_cast<size_t>(first) + k].Occurrence = occurrences[k];
      i = j;
    }
  }

  bool Filter(int32_t language) {
    const auto n = static_cast<int32_t>(FItems.size());
    for (int32_t j = n - 1; j >= 0; --j) {
      TListItem& item = FItems[static_cast<size_t>(j)];
      if (item.Entry < 0) continue;
      TEntry& entry = FEntries[static_cast<size_t>(item.Entry)];
      FText.assign(item.Text);
      if (FUsage.IsKeptWord(language, FText)) {
        entry.Occurrence.Listed = 1;
        continue;
      }
      if (!entry.Occurrence.Phrase) continue;
      if (entry.Count == 1 || IsSkippablePhrase(FText, language)) {
        item.Entry = -1;
        continue;
      }
      if (IsSubsumed(item)) item.Entry = -1;
      if (j % 50 == 0) {
        if (!Poll()) return false;
        EditingHost().StepProgress(300 + (n - j) * 100 / std::max(1, n));
      }
    }
    return true;
  }

  // The phrase only occurs inside the occurrences of a longer phrase around it that occurs as
  // often.
  bool IsSubsumed(const TListItem& phrase) const {
    const TEntry& entry = FEntries[static_cast<size_t>(phrase.Entry)];
    const int32_t count = entry.Count;
    const TWordOccurrence& t = entry.Occurrence;
    const TParWordList& list = FLists[static_cast<size_t>(t.Par)];
    int32_t at = -1;
    for (size_t index = 0; index < list.Count(); ++index) {
      if (list.Occurrences[index].Start != t.Start) continue;
      const std::string_view text = list.TextAt(index);
      if (text == phrase.Text || (text.size() == phrase.Text.size() && SameText(AnsiString(text), AnsiString(phrase.Text)))) {
        at = static_cast<int32_t>(index);
        break;
      }
    }
    if (at < 0) return false;
    const int32_t group = list.GroupAt(static_cast<size_t>(at));
    for (int32_t step : {-1, 1}) {
      for (int32_t k = at + step; k >= 0 && k < static_cast<int32_t>(list.Count()); k += step) {
        const TWordOccurrence& occurrence = list.Occurrences[static_cast<size_t>(k)];
        if (occurrence.Start > t.Start || list.GroupAt(static_cast<size_t>(k)) != group) break;
        if (occurrence.End < t.End) continue;
        if (list.TextAt(static_cast<size_t>(k)).size() > phrase.Text.size() &&
            Contains(list.TextAt(static_cast<size_t>(k)), phrase.Entry, count))
          return true;
      }
    }
    return false;
  }

  // The longer text's group occurs at least count times and its first count occurrences hold
  // those of the phrase (whose group starts at entry), one for one.
  bool Contains(std::string_view text, int32_t entry, int32_t count) const {
    // A text that left before the ordering occurs once: never as often as the phrase.
    const auto known = FClassOf.find(ComparedText(text));
    if (known == FClassOf.end()) return false;
    const TListItem& found = FItems[static_cast<size_t>(FClassFirst[static_cast<size_t>(known->second)])];
    if (found.Text.size() != text.size() || found.Entry < 0) return false;
    const TEntry& longer = FEntries[static_cast<size_t>(found.Entry)];
    if (longer.Count < count) return false;
    for (int32_t k = 0; k < count; ++k) {
      const TWordOccurrence& inner = FEntries[static_cast<size_t>(entry + k)].Occurrence;
      const TWordOccurrence& outer = FEntries[static_cast<size_t>(found.Entry + k)].Occurrence;
      if (inner.Par != outer.Par || inner.Start < outer.Start || inner.End > outer.End) return false;
    }
    return true;
  }

  TDoc& FDoc;
  const TWordListBuilder& FBuilder;
  const TWordUsageData& FUsage;
  TScanPolling& FPolling;
  const uint32_t FNewest;
  const uint32_t FNextRedo;
  std::vector<TParWordList> FLists;
  std::vector<TListItem> FItems;
  std::vector<TEntry> FEntries;
  std::unordered_map<std::string_view, int32_t> FClassOf;  // distinct text: its rank
  std::vector<int32_t> FClassFirst;                         // rank: its first item
  AnsiString FText;                                         // an item's text, to look it up
};

}  // namespace

TWordListBuilder::~TWordListBuilder() = default;
TWordUsageData::~TWordUsageData() = default;
TScanPolling::~TScanPolling() = default;

void TWordListBuilder::BuildWordList(TDoc& doc, int32_t par, TParWordList& list) const {
  list = TParWordList{};
  const TPar* paragraph = doc.ParAt(par);
  if (!paragraph) return;
  const uint8_t* codes = paragraph->CharCodes().Data();
  const int32_t count = paragraph->CharCount();
  for (int32_t k = 0; k < count;) {
    if (codes[k] < 32 || IsDelimiterChar[codes[k]]) {
      ++k;
      continue;
    }
    const int32_t start = k;
    bool number = true;
    for (; k < count && codes[k] >= 32 && !IsDelimiterChar[codes[k]]; ++k)
      if (!std::isdigit(codes[k])) number = false;
    TParWordList::TItem item;
    item.Text.assign(reinterpret_cast<const char*>(codes + start), static_cast<size_t>(k - start));
    item.Group = static_cast<int32_t>(list.Items.size());
    list.Items.push_back(std::move(item));
    TWordOccurrence occurrence;
    occurrence.Par = par;
    occurrence.Start = start;
    occurrence.End = k;
    occurrence.Number = number ? 1 : 0;
    list.Occurrences.push_back(occurrence);
  }
}

bool TWordUsageData::IsKeptWord(int32_t, const AnsiString&) const { return false; }

bool TScanPolling::EndScan(TDoc&) { return false; }

void RegisterWordListBuilder(const TWordListBuilder* builder) { gBuilder = builder; }
void RegisterWordUsageData(const TWordUsageData* data) { gUsageData = data; }
void RegisterScanPolling(TScanPolling* polling) { gPolling = polling; }

bool CountWordFrequencies(TDoc& doc) {
  TEditingState& state = EditingStateOf(doc);
  if (state.WordFrequencies && state.WordFrequencies->NewestSerial == GetLastOperationSerial(doc) &&
      state.WordFrequencies->NextRedoSerial == GetNextRedoSerial(doc) &&
      state.WordFrequencies->UsageGeneration == gUsageGeneration)
    return true;
  TEditingHost& host = EditingHost();
  host.ShowProgress("Retrieving word frequencies... Press Esc to cancel.", kProgressSteps);
  auto result = std::make_unique<TWordFrequencies>();
  result->Counts = state.WordFrequencies ? state.WordFrequencies->Counts + 1 : 1;
  state.WordFrequencies.reset();
  if (!TWordCount(doc).Run(*result)) {
    host.EndProgress();
    return false;
  }
  result->UsageGeneration = gUsageGeneration;
  state.WordFrequencies = std::move(result);
  host.StepProgress(kProgressSteps);
  host.EndProgress();
  return true;
}

void WordUsageDataChanged() { ++gUsageGeneration; }

void SetUnwantedMark(TDoc& doc, const AnsiString& text, bool unwanted) {
  TWordFrequencies* list = EditingStateOf(doc).WordFrequencies.get();
  if (!list) return;
  for (auto item = list->Items.begin(); item != list->Items.end(); ++item) {
    if (!SameText(item->Text, text)) continue;
    if (!unwanted && item->Occurrences.size() == 1 && item->Occurrences.front().Phrase) {
      list->Items.erase(item);
      return;
    }
    for (TWordOccurrence& occurrence : item->Occurrences) occurrence.Listed = unwanted ? 1 : 0;
    return;
  }
}

const TWordFrequencies* WordFrequenciesOf(TDoc& doc) { return EditingStateOf(doc).WordFrequencies.get(); }

int32_t PredominantLanguage(TDoc& doc) {
  std::vector<std::pair<int32_t, int32_t>> tally;  // language, count, in the order first met
  for (int32_t p = doc.StoryEnd(stEndnotes); p >= 0; --p) {
    const int32_t language = GetLanguageAt(doc, p, 0);
    auto found = std::find_if(tally.begin(), tally.end(), [&](const auto& entry) { return entry.first == language; });
    if (found == tally.end())
      tally.emplace_back(language, 1);
    else
      ++found->second;
  }
  int32_t best = 0, bestCount = 0;
  for (const auto& [language, count] : tally)
    if (count >= bestCount) {
      best = language;
      bestCount = count;
    }
  return best;
}
