#pragma once
// The overused-words tool's work on a document: words repeated too close together (the same word,
// a form of its family or a word that sounds alike), the list of the most frequent words and
// phrases with their occurrences, and sentences with too many words. The window in ui/ shows
// and drives it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"
#include "document/Positions.h"

class TDoc;
class TOverusedWordsLangData;
class TOverusedWordsStore;
struct TOverusedWordsOptions;

// Two words of a language belong to one family for the search: equal, related forms (with
// inflected forms reported) or homophones (when reported).
bool AreSameFamily(TOverusedWordsLangData& data, const AnsiString& a, const AnsiString& b, bool inflected,
                   bool homophones);
// "a,b" or "b,a" is a line of the ignored pairs.
bool IsIgnoredPair(const TOverusedWordsLangData& data, const AnsiString& a, const AnsiString& b);

// A repetition: the two occurrences, each widened to the longest phrase the two share.
struct TRepetition {
  TDocRange First;
  TDocRange Second;
};

// Looks for the next repetition after a position (or the previous one before it) in the text
// stories; false when there is none.
bool FindRepetition(TDoc& doc, TOverusedWordsStore& store, const TOverusedWordsOptions& options, const TDocPos& from,
                    bool forward, TRepetition& found);

// One entry of the frequency list: its text (the forms of a group joined by " / "), whether it is
// unwanted, and its occurrences in document order.
struct TFrequencyEntry {
  AnsiString Text;
  bool Unwanted = false;
  bool Numeral = false;
  bool Phrase = false;
  std::vector<TDocRange> Occurrences;
};
// The frequency list of the document's counted words (CountWordFrequencies must have run),
// filtered, grouped and sorted as the options say.
std::vector<TFrequencyEntry> BuildFrequencyList(TDoc& doc, TOverusedWordsStore& store,
                                                const TOverusedWordsOptions& options);
// The list as text for the clipboard: each line the entry, a tab and its count, lines joined by CR
// LF (empty for an empty list).
WideString FrequencyListText(const std::vector<TFrequencyEntry>& list, int32_t codePage);
// The same as 8-bit text in the code page the entries are kept in, for programs that read it.
AnsiString FrequencyListBytes(const std::vector<TFrequencyEntry>& list);
// The name programs know the text's 8-bit form under ("windows-1252"): the single-byte Windows
// code pages only; empty for any other.
AnsiString FrequencyListCharset(int32_t codePage);

// The next (or previous) sentence of at least minWords words from a position; its word count in
// words. False when there is none.
bool FindOverlongSentence(TDoc& doc, const TDocPos& from, bool forward, bool hasSelection, int32_t minWords,
                          TDocRange& sentence, int32_t& words);
