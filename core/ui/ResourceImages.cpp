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

QImage TransparentByBottomLeft(const QImage& image) {
  if (image.isNull()) return image;
  QImage result = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = result.pixel(0, result.height() - 1);
  for (int y = 0; y < result.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x)
      if (line[x] == key) line[x] = 0;
  }
  return result;
}
