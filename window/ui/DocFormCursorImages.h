#pragma once
// The cursors of a document window by number: 1 to 7 the system's shapes, 8 to 50 the program's
// own images (drawn at build time into the "CURSORIMAGES" strip, with their hot spots).
#include <QCursor>
#include <QImage>

#include <cstdint>

QCursor DocCursor(int32_t number);
// The image of one of the program's own cursors; a null image for the system's.
QImage DocCursorImage(int32_t number);
