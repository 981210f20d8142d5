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
  return QImage(bitmap.Pixels(), bitmap.Width(), bitmap.Height(), bitmap.Stride(),
                QImage::Format_RGB32);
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
