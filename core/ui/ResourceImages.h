#pragma once
// Pictures from the embedded PNG resources, and the see-through colour the program's small
// pictures use: the colour of their bottom-left pixel.
#include <QImage>

#include <string>

// Throws when the resource is missing or cannot be read.
QImage PngResource(const std::string& name);
QImage TransparentByBottomLeft(const QImage& image);
