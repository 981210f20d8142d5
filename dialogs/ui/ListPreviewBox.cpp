/*
 * Draws list previews through an off-screen image, for the box widget and for callers with a
 * painter of their own. ListPreviewImage does the drawing; the other two place its result.
 */
#include "dialogs/ui/ListPreviewBox.h"

#include <QImage>
#include <QPainter>

#include "platform/ui/QtCanvas.h"

TListPreviewBox::TListPreviewBox(QWidget* parent, TDoc& doc, std::function<TSubject()> subject)
    : QWidget(parent), FDoc(doc), FSubject(std::move(subject)) {}

void TListPreviewBox::paintEvent(QPaintEvent*) {
  // The preview is drawn before the painter on the box begins.
  const TSubject subject = FSubject ? FSubject() : TSubject{};
  // One pixel is left on each side for the frame: a box of 100 by 60 gets a preview of 98 by 58.
  // With no room inside, FMetrics keeps its earlier values.
  const QRect inside(1, 1, width() - 2, height() - 2);
  const QImage preview = inside.isEmpty() ? QImage() : ListPreviewImage(inside.size(), FDoc, subject, &FMetrics);
  QPainter painter(this);
  if (!preview.isNull()) painter.drawImage(inside.topLeft(), preview);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QImage ListPreviewImage(const QSize& size, TDoc& doc, const TListPreviewBox::TSubject& subject, TListPreviewMetrics* metrics) {
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  {
    // The block ends the canvas's hold on the image before it is returned.
    TQtCanvas canvas(&image);
    GenerateListPreview(subject.List, subject.Level, doc, metrics, subject.Options, subject.Flags, subject.LineCount,
                        TRect{0, 0, image.width(), image.height()}, canvas);
  }
  return image;
}

void PaintListPreview(QPainter& painter, const QRect& rect, TDoc& doc, const TListPreviewBox::TSubject& subject,
                      TListPreviewMetrics* metrics) {
  if (rect.isEmpty()) return;
  painter.drawImage(rect.topLeft(), ListPreviewImage(rect.size(), doc, subject, metrics));
}
