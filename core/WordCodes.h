#pragma once
// Word's colour indexes and underline codes, as the rich-text and Word readers and writers use
// them.
#include <cstdint>

// 17 colours by Word colour index as 0x00BBGGRR; index 0 is automatic (kAutoColor).
extern const uint32_t WordColorIndexTable[17];
// The 18 underline-style codes the program knows, in the order of the underline-style names.
extern const int32_t WordUnderlineCodes[18];

// 0 for the automatic colour; else the index 1..16 with the smallest sum of red, green and blue
// differences (the first wins a tie). An entry equal to exclude is skipped unless color is
// exactly that entry; kUndefined excludes nothing.
int NearestColorIndex(uint32_t color, uint32_t exclude);
// True when the colour is not exactly its nearest indexed colour (false for automatic).
bool IsNonIndexColor(uint32_t color);
// The position 0..17 of a Word underline code, -1 when the program does not know it.
int UnderlineStyleFromWordCode(int32_t code);
