#pragma once
// Kodak Photo CD image packs: the Base image (768 x 512) from PhotoYCC into a 24-bit bitmap,
// turned upright for a portrait picture.
#include <cstdint>
#include <span>

#include "pictures/Bitmap.h"

class TPCDImage : public TBitmap {
public:
  void LoadFromStream(std::span<const uint8_t> stream) override;
};

// One PhotoYCC sample as 0xRRGGBB.
uint32_t PhotoYccToRgb(uint8_t luma, uint8_t chroma1, uint8_t chroma2);
