#pragma once
// What the hyphenation dialogs decide without their controls: the options dialog's limit text
// ("No limit" is 0) and zone range, and the manual hyphenation dialog's word: the gaps between
// its letters, the suggested breaks, the range a break may lie in and the chosen one.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"

inline constexpr int32_t kMinHyphenationZone = 144, kMaxHyphenationZone = 31680;
inline constexpr int32_t kMaxConsecutiveHyphens = 32767;
inline constexpr uint8_t kOptMsgManualAndAutomatic = 28;
extern const char* const kNoLimitText;
extern const char* const kManualAndAutomaticMessage;

// "No limit" for 0, else the number.
std::string ConsecutiveLimitText(int32_t limit);
// The limit edit reads "No limit" in any case as 0; true when it did.
bool ReadNoLimit(const WideString& text, int32_t& value);

// The word of the manual hyphenation dialog. Positions are letters before the break; a break
// may lie in FirstAllowed()..LastAllowed().
class TManualHyphWord {
public:
  // The word's letter count; its suggested breaks; the letters at its start and its end that no
  // break may split off.
  TManualHyphWord(int32_t letters, std::vector<int32_t> suggestions, int32_t keptLeft, int32_t keptRight);

  int32_t Letters() const { return FLetters; }
  const std::vector<int32_t>& Suggestions() const { return FSuggestions; }
  int32_t FirstAllowed() const { return FKeptLeft + 1; }
  int32_t LastAllowed() const { return FLetters - FKeptRight; }
  bool IsSuggested(int32_t position) const;
  // New suggestions (the user's words changed); the selection is made again from them.
  void SetSuggestions(std::vector<int32_t> suggestions);
  // -1 when none.
  int32_t Selected() const { return FSelected; }
  // The given break when it lies in the allowed range, else the last suggestion within it, else
  // none.
  void SelectInitial(int32_t given);
  // Brought into the allowed range; -1 selects none.
  void Select(int32_t position);
  // The gap offsets from the letters' widths: 0 before the first letter, then each letter's
  // width + 1 added.
  static std::vector<int32_t> GapOffsets(const std::vector<int32_t>& letterWidths);
  // The gap whose offset lies nearest to x.
  static int32_t NearestGap(const std::vector<int32_t>& offsets, int32_t x);

private:
  int32_t FLetters;
  std::vector<int32_t> FSuggestions;
  int32_t FKeptLeft, FKeptRight;
  int32_t FSelected = -1;
};

// The user's hyphenated words of a language as the hyphenation dialogs edit them: the keys
// (words without hyphens, sorted ignoring case), the hyphenated lines in key order, and whether
// they changed since they were loaded.
struct THyphUserWords {
  std::vector<AnsiString> Keys, Lines;
  bool Modified = false;
};

// Where the user's words of each language are kept; the program registers its hyphenation
// manager. Using it unregistered is an error that names it.
class THyphUserWordStore {
public:
  virtual ~THyphUserWordStore();
  virtual THyphUserWords LoadUserWords(int32_t language) = 0;
  virtual void StoreUserWords(int32_t language, const THyphUserWords& words) = 0;
};
void RegisterHyphUserWordStore(THyphUserWordStore* store);
THyphUserWordStore& HyphUserWordStore();
