#pragma once
// The RTF control words the program reads and writes, and finding a scanned word among them.
// Words are named in code by their generated ids (rw_par, rw_fonttbl, ...), never by number.
#include <cstdint>
#include <string_view>

#include "files/rtf/RtfWordIds.h"

// A control word scanned in place (see ScanControlWord in files/RtfLexer.h).
struct TRtfWord {
  const char* Text = nullptr;  // first letter, right after the backslash
  int Length = 0;              // bytes after the backslash: letters, parameter, one delimiting blank
  int WordLength = 0;          // letters only
};

// The process-wide index over the word list: one-letter words by letter, two-letter words
// and the ranges of longer words by their first two letters, then a binary search.
class TTagStrs {
public:
  TTagStrs();
  TTagStrs(const TTagStrs&) = delete;
  TTagStrs& operator=(const TTagStrs&) = delete;

  // Built on first use; read-only afterwards.
  static const TTagStrs& Instance();

  // The id of the word, -1 when the word is not known.
  int Find(const TRtfWord& word) const;

private:
  struct TPairSlot {
    int Word;   // the two-letter word itself, -1 when none
    int First;  // range of longer words with this prefix, as positions in byte order; -1 when none
    int Last;
  };
  int FOneLetter[26];
  TPairSlot FPairs[26 * 26];
};

// TTagStrs::Instance().Find(word).
int FindControlWord(const TRtfWord& word);

// The word of an id, empty for an id outside the table.
std::string_view RtfWordText(int id);
// A group that starts with this word is a destination.
bool IsRtfDestination(int id);
// Inside a \listlevel group the word sets the level's own character or paragraph format.
bool IsRtfListLevelWord(int id);

// The parameter of a scanned word held to the range the model keeps for what the word sets (lengths,
// counts, sizes); words without a range keep their value.
int32_t LimitRtfParam(int id, int32_t value);

// The words the reader produces without scanning them.
extern const TRtfWord RtfWordPar;
extern const TRtfWord RtfWordRow;
extern const TRtfWord RtfWordCell;

// Shape properties read from \sn/\sv pairs.
inline constexpr std::string_view kRtfShapePropNames[] = {"fLockAspectRatio"};
