#include "editing/WordFrequencies.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "core/CharClasses.h"
#include "core/LangCompare.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/AttributeQueries.h"
#include "editing/EditingHost.h"
#include "editing/EditingState.h"
#include "editing/UndoHistory.h"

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
  const AnsiString* Text = nullptr;
  int32_t Par = 0;
  int32_t Item = 0;
  int32_t Entry = -1;  // its group's first entry; -1 when dropped or not the group's first item
};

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
      total += FLists[static_cast<size_t>(p)].Items.size();
      if (p % 50 == 0) {
        if (!Poll()) return false;
        EditingHost().StepProgress(static_cast<int32_t>(static_cast<int64_t>(last - p) * 100 / std::max(1, last)));
      }
    }
    FItems.reserve(total);
    for (int32_t p = last; p >= 0; --p) {
      const auto& items = FLists[static_cast<size_t>(p)].Items;
      for (int32_t k = static_cast<int32_t>(items.size()) - 1; k >= 0; --k)
        FItems.push_back(TListItem{&items[static_cast<size_t>(k)].Text, p, k, -1});
    }
    if (!Poll()) return false;
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const TListItem& a, const TListItem& b) { return LangStrIComp(a.Text->c_str(), b.Text->c_str()) < 0; });
    FEntries.reserve(total * 3 / 2);
    EditingHost().StepProgress(300);
    if (!Poll()) return false;
    Group();
    if (!Poll()) return false;
    result.Language = PredominantLanguage(FDoc);
    if (!Filter(result.Language)) return false;
    result.Items.clear();
    for (const TListItem& item : FItems) {
      if (item.Entry < 0) continue;
      TWordFrequencyItem out;
      out.Text = *item.Text;
      const int32_t count = FEntries[static_cast<size_t>(item.Entry)].Count;
      for (int32_t k = 0; k < count; ++k) out.Occurrences.push_back(FEntries[static_cast<size_t>(item.Entry + k)].Occurrence);
      result.Items.push_back(std::move(out));
    }
    result.NewestSerial = FNewest;
    result.NextRedoSerial = FNextRedo;
    return true;
  }

private:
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
      if (FItems[i].Text->empty()) {
        ++i;
        continue;
      }
      const auto first = static_cast<int32_t>(FEntries.size());
      FItems[i].Entry = first;
      FEntries.push_back(TEntry{OccurrenceOf(FItems[i]), 1});
      size_t j = i + 1;
      for (; j < FItems.size() && SameText(*FItems[j].Text, *FItems[i].Text); ++j) {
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
      if (FUsage.IsKeptWord(language, *item.Text)) {
        entry.Occurrence.Listed = 1;
        continue;
      }
      if (!entry.Occurrence.Phrase) continue;
      if (entry.Count == 1 || IsSkippablePhrase(*item.Text, language)) {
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
    for (int32_t index : list.Sorted) {
      const auto& item = list.Items[static_cast<size_t>(index)];
      const TWordOccurrence& occurrence = list.Occurrences[static_cast<size_t>(index)];
      if (SameText(item.Text, *phrase.Text) && occurrence.Start == t.Start) {
        at = index;
        break;
      }
    }
    if (at < 0) return false;
    const int32_t group = list.Items[static_cast<size_t>(at)].Group;
    for (int32_t step : {-1, 1}) {
      for (int32_t k = at + step; k >= 0 && k < static_cast<int32_t>(list.Items.size()); k += step) {
        const auto& item = list.Items[static_cast<size_t>(k)];
        const TWordOccurrence& occurrence = list.Occurrences[static_cast<size_t>(k)];
        if (occurrence.Start > t.Start || item.Group != group) break;
        if (occurrence.End < t.End) continue;
        if (item.Text.size() > phrase.Text->size() && Contains(item.Text, phrase.Entry, count)) return true;
      }
    }
    return false;
  }

  // The longer text's group occurs at least count times and its first count occurrences hold
  // those of the phrase (whose group starts at entry), one for one.
  bool Contains(const AnsiString& text, int32_t entry, int32_t count) const {
    const auto found = std::lower_bound(FItems.begin(), FItems.end(), text, [](const TListItem& item, const AnsiString& key) {
      return LangStrIComp(item.Text->c_str(), key.c_str()) < 0;
    });
    if (found == FItems.end() || !SameText(*found->Text, text) || found->Entry < 0) return false;
    const TEntry& longer = FEntries[static_cast<size_t>(found->Entry)];
    if (longer.Count < count) return false;
    for (int32_t k = 0; k < count; ++k) {
      const TWordOccurrence& inner = FEntries[static_cast<size_t>(entry + k)].Occurrence;
      const TWordOccurrence& outer = FEntries[static_cast<size_t>(found->Entry + k)].Occurrence;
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
  list.Sorted.resize(list.Items.size());
  std::iota(list.Sorted.begin(), list.Sorted.end(), 0);
  std::stable_sort(list.Sorted.begin(), list.Sorted.end(), [&](int32_t a, int32_t b) {
    return LangStrIComp(list.Items[static_cast<size_t>(a)].Text.c_str(), list.Items[static_cast<size_t>(b)].Text.c_str()) < 0;
  });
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
