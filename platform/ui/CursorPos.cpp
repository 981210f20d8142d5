/*
 * Copies Qt's global cursor position into a TPoint, unchanged or mapped into a widget's own
 * coordinates.
 */
#include "platform/ui/CursorPos.h"

#include <QCursor>
#include <QWidget>

void GetScreenCursorPos(TPoint& point) {
  const QPoint p = QCursor::pos();
  point = {p.x(), p.y()};
}

void GetClientCursorPos(const QWidget* widget, TPoint& point) {
  QPoint p = QCursor::pos();
  // Without a widget the result stays in screen coordinates.
  if (widget) p = widget->mapFromGlobal(p);
  point = {p.x(), p.y()};
}
