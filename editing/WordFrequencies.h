#pragma once
// Word frequencies: every distinct word and phrase of the main text, footnotes and endnotes with
// all its occurrences, sorted alphabetically, without the phrases that say nothing (those that
// occur once, English phrases framed by function words, phrases that only occur inside a longer
// phrase that occurs as often). The list is kept with the document and counted again only after
// the undo history moved.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"

class TDoc;

// One occurrence of a word or phrase.
struct TWordOccurrence {
  int32_t Par = 0;
  int32_t Start = 0;
  int32_t End = 0;       // exclusive
  uint8_t Number = 0;    // the item is a number
  uint8_t Phrase = 0;    // the item has more than one word
  uint8_t Listed = 0;    // the word stands in the language's list of words to keep (set by the count)
  uint8_t Spare = 0;
};

// The words and phrases of one paragraph in paragraph order, with an occurrence each.
struct TParWordList {
  struct TItem {
    AnsiString Text;
    int32_t Group = 0;
  };
  std::vector<TItem> Items;
  std::vector<TWordOccurrence> Occurrences;  // one per item
  // A builder with many texts may keep them together instead: with TextStarts (one per item and
  // one more), item k's text is Buffer's bytes from TextStarts[k] to TextStarts[k + 1], its group
  // Groups[k], and Items stays empty. The buffer may be shared with the builder's own store.
  std::shared_ptr<const std::string> Buffer;
  std::vector<uint32_t> TextStarts;
  std::vector<int32_t> Groups;

  size_t Count() const { return Occurrences.size(); }
  std::string_view TextAt(size_t k) const {
    if (TextStarts.empty()) return Items[k].Text;
    return std::string_view(*Buffer).substr(TextStarts[k], TextStarts[k + 1] - TextStarts[k]);
  }
  int32_t GroupAt(size_t k) const { return TextStarts.empty() ? Items[k].Group : Groups[k]; }
};

// The language tools' word lists of a paragraph. Built-in: the words between word delimiters,
// no phrases, each word its own group.
class TWordListBuilder {
public:
  virtual ~TWordListBuilder();
  virtual void BuildWordList(TDoc& doc, int32_t par, TParWordList& list) const;
};
// The word-usage data of a language: its list of words to keep. Built-in: empty lists.
class TWordUsageData {
public:
  virtual ~TWordUsageData();
  virtual bool IsKeptWord(int32_t language, const AnsiString& text) const;
};
// Lets pending input be handled during a long count; true when the user cancelled (Esc).
// Built-in: nothing to handle, never cancelled.
class TScanPolling {
public:
  virtual ~TScanPolling();
  virtual bool EndScan(TDoc& doc);
};
void RegisterWordListBuilder(const TWordListBuilder* builder);
void RegisterWordUsageData(const TWordUsageData* data);
void RegisterScanPolling(TScanPolling* polling);

// The document's list: distinct texts in order, each with the occurrences of its group in
// position order.
struct TWordFrequencyItem {
  AnsiString Text;
  std::vector<TWordOccurrence> Occurrences;
};
class TWordFrequencies {
public:
  std::vector<TWordFrequencyItem> Items;
  uint32_t NewestSerial = 0;
  uint32_t NextRedoSerial = 0;
  int32_t Language = 0;
  int32_t Counts = 0;  // how often the list was built
  uint32_t UsageGeneration = 0;  // of the word-usage data it was counted with
};

// Brings the document's list up to date; false (and no list afterwards) when the count was
// cancelled, or when the document changed under it while input was handled.
bool CountWordFrequencies(TDoc& doc);
// The word-usage data changed (the user's unwanted words): every document's list is counted again
// at its next count.
void WordUsageDataChanged();
// Marks a word or phrase of the document's list as unwanted or not, as a count would now mark it:
// a phrase that occurs once and is no longer unwanted leaves the list. Nothing without a list.
void SetUnwantedMark(TDoc& doc, const AnsiString& text, bool unwanted);
// The document's list; nullptr before the first count and after a cancelled one.
const TWordFrequencies* WordFrequenciesOf(TDoc& doc);
// The language most paragraphs of the text stories start in (ties: the one met last, going
// back from the end).
int32_t PredominantLanguage(TDoc& doc);
