#pragma once
// The character format record: 23 signed 32-bit slots. A slot's number is also the code of the
// content-stream record that changes it. kUndefined in a slot means "not set" (styles, change
// sets) or, in a query over a range, "differs across the range".
#include <cstdint>

#include "core/Types.h"

enum TCharSlot : int {
  csFont = 0,         // index in the process-wide font table
  csSize = 1,         // half-points
  csBold = 2,
  csItalic = 3,
  csStrike = 4,
  csDoubleStrike = 5,
  csUnderline = 6,    // underline style, 0 = none
  csUnderlineColor = 7,
  csCharStyle = 8,    // index in the document's style list, -1 = none
  csSmallCaps = 9,
  csAllCaps = 10,
  csShadow = 11,
  csOutline = 12,
  csEmboss = 13,
  csEngrave = 14,
  csColor = 15,       // RGB, kAutoColor = automatic
  csHighlight = 16,   // RGB, kAutoColor = none
  csVertPos = 17,     // 0 normal, 1 superscript, 2 subscript
  csScale = 18,       // percent, 1 to 600
  csSpacing = 19,     // twips, negative = condensed
  csRaise = 20,       // points, negative = lowered
  csKerning = 21,     // smallest kerned size in half-points, 0 = none
  csLanguage = 22,    // Windows language id
};
inline constexpr int kCharSlotCount = 23;

// Underline styles of slot csUnderline.
enum TUnderlineStyle : int32_t {
  usNone = 0, usSingle = 1, usWords = 2, usDouble = 3, usDotted = 4, usThick = 6, usDash = 7,
  usDotDash = 9, usDotDotDash = 10, usWave = 11, usThickDotted = 20, usThickDash = 23,
  usThickDotDash = 25, usThickDotDotDash = 26, usHeavyWave = 27, usLongDash = 39,
  usDoubleWave = 43, usThickLongDash = 55,
};

struct TCharFormat {
  int32_t Slots[kCharSlotCount];

  constexpr int32_t& operator[](int slot) { return Slots[slot]; }
  constexpr const int32_t& operator[](int slot) const { return Slots[slot]; }
  bool operator==(const TCharFormat&) const = default;
};
static_assert(sizeof(TCharFormat) == kCharSlotCount * 4, "stored and compared as raw slots");

// Every slot undefined; answers kUndefined.
int32_t ClearCharFormat(TCharFormat& format);

// In the font slot two defined fonts of the same face (Services.h) count as equal; a font
// against an undefined font slot is a difference.
bool SameCharAttrs(const TCharFormat& a, const TCharFormat& b);
// Every slot of target that differs from other becomes undefined; where the fonts are of the
// same face the target keeps its own font.
void MergeCharAttrs(TCharFormat& target, const TCharFormat& other);
// Every undefined slot of target takes the source's slot when that is defined.
void FillUndefinedCharSlots(TCharFormat& target, const TCharFormat& source);
// Leaves defined only what changes against the reference: the font slot becomes undefined
// when both fonts are defined and of the same face, slots 1 to 22 where equal.
void ClearUnchangedCharAttrs(TCharFormat& changes, const TCharFormat& reference);
