/*
 * Turns colours and underline codes into positions in two fixed tables by scanning them from the
 * front. The test for a non-index colour looks up the nearest entry and compares the colour with
 * it.
 */
#include "core/WordCodes.h"

#include <cstdlib>

#include "core/Types.h"

const uint32_t WordColorIndexTable[17] = {
    kAutoColor, 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
    0x800000,   0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0,
};

const int32_t WordUnderlineCodes[18] = {0, 1, 2, 3, 4, 6, 7, 9, 10, 11, 20, 23, 25, 26, 27, 39, 43, 55};

namespace {

int Distance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift : {0, 8, 16})
    sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
  return sum;
}

}  // namespace

// For 0x0000C0, entry 6 (0x0000FF) is 63 away and entry 13 (0x000080) is 64 away, so the result is
// 6; with 0x0000FF excluded it is 13.
int NearestColorIndex(uint32_t color, uint32_t exclude) {
  if (color == kAutoColor) return 0;
  int best = -1;
  int bestDistance = 0;
  for (int i = 1; i < 17; ++i) {
    const uint32_t entry = WordColorIndexTable[i];
    if (entry == exclude && color != entry) continue;
    const int d = Distance(color, entry);
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

bool IsNonIndexColor(uint32_t color) {
  if (color == kAutoColor) return false;
  return color != WordColorIndexTable[NearestColorIndex(color, static_cast<uint32_t>(kUndefined))];
}

// Code 6 stands at position 5; code 5 is not in the table and gives -1.
int UnderlineStyleFromWordCode(int32_t code) {
  for (int i = 0; i < 18; ++i)
    if (WordUnderlineCodes[i] == code) return i;
  return -1;
}
