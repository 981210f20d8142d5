/*
 * Checks the bitmap class that holds palette and 24-bit pixels: the size limits, the zero-filled
 * start, the BMP file round trip and the conversion to and from decoded pictures. Refusals arrive
 * as EPictureAbort. The memory limit is shared by the whole process, so a test that lowers it must
 * put it back.
 */
#include <gtest/gtest.h>

#include "document/DocObject.h"
#include "document/PictureServices.h"
#include "pictures/Bitmap.h"
#include "PictureTestSupport.h"

using namespace picturetests;

TEST(Bitmap, SizesAreCheckedBeforeAnythingIsAllocated) {
  const struct {
    int64_t Width, Height;
    const char* Reason;
  } cases[] = {
      {0, 5, "the picture has no pixels"},
      {5, -1, "the picture has no pixels"},
      {32768, 1, "a side of the picture is too long"},
      {1, int64_t{1} << 40, "a side of the picture is too long"},
      {32767, 4097, "the picture has too many pixels"},
  };
  for (const auto& c : cases) {
    try {
      CheckPictureSize(c.Width, c.Height);
      ADD_FAILURE() << c.Width << "x" << c.Height << " accepted";
    } catch (const EPictureAbort& abort) {
      EXPECT_STREQ(abort.what(), c.Reason);
    }
  }
  EXPECT_NO_THROW(CheckPictureSize(32767, 2048));
  // 134,213,632 pixels at three bytes each exceed the memory limit, though both sides are allowed.
  EXPECT_THROW(CheckPictureSize(32767, 4096), EPictureAbort);  // 384 MiB decoded
  const int64_t saved = PictureMemory().Limit;
  PictureMemory().Limit = 1000;
  // 400 pixels need at least 1200 bytes, over the limit of 1000; 100 pixels fit.
  EXPECT_THROW(CheckPictureSize(20, 20), EPictureAbort);
  EXPECT_NO_THROW(CheckPictureSize(10, 10));
  PictureMemory().Limit = saved;
}

TEST(Bitmap, NewBitmapsAreZeroFilledWithBlackPalettes) {
  TBitmap bitmap;
  bitmap.SetFormat(13, 3, 4);
  // 13 pixels of 4 bits take 52 bits, so 7 bytes, padded to a multiple of four.
  EXPECT_EQ(bitmap.Stride(), 8u);
  ASSERT_EQ(bitmap.Palette.size(), 16u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 13; ++x) EXPECT_EQ(bitmap.Pixel(x, y), 0u);
  for (const TPaletteEntry& e : bitmap.Palette) EXPECT_EQ(e, TPaletteEntry{});
}

TEST(Bitmap, BmpFilesRoundTripInEveryDepth) {
  for (const int bits : {1, 4, 8, 24}) {
    // A width of 29 leaves padding at the end of the row in every depth.
    TBitmap source = RandomBitmap(29, 7, bits, 5u + bits);
    Bytes bmp;
    source.SaveToStream(bmp);
    ASSERT_EQ(bmp[0], 'B');
    TBitmap read;
    read.LoadFromStream(Span(bmp));
    ASSERT_EQ(read.PixelBits(), bits);
    ASSERT_EQ(read.Width(), 29);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 29; ++x) ASSERT_EQ(read.Pixel(x, y), source.Pixel(x, y)) << bits;
    EXPECT_EQ(read.Palette, source.Palette);
  }
}

TEST(Bitmap, DamagedBmpFilesAreRefused) {
  TBitmap source = RandomBitmap(4, 4, 8, 1);
  Bytes bmp;
  source.SaveToStream(bmp);
  Bytes cut(bmp.begin(), bmp.end() - 3);
  Bytes compressed = bmp;
  // Byte 30 starts the BMP header's compression field and byte 28 its bit count.
  compressed[30] = 1;
  Bytes deep = bmp;
  deep[28] = 32;
  for (const Bytes* damaged : {&cut, &compressed, &deep}) {
    TBitmap read;
    EXPECT_THROW(read.LoadFromStream(Span(*damaged)), EPictureAbort);
  }
}

TEST(Bitmap, ConvertsToTwentyFourBitsAndToDecodedPixels) {
  TBitmap bitmap;
  bitmap.SetFormat(2, 1, 1);
  bitmap.Palette = {{1, 2, 3}, {250, 251, 252}};
  bitmap.SetPixel(1, 0, 1);
  TDecodedPicture decoded;
  bitmap.ToDecoded(decoded);
  ASSERT_EQ(decoded.Pixels.size(), 8u);
  EXPECT_EQ(decoded.Pixels[0], 3);  // blue first
  EXPECT_EQ(decoded.Pixels[2], 1);
  // Four bytes per pixel, so the second pixel's blue is at index 4.
  EXPECT_EQ(decoded.Pixels[4], 252);
  bitmap.ConvertTo24Bits();
  EXPECT_EQ(bitmap.PixelBits(), 24);
  EXPECT_EQ(bitmap.Pixel(1, 0), 0xFAFBFCu);
  TBitmap back;
  back.AssignDecoded(decoded);
  EXPECT_EQ(back.Pixel(0, 0), 0x010203u);
}
