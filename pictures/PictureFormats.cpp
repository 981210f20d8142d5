/*
 * Maps file extensions to picture kinds and picture kinds to new bitmap objects, and loads a
 * file's bytes through the object so made. An extension goes through kFormats to a kind, then
 * through the switch to a class. The two metafile kinds have extensions but no bitmap class, so
 * both creators answer null for them.
 */
#include "pictures/PictureFormats.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "pictures/GifImage.h"
#include "pictures/JpegImage.h"
#include "pictures/PcdImage.h"
#include "pictures/PcxImage.h"
#include "pictures/PngImage.h"
#include "pictures/TargaImage.h"
#include "pictures/TiffImage.h"

namespace {

// Extension must be lower case here, because the lookup lowers the extension it is asked for and
// then compares the whole text.
struct TRegisteredFormat {
  const char* Extension;
  int32_t Kind;
};

// Filled in the order the classes were registered at start-up.
const TRegisteredFormat kFormats[] = {
    {"bmp", pfkBmp}, {"dib", pfkBmp}, {"png", pfkPng}, {"jpg", pfkJpeg}, {"jpeg", pfkJpeg},
    {"jpe", pfkJpeg}, {"gif", pfkGif}, {"tif", pfkTiff}, {"tiff", pfkTiff}, {"pcd", pfkPhotoCd},
    {"pcx", pfkPcx}, {"tga", pfkTarga}, {"wmf", pfkWindowsMetafile}, {"emf", pfkEnhancedMetafile},
};

}  // namespace

std::unique_ptr<TBitmap> CreatePictureOfKind(int32_t kind) {
  switch (kind) {
    case pfkBmp: return std::make_unique<TBitmap>();
    case pfkJpeg: return std::make_unique<TJpegImage>();
    case pfkGif: return std::make_unique<TGifImage>();
    case pfkPng: return std::make_unique<TPNGImage>();
    case pfkTiff: return std::make_unique<TTiffImage>();
    case pfkPhotoCd: return std::make_unique<TPCDImage>();
    case pfkPcx: return std::make_unique<TPCXImage>();
    case pfkTarga: return std::make_unique<TTargaImage>();
    default: return nullptr;
  }
}

int32_t PictureKindOfExtension(std::string_view extension) {
  std::string lower(extension);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const TRegisteredFormat& format : kFormats)
    if (lower == format.Extension) return format.Kind;
  return -1;
}

// For WMF the table gives kind 1 and the switch gives null; an unlisted extension gives -1 and the
// switch is not reached.
std::unique_ptr<TBitmap> CreatePictureOfExtension(std::string_view extension) {
  const int32_t kind = PictureKindOfExtension(extension);
  return kind < 0 ? nullptr : CreatePictureOfKind(kind);
}

std::unique_ptr<TBitmap> LoadPictureOfKind(int32_t kind, std::span<const uint8_t> data) {
  std::unique_ptr<TBitmap> picture = CreatePictureOfKind(kind);
  // AbortPicture raises, so the load below is not reached with a null picture.
  if (!picture) AbortPicture("no bitmap class reads picture kind " + std::to_string(kind));
  picture->LoadFromStream(data);
  return picture;
}
