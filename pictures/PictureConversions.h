#pragma once
// Small conversions of the picture layer: colour byte order and turning bitmaps. Pale colours
// are document/PictureServices.h's; metafiles are played by pictures/MetafilePlayer.
#include <cstdint>

#include "pictures/Bitmap.h"

// An interface colour (red in the low byte) as a bitmap pixel value (blue in the low byte), and
// back: the red and blue bytes swap.
uint32_t ColorToDibPixel(uint32_t color);
// Replaces bitmap by a copy turned 90 degrees counter-clockwise, in the same format and palette
// (every depth: 1, 4, 8 and 24 bits).
void RotateBitmapLeft(TBitmap& bitmap);
