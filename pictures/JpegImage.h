#pragma once
// JPEG pictures through libjpeg-turbo, read into a 24-bit bitmap (8-bit grey for grey files).
// Library errors and corrupt-data warnings refuse the picture; memory and progressive scans are
// capped so that a hostile file cannot make the library run away.
#include <cstdint>
#include <span>

#include "pictures/Bitmap.h"

class TJpegImage : public TBitmap {
public:
  void LoadFromStream(std::span<const uint8_t> stream) override;
  // Writes a baseline JPEG at Quality (a palette bitmap through its colours; 8-bit grey stays
  // grey only when its palette is the grey ramp).
  void SaveToStream(std::vector<uint8_t>& stream) override;
  int32_t Quality = 90;
};

// The size a JPEG declares in its frame header, read without decoding.
bool ReadJpegDeclaredSize(std::span<const uint8_t> stream, int32_t& width, int32_t& height);
