#pragma once
// The paragraph format record: 23 signed 32-bit slots, 92 bytes when stored. kUndefined in a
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
  psShading = 20,        // colour behind the paragraph: 0 none, else kParShaded | RGB
  psBorder = 21,         // 0 none, else the sides (TParBorderSide bits) | style << 8 | width in twips << 16
  psBorderColor = 22,    // RGB of the border lines (0 with no border)
};
inline constexpr int kParSlotCount = 23;
inline constexpr int32_t kParFormatBytes = kParSlotCount * 4;

enum TParAlignment : int32_t { paLeft = 0, paCentre = 1, paRight = 2, paJustify = 3 };

// The mark in psShading that tells a shading of black from no shading.
inline constexpr int32_t kParShaded = 0x01000000;
enum TParBorderSide : uint32_t { pbTop = 1, pbLeft = 2, pbBottom = 4, pbRight = 8, pbAllSides = 15 };

struct TParFormat {
  int32_t Slots[kParSlotCount];

  constexpr int32_t& operator[](int slot) { return Slots[slot]; }
  constexpr const int32_t& operator[](int slot) const { return Slots[slot]; }
  bool operator==(const TParFormat&) const = default;
};
static_assert(sizeof(TParFormat) == kParFormatBytes, "stored as 92 bytes in stored content");

// The shading and border of a paragraph as painting reads them. A slot left undefined (a style's
// record, a merged selection) reads as none.
struct TParDecoration {
  bool Shaded = false;
  uint32_t Shading = 0;   // RGB
  uint32_t Sides = 0;     // TParBorderSide bits; 0 no border
  int32_t Style = 0;      // border style code, as the table cells' borders give it (1 single, 3 double ...)
  int32_t Width = 0;      // twips
  uint32_t Color = 0;     // RGB
  bool operator==(const TParDecoration&) const = default;
};
TParDecoration ParDecoration(const TParFormat& format);
// Sets the shading slot: rgb behind the paragraph, or none.
void SetParShading(TParFormat& format, bool shaded, uint32_t rgb);
// Sets the border slots: sides 0 (or style 0 or the "none" style 255) clears both. The width
// is held to 0 .. 4095 twips, the style to 1 .. 254.
void SetParBorder(TParFormat& format, uint32_t sides, int32_t style, int32_t width, uint32_t rgb);

// A paragraph's format, held as a pointer to one stored copy per distinct format: a long
// document has hundreds of thousands of paragraphs and a few dozen formats. It reads as a
// TParFormat; a change stores the changed format (once) and points to it. The stored copies
// live as long as the process, are never changed, and may be shared by every thread.
class TSharedParFormat {
public:
  TSharedParFormat();  // every slot 0
  TSharedParFormat(const TParFormat& format);  // NOLINT(google-explicit-constructor): a format stands in
  TSharedParFormat& operator=(const TParFormat& format);

  operator const TParFormat&() const { return *FFormat; }  // NOLINT(google-explicit-constructor)
  const TParFormat& Get() const { return *FFormat; }
  const int32_t& operator[](int slot) const { return FFormat->Slots[slot]; }
  bool operator==(const TParFormat& other) const { return *FFormat == other; }
  bool operator==(const TSharedParFormat& other) const { return FFormat == other.FFormat; }
  // Changes one slot.
  void Set(int slot, int32_t value);
  // Runs change on a copy of the format and stores the slots it changed. Slots that the code it
  // calls changed here meanwhile keep their new values.
  template <typename TChange>
  void Change(TChange&& change) {
    const TParFormat before = *FFormat;
    TParFormat changed = before;
    change(changed);
    if (changed == before) return;
    TParFormat merged = *FFormat;
    for (int slot = 0; slot < kParSlotCount; ++slot)
      if (changed[slot] != before[slot]) merged[slot] = changed[slot];
    *this = merged;
  }

private:
  const TParFormat* FFormat;
};

// Every slot undefined.
void ClearParaFormat(TParFormat& format);
// Every slot of target that differs from other becomes undefined.
void MergeParAttrs(TParFormat& target, const TParFormat& other);
// Every undefined slot of target takes the source's slot when that is defined.
void FillUndefinedParSlots(TParFormat& target, const TParFormat& source);
// Leaves defined only what changes against the reference. The indents (slots 0 and 1) and the
// line spacing (slots 2 and 3) are compared as pairs; see ParFormat.cpp.
void ClearUnchangedParFormat(TParFormat& changes, const TParFormat& reference);

// The 92-byte little-endian form that stored content and the clipboard carry.
void AppendParFormat(TMemory& target, const TParFormat& format);
void ReadParFormat(const uint8_t* bytes, TParFormat& format);
