#include "core/ui/ScrollBar95.h"

#include <QEvent>

TScrollBar95::TScrollBar95(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
  setPageStep(18);
  connect(this, &QAbstractSlider::sliderMoved, this, [this](int position) {
    if (OnTrackBarDragEvent) OnTrackBarDragEvent(this, position);
  });
}

void TScrollBar95::CancelMode() {
  if (isSliderDown()) setSliderDown(false);
  if (OnCancelMode) OnCancelMode(this);
}

void TScrollBar95::changeEvent(QEvent* event) {
  QScrollBar::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) CancelMode();
}

void TScrollBar95::hideEvent(QHideEvent* event) {
  QScrollBar::hideEvent(event);
  CancelMode();
}
