/*
 * Fills, moves, tests and compares runs of 32-bit slots, and keeps the one copied paragraph
 * format, which each CopyParaFormat call overwrites.
 */
#include "core/FormatSlots.h"

#include <algorithm>
#include <cstring>

TParFormatClipboard CopiedParaFormat;

void FillInts(int32_t* p, int count, int32_t value) {
  if (count > 0) std::fill(p, p + count, value);
}

void FillUndefined(int32_t* p, int count) { FillInts(p, count, kUndefined); }

void MoveInts(const int32_t* src, int32_t* dst, int count) {
  // memmove counts bytes, so 23 slots make 92 bytes; the test keeps a negative count from turning
  // into a huge size_t.
  if (count > 0) std::memmove(dst, src, static_cast<size_t>(count) * sizeof(int32_t));
}

bool IsCharFormatEmpty(const int32_t* format) {
  return std::all_of(format, format + kCharFormatSlotCount, [](int32_t v) { return v == kUndefined; });
}

bool HasUndefinedCharSlot(const int32_t* format) {
  return std::any_of(format, format + kCharFormatSlotCount, [](int32_t v) { return v == kUndefined; });
}

bool IsParaFormatEmpty(const int32_t* format) {
  return std::all_of(format, format + kParaFormatSlotCount, [](int32_t v) { return v == kUndefined; });
}

bool SameParaFormat(const int32_t* a, const int32_t* b) { return std::equal(a, a + kParaFormatSlotCount, b); }

void CopyParaFormat(const int32_t* format, const AnsiString& name) {
  MoveInts(format, CopiedParaFormat.Slots, kParaFormatSlotCount);
  // Must follow the move, which would otherwise put the source's values back into these slots.
  for (int slot : {14, 15, 17, 18, 19}) CopiedParaFormat.Slots[slot] = kUndefined;
  CopiedParaFormat.Name = name;
  CopiedParaFormat.Present = true;
}
