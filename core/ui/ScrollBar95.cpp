#include "core/ui/ScrollBar95.h"

#include <QEvent>

TScrollBar95::TScrollBar95(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
  setPageStep(18);
  connect(this, &QAbstractSlider::sliderMoved, this, [this](int position) {
    if (OnTrackBarDragEvent) OnTrackBarDragEvent(this, position);
  });
  // The thumb stays as large as the page size while a page step moves by the large change: the
  // slider has moved by its page step already and its value has not been taken yet.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
    if (FLargeChange <= 0) return;
    const int64_t from = value();
    if (action == SliderPageStepAdd)
      setSliderPosition(static_cast<int>(std::min<int64_t>(maximum(), from + FLargeChange)));
    else if (action == SliderPageStepSub)
      setSliderPosition(static_cast<int>(std::max<int64_t>(minimum(), from - FLargeChange)));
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
