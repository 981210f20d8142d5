/*
 * Turns embedded resources into images, throwing std::runtime_error when one is missing or
 * malformed, and makes a picture's key colour transparent.
 */
#include "core/ui/ResourceImages.h"

#include <stdexcept>

#include "core/Resources.h"

QImage PngResource(const std::string& name) {
  const auto data = FindResourceData("PNG", name);
  if (!data) throw std::runtime_error("The picture resource \"" + name + "\" is missing");
  QImage image;
  if (!image.loadFromData(data->Data, static_cast<int>(data->Size), "PNG"))
    throw std::runtime_error("The picture resource \"" + name + "\" cannot be read");
  return image;
}

QImage RawImageResource(const std::string& name) {
  const auto data = FindResourceData("RAWIMAGE", name);
  if (!data) throw std::runtime_error("The picture resource \"" + name + "\" is missing");
  // Builds the number from its highest byte down, so the machine's own byte order does not matter:
  // bytes 16, 0, 0, 0 give 16. The caller must keep at + 3 inside the data.
  auto number = [&](size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | data->Data[at + i];
    return value;
  };
  const uint32_t width = data->Size >= 8 ? number(0) : 0;
  const uint32_t height = data->Size >= 8 ? number(4) : 0;
  // A 2 x 3 picture needs 8 + 24 bytes: 24 / 4 / 2 is 3 rows and 24 % 8 is 0. One extra byte still
  // gives 3 rows but leaves remainder 1, so it is refused.
  if (data->Size < 8 || width == 0 || height == 0 || width > 65536 || height > 65536 ||
      (data->Size - 8) / 4 / width != height || (data->Size - 8) % (4ull * width) != 0)
    throw std::runtime_error("The picture resource \"" + name + "\" cannot be read");
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
  size_t at = 8;
  for (uint32_t y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    for (uint32_t x = 0; x < width; ++x, at += 4) line[x] = number(at);
  }
  return image;
}

QImage TransparentByBottomLeft(const QImage& image) {
  if (image.isNull()) return image;
  QImage result = image.convertToFormat(QImage::Format_ARGB32);
  // The comparison covers alpha too, so a pixel of the same colour but another opacity stays.
  const QRgb key = result.pixel(0, result.height() - 1);
  for (int y = 0; y < result.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x)
      if (line[x] == key) line[x] = 0;
  }
  return result;
}
