#include "window/ui/RulerWidget.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QPainter>

#include "document/Doc.h"
#include "window/DocForm.h"
#include "platform/ui/QtCanvas.h"
#include "window/ui/GuardedStep.h"

TRulerWidget::TRulerWidget(bool vertical, std::function<TDocForm*()> form, QWidget* parent)
    : QWidget(parent), FRuler(vertical), FForm(std::move(form)) {
  setFocusPolicy(Qt::NoFocus);
  // The ruler paints every pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

bool TRulerWidget::Fresh(TRulerSnapshot& snapshot) const {
  TDocForm* form = FForm ? FForm() : nullptr;
  TDoc* doc = form && form->IsLive() ? form->Document() : nullptr;
  if (!doc) return false;
  TRect area = form->TextArea();
  area.Left -= x();
  area.Right -= x();
  area.Top -= y();
  area.Bottom -= y();
  snapshot = TakeRulerSnapshot(*doc, form->View(), area);
  return true;
}

void TRulerWidget::Refresh() {
  if (!isVisible()) return;
  Guarded([this] {
    TRulerSnapshot snapshot;
    if (Fresh(snapshot) && FRuler.Update(snapshot)) update();
  });
}

bool TRulerWidget::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  // None while a drag holds the pointer.
  auto* help = static_cast<QHelpEvent*>(event);
  std::string text;
  if (!FRuler.Dragging()) Guarded([&] { text = FRuler.HintText(TPoint{help->pos().x(), help->pos().y()}); });
  if (text.empty()) QToolTip::hideText();
  else QToolTip::showText(help->globalPos(), QString::fromStdString(text), this);
  return true;
}

void TRulerWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Guarded([&] {
    TRulerSnapshot snapshot;
    if (!FRuler.Painted() && Fresh(snapshot)) FRuler.Update(snapshot);
    if (FPicture.size() != size()) FPicture = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    {
      TQtCanvas canvas(&FPicture);
      FRuler.Paint(canvas, width(), height());
    }
    painter.drawImage(0, 0, FPicture);
  });
}

void TRulerWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  Guarded([&] {
    TDocForm* form = FForm ? FForm() : nullptr;
    TDoc* doc = form && form->IsLive() ? form->Document() : nullptr;
    if (!doc) return;
    const QPoint at = event->position().toPoint();
    if (!FRuler.LButtonDown(*doc, TPoint{at.x(), at.y()})) return;
    if (FRuler.Dragging()) return;
    // The tab selector's kind is not the document's: paint it now.
    FRuler.Clear();
    TRulerSnapshot snapshot;
    if (Fresh(snapshot)) FRuler.Update(snapshot);
    update();
  });
}

void TRulerWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!FRuler.Dragging()) return;
  const QPoint at = event->position().toPoint();
  Guarded([&] {
    FRuler.MouseMove(TPoint{at.x(), at.y()}, event->modifiers().testFlag(Qt::AltModifier));
    repaint();
  });
}

void TRulerWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !FRuler.Dragging()) return;
  Guarded([&] {
    TDocForm* form = FForm ? FForm() : nullptr;
    TDoc* doc = form && form->IsLive() ? form->Document() : nullptr;
    if (!doc) {
      FRuler.CancelDrag();
      return;
    }
    FRuler.LButtonUp(*doc);
    TRulerSnapshot snapshot;
    if (Fresh(snapshot)) FRuler.Update(snapshot);
    update();
  });
}
