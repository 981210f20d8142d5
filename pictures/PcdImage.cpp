/*
 * Decodes one fixed-size image out of a Photo CD pack. LoadFromStream checks the length once,
 * walks 256 groups of two luma rows sharing one chroma row, and passes each sample triple through
 * PhotoYccToRgb. The pixels gather in a local bitmap that replaces this picture only at the end,
 * so a pack that is too short leaves the old contents.
 */
#include "pictures/PcdImage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kAttributeOffset = 72;
constexpr size_t kBaseOffset = 0x30000;
constexpr int32_t kBaseWidth = 768;
constexpr int32_t kGroups = 256;
constexpr size_t kGroupBytes = kBaseWidth * 3;  // two luma rows and the two halves of chroma

// Bright samples overshoot: luma 255 with neutral chroma gives 359, so the clamp must come before
// the narrowing cast.
uint8_t Channel(double value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

uint32_t PhotoYccToRgb(uint8_t luma, uint8_t chroma1, uint8_t chroma2) {
  const double y = 1.407488 * luma;
  // 156 and 137 are the neutral chroma values: with them luma 100 gives 140.7 in each channel,
  // 0x8D8D8D.
  const double c1 = chroma1 - 156.0, c2 = chroma2 - 137.0;
  return static_cast<uint32_t>(Channel(y + 1.3230336 * c2)) << 16 |
         static_cast<uint32_t>(Channel(y - 0.3954176 * c1 - 0.67392 * c2)) << 8 | Channel(y + 2.0360448 * c1);
}

void TPCDImage::LoadFromStream(std::span<const uint8_t> stream) {
  if (stream.size() < kBaseOffset + kGroups * kGroupBytes) AbortPicture("the Photo CD pack ends before the last row");
  const bool landscape = (stream[kAttributeOffset] & 0x3F) == 8;
  TBitmap bitmap;
  bitmap.SetFormat(landscape ? kBaseWidth : 512, landscape ? 512 : kBaseWidth, 24);
  for (int32_t k = 0; k < kGroups; ++k) {
    const uint8_t* group = stream.data() + kBaseOffset + static_cast<size_t>(k) * kGroupBytes;
    const uint8_t* luma1 = group;
    const uint8_t* luma2 = group + kBaseWidth;
    const uint8_t* chroma1 = group + 2 * kBaseWidth;
    const uint8_t* chroma2 = chroma1 + kBaseWidth / 2;
    for (int32_t x = 0; x < kBaseWidth; ++x) {
      const uint32_t top = PhotoYccToRgb(luma1[x], chroma1[x / 2], chroma2[x / 2]);
      const uint32_t bottom = PhotoYccToRgb(luma2[x], chroma1[x / 2], chroma2[x / 2]);
      if (landscape) {
        bitmap.SetPixel(x, 2 * k, top);
        bitmap.SetPixel(x, 2 * k + 1, bottom);
      } else {
        // A stored row becomes a column read upwards: row 0 starts at (0, 767).
        bitmap.SetPixel(2 * k, kBaseWidth - 1 - x, top);
        bitmap.SetPixel(2 * k + 1, kBaseWidth - 1 - x, bottom);
      }
    }
  }
  TBitmap::operator=(std::move(bitmap));
}
