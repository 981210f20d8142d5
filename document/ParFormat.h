#pragma once
// The paragraph format record: 20 signed 32-bit slots, 80 bytes when stored. kUndefined in a
// slot means "not set" or "differs across the range", as in the character record.
#include <cstdint>

#include "core/Types.h"

class TMemory;

enum TParSlot : int {
  psFirstIndent = 0,     // twips, relative to the left indent, negative = hanging
  psLeftIndent = 1,      // twips
  psLineSpacing = 2,     // twips; see psLineMultiple
  psLineMultiple = 3,    // 1: psLineSpacing is a multiple (240 = single); 0: at least / exactly
  psRightIndent = 4,     // twips, may be negative
  psAlignment = 5,       // 0 left, 1 centred, 2 right, 3 justified
  psKeepNext = 6,
  psKeepTogether = 7,
  psPageBreakBefore = 8,
  psWidowControl = 9,
  psNoHyphenation = 10,
  psSpaceBefore = 11,    // twips, -20 = automatic
  psSpaceAfter = 12,     // twips, -20 = automatic
  psNoSpaceSameStyle = 13,
  psStyle = 14,          // index in the document's style list
  psOutlineLevel = 15,   // 0 to 8 heading levels, 9 body text
  psTabs = 16,           // number of a shared tab table, -1 = none
  psList = 17,           // object handle of the list definition, 0 = none
  psListLevel = 18,      // 0 to 8
  psInTable = 19,
};
inline constexpr int kParSlotCount = 20;
inline constexpr int32_t kParFormatBytes = kParSlotCount * 4;

enum TParAlignment : int32_t { paLeft = 0, paCentre = 1, paRight = 2, paJustify = 3 };

struct TParFormat {
  int32_t Slots[kParSlotCount];

  constexpr int32_t& operator[](int slot) { return Slots[slot]; }
  constexpr const int32_t& operator[](int slot) const { return Slots[slot]; }
  bool operator==(const TParFormat&) const = default;
};
static_assert(sizeof(TParFormat) == kParFormatBytes, "stored as 80 bytes in stored content");

// Every slot undefined.
void ClearParaFormat(TParFormat& format);
// Every slot of target that differs from other becomes undefined.
void MergeParAttrs(TParFormat& target, const TParFormat& other);
// Every undefined slot of target takes the source's slot when that is defined.
void FillUndefinedParSlots(TParFormat& target, const TParFormat& source);
// Leaves defined only what changes against the reference. The indents (slots 0 and 1) and the
// line spacing (slots 2 and 3) are compared as pairs; see ParFormat.cpp.
void ClearUnchangedParFormat(TParFormat& changes, const TParFormat& reference);

// The 80-byte little-endian form that stored content and the clipboard carry.
void AppendParFormat(TMemory& target, const TParFormat& format);
void ReadParFormat(const uint8_t* bytes, TParFormat& format);
