#pragma once
// What the word counts of a document take from the language tools: each paragraph's words and
// phrases from its word index (a phrase never crosses a sentence, so the sentence is the group),
// and, from the languages' word-usage data, the words the user listed as unwanted, which keep
// all their occurrences in the count.
#include "editing/WordFrequencies.h"

class TOverusedWordsStore;

class TLanguageWordLists final : public TWordListBuilder {
public:
  void BuildWordList(TDoc& doc, int32_t par, TParWordList& list) const override;
};

class TStoredWordUsage final : public TWordUsageData {
public:
  explicit TStoredWordUsage(TOverusedWordsStore& store) : FStore(store) {}
  bool IsKeptWord(int32_t language, const AnsiString& text) const override;

private:
  TOverusedWordsStore& FStore;
};
