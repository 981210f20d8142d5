#pragma once
// The main window's picture while a print job runs. The job lays the document out and paints it
// for the printer, so document windows that have to paint meanwhile (behind the prompts and
// questions a job shows) show their part of the picture taken before the job instead of painting
// the document.
#include <QPixmap>
#include <QPointer>
#include <QRect>

class QPainter;
class QWidget;

// Takes the picture of the client (the main window's document area) and sets the printing flag.
void BeginPrintSnapshot(QWidget& client);
// Clears the flag and drops the picture.
void EndPrintSnapshot();
bool PrintSnapshotActive();
// The picture, and the widget it shows.
const QPixmap& PrintSnapshotPixmap();
// While the flag is set: paints the part of the picture under the widget's rectangle and answers
// true; false (nothing painted) otherwise.
bool PaintFromPrintSnapshot(QPainter& painter, const QWidget& widget, const QRect& rect);
// Where the widget's corner lies in the picture.
QPoint PrintSnapshotOffset(const QWidget& widget);
