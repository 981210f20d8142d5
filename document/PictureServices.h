#pragma once
// What document pictures ask of the picture-format subsystem and of text drawing.
//
// The picture formats register their readers (PNG, JPEG, metafiles) and writer at start-up;
// a picture none of them can read stays unloaded and paints nothing, its encoded bytes kept so
// that it is written back exactly as it was read. Asking before anything is registered (or
// after registering nullptr) is an error that names the missing picture formats.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "platform/Canvas.h"

// Kinds of encoded picture a document keeps.
enum TPictureKind : uint8_t {
  pkMetafile = 0,  // an enhanced metafile, or a Windows metafile kept as read
  pkPng = 1,
  pkJpeg = 2,
};

// A picture decoded to pixels: 32 bits a pixel, blue in the low byte, rows top-down.
struct TDecodedPicture {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels;

  TDecodedPicture() = default;
  TDecodedPicture(int32_t width, int32_t height);
  TImageView View() const { return TImageView{Pixels.data(), Width, Height, Width * 4}; }
};

class TPictureServices {
public:
  virtual ~TPictureServices();
  // The pixel size a PNG or JPEG declares in its header, read without decoding; false when the
  // header cannot be read.
  virtual bool ReadDeclaredSize(TPictureKind kind, const uint8_t* data, size_t size, int32_t& width,
                                int32_t& height) const = 0;
  // Decodes a PNG or JPEG; nullptr when it cannot be read.
  virtual std::unique_ptr<TDecodedPicture> Decode(TPictureKind kind, const uint8_t* data, size_t size) const = 0;
  // Draws a metafile into a white bitmap of the given pixel size (width 0: the size its header
  // gives); nullptr when it cannot be played.
  virtual std::unique_ptr<TDecodedPicture> MetafileToBitmap(const uint8_t* data, size_t size,
                                                            bool windowsMetafile, int32_t width,
                                                            int32_t height) const = 0;
  // Encodes pixels as PNG; false when it cannot.
  virtual bool EncodePng(const TDecodedPicture& picture, std::vector<uint8_t>& png) const = 0;
  // Draws the caption of a picture placeholder centred in the rectangle (clipped to it), in the
  // bold default attributes at the given font height.
  virtual void DrawPlaceholderCaption(TCanvas& canvas, const TRect& rect, const AnsiString& caption,
                                      int32_t fontHeight) const = 0;
};

void RegisterPictureServices(const TPictureServices* services);
const TPictureServices& PictureServices();  // throws std::logic_error when none are registered

// The colour whose red, green and blue each move 70 percent of the way towards 255.
uint32_t PaleColor(uint32_t color);
// Pales every pixel of a decoded picture by the rule of PaleColor.
void PaleBitmap(TDecodedPicture& picture);
// Scales a picture to a size, taking for each target pixel the source pixel under its centre.
std::unique_ptr<TDecodedPicture> ScalePicture(const TDecodedPicture& source, int32_t width, int32_t height);
// The number of distinct colours, counting stops once more than 256 are found.
int32_t CountPictureColors(const TDecodedPicture& picture);
