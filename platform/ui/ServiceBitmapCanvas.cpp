#include "platform/ui/ServiceBitmapCanvas.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/ServiceBitmap.h"
#include "platform/ui/QtCanvas.h"

namespace {

// Holds the image first, so that it outlives the painter of the canvas built on it.
struct TImageHolder {
  QImage Image;
};

class TServiceBitmapCanvas : private TImageHolder, public TQtCanvas {
public:
  explicit TServiceBitmapCanvas(QImage image) : TImageHolder{std::move(image)}, TQtCanvas(&Image) {}
};

}  // namespace

QImage ServiceBitmapImage(TServiceBitmap& bitmap) {
  QImage image(bitmap.Pixels(), bitmap.PixelWidth(), bitmap.PixelHeight(), bitmap.Stride(), QImage::Format_RGB32);
  // A painter on the image then takes logical coordinates.
  image.setDevicePixelRatio(bitmap.Scale());
  return image;
}

void RegisterServiceBitmapCanvas() {
  const QSize screen = LargestScreenSize();
  TServiceBitmap::SetLargestScreenSize(screen.width(), screen.height());
  TServiceBitmap::SetCanvasFactory([](TServiceBitmap& bitmap) -> std::unique_ptr<TCanvas> {
    return std::make_unique<TServiceBitmapCanvas>(ServiceBitmapImage(bitmap));
  });
}

QSize LargestScreenSize() {
  QSize size;
  if (qGuiApp)
    for (const QScreen* screen : QGuiApplication::screens()) {
      const QSize s = screen->size();
      size = size.expandedTo(s);
    }
  return size.isEmpty() ? QSize(1920, 1080) : size;
}
