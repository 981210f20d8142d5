/*
 * Tests the services object directly, on bytes in memory and without a document. Declared sizes
 * and decoded pixels are compared for PNG and JPEG, junk must be turned down without an exception,
 * and encoded pixels are read back with TPNGImage. Decoded pixels are four bytes each in the order
 * blue, green, red, alpha.
 */
#include <gtest/gtest.h>

#include "pictures/PictureFormatServices.h"
#include "pictures/PngImage.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "PictureTestSupport.h"

using namespace picturetests;

TEST(PictureFormatServices, DecodesPngAndJpegAndReadsTheirDeclaredSizes) {
  const TPictureFormatServices& services = PictureFormatServices();
  // One row: filter byte 0, then the RGB pixels 1,2,3 and 4,5,6. Decoding reverses the colour
  // bytes and adds alpha 255, giving 3,2,1,255 and 6,5,4,255.
  const Bytes png = MakePng(Header(2, 1, 8, 2), {0, 1, 2, 3, 4, 5, 6});
  int32_t width = 0, height = 0;
  ASSERT_TRUE(services.ReadDeclaredSize(pkPng, png.data(), png.size(), width, height));
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 1);
  const auto decoded = services.Decode(pkPng, png.data(), png.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Pixels, (std::vector<uint8_t>{3, 2, 1, 255, 6, 5, 4, 255}));

  const std::string jpeg = testsupport::ReadFileBytes(testsupport::DataDir() / "pictures" / "photo.jpg");
  const auto* bytes = reinterpret_cast<const uint8_t*>(jpeg.data());
  // Overwrites the PNG's 2 x 1, so the comparison below is between the JPEG's declared size and
  // its decoded size.
  ASSERT_TRUE(services.ReadDeclaredSize(pkJpeg, bytes, jpeg.size(), width, height));
  const auto photo = services.Decode(pkJpeg, bytes, jpeg.size());
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->Width, width);
  EXPECT_EQ(photo->Height, height);
}

TEST(PictureFormatServices, UndecodableDataAnswersNothing) {
  const TPictureFormatServices& services = PictureFormatServices();
  const Bytes junk = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  int32_t width = 0, height = 0;
  // Metafiles are included because they pass through the same two calls; the kind is printed to
  // tell which round failed.
  for (TPictureKind kind : {pkPng, pkJpeg, pkMetafile}) {
    EXPECT_FALSE(services.ReadDeclaredSize(kind, junk.data(), junk.size(), width, height)) << kind;
    EXPECT_EQ(services.Decode(kind, junk.data(), junk.size()), nullptr) << kind;
  }
  EXPECT_EQ(services.MetafileToBitmap(junk.data(), junk.size(), true, 10, 10), nullptr);
}

TEST(PictureFormatServices, EncodesDecodedPicturesAsPng) {
  TDecodedPicture picture(3, 2);
  // 3 x 2 pixels take 24 bytes, and 23 * 9 = 207 still fits a byte, so all the values differ and a
  // swapped channel or pixel would show.
  for (size_t k = 0; k < picture.Pixels.size(); ++k) picture.Pixels[k] = static_cast<uint8_t>(k * 9);
  std::vector<uint8_t> png;
  ASSERT_TRUE(PictureFormatServices().EncodePng(picture, png));
  TPNGImage image;
  image.LoadFromStream(Span(png));
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) {
      // Pixel (1, 0) starts at byte 4 with 36, 45, 54, which reads back as 0x362D24. The alpha
      // byte plays no part in the expected colour.
      const uint8_t* p = &picture.Pixels[(y * 3 + x) * 4];
      EXPECT_EQ(image.PixelColor(x, y), uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    }
  // An empty picture is refused, and the bytes left in png by the earlier call are cleared.
  EXPECT_FALSE(PictureFormatServices().EncodePng(TDecodedPicture(), png));
  EXPECT_TRUE(png.empty());
}
