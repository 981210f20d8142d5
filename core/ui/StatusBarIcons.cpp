#include "core/ui/StatusBarIcons.h"

#include <stdexcept>
#include <string>

#include "core/GlobalObjects.h"
#include "core/Resources.h"

namespace {

TStatusBarIcons* gIcons = nullptr;

std::unique_ptr<QImage> LoadPng(const std::string& name) {
  const auto data = FindResourceData("PNG", name);
  if (!data) throw std::runtime_error("The picture resource \"" + name + "\" is missing");
  auto image = std::make_unique<QImage>();
  if (!image->loadFromData(data->Data, static_cast<int>(data->Size), "PNG"))
    throw std::runtime_error("The picture resource \"" + name + "\" cannot be read");
  return image;
}

}  // namespace

const QImage& TStatusBarIcons::GetIcon(int n) {
  if (n < 0 || n > 2) throw std::out_of_range("Status icon " + std::to_string(n) + " does not exist");
  auto& icon = FIcons[static_cast<size_t>(n)];
  if (!icon) icon = LoadPng("STATB" + std::to_string(n));
  return *icon;
}

const QImage& TStatusBarIcons::GetSpellcheckIcon() {
  if (!FSpellcheckIcon) FSpellcheckIcon = LoadPng("SPLCHKSTAT");
  return *FSpellcheckIcon;
}

TStatusBarIcons& StatusBarIcons() {
  if (!gIcons) gIcons = new TStatusBarIcons;
  return *gIcons;
}

void RegisterStatusBarIconsStep() {
  RegisterGlobalObjectStep("StatusBarIcons", nullptr, [] {
    delete gIcons;
    gIcons = nullptr;
  });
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
