#pragma once
// The Qt side of the off-screen bitmap: a non-owning QImage over its pixels and the canvas that
// paints into it.
#include <QImage>
#include <QSize>

class TServiceBitmap;

// The pixels of the bitmap as an RGB32 image that shares (does not copy) the block; valid until
// the bitmap's next SetSize.
QImage ServiceBitmapImage(TServiceBitmap& bitmap);
// Makes the Qt canvas the drawing context of every service bitmap, and records the largest
// screen for the process-wide one.
void RegisterServiceBitmapCanvas();
// The largest screen, the size the service bitmap must cover (a default when there is no screen).
QSize LargestScreenSize();
