#include "window/ui/RulerWidget.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "core/ui/ControlHelpers.h"
#include "document/Doc.h"
#include "platform/ui/QtCanvas.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"
#include "window/ui/GuardedStep.h"

TRulerWidget::TRulerWidget(bool vertical, std::function<TDocForm*()> form, QWidget* parent)
    : QWidget(parent), FRuler(vertical, *this), FForm(std::move(form)) {
  setFocusPolicy(Qt::NoFocus);
  // The ruler paints every pixel itself; moves without a button choose the cursor.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

TRulerWidget::~TRulerWidget() { delete FHint; }

TDocForm* TRulerWidget::LiveForm() const {
  TDocForm* form = FForm ? FForm() : nullptr;
  return form && form->IsLive() && form->Document() ? form : nullptr;
}

bool TRulerWidget::Fresh(TRulerSnapshot& snapshot) const {
  TDocForm* form = LiveForm();
  if (!form) return false;
  TRect area = form->TextArea();
  area.Left -= x();
  area.Right -= x();
  area.Top -= y();
  area.Bottom -= y();
  snapshot = TakeRulerSnapshot(*form->Document(), form->View(), area);
  return true;
}

void TRulerWidget::Refresh() {
  if (!isVisible()) return;
  // A drag shows its own values; the view scrolled under it, so the scale moved.
  if (FRuler.Dragging()) {
    update();
    return;
  }
  Guarded([this] {
    TRulerSnapshot snapshot;
    if (Fresh(snapshot) && FRuler.Update(snapshot)) update();
  });
}

void TRulerWidget::CancelDrag() {
  if (!FRuler.Dragging()) return;
  FRuler.CancelDrag();
  DragEnded(FForm ? FForm() : nullptr);
  Refresh();
  update();
}

const QLabel* TRulerWidget::ValueHint() const { return FHint && FHint->isVisible() ? FHint : nullptr; }

bool TRulerWidget::HintShow(THintInfo& info) {
  // None while a drag holds the pointer.
  if (FRuler.Dragging()) return true;
  std::string text;
  bool newTab = false;
  Guarded([&] {
    const TPoint at{info.CursorX, info.CursorY};
    text = FRuler.HintText(at);
    newTab = FRuler.HitTest(at).Kind == rhCore;
  });
  // Asked again soon, so that the hint follows the pointer from element to element.
  info.ReshowTimeout = newTab ? 250 : 500;
  info.MaxWidth += 5;
  const QString shown = QString::fromStdString(text);
  info.Text.assign(reinterpret_cast<const char16_t*>(shown.utf16()), static_cast<size_t>(shown.size()));
  return text.empty();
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
    // The right button ends a drag before the ruler's menu shows.
    if (TDocForm* form = LiveForm()) form->CancelMode();
    QWidget::mousePressEvent(event);
    return;
  }
  Guarded([&] {
    TDocForm* form = LiveForm();
    if (!form) return;
    const QPoint at = event->position().toPoint();
    if (!FRuler.LButtonDown(*form->Document(), TPoint{at.x(), at.y()})) return;
    if (FRuler.Dragging()) {
      // The caret hides while the ruler drags; the window counts as tracking the mouse.
      form->HideCaret();
      form->SetRulerDragging(true);
      repaint();
      return;
    }
    // The tab selector's kind is not the document's: every horizontal ruler shows it now.
    FRuler.Clear();
    TRulerSnapshot snapshot;
    if (Fresh(snapshot)) FRuler.Update(snapshot);
    RepaintHorizontalRulers();
  });
}

void TRulerWidget::leaveEvent(QEvent* event) {
  if (FRuler.HoverEnd()) update();
  QWidget::leaveEvent(event);
}

void RepaintHorizontalRulers() {
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* ruler = dynamic_cast<TRulerWidget*>(widget); ruler && !ruler->Ruler().Vertical()) ruler->update();
}

void TRulerWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (!FRuler.Dragging()) {
    Guarded([&] {
      const TPoint point{at.x(), at.y()};
      SetControlCursor(this, FRuler.CursorAt(point));
      // The new-tab preview follows the pointer unless the window tracks the mouse.
      TDocForm* form = LiveForm();
      if (event->buttons() == Qt::NoButton && form && !form->IsTrackingMouse() && FRuler.Hover(point)) update();
    });
    return;
  }
  Guarded([&] {
    const TPoint point{at.x(), at.y()};
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    FRuler.MouseMove(point, alt);
    // Beyond the ruler's ends the window scrolls on its timer and hands the ruler the move again.
    if (TDocForm* form = LiveForm()) form->CheckRulerAutoScroll(FRuler, point, FRuler.Vertical() ? height() : width(), alt);
    repaint();
  });
}

void TRulerWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !FRuler.Dragging()) return;
  Guarded([&] {
    TDocForm* form = LiveForm();
    if (!form) {
      FRuler.CancelDrag();
      DragEnded(FForm ? FForm() : nullptr);
      return;
    }
    FRuler.LButtonUp(*form->Document());
    DragEnded(form);
    TRulerSnapshot snapshot;
    if (Fresh(snapshot)) FRuler.Update(snapshot);
    update();
  });
}

void TRulerWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  Guarded([&] {
    TDocForm* form = LiveForm();
    if (!form) return;
    // The press before it may have started a drag that did not move.
    if (FRuler.Dragging()) CancelDrag();
    const QPoint at = event->position().toPoint();
    const TPoint point{at.x(), at.y()};
    const int32_t command = FRuler.DoubleClickCommand(point);
    if (command == 0) {
      // On the selector the second click switches the kind once more.
      FRuler.LButtonDown(*form->Document(), point);
      FRuler.Clear();
      Refresh();
      RepaintHorizontalRulers();
      return;
    }
    if (command == kRulerTabsCommand) WindowShell().ExecuteCommandWithNumber(command, FRuler.HitTest(point).Tab);
    else WindowShell().ExecuteCommand(command);
  });
}

void TRulerWidget::DragEnded(TDocForm* form) {
  if (!form) return;
  form->SetRulerDragging(false);
  if (form->IsLive()) form->ScheduleShowCaret();
}

// ---- what a drag shows beyond the ruler

void TRulerWidget::InvertGuideLine(int32_t position, bool sparse) {
  TDocForm* form = FForm ? FForm() : nullptr;
  if (!form) return;
  // The surface's coordinates are the ruler's parent's.
  form->InvertRulerGuide(FRuler.Vertical(), position + (FRuler.Vertical() ? y() : x()), sparse);
}

void TRulerWidget::ShowValueHint(const std::string& text, TPoint at) {
  if (!FHint) {
    FHint = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    FHint->setAttribute(Qt::WA_ShowWithoutActivating);
    FHint->setAutoFillBackground(true);
    FHint->setForegroundRole(QPalette::ToolTipText);
    FHint->setBackgroundRole(QPalette::ToolTipBase);
    FHint->setFont(QToolTip::font());
  }
  const QString shown = QString::fromStdString(text);
  FHint->setText(shown);
  const QFontMetrics metrics(FHint->font());
  FHint->resize(metrics.horizontalAdvance(shown) + 5, metrics.height());
  FHint->move(mapToGlobal(QPoint(at.X, at.Y)));
  FHint->show();
}

void TRulerWidget::HideValueHint() {
  if (FHint) FHint->hide();
}

void TRulerWidget::PlaySound(int32_t event) { TypingHelpers().PlayEvent(event, false); }
