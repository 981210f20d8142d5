#pragma once
// Plays metafiles into bitmaps: Windows metafiles (with or without the placeable header files
// start with) and enhanced metafiles. The common drawing records are played (lines, rectangles,
// ellipses, arcs, polygons, paths and Bézier curves, text, bitmaps and pattern fills) with the
// pens, brushes and fonts they select and the mapping they set; other records are passed by.
// The bytes come from outside: every size, count and offset is checked, and a record that
// breaks the file's bounds ends the playing there.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "document/PictureServices.h"

// The metafile drawn into a white bitmap of the pixel size, its picture frame filling it; a
// width of 0 asks for the size the metafile's header gives (its frame on its reference device,
// at least 1 x 1). nullptr when it is no metafile or the size is negative, empty or too large.
std::unique_ptr<TDecodedPicture> PlayMetafile(const uint8_t* data, size_t size, int32_t width, int32_t height);

// A device-independent bitmap (BITMAPINFOHEADER or BITMAPCOREHEADER, its colour table, then
// the pixels; 1, 4, 8, 16, 24 and 32 bits, uncompressed or with bit fields) decoded; bits
// nullptr: the pixels follow the colour table. False for anything else or too little data.
bool DecodeDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize, TDecodedPicture& picture);
