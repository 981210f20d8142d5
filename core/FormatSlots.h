#pragma once
// Routines on the 32-bit integer slots of format records (23 for a character format, 23 for a
// paragraph format; kUndefined means "not set"), and the copied paragraph format that "paste
// format" applies.
#include <cstdint>

#include "core/Types.h"

inline constexpr int kCharFormatSlotCount = 23;
inline constexpr int kParaFormatSlotCount = 23;

void FillInts(int32_t* p, int count, int32_t value);
void FillUndefined(int32_t* p, int count);
// The ranges may overlap.
void MoveInts(const int32_t* src, int32_t* dst, int count);

bool IsCharFormatEmpty(const int32_t* format);      // all 23 slots undefined
bool HasUndefinedCharSlot(const int32_t* format);   // at least one is
bool IsParaFormatEmpty(const int32_t* format);      // all 23 slots undefined
bool SameParaFormat(const int32_t* a, const int32_t* b);

struct TParFormatClipboard {
  bool Present = false;
  int32_t Slots[kParaFormatSlotCount] = {};
  AnsiString Name;
};

// Empty at start; filled by the format brush and the format palette.
extern TParFormatClipboard CopiedParaFormat;

// Copies the 23 slots and the name and sets the present flag; the slots that tie a paragraph to
// its place (style, outline level, list, list level, table-cell membership) are left undefined.
void CopyParaFormat(const int32_t* format, const AnsiString& name);
