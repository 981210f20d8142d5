/*
 * Feeds hand-built PNG files to TPNGImage and checks pixels, palettes and refusal messages, then
 * sends bitmaps through the writer and back. The builders make a file chunk by chunk, so a test
 * can choose the depth, colour type, filter bytes, interlacing, extra chunks or a wrong checksum.
 * Pixel gives the stored value or palette index, while PixelColor gives the colour shown as
 * 0xRRGGBB. For the writer's filter choice the compressed data is unpacked again, because the
 * filter bytes cannot be seen in the loaded picture.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>

#include "pictures/PngImage.h"
#include "PictureTestSupport.h"

using namespace picturetests;

namespace {

TPNGImage Load(const Bytes& png) { return LoadPicture<TPNGImage>(png); }
std::string Refusal(const Bytes& png) { return RefusalOf<TPNGImage>(png); }

// The raw bytes of the one IDAT chunk of a PNG this program wrote, inflated.
Bytes InflatedImageData(const Bytes& png) {
  // Starts after the 8 byte signature, at the length field of the first chunk.
  size_t at = 8;
  // Length and type take 8 bytes, so both can be read whenever the condition holds.
  while (at + 8 <= png.size()) {
    const uint32_t length = uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) {
      Bytes out(1 << 20);
      // In and out value: the room available goes in, the number of inflated bytes comes out.
      // Pictures inspected here must inflate to at most 1 MiB.
      uLongf size = out.size();
      uncompress(out.data(), &size, &png[at + 8], length);
      out.resize(size);
      return out;
    }
    // A chunk takes 12 bytes besides its data: length, type and checksum, four each.
    at += 12 + length;
  }
  // Without an IDAT chunk the result is empty, which the size check in the caller catches.
  return {};
}

}  // namespace

TEST(PngImage, TwoBitGreyBecomesFourBitPixelsScaledByFive) {
  // One row of the four grey levels 0, 1, 2, 3.
  const TPNGImage image = Load(MakePng(Header(4, 1, 2, 0), {0, 0b00011011}));
  // The bits 00 01 10 11 are read from the high end. Level 2 is stored as index 2 * 5 = 10.
  ASSERT_EQ(image.PixelBits(), 4);
  EXPECT_EQ(image.Pixel(0, 0), 0u);
  EXPECT_EQ(image.Pixel(1, 0), 5u);
  EXPECT_EQ(image.Pixel(2, 0), 10u);
  EXPECT_EQ(image.Pixel(3, 0), 15u);
  const uint8_t greys[4] = {0, 85, 170, 255};
  // The grey levels repeat every four entries, so the scaled indexes find their own grey: 5 % 4 =
  // 1 gives 85, 10 % 4 = 2 gives 170 and 15 % 4 = 3 gives 255.
  for (size_t k = 0; k < 16; ++k) EXPECT_EQ(image.Palette[k].Red, greys[k % 4]) << k;
  EXPECT_EQ(image.PixelColor(2, 0), 0xAAAAAAu);
}

TEST(PngImage, SamplesAndAlphaFollowTheColourRules) {
  struct Case {
    const char* Name;
    Bytes Header;
    Bytes Row;
    std::vector<std::pair<std::string, Bytes>> Extra;
    uint32_t Expected;
  };
  // gAMA stores the gamma times 100000, so this value means 1.0.
  Bytes gama100000;
  PutBE32(gama100000, 100000);
  Bytes gamaZero;
  PutBE32(gamaZero, 0);
  // Each row begins with filter byte 0. In the alpha cases 128 over white leaves (255 * 127) / 255
  // = 127 in the empty channels, hence 0x7F; with 16-bit samples the low bytes, here 9, have no
  // effect.
  const Case cases[] = {
      {"16-bit RGB keeps the high bytes", Header(1, 1, 16, 2), {0, 0x12, 0xFF, 0x34, 0x01, 0x56, 0x80}, {}, 0x123456},
      {"RGBA over white", Header(1, 1, 8, 6), {0, 255, 0, 0, 128}, {}, 0xFF7F7F},
      {"16-bit RGBA over white", Header(1, 1, 16, 6), {0, 255, 9, 0, 9, 0, 9, 128, 9}, {}, 0xFF7F7F},
      {"gAMA 1.0 brightens 128 to 186", Header(1, 1, 8, 2), {0, 128, 128, 128}, {{"gAMA", gama100000}}, 0xBABABA},
      {"gAMA 0 counts as absent", Header(1, 1, 8, 2), {0, 128, 128, 128}, {{"gAMA", gamaZero}}, 0x808080},
      {"grey with alpha drops the alpha", Header(1, 1, 8, 4), {0, 100, 0}, {}, 0x646464},
      {"16-bit grey keeps the high byte", Header(1, 1, 16, 0), {0, 0x40, 0xFF}, {}, 0x404040},
      {"indexed tRNS over white", Header(1, 1, 8, 3), {0, 0}, {{"PLTE", {0, 0, 255}}, {"tRNS", {0}}}, 0xFFFFFF},
      {"grey tRNS is ignored", Header(1, 1, 8, 0), {0, 7}, {{"tRNS", {0, 7}}}, 0x070707},
  };
  for (const Case& c : cases) {
    const TPNGImage image = Load(MakePng(c.Header, c.Row, c.Extra));
    EXPECT_EQ(image.PixelColor(0, 0), c.Expected) << c.Name;
  }
}

TEST(PngImage, GammaTableFollowsTheFileGamma) {
  const auto identity = GammaTable(45455);
  // 45455 is about 100000 / 2.2, which cancels a display gamma of 2.2. One step of tolerance
  // allows for rounding.
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(identity[i], i, 1) << i;
  // (128 / 255) to the power 1 / 2.2, times 255, is about 186; the two ends of the table must stay
  // where they are.
  EXPECT_EQ(GammaTable(100000)[128], 186);
  EXPECT_EQ(GammaTable(100000)[0], 0);
  EXPECT_EQ(GammaTable(100000)[255], 255);
}

// Adam7 rows of an 8-bit grey picture, every row with filter None.
Bytes InterlacedRows(const std::vector<std::vector<uint8_t>>& pixels) {
  // The columns are first row, first column, row step and column step of each pass.
  static const int pass[7][4] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                 {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};
  Bytes rows;
  const int height = static_cast<int>(pixels.size()), width = static_cast<int>(pixels[0].size());
  for (const auto& p : pass) {
    for (int y = p[0]; y < height; y += p[2]) {
      // A pass without columns writes nothing, not even filter bytes. At width 3 the second pass,
      // which starts at column 4, is left out completely.
      if (p[1] >= width) break;
      rows.push_back(0);
      for (int x = p[1]; x < width; x += p[3]) rows.push_back(pixels[y][x]);
    }
  }
  return rows;
}

TEST(PngImage, InterlacedPicturesMatchTheirPlainTwins) {
  // The small sizes leave some passes empty: 1 x 1 has pixels in the first pass only. 9 x 9 and 3
  // x 17 go past the 8 x 8 pattern and start it again.
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{{3, 5}, {1, 1}, {9, 9}, {3, 17}}) {
    std::vector<std::vector<uint8_t>> pixels(height, std::vector<uint8_t>(width));
    Bytes plain;
    for (int y = 0; y < height; ++y) {
      plain.push_back(0);
      // One assignment fills the grid for the interlaced twin and the row for the plain one.
      // Values above 255 wrap, which does no harm because both get the same byte.
      for (int x = 0; x < width; ++x) plain.push_back(pixels[y][x] = static_cast<uint8_t>(y * 31 + x * 7 + 1));
    }
    const TPNGImage a = Load(MakePng(Header(width, height, 8, 0, 1), InterlacedRows(pixels)));
    const TPNGImage b = Load(MakePng(Header(width, height, 8, 0), plain));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << width << "x" << height;
  }
}

TEST(PngImage, SixteenBitGreyFiltersUseTwoBytesPerPixel) {
  // Samples 0x1000, 0x3000 written with Sub: the second pixel's bytes are differences from the
  // first pixel's two bytes, not from its low byte.
  const TPNGImage sub = Load(MakePng(Header(2, 1, 16, 0), {1, 0x10, 0x00, 0x20, 0x00}));
  // The 8-bit pixel holds the high byte of the sample. For the second pixel Sub gives 0x20 + 0x10
  // = 0x30.
  EXPECT_EQ(sub.Pixel(0, 0), 0x10u);
  EXPECT_EQ(sub.Pixel(1, 0), 0x30u);
  // Paeth on the first row predicts from the left pixel only.
  const TPNGImage paeth = Load(MakePng(Header(2, 1, 16, 0), {4, 0x10, 0x00, 0x20, 0x00}));
  // With nothing above, the upper and upper-left neighbours count as 0 and Paeth picks the left
  // byte: 0x20 + 0x10 = 0x30.
  EXPECT_EQ(paeth.Pixel(1, 0), 0x30u);
}

TEST(PngImage, SplitImageDataAndWrongChecksumsAreAccepted) {
  const Bytes rows = {0, 1, 2, 3, 0, 4, 5, 6};
  const Bytes data = Deflate(rows);
  Bytes png = Signature();
  Chunk(png, "IHDR", Header(3, 2, 8, 0), true);
  Chunk(png, "tEXt", {'a', 0, 'b'});
  // The cut falls inside the deflate stream, so neither part can be inflated alone; the reader has
  // to join them in order.
  Chunk(png, "IDAT", Bytes(data.begin(), data.begin() + 5));
  // Registered chunks between the two parts make the chunk list grow meanwhile.
  for (int k = 0; k < 40; ++k) Chunk(png, "tRNS", {1});
  Chunk(png, "IDAT", Bytes(data.begin() + 5, data.end()), true);
  Chunk(png, "IEND", {});
  const TPNGImage image = Load(png);
  // The last sample of the last row comes out right only if the second part was appended.
  EXPECT_EQ(image.Pixel(2, 1), 6u);
}

TEST(PngImage, DamagedOrForbiddenFilesAreRefused) {
  const Bytes row = {0, 0};
  Bytes badSignature = MakePng(Header(1, 1, 8, 0), row);
  badSignature[1] = 'Q';
  Bytes noHeader = Signature();
  // The chunk itself is well formed; it is refused because IHDR does not come first.
  Chunk(noHeader, "IDAT", Deflate(row));
  Bytes noData = Signature();
  Chunk(noData, "IHDR", Header(1, 1, 8, 0));
  Chunk(noData, "IEND", {});
  Bytes cut = MakePng(Header(4, 4, 8, 0), Bytes(20, 0));
  // IEND takes 12 bytes, so the other 8 remove the IDAT checksum and the last 4 bytes of its data.
  cut.resize(cut.size() - 20);
  Bytes bigPalette(257 * 3, 0);
  // The message must match exactly, so a file must fail on the intended check first. The oversized
  // headers carry only a two byte row, yet the size is reported: the limits are tested before
  // missing data is noticed.
  const struct {
    Bytes Png;
    const char* Reason;
  } cases[] = {
      {badSignature, "no PNG signature"},
      {noHeader, "the PNG does not start with its header"},
      {noData, "the PNG has no image data"},
      {MakePng(Header(1, 1, 8, 5), row), "unsupported PNG colour type"},
      {MakePng(Header(1, 1, 8, 0), {5, 0}), "unknown PNG filter type"},
      {MakePng(Header(1, 1, 8, 0, 2), row), "unknown PNG interlace method"},
      {MakePng(Header(1, 1, 8, 3), row), "an indexed PNG without a palette"},
      {MakePng(Header(1, 1, 8, 3), row, {{"PLTE", {1, 2, 3, 4}}}), "the PNG palette length is no multiple of 3"},
      {MakePng(Header(1, 1, 8, 3), row, {{"PLTE", bigPalette}}), "the PNG palette has more than 256 entries"},
      {MakePng(Header(1, 1, 4, 2), row), "a bit depth the PNG colour type forbids"},
      {MakePng(Header(1, 1, 16, 3), row), "a bit depth the PNG colour type forbids"},
      {MakePng(Header(4, 4, 8, 0), Bytes(5, 0)), "the PNG image data ends early"},
      {cut, "a PNG chunk is cut short"},
      {MakePng(Header(0, 1, 8, 0), row), "the picture has no pixels"},
      {MakePng(Header(40000, 1, 8, 0), row), "a side of the picture is too long"},
      {MakePng(Header(30000, 30000, 8, 0), row), "the picture has too many pixels"},
      {MakePng(Header(0x80000000u, 1, 8, 0), row), "a side of the picture is too long"},
  };
  for (const auto& c : cases) EXPECT_EQ(Refusal(c.Png), c.Reason);
}

TEST(PngImage, WrittenPicturesReadBackPixelForPixel) {
  for (const int bits : {1, 4, 8, 24}) {
    // A width of 37 does not fill whole bytes at 1 or 4 bits, so the padding at the end of a row
    // is covered as well.
    const TBitmap source = RandomBitmap(37, 11, bits, 99u + bits);
    const Bytes png = SavePicture<TPNGImage>(source);
    const TPNGImage image = Load(png);
    ASSERT_EQ(image.PixelBits(), bits);
    EXPECT_EQ(FirstDifference(image, source), "") << bits;
    // Up to 8 bits the writer uses colour type 3, indexed; 24 bits use type 2, RGB.
    EXPECT_EQ(png[25], bits == 24 ? 2 : 3) << "colour type";
  }
}

TEST(PngImage, WriterChoosesTheFilterWithTheMostRepeats) {
  TPNGImage image;
  image.SetFormat(6, 2, 8);
  for (int x = 0; x < 6; ++x) {
    image.SetPixel(x, 0, 9);                   // identical bytes: every candidate ties, None wins
    // The bytes 0, 10, 20, 30, 40, 50 become 0, 10, 10, 10, 10, 10 under Sub.
    image.SetPixel(x, 1, static_cast<uint32_t>(x * 10));  // a ramp: Sub turns it into repeats
  }
  Bytes png;
  image.SaveToStream(png);
  const Bytes data = InflatedImageData(png);
  // Two rows of one filter byte and six pixels, so the filter bytes sit at offsets 0 and 7.
  ASSERT_EQ(data.size(), 14u);
  EXPECT_EQ(data[0], 0) << "a row of identical bytes goes with None";
  EXPECT_EQ(data[7], 1) << "a ramp goes with Sub";
}
