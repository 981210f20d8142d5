#pragma once
// Where the mouse is.
#include "platform/Geometry.h"

class QWidget;

// The mouse position in screen coordinates.
void GetScreenCursorPos(TPoint& point);
// The mouse position in the widget's client coordinates.
void GetClientCursorPos(const QWidget* widget, TPoint& point);
