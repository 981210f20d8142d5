#pragma once
// PNG pictures: every standard colour type and depth read into a 1-, 4-, 8- or 24-bit bitmap
// (alpha composited over white, 16-bit samples by their high byte, gAMA applied); palette
// bitmaps written as indexed PNG, everything else as 8-bit RGB.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pictures/Bitmap.h"

class TPNGImage : public TBitmap {
public:
  void LoadFromStream(std::span<const uint8_t> stream) override;
  void SaveToStream(std::vector<uint8_t>& stream) override;
};

// The width and height of a PNG's header, without decoding; false when it has none.
bool ReadPngDeclaredSize(std::span<const uint8_t> stream, int32_t& width, int32_t& height);

// The corrected value of each 8-bit sample under a gAMA value (the file gamma x 100000).
std::array<uint8_t, 256> GammaTable(uint32_t gamma);
