#include "shell/ui/ToolbarButtonImages.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>

#include <stdexcept>

#include "core/ui/ResourceImages.h"
#include "shell/toolbars/ToolbarImageIndex.h"
#include "shell/toolbars/ToolbarSettings.h"

namespace {

constexpr int kCell = 16;

QPixmap Strip(const char* name, int cell, int count) {
  // The strips of single-size pixels are shown with the first window, so they are stored
  // unpacked; the double-size ones only on high-density screens.
  const QImage image = cell == kCell ? RawImageResource(name) : PngResource(name);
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

// The eight strips (small and large, normal and greyed, at both pixel ratios), each made when
// first asked for.
class TToolbarButtonImages::TStrips {
public:
  explicit TStrips(int32_t count) : FCount(count) {}

  bool Large = false;  // large pictures allowed

  const QPixmap& Get(bool large, bool greyed, bool twice) {
    QPixmap& strip = FStrips[large][greyed][twice];
    if (strip.isNull()) {
      if (large) {
        strip = Doubled(Get(false, greyed, twice));
      } else {
        static const char* const kNames[2][2] = {{"NORMALTOOLBARIMAGES", "NORMALTOOLBARIMAGES2X"},
                                                 {"GRAYEDTOOLBARIMAGES", "GRAYEDTOOLBARIMAGES2X"}};
        strip = Strip(kNames[greyed][twice], kCell * (twice ? 2 : 1), FCount);
      }
    }
    return strip;
  }

  QPixmap Picture(int32_t index, bool greyed, bool large, int pixelRatio) {
    if (index < 0 || index >= FCount) return {};
    large = large && Large;
    const bool twice = pixelRatio > 1;
    const int cell = kCell * (large ? 2 : 1) * (twice ? 2 : 1);
    QPixmap picture = Get(large, greyed, twice).copy(index * cell, 0, cell, cell);
    picture.setDevicePixelRatio(twice ? 2 : 1);
    return picture;
  }

private:
  int32_t FCount;
  QPixmap FStrips[2][2][2];  // [large][greyed][twice]
};

namespace {

// A button's icon: its pictures are cut from the strips when a button is painted, at the
// screen's pixel ratio; disabled buttons show the greyed picture.
class TToolbarIconEngine final : public QIconEngine {
public:
  TToolbarIconEngine(std::shared_ptr<TToolbarButtonImages::TStrips> strips, int32_t index, bool large)
      : FStrips(std::move(strips)), FIndex(index), FLarge(large) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap picture = scaledPixmap(rect.size(), mode, state, ratio);
    picture.setDevicePixelRatio(1.0);
    painter->drawPixmap(rect, picture);
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int cell = Cell();
    return QSize(std::min(cell, size.width()), std::min(cell, size.height()));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }
  // size is in device pixels; a picture larger than it is scaled down to fit, as for an icon of
  // added pictures.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
    QPixmap picture = FStrips->Picture(FIndex, mode == QIcon::Disabled, FLarge, scale > 1.0 ? 2 : 1);
    picture.setDevicePixelRatio(1.0);
    if (!picture.isNull() && size.isValid() && (picture.width() > size.width() || picture.height() > size.height()))
      picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(Cell(), Cell())}; }
  QIconEngine* clone() const override { return new TToolbarIconEngine(FStrips, FIndex, FLarge); }
  QString key() const override { return QStringLiteral("QuilloraToolbarIcon"); }
  bool isNull() override { return false; }
  void virtual_hook(int id, void* data) override {
    if (id == QIconEngine::ScaledPixmapHook) {
      auto* argument = static_cast<QIconEngine::ScaledPixmapArgument*>(data);
      argument->pixmap = scaledPixmap(argument->size, argument->mode, argument->state, argument->scale);
      return;
    }
    QIconEngine::virtual_hook(id, data);
  }

private:
  int Cell() const { return kCell * (FLarge && FStrips->Large ? 2 : 1); }

  std::shared_ptr<TToolbarButtonImages::TStrips> FStrips;
  int32_t FIndex;
  bool FLarge;
};

}  // namespace

TToolbarButtonImages::TToolbarButtonImages()
    : FIds(LoadToolbarImageIds()), FStrips(std::make_shared<TStrips>(static_cast<int32_t>(FIds.size()))) {}

TToolbarButtonImages::~TToolbarButtonImages() = default;

void TToolbarButtonImages::Load(const TToolbarSettings& settings) {
  if (settings.LargeButtons) FStrips->Large = true;
}

bool TToolbarButtonImages::HasLargeImages() const { return FStrips->Large; }

int32_t TToolbarButtonImages::ImageIndexOf(int32_t command) const { return ::ImageIndexOf(FIds, command); }

QPixmap TToolbarButtonImages::Picture(int32_t index, bool greyed, bool large, int pixelRatio) const {
  return FStrips->Picture(index, greyed, large, pixelRatio);
}

QIcon TToolbarButtonImages::Icon(int32_t index, bool large) const {
  if (index < 0 || index >= Count()) return {};
  return QIcon(new TToolbarIconEngine(FStrips, index, large));
}
