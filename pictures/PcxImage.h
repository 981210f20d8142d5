#pragma once
// ZSoft PCX pictures: run-length encoded planes into a 4-, 8- or 24-bit bitmap.
#include <cstdint>
#include <span>

#include "pictures/Bitmap.h"

class TPCXImage : public TBitmap {
public:
  void LoadFromStream(std::span<const uint8_t> stream) override;
};
