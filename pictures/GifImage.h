#pragma once
// GIF pictures through giflib: the first frame, drawn on a white logical screen (transparent
// pixels stay white; the frame is clipped to the screen), into a 24-bit bitmap.
#include <cstdint>
#include <span>

#include "pictures/Bitmap.h"

class TGifImage : public TBitmap {
public:
  void LoadFromStream(std::span<const uint8_t> stream) override;
  // Writes one frame with a colour table: a palette bitmap with its own palette, a 24-bit one
  // reduced to its colours when they are 256 or fewer, else quantised to 256.
  void SaveToStream(std::vector<uint8_t>& stream) override;
};

// The logical screen size, read without decoding.
bool ReadGifDeclaredSize(std::span<const uint8_t> stream, int32_t& width, int32_t& height);
