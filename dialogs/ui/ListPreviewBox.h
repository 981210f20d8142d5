#pragma once
// A box that shows a list preview: the list, level, options and flags come from a function asked
// on every paint, the picture from the Qt-free preview routine drawn on the widget's image.
#include <QImage>
#include <QWidget>

#include <functional>

#include "dialogs/ListPreview.h"

class TDoc;

class TListPreviewBox : public QWidget {
  Q_OBJECT
public:
  struct TSubject {
    const TAutoList* List = nullptr;
    int32_t Level = 0;
    uint32_t Flags = 0;
    int32_t LineCount = kUndefined;
    const TGenerateListPreviewOptions* Options = nullptr;
  };
  TListPreviewBox(QWidget* parent, TDoc& doc, std::function<TSubject()> subject);

  // What the last paint measured.
  const TListPreviewMetrics& Metrics() const { return FMetrics; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TDoc& FDoc;
  std::function<TSubject()> FSubject;
  TListPreviewMetrics FMetrics;
};

// A list preview drawn into an image of the size given (white where nothing is drawn).
QImage ListPreviewImage(const QSize& size, TDoc& doc, const TListPreviewBox::TSubject& subject, TListPreviewMetrics* metrics);

// Paints a list preview into rect of the painter's device through an image of that size.
void PaintListPreview(QPainter& painter, const QRect& rect, TDoc& doc, const TListPreviewBox::TSubject& subject,
                      TListPreviewMetrics* metrics);
