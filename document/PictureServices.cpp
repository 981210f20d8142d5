/*
 * Keeps the process-wide pointer to the registered picture services and does the pixel work that
 * needs no knowledge of formats: paling, scaling and counting colours. Registration must come
 * before the first PictureServices call. Only the pointer is kept, so the registered object must
 * outlive its use.
 */
#include "document/PictureServices.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

namespace {

const TPictureServices* gServices = nullptr;

}  // namespace

// The vector starts with every byte 0.
TDecodedPicture::TDecodedPicture(int32_t width, int32_t height)
    : Width(width), Height(height), Pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {}

TPictureServices::~TPictureServices() = default;

void RegisterPictureServices(const TPictureServices* services) { gServices = services; }

const TPictureServices& PictureServices() {
  if (!gServices)
    throw std::logic_error("No picture services are registered (the picture formats provide them at start-up)");
  return *gServices;
}

uint32_t PaleColor(uint32_t color) {
  // Rounds down: 0 becomes 178, 100 becomes 208 and 255 stays. No result exceeds 255, so
  // components cannot spill into each other.
  auto pale = [](uint32_t c) { return c + (255 - c) * 7 / 10; };
  return pale(color & 0xFF) | pale((color >> 8) & 0xFF) << 8 | pale((color >> 16) & 0xFF) << 16;
}

void PaleBitmap(TDecodedPicture& picture) {
  // The rule works per component, so it applies to DIB-ordered pixels unchanged.
  for (size_t k = 0; k + 3 < picture.Pixels.size(); k += 4) {
    uint32_t pixel;
    std::memcpy(&pixel, &picture.Pixels[k], 4);
    pixel = (pixel & 0xFF000000u) | PaleColor(pixel & 0xFFFFFF);
    std::memcpy(&picture.Pixels[k], &pixel, 4);
  }
}

std::unique_ptr<TDecodedPicture> ScalePicture(const TDecodedPicture& source, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || source.Width <= 0 || source.Height <= 0) return nullptr;
  auto target = std::make_unique<TDecodedPicture>(width, height);
  for (int32_t y = 0; y < height; ++y) {
    // Doubled coordinates address pixel centres without fractions: shrinking 4 rows to 2 takes
    // rows 1 and 3. The result stays below source.Height.
    const int64_t sy = (static_cast<int64_t>(y) * 2 + 1) * source.Height / (static_cast<int64_t>(height) * 2);
    for (int32_t x = 0; x < width; ++x) {
      const int64_t sx = (static_cast<int64_t>(x) * 2 + 1) * source.Width / (static_cast<int64_t>(width) * 2);
      std::memcpy(&target->Pixels[(static_cast<size_t>(y) * width + x) * 4],
                  &source.Pixels[(static_cast<size_t>(sy) * source.Width + static_cast<size_t>(sx)) * 4], 4);
    }
  }
  return target;
}

int32_t CountPictureColors(const TDecodedPicture& picture) {
  std::unordered_set<uint32_t> colors;
  for (size_t k = 0; k + 3 < picture.Pixels.size(); k += 4) {
    uint32_t pixel;
    std::memcpy(&pixel, &picture.Pixels[k], 4);
    // The top byte is masked off, so pixels differing only there count as one colour.
    colors.insert(pixel & 0xFFFFFF);
    // A result of 257 therefore means "more than 256".
    if (colors.size() > 256) break;
  }
  return static_cast<int32_t>(colors.size());
}
