#include <gtest/gtest.h>

#include "pictures/PcdImage.h"
#include "pictures/PcxImage.h"
#include "pictures/TargaImage.h"
#include "PictureTestSupport.h"

using namespace picturetests;

namespace {

// A PCX header; the data follows as given (already run-length encoded).
Bytes Pcx(int width, int height, int bits, int planes, int bytesPerLine, const Bytes& data, int version = 5) {
  Bytes file(128, 0);
  file[0] = 10;
  file[1] = static_cast<uint8_t>(version);
  file[2] = 1;
  file[3] = static_cast<uint8_t>(bits);
  file[8] = static_cast<uint8_t>(width - 1);
  file[10] = static_cast<uint8_t>(height - 1);
  for (int k = 0; k < 16; ++k) {
    file[16 + k * 3] = static_cast<uint8_t>(k * 16);
    file[17 + k * 3] = static_cast<uint8_t>(k);
    file[18 + k * 3] = 7;
  }
  file[65] = static_cast<uint8_t>(planes);
  file[66] = static_cast<uint8_t>(bytesPerLine);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

Bytes Tga(int type, int width, int height, int depth, int descriptor, const Bytes& map, int mapBits, const Bytes& data,
          int mapLength = 0) {
  Bytes file(18, 0);
  file[1] = map.empty() ? 0 : 1;
  file[2] = static_cast<uint8_t>(type);
  file[5] = static_cast<uint8_t>(mapLength);
  file[7] = static_cast<uint8_t>(mapBits);
  file[12] = static_cast<uint8_t>(width);
  file[14] = static_cast<uint8_t>(height);
  file[16] = static_cast<uint8_t>(depth);
  file[17] = static_cast<uint8_t>(descriptor);
  file.insert(file.end(), map.begin(), map.end());
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

}  // namespace

TEST(PcxImage, PlanesCombineIntoPaletteIndexes) {
  // Monochrome: the first two header colours.
  const auto mono = LoadPicture<TPCXImage>(Pcx(8, 1, 1, 1, 2, {0x0F, 0x00}));
  EXPECT_EQ(mono.PixelColor(0, 0), 0x000007u);
  EXPECT_EQ(mono.PixelColor(7, 0), 0x100107u);
  // EGA: plane 3 gives the highest bit of the value.
  const auto ega = LoadPicture<TPCXImage>(Pcx(8, 1, 1, 4, 1, {0x80, 0x00, 0x00, 0x80}));
  EXPECT_EQ(ega.Pixel(0, 0), 9u);
  EXPECT_EQ(ega.Pixel(1, 0), 0u);
  // 24 bits, odd width: each plane's line is bytes-per-line long, not the width; a run crosses lines.
  const auto rgb = LoadPicture<TPCXImage>(Pcx(3, 2, 8, 3, 4, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0xC5, 0, 10, 20, 30, 0, 40, 50, 60, 0, 70}));
  EXPECT_EQ(rgb.PixelColor(0, 0), 0x010407u);
  EXPECT_EQ(rgb.PixelColor(2, 0), 0x030609u);
  EXPECT_EQ(rgb.PixelColor(0, 1), 0x000A28u);
  // 256 colours: the palette from the end of the file.
  Bytes palette(769, 0);
  palette[0] = 12;
  palette[1 + 5 * 3] = 0xAB;
  const auto indexed = LoadPicture<TPCXImage>(Pcx(2, 1, 8, 1, 2, [&] {
    Bytes d = {0xC2, 5};
    d.insert(d.end(), palette.begin(), palette.end());
    return d;
  }()));
  EXPECT_EQ(indexed.PixelColor(1, 0), 0xAB0000u);
}

TEST(PcxImage, DamagedOrUnknownFilesAreRefused) {
  EXPECT_EQ(RefusalOf<TPCXImage>(Pcx(8, 1, 1, 1, 2, {0, 0}, 3)), "unsupported PCX version");
  EXPECT_EQ(RefusalOf<TPCXImage>(Pcx(8, 1, 2, 1, 2, {0, 0})), "unsupported PCX plane and bit combination");
  EXPECT_EQ(RefusalOf<TPCXImage>(Pcx(8, 1, 8, 4, 8, Bytes(32, 0))), "unsupported PCX plane and bit combination");
  EXPECT_EQ(RefusalOf<TPCXImage>(Pcx(8, 2, 1, 1, 1, {0})), "the PCX data ends before the last row");
  EXPECT_EQ(RefusalOf<TPCXImage>(Pcx(32, 1, 1, 1, 1, {0})), "the PCX lines are shorter than the picture is wide");
  Bytes wrong = Pcx(8, 1, 1, 1, 2, {0, 0});
  wrong[0] = 11;
  EXPECT_EQ(RefusalOf<TPCXImage>(wrong), "no PCX manufacturer byte");
}

TEST(TargaImage, RunLengthTwinsAndRowOrder) {
  // Type 2, 24 bits, bottom-up: the first stored row is the bottom one.
  const Bytes raw = {1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const auto plain = LoadPicture<TTargaImage>(Tga(2, 2, 2, 24, 0, {}, 0, raw));
  EXPECT_EQ(plain.PixelColor(0, 1), 0x030201u);
  EXPECT_EQ(plain.PixelColor(1, 0), 0x090807u);
  // The same picture as type 10: a run packet, then a raw packet, each ending at its row's end.
  const auto packed = LoadPicture<TTargaImage>(Tga(10, 2, 2, 24, 0, {}, 0, {0x81, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9}));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(packed.PixelColor(x, y), plain.PixelColor(x, y));
  // Top-down and mirrored.
  const auto flipped = LoadPicture<TTargaImage>(Tga(2, 2, 1, 24, 0x30, {}, 0, {1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(flipped.PixelColor(0, 0), 0x060504u);
  // A run longer than the row: its pixels past the row's end are dropped.
  const auto cut = LoadPicture<TTargaImage>(Tga(10, 1, 2, 24, 0x20, {}, 0, {0x83, 9, 9, 9, 0x80, 1, 1, 1}));
  EXPECT_EQ(cut.PixelColor(0, 1), 0x010101u);
}

TEST(TargaImage, PalettesHoldSixBitComponents) {
  // Grey without a colour map: 255 shows as 252.
  EXPECT_EQ(LoadPicture<TTargaImage>(Tga(3, 1, 1, 8, 0, {}, 0, {255})).PixelColor(0, 0), 0xFCFCFCu);
  // A 16-bit map entry 0x7C00 is pure red; 15- and 32-bit maps are read; 24-bit loses two bits.
  EXPECT_EQ(LoadPicture<TTargaImage>(Tga(1, 1, 1, 8, 0, {0x00, 0x7C}, 16, {0}, 1)).PixelColor(0, 0), 0xF80000u);
  EXPECT_EQ(LoadPicture<TTargaImage>(Tga(1, 1, 1, 8, 0, {0x1F, 0x00}, 15, {0}, 1)).PixelColor(0, 0), 0x0000F8u);
  EXPECT_EQ(LoadPicture<TTargaImage>(Tga(1, 1, 1, 8, 0, {0x13, 0x57, 0xFF, 0x80}, 32, {0}, 1)).PixelColor(0, 0), 0xFC5410u);
  EXPECT_EQ(LoadPicture<TTargaImage>(Tga(1, 1, 1, 8, 0, {0x13, 0x57, 0xFF}, 24, {0}, 1)).PixelColor(0, 0), 0xFC5410u);
  // Another entry size is skipped by its length: the pixels after it are still found.
  EXPECT_EQ(LoadPicture<TTargaImage>(Tga(1, 1, 1, 8, 0, {1, 2}, 12, {0}, 1)).PixelColor(0, 0), 0x000000u);
  // 16-bit pixels: 5-5-5.
  EXPECT_EQ(LoadPicture<TTargaImage>(Tga(2, 1, 1, 16, 0, {}, 0, {0x00, 0x7C})).PixelColor(0, 0), 0xF80000u);
}

TEST(TargaImage, DamagedOrUnknownFilesAreRefused) {
  EXPECT_EQ(RefusalOf<TTargaImage>(Tga(4, 1, 1, 8, 0, {}, 0, {0})), "unsupported Targa image type");
  EXPECT_EQ(RefusalOf<TTargaImage>(Tga(3, 8, 1, 1, 0, {}, 0, {0})), "unsupported Targa pixel depth");
  EXPECT_EQ(RefusalOf<TTargaImage>(Tga(3, 2, 2, 4, 0, {}, 0, {0})), "unsupported Targa pixel depth");
  EXPECT_EQ(RefusalOf<TTargaImage>(Tga(2, 2, 2, 24, 0, {}, 0, {1, 2, 3})), "the Targa pixels is cut short");
  EXPECT_EQ(RefusalOf<TTargaImage>(Tga(10, 2, 2, 24, 0, {}, 0, {0x81, 1, 2, 3})), "the Targa pixels is cut short");
  EXPECT_EQ(RefusalOf<TTargaImage>(Tga(2, 0, 2, 24, 0, {}, 0, {})), "the picture has no pixels");
}

TEST(PcdImage, PhotoYccConversionAndOrientation) {
  EXPECT_EQ(PhotoYccToRgb(0, 156, 137), 0x000000u);
  EXPECT_EQ(PhotoYccToRgb(182, 156, 137), 0xFFFFFFu);
  Bytes pack(0x30000 + 256 * 768 * 3, 0);
  // First group: luma 182 on the top row, 0 below, neutral chroma.
  for (int x = 0; x < 768; ++x) pack[0x30000 + x] = 182;
  for (int x = 0; x < 768; ++x) pack[0x30000 + 768 * 2 + x] = x < 384 ? 156 : 137;
  pack[72] = 0x48;
  const auto landscape = LoadPicture<TPCDImage>(pack);
  EXPECT_EQ(landscape.Width(), 768);
  EXPECT_EQ(landscape.Height(), 512);
  EXPECT_EQ(landscape.PixelColor(5, 0), 0xFFFFFFu);
  EXPECT_EQ(landscape.PixelColor(5, 1), 0x000000u);
  pack[72] = 0x49;
  const auto portrait = LoadPicture<TPCDImage>(pack);
  EXPECT_EQ(portrait.Width(), 512);
  EXPECT_EQ(portrait.Height(), 768);
  EXPECT_EQ(portrait.PixelColor(0, 767 - 5), 0xFFFFFFu);
  EXPECT_EQ(portrait.PixelColor(1, 767 - 5), 0x000000u);
  pack.resize(pack.size() - 1);
  EXPECT_EQ(RefusalOf<TPCDImage>(pack), "the Photo CD pack ends before the last row");
}
