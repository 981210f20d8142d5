#include "dialogs/ui/ListPreviewBox.h"

#include <QImage>
#include <QPainter>

#include "platform/ui/QtCanvas.h"

TListPreviewBox::TListPreviewBox(QWidget* parent, TDoc& doc, std::function<TSubject()> subject)
    : QWidget(parent), FDoc(doc), FSubject(std::move(subject)) {}

void TListPreviewBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const TSubject subject = FSubject ? FSubject() : TSubject{};
  PaintListPreview(painter, QRect(1, 1, width() - 2, height() - 2), FDoc, subject, &FMetrics);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PaintListPreview(QPainter& painter, const QRect& rect, TDoc& doc, const TListPreviewBox::TSubject& subject,
                      TListPreviewMetrics* metrics) {
  if (rect.isEmpty()) return;
  QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  {
    TQtCanvas canvas(&image);
    GenerateListPreview(subject.List, subject.Level, doc, metrics, subject.Options, subject.Flags, subject.LineCount,
                        TRect{0, 0, rect.width(), rect.height()}, canvas);
  }
  painter.drawImage(rect.topLeft(), image);
}
