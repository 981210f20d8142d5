#pragma once
// Truevision Targa pictures: colour-mapped, true-colour and grey images, plain or run-length
// encoded, into an 8-bit or 24-bit bitmap.
#include <cstdint>
#include <span>

#include "pictures/Bitmap.h"

class TTargaImage : public TBitmap {
public:
  void LoadFromStream(std::span<const uint8_t> stream) override;
};
