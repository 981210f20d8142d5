#pragma once
// TIFF pictures: the last image of the directory chain, read from strips or tiles under the
// compression schemes of TiffDecompression into a 1-bit or 24-bit bitmap; written as one
// LZW-compressed 24-bit RGB strip.
#include <cstdint>
#include <span>
#include <vector>

#include "pictures/Bitmap.h"

class TTiffImage : public TBitmap {
public:
  void LoadFromStream(std::span<const uint8_t> stream) override;
  void SaveToStream(std::vector<uint8_t>& stream) override;
};

// The most IFDs a directory chain may hold.
constexpr int32_t kMaxTiffDirectories = 1000;
