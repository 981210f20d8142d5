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

// Where the manual hyphenation dialog's controls stand, from their sizes: the box 10 pixels below
// the first label, centred in the client area but never left of that label (the area widens to
// the box when needed); the second label 10 pixels below the box, shown only with suggestions;
// the buttons Hyphenate, Don't Hyphenate, Customize and Cancel in a row ending 10 pixels from the
// right edge, 5 apart, 20 pixels below the second label (below the box without it); the client
// area ends 10 pixels below them. Laid out again whenever the suggestions change.
struct TManualHyphRect {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  int32_t Right() const { return Left + Width; }
  int32_t Bottom() const { return Top + Height; }
  bool operator==(const TManualHyphRect&) const = default;
};
enum TManualHyphButton : int { mhbYes, mhbNo, mhbCustomize, mhbCancel, kManualHyphButtons };
struct TManualHyphSizes {
  TManualHyphRect Label1;  // placed by the form
  int32_t Label2Width = 0, Label2Height = 0;
  int32_t LastGap = 0;  // the word's last gap offset
  int32_t BoxWidth = 0, BoxHeight = 0;
  int32_t ButtonWidths[kManualHyphButtons] = {};
  int32_t ButtonHeight = 0;
};
struct TManualHyphLayout {
  TManualHyphRect Box, Label2;
  bool Label2Shown = false;
  TManualHyphRect Buttons[kManualHyphButtons];
  int32_t ClientWidth = 0, ClientHeight = 0;
};
TManualHyphLayout LayOutManualHyphForm(const TManualHyphSizes& sizes, bool suggestions);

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
