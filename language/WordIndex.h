#pragma once
// The word index of a paragraph: every word and phrase occurrence with its counted key, for the
// overused-words tool. Built on demand and kept until the paragraph's text changes (the model
// clears pfSpellingValid then).
#include <cstdint>
#include <vector>

#include "core/Memory.h"
#include "core/Types.h"
#include "document/Services.h"
#include "language/WordList.h"

class TDoc;
class TPar;

struct TWordRecord {
  int32_t Par = 0;
  int32_t Start = 0;
  int32_t End = 0;  // exclusive
  uint8_t Numeral = 0;
  uint8_t Phrase = 0;
  uint8_t Unwanted = 0;
  uint8_t Reserved = 0;
};
static_assert(sizeof(TWordRecord) == 16);

class TWordIndex final : public TLangMarks {
public:
  std::vector<AnsiString> Entries;    // in sentence order, then by start
  std::vector<int32_t> Sentences;     // the sentence of each entry
  TMemory Records;                    // one TWordRecord per entry

  int32_t Count() const { return static_cast<int32_t>(Entries.size()); }
  TWordRecord Record(int32_t index) const;
  // The entries in byte order, value: the entry's position; sorted when first asked for after
  // the index was built (the count itself never needs it).
  const TWordList& EntriesSorted();
  void SortedStale() { FSortedValid = false; }

private:
  TWordList FSorted{TWordCompare::Bytes, 0};
  bool FSortedValid = false;
};

// Makes the paragraph's index valid and gives every record the paragraph's current index.
TWordIndex& BuildWordIndex(TDoc& doc, TPar& par, int32_t parIndex);
// The key counted for a word: its preferred form from the language's spellchecker, the word
// itself when no spellchecker serves the language; empty for an empty word.
AnsiString GetPreferredFormForLang(TDoc& doc, const AnsiString& word, int32_t language);
