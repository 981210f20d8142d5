/*
 * Turns a decoded picture into the bytes of a palette PNG with fewer colours.
 */
#include "services/PictureColourReduction.h"

#include "document/PictureServices.h"
#include "pictures/ColorReduction.h"
#include "pictures/PngImage.h"

bool TPicturesColourReducer::ReduceToPng(const TDecodedPicture& picture, int32_t depth, std::vector<uint8_t>& png,
                                         const std::function<void(int32_t rowsDone)>& rowsDone) {
  png.clear();
  try {
    TBitmap bitmap;
    bitmap.AssignDecoded(picture);
    TPNGImage reduced;
    // Assigning through the TBitmap base replaces the pixels only; the object stays a TPNGImage,
    // so SaveToStream writes PNG.
    static_cast<TBitmap&>(reduced) = ReduceBitmapColors(bitmap, depth, rowsDone);
    reduced.ConvertTo24Bits();
    ReduceBitmapToPalette(reduced);
    reduced.SaveToStream(png);
    return !png.empty();
  } catch (const EPictureAbort&) {
    // Partial output is dropped on an abort; other exceptions reach the caller.
    png.clear();
    return false;
  }
}
