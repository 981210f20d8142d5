#pragma once
// The picture classes by file extension and by picture kind: the one place that knows which
// bitmap class reads which files.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "pictures/Bitmap.h"

// Picture kinds of picture files (as inserting a picture file names them).
enum TPictureFileKind : int32_t {
  pfkBmp = 0,
  pfkWindowsMetafile = 1,
  pfkEnhancedMetafile = 2,
  pfkJpeg = 3,
  pfkGif = 4,
  pfkPng = 5,
  pfkTiff = 6,
  pfkPhotoCd = 7,
  pfkPcx = 8,
  pfkTarga = 9,
};

// The picture kind of a file extension (without the dot, any case); -1 for one no picture class
// is registered for.
int32_t PictureKindOfExtension(std::string_view extension);
// A new, empty picture of the class registered for an extension (without the dot, any case);
// nullptr for an extension no bitmap class reads.
std::unique_ptr<TBitmap> CreatePictureOfExtension(std::string_view extension);
// A new, empty picture of the class of a bitmap kind; nullptr for the metafile kinds and
// unknown kinds.
std::unique_ptr<TBitmap> CreatePictureOfKind(int32_t kind);
// Reads a picture file's bytes as the given kind; raises EPictureAbort when they are not one.
std::unique_ptr<TBitmap> LoadPictureOfKind(int32_t kind, std::span<const uint8_t> data);
