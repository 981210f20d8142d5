/*
 * Keeps one shared picture of a widget between begin and end, and paints other widgets out of it
 * by mapping their corners into the client's coordinates. There is a single slot: a second begin
 * replaces the first. One end clears it.
 */
#include "window/ui/PrintSnapshot.h"

#include <QPainter>
#include <QWidget>

namespace {

struct TSnapshot {
  bool Active = false;
  QPixmap Picture;
  QPointer<QWidget> Client;
};

TSnapshot& Snapshot() {
  static TSnapshot snapshot;
  return snapshot;
}

}  // namespace

void BeginPrintSnapshot(QWidget& client) {
  TSnapshot& snapshot = Snapshot();
  // Grabbed before the flag is set, because grab() runs paint handlers, which would otherwise draw
  // from the previous picture.
  snapshot.Picture = client.grab();
  snapshot.Client = &client;
  snapshot.Active = true;
}

void EndPrintSnapshot() {
  TSnapshot& snapshot = Snapshot();
  snapshot.Active = false;
  snapshot.Picture = QPixmap();
  snapshot.Client = nullptr;
}

bool PrintSnapshotActive() { return Snapshot().Active; }

const QPixmap& PrintSnapshotPixmap() { return Snapshot().Picture; }

QPoint PrintSnapshotOffset(const QWidget& widget) {
  const TSnapshot& snapshot = Snapshot();
  if (!snapshot.Client) return {};
  if (snapshot.Client->isAncestorOf(&widget)) return widget.mapTo(snapshot.Client.data(), QPoint(0, 0));
  return snapshot.Client->mapFromGlobal(widget.mapToGlobal(QPoint(0, 0)));
}

bool PaintFromPrintSnapshot(QPainter& painter, const QWidget& widget, const QRect& rect) {
  const TSnapshot& snapshot = Snapshot();
  if (!snapshot.Active) return false;
  const qreal ratio = snapshot.Picture.devicePixelRatio();
  const QPoint offset = PrintSnapshotOffset(widget);
  painter.fillRect(rect, widget.palette().color(QPalette::Window));
  // The source is in device pixels: at ratio 2, offset (100, 50) and a rectangle at (10, 20) read
  // from (220, 140).
  painter.drawPixmap(QRectF(rect), snapshot.Picture,
                     QRectF(QPointF(rect.topLeft() + offset) * ratio, QSizeF(rect.size()) * ratio));
  return true;
}
