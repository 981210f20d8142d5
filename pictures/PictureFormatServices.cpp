/*
 * Connects the document's picture interface to the PNG and JPEG classes, the metafile player and
 * the font manager. The methods keep nothing between calls, so one shared object can serve the
 * callers. An EPictureAbort raised while decoding or encoding is caught here and turned into
 * nullptr or false, so callers test the result instead of handling the exception.
 */
#include "pictures/PictureFormatServices.h"

#include <span>

#include "core/Drawing.h"
#include "core/FontManager.h"
#include "document/FormatDefaults.h"
#include "pictures/JpegImage.h"
#include "pictures/MetafilePlayer.h"
#include "pictures/PngImage.h"
#include "platform/FontSystem.h"

bool TPictureFormatServices::ReadDeclaredSize(TPictureKind kind, const uint8_t* data, size_t size, int32_t& width,
                                              int32_t& height) const {
  if (!data) return false;
  const std::span<const uint8_t> stream(data, size);
  if (kind == pkPng) return ReadPngDeclaredSize(stream, width, height);
  if (kind == pkJpeg) return ReadJpegDeclaredSize(stream, width, height);
  return false;
}

std::unique_ptr<TDecodedPicture> TPictureFormatServices::Decode(TPictureKind kind, const uint8_t* data,
                                                                size_t size) const {
  // Metafiles are turned away here too; they go through MetafileToBitmap, which needs a target
  // size.
  if (!data || (kind != pkPng && kind != pkJpeg)) return nullptr;
  try {
    std::unique_ptr<TBitmap> bitmap;
    if (kind == pkPng)
      bitmap = std::make_unique<TPNGImage>();
    else
      bitmap = std::make_unique<TJpegImage>();
    bitmap->LoadFromStream({data, size});
    auto picture = std::make_unique<TDecodedPicture>();
    bitmap->ToDecoded(*picture);
    return picture;
  } catch (const EPictureAbort&) {
    return nullptr;
  }
}

std::unique_ptr<TDecodedPicture> TPictureFormatServices::MetafileToBitmap(const uint8_t* data, size_t size, bool,
                                                                          int32_t width, int32_t height) const {
  // Both kinds are told apart by their own headers.
  return PlayMetafile(data, size, width, height);
}

bool TPictureFormatServices::EncodePng(const TDecodedPicture& picture, std::vector<uint8_t>& png) const {
  try {
    TPNGImage image;
    image.AssignDecoded(picture);
    // Whatever the caller left in the vector goes before encoding; the handler clears again, so a
    // false result comes with an empty vector and no half-written stream.
    png.clear();
    image.SaveToStream(png);
    return true;
  } catch (const EPictureAbort&) {
    png.clear();
    return false;
  }
}

void TPictureFormatServices::DrawPlaceholderCaption(TCanvas& canvas, const TRect& rect, const AnsiString& caption,
                                                    int32_t fontHeight) const {
  // Without a font manager or any fonts the caption is simply left out.
  if (!FontManager || FontManager->FontCount() == 0) return;
  TSharedFont& font = FontManager->SelectFont(TFontFormat::FromSlots(BoldCharAttrs.Slots, fontHeight), fontHeight);
  DrawCenteredText(canvas, rect, font.Font(), std::u32string(caption.begin(), caption.end()), 0);
}

const TPictureFormatServices& PictureFormatServices() {
  // Constructed on the first call and shared from then on; the language makes that first
  // construction thread-safe.
  static const TPictureFormatServices services;
  return services;
}
