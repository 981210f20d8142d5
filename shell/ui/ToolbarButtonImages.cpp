#include "shell/ui/ToolbarButtonImages.h"

#include <QImage>

#include <stdexcept>

#include "core/ui/ResourceImages.h"
#include "shell/toolbars/ToolbarImageIndex.h"
#include "shell/toolbars/ToolbarSettings.h"

namespace {

constexpr int kCell = 16;

QPixmap Strip(const char* name, int cell, int count) {
  const QImage image = PngResource(name);
  if (image.height() != cell || image.width() != cell * count)
    throw std::runtime_error(std::string("The toolbar picture strip \"") + name + "\" does not match the id list");
  return QPixmap::fromImage(image);
}

// Every pixel doubled, so large buttons show the small drawing without blur.
QPixmap Doubled(const QPixmap& strip) {
  return QPixmap::fromImage(strip.toImage().scaled(strip.width() * 2, strip.height() * 2, Qt::IgnoreAspectRatio,
                                                   Qt::FastTransformation));
}

}  // namespace

TToolbarButtonImages::TToolbarButtonImages() : FIds(LoadToolbarImageIds()) {
  FSmall.Normal = Strip("NORMALTOOLBARIMAGES", kCell, Count());
  FSmall.Greyed = Strip("GRAYEDTOOLBARIMAGES", kCell, Count());
  FSmall.Normal2 = Strip("NORMALTOOLBARIMAGES2X", 2 * kCell, Count());
  FSmall.Greyed2 = Strip("GRAYEDTOOLBARIMAGES2X", 2 * kCell, Count());
}

void TToolbarButtonImages::Load(const TToolbarSettings& settings) {
  if (!settings.LargeButtons || HasLargeImages()) return;
  FLarge.Normal = Doubled(FSmall.Normal);
  FLarge.Greyed = Doubled(FSmall.Greyed);
  FLarge.Normal2 = Doubled(FSmall.Normal2);
  FLarge.Greyed2 = Doubled(FSmall.Greyed2);
}

bool TToolbarButtonImages::HasLargeImages() const { return !FLarge.Normal.isNull(); }

int32_t TToolbarButtonImages::ImageIndexOf(int32_t command) const { return ::ImageIndexOf(FIds, command); }

QPixmap TToolbarButtonImages::Picture(int32_t index, bool greyed, bool large, int pixelRatio) const {
  if (index < 0 || index >= Count()) return {};
  const TStrips& strips = large && HasLargeImages() ? FLarge : FSmall;
  const int cell = kCell * (large ? 2 : 1) * (pixelRatio > 1 ? 2 : 1);
  const QPixmap& strip = pixelRatio > 1 ? (greyed ? strips.Greyed2 : strips.Normal2) : (greyed ? strips.Greyed : strips.Normal);
  QPixmap picture = strip.copy(index * cell, 0, cell, cell);
  picture.setDevicePixelRatio(pixelRatio > 1 ? 2 : 1);
  return picture;
}

QIcon TToolbarButtonImages::Icon(int32_t index, bool large) const {
  QIcon icon;
  for (int ratio : {1, 2}) {
    icon.addPixmap(Picture(index, false, large, ratio), QIcon::Normal);
    icon.addPixmap(Picture(index, true, large, ratio), QIcon::Disabled);
  }
  return icon;
}
