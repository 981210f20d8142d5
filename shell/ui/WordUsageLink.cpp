/*
 * Supplies word counting with its two inputs: the words and phrases of one paragraph, copied from
 * the word index, and the test for words the user listed.
 */
#include "shell/ui/WordUsageLink.h"

#include <algorithm>
#include <numeric>

#include "core/LangCompare.h"
#include "core/OverusedWordsData.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "language/WordIndex.h"

// The list is cleared before the lookup, so a paragraph number without a paragraph gives an empty
// list, not the previous one's words.
void TLanguageWordLists::BuildWordList(TDoc& doc, int32_t par, TParWordList& list) const {
  list = TParWordList{};
  TPar* paragraph = doc.ParAt(par);
  if (!paragraph) return;
  const TWordIndex& index = BuildWordIndex(doc, *paragraph, par);
  const auto count = static_cast<size_t>(index.Count());
  list.Occurrences.reserve(count);
  // The texts one after the other in one buffer: the index's own, shared.
  list.Buffer = index.Entries.SharedBuffer();
  list.TextStarts = index.Entries.Starts();
  list.Groups = index.Sentences;
  for (int32_t i = 0; i < index.Count(); ++i) {
    const TWordRecord record = index.Record(i);
    TWordOccurrence occurrence;
    occurrence.Par = record.Par;
    occurrence.Start = record.Start;
    occurrence.End = record.End;
    occurrence.Number = record.Numeral;
    occurrence.Phrase = record.Phrase;
    list.Occurrences.push_back(occurrence);
  }
}

bool TStoredWordUsage::IsKeptWord(int32_t language, const AnsiString& text) const {
  const TOverusedWordsLangData& data = FStore.GetOverusedWordsLangData(static_cast<uint32_t>(language));
  // The binary search needs UnwantedWords sorted by the same Compare. It stops at the first entry
  // not below the text: with "basically" and "very" listed alphabetically, "really" lands on
  // "very", so SameWord must still confirm the match.
  const auto found = std::lower_bound(data.UnwantedWords.begin(), data.UnwantedWords.end(), text,
                                      [&data](const AnsiString& word, const AnsiString& key) { return data.Compare(word, key) < 0; });
  return found != data.UnwantedWords.end() && data.SameWord(*found, text);
}
