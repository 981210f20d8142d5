/*
 * Turns a scanned control word into its id, and an id back into its text and tags. The constructor
 * walks the generated table once in byte order and notes, for each pair of first letters, where
 * the longer words begin and end. Find then answers one- and two-letter words directly and
 * searches only that range for the rest. The table has to be sorted by bytes, since both the
 * ranges and the search rest on that order.
 */
#include "files/rtf/RtfWords.h"

#include <cstring>

#include "files/rtf/RtfWordTable.h"

namespace {

bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

// Both letters must be a to z, or the index leaves FPairs; "pa" gives 15 * 26 + 0 = 390.
int PairSlot(char c1, char c2) { return (c1 - 'a') * 26 + (c2 - 'a'); }

}  // namespace

TTagStrs::TTagStrs() {
  for (int& entry : FOneLetter) entry = -1;
  for (TPairSlot& slot : FPairs) slot = {-1, -1, -1};
  // Walk the words in byte order so that the longer words of one prefix form one range.
  for (int position = 0; position < kRtfWordCount; ++position) {
    const int id = kRtfWordsInByteOrder[position];
    const char* text = kRtfWordTexts[id];
    const size_t length = std::strlen(text);
    if (length == 1) {
      FOneLetter[text[0] - 'a'] = id;
      continue;
    }
    TPairSlot& slot = FPairs[PairSlot(text[0], text[1])];
    if (length == 2) {
      slot.Word = id;
    } else {
      // First is set once and Last moves with each word, so both ends are inclusive positions in
      // byte order, not ids.
      if (slot.First < 0) slot.First = position;
      slot.Last = position;
    }
  }
}

const TTagStrs& TTagStrs::Instance() {
  static const TTagStrs instance;
  return instance;
}

int TTagStrs::Find(const TRtfWord& word) const {
  if (word.Text == nullptr || word.WordLength < 1) return -1;
  const char* text = word.Text;
  if (!IsLowerLetter(text[0])) return -1;
  if (word.WordLength == 1) return FOneLetter[text[0] - 'a'];
  if (!IsLowerLetter(text[1])) return -1;
  const TPairSlot& slot = FPairs[PairSlot(text[0], text[1])];
  if (word.WordLength == 2) return slot.Word;
  if (slot.First < 0) return -1;

  // All words of the range share the first two letters: compare the tails.
  const std::string_view tail(text + 2, static_cast<size_t>(word.WordLength - 2));
  int low = slot.First;
  int high = slot.Last;
  while (low <= high) {
    const int middle = static_cast<int>((static_cast<unsigned>(low) + static_cast<unsigned>(high)) / 2);
    const int id = kRtfWordsInByteOrder[middle];
    // A negative order means the table word sorts before the tail, so the search goes on in the
    // upper half.
    const int order = std::string_view(kRtfWordTexts[id] + 2).compare(tail);
    if (order == 0) return id;
    if (order < 0) low = middle + 1;
    else high = middle - 1;
  }
  return -1;
}

int FindControlWord(const TRtfWord& word) { return TTagStrs::Instance().Find(word); }

std::string_view RtfWordText(int id) {
  if (id < 0 || id >= kRtfWordCount) return {};
  return kRtfWordTexts[id];
}

bool IsRtfDestination(int id) { return id >= 0 && id < kRtfWordCount && (kRtfWordTags[id] & 1) != 0; }

bool IsRtfListLevelWord(int id) { return id >= 0 && id < kRtfWordCount && (kRtfWordTags[id] & 2) != 0; }

const TRtfWord RtfWordPar = {"par", 3, 3};
const TRtfWord RtfWordRow = {"row", 3, 3};
const TRtfWord RtfWordCell = {"cell", 4, 4};
