#pragma once
// Pictures from the embedded PNG and unpacked (RAWIMAGE) resources, and the see-through colour the program's small
// pictures use: the colour of their bottom-left pixel.
#include <QImage>

#include <string>

// Throws when the resource is missing or cannot be read.
QImage PngResource(const std::string& name);
// An unpacked picture (type RAWIMAGE, written by the build's picture tools): width and height as
// little-endian 32-bit numbers, then premultiplied ARGB pixels row by row, each a little-endian
// 32-bit number. For pictures the program shows at start-up, where decoding a PNG costs time.
QImage RawImageResource(const std::string& name);
QImage TransparentByBottomLeft(const QImage& image);
