// Playing metafiles into pixels: Windows metafiles and enhanced metafiles written here record by
// record (shapes, lines, polygons, text, bitmaps, mapping), and damaged ones that must stop where
// they break.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/MetafilePlayer.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}
void Put32(Bytes& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
void Set32(Bytes& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

// A Windows metafile written record by record; parameters in file order.
class TWmf {
public:
  TWmf() {
    Put16(FBytes, 1);  // in memory
    Put16(FBytes, 9);
    Put16(FBytes, 0x0300);
    Put32(FBytes, 0);  // size, set at the end
    Put16(FBytes, 8);  // objects
    Put32(FBytes, 0);
    Put16(FBytes, 0);
  }
  TWmf& Record(uint16_t function, const std::vector<uint16_t>& words, const Bytes& tail = {}) {
    Put32(FBytes, static_cast<uint32_t>(3 + words.size() + (tail.size() + 1) / 2));
    Put16(FBytes, function);
    for (const uint16_t word : words) Put16(FBytes, word);
    FBytes.insert(FBytes.end(), tail.begin(), tail.end());
    if (tail.size() % 2) FBytes.push_back(0);
    return *this;
  }
  Bytes Finish() {
    Record(0x0000, {});
    Set32(FBytes, 6, static_cast<uint32_t>(FBytes.size() / 2));
    return FBytes;
  }

private:
  Bytes FBytes;
};

uint16_t W(int32_t value) { return static_cast<uint16_t>(static_cast<int16_t>(value)); }

// An enhanced metafile of 100 x 100 pixels at 96 pixels an inch.
class TEmf {
public:
  TEmf() {
    Put32(FBytes, 1);
    Put32(FBytes, 88);
    for (const uint32_t value : {0u, 0u, 99u, 99u, 0u, 0u, 2645u, 2645u}) Put32(FBytes, value);
    Put32(FBytes, 0x464D4520);
    Put32(FBytes, 0x10000);
    Put32(FBytes, 0);  // bytes, set at the end
    Put32(FBytes, 0);  // records
    Put16(FBytes, 4);
    Put16(FBytes, 0);
    Put32(FBytes, 0);
    Put32(FBytes, 0);
    Put32(FBytes, 0);
    for (const uint32_t value : {960u, 960u, 254u, 254u}) Put32(FBytes, value);
  }
  TEmf& Record(uint32_t type, const std::vector<uint32_t>& values, const Bytes& tail = {}) {
    Put32(FBytes, type);
    Put32(FBytes, static_cast<uint32_t>(8 + values.size() * 4 + ((tail.size() + 3) & ~size_t{3})));
    for (const uint32_t value : values) Put32(FBytes, value);
    FBytes.insert(FBytes.end(), tail.begin(), tail.end());
    while (FBytes.size() % 4) FBytes.push_back(0);
    return *this;
  }
  Bytes Finish() {
    Record(14, {0, 16, 20});
    Set32(FBytes, 48, static_cast<uint32_t>(FBytes.size()));
    return FBytes;
  }

private:
  Bytes FBytes;
};

// The pixel's colour with red in the low byte.
uint32_t At(const TDecodedPicture& picture, int32_t x, int32_t y) {
  const uint8_t* p = &picture.Pixels[static_cast<size_t>(y * picture.Width + x) * 4];
  return p[2] | p[1] << 8 | p[0] << 16;
}

constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0, kGreen = 0x00C000;

Bytes ShapesWmf() {
  TWmf wmf;
  wmf.Record(0x0103, {8})                                      // anisotropic
      .Record(0x020B, {0, 0})                                  // window origin
      .Record(0x020C, {100, 100})                              // window extent (y, x)
      .Record(0x02FC, {0, W(kRed & 0xFFFF), W(kRed >> 16), 0})  // red brush: object 0
      .Record(0x02FA, {5, 0, 0, 0, 0})                         // no pen: object 1
      .Record(0x012D, {0})
      .Record(0x012D, {1})
      .Record(0x041B, {50, 50, 10, 10})                        // rectangle 10,10 - 50,50
      .Record(0x02FC, {0, W(kBlue & 0xFFFF), W(kBlue >> 16), 0}) // blue brush: object 2
      .Record(0x02FA, {0, 0, 0, 0, 0})                         // black one-pixel pen: object 3
      .Record(0x012D, {2})
      .Record(0x012D, {3})
      .Record(0x0418, {90, 90, 60, 60})                        // ellipse 60,60 - 90,90
      .Record(0x0325, {2, 0, 95, 100, 95});                    // a line across at y 95
  return wmf.Finish();
}

TEST(MetafilePlayerTest, AWindowsMetafilesShapesFillTheirPlacesAtAnySize) {
  const Bytes wmf = ShapesWmf();
  struct {
    int32_t Size;
    int32_t Scale;
  } sizes[] = {{100, 1}, {200, 2}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.Size);
    const auto picture = PlayMetafile(wmf.data(), wmf.size(), size.Size, size.Size);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width, size.Size);
    const int32_t s = size.Scale;
    const struct {
      int32_t X, Y;
      uint32_t Color;
    } probes[] = {{30, 30, kRed}, {10, 10, kRed}, {49, 49, kRed}, {50, 30, kWhite}, {5, 5, kWhite},
                  {75, 75, kBlue}, {62, 62, kWhite}, {60, 75, kBlack}, {50, 95, kBlack}, {50, 97, kWhite}};
    for (const auto& probe : probes)
      EXPECT_EQ(At(*picture, probe.X * s, probe.Y * s), probe.Color) << probe.X << "," << probe.Y;
  }
}

TEST(MetafilePlayerTest, AnEnhancedMetafileMapsItsWindowAndFillsPolygons) {
  TEmf emf;
  emf.Record(17, {8})                        // anisotropic
      .Record(9, {1000, 1000})               // window extent
      .Record(11, {100, 100})                // viewport extent
      .Record(39, {1, 0, kGreen, 0})         // brush 1
      .Record(37, {1})
      .Record(37, {0x80000008})              // no pen
      .Record(43, {100, 100, 500, 500})      // rectangle 10..50 pixels
      .Record(39, {2, 0, kRed, 0})
      .Record(37, {2});
  Bytes triangle;
  for (const int32_t v : {100, 900, 500, 600, 900, 900}) Put16(triangle, W(v));
  emf.Record(86, {0, 0, 0, 0, 3}, triangle);  // a polygon of three 16-bit points
  const Bytes bytes = emf.Finish();
  const auto picture = PlayMetafile(bytes.data(), bytes.size(), 100, 100);
  ASSERT_TRUE(picture);
  EXPECT_EQ(At(*picture, 30, 30), kGreen);
  EXPECT_EQ(At(*picture, 55, 30), kWhite);
  EXPECT_EQ(At(*picture, 50, 80), kRed);
  EXPECT_EQ(At(*picture, 20, 70), kWhite);  // beside the triangle
}

// A 2 x 2 bitmap of four colours in a StretchDIB record covering the picture.
Bytes BitmapWmf() {
  Bytes dib;
  for (const uint32_t value : {40u, 2u, 2u}) Put32(dib, value);
  Put16(dib, 1);
  Put16(dib, 24);
  for (int i = 0; i < 6; ++i) Put32(dib, 0);
  // Bottom row first: blue, white; then the top row: red, black. Rows padded to four bytes.
  for (const uint8_t b : {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0, 0}) dib.push_back(b);
  TWmf wmf;
  wmf.Record(0x020C, {2, 2}).Record(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 2, 2, 0, 0}, dib);
  return wmf.Finish();
}

TEST(MetafilePlayerTest, ABitmapRecordIsScaledIntoItsPlace) {
  const Bytes wmf = BitmapWmf();
  const auto picture = PlayMetafile(wmf.data(), wmf.size(), 20, 20);
  ASSERT_TRUE(picture);
  EXPECT_EQ(At(*picture, 2, 2), kRed);
  EXPECT_EQ(At(*picture, 17, 2), kBlack);
  EXPECT_EQ(At(*picture, 2, 17), kBlue);
  EXPECT_EQ(At(*picture, 17, 17), kWhite);
}

// An alpha-blended bitmap of an opaque red pixel and a transparent one, over the whole picture.
Bytes AlphaBlendEmf(uint8_t constantAlpha, uint8_t alphaFormat) {
  Bytes dib;
  for (const uint32_t value : {40u, 2u, 1u}) Put32(dib, value);
  Put16(dib, 1);
  Put16(dib, 32);
  for (int i = 0; i < 6; ++i) Put32(dib, 0);
  for (const uint8_t b : {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}) dib.push_back(b);
  const uint32_t blend = static_cast<uint32_t>(constantAlpha) << 16 | static_cast<uint32_t>(alphaFormat) << 24;
  TEmf emf;
  emf.Record(114, {0, 0, 0, 0, 0, 0, 100, 100, blend, 0, 0, 0x3F800000, 0, 0, 0x3F800000, 0, 0, 0, 0, 108, 40, 148, 8, 2, 1},
             dib);
  return emf.Finish();
}

TEST(MetafilePlayerTest, AnAlphaBlendedBitmapShowsThroughWhereItIsTransparent) {
  const Bytes opaque = AlphaBlendEmf(255, 1);
  const auto picture = PlayMetafile(opaque.data(), opaque.size(), 100, 100);
  ASSERT_TRUE(picture);
  EXPECT_EQ(At(*picture, 25, 50), kRed);
  EXPECT_EQ(At(*picture, 75, 50), kWhite);
  // Half the constant alpha and no alpha of its own: both halves are half over white.
  const Bytes half = AlphaBlendEmf(128, 0);
  const auto faded = PlayMetafile(half.data(), half.size(), 100, 100);
  ASSERT_TRUE(faded);
  EXPECT_EQ(At(*faded, 25, 50) & 0xFF, 0xFFu);
  EXPECT_NEAR(static_cast<int>((At(*faded, 25, 50) >> 8) & 0xFF), 127, 2);
  EXPECT_NEAR(static_cast<int>(At(*faded, 75, 50) & 0xFF), 127, 2);
}

TEST(MetafilePlayerTest, TextIsDrawnInItsColourBelowItsPoint) {
  Bytes font;
  for (const int32_t v : {-30, 0, 0, 0, 700}) Put16(font, W(v));
  for (int i = 0; i < 8; ++i) font.push_back(0);
  const std::string face = "DejaVu Sans";
  font.insert(font.end(), face.begin(), face.end());
  font.resize(18 + 32, 0);
  TWmf wmf;
  std::vector<uint16_t> fontWords;
  for (size_t i = 0; i + 1 < font.size(); i += 2) fontWords.push_back(static_cast<uint16_t>(font[i] | font[i + 1] << 8));
  const std::string text = "HIH";
  wmf.Record(0x020C, {100, 200})
      .Record(0x02FB, fontWords)
      .Record(0x012D, {0})
      .Record(0x0209, {W(kGreen & 0xFFFF), W(kGreen >> 16)})
      .Record(0x0102, {1})  // transparent
      .Record(0x0521, {static_cast<uint16_t>(text.size())}, Bytes{'H', 'I', 'H', 0, 40, 0, 20, 0});
  const Bytes bytes = wmf.Finish();
  const auto picture = PlayMetafile(bytes.data(), bytes.size(), 200, 100);
  ASSERT_TRUE(picture);
  int inside = 0, outside = 0;
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 200; ++x) {
      const uint32_t color = At(*picture, x, y);
      if (color == kWhite) continue;
      // The text stands from (20, 40) to the right and below, about 30 pixels high.
      (x >= 18 && x < 120 && y >= 38 && y < 75 ? inside : outside) += 1;
      EXPECT_LT(color & 0xFF, (color >> 8) & 0xFF) << x << "," << y;  // greenish
    }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
}

TEST(MetafilePlayerTest, AWidthOfZeroTakesTheSizeTheHeaderGives) {
  // The frame of 2645 hundredths of a millimetre on a device of 960 pixels to 254 mm.
  TEmf emf;
  emf.Record(39, {1, 0, kRed, 0}).Record(37, {1}).Record(43, {0, 0, 99, 99});
  const Bytes framed = emf.Finish();
  auto picture = PlayMetafile(framed.data(), framed.size(), 0, 0);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width, 100);
  EXPECT_EQ(picture->Height, 100);
  EXPECT_EQ(At(*picture, 50, 50), kRed);

  // An empty frame: one white pixel.
  Bytes empty = TEmf().Finish();
  for (const size_t at : {32u, 36u}) Set32(empty, at, 0);
  picture = PlayMetafile(empty.data(), empty.size(), 0, 0);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width, 1);
  EXPECT_EQ(picture->Height, 1);
  EXPECT_EQ(At(*picture, 0, 0), kWhite);

  // A placeable Windows metafile's bounds at 96 pixels an inch: 2 by 1 inches at 1440 a unit.
  Bytes placeable;
  Put32(placeable, 0x9AC6CDD7);
  Put16(placeable, 0);
  for (const int32_t v : {0, 0, 2880, 1440}) Put16(placeable, W(v));
  Put16(placeable, 1440);
  Put32(placeable, 0);
  Put16(placeable, 0);
  const Bytes shapes = ShapesWmf();
  placeable.insert(placeable.end(), shapes.begin(), shapes.end());
  picture = PlayMetafile(placeable.data(), placeable.size(), 0, 0);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width, 192);
  EXPECT_EQ(picture->Height, 96);

  // Without bounds a Windows metafile has no frame; a negative size is no size at all.
  picture = PlayMetafile(shapes.data(), shapes.size(), 0, 0);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width, 1);
  EXPECT_EQ(PlayMetafile(shapes.data(), shapes.size(), -5, 10), nullptr);
  EXPECT_EQ(PlayMetafile(shapes.data(), shapes.size(), 10, 0), nullptr);
}

TEST(MetafilePlayerTest, DamagedMetafilesStopWhereTheyBreak) {
  for (const Bytes& whole : {ShapesWmf(), BitmapWmf()}) {
    for (size_t length = 0; length < whole.size(); ++length) {
      const auto picture = PlayMetafile(whole.data(), length, 16, 16);
      if (length < 18) {
        EXPECT_EQ(picture, nullptr) << length;  // not even a header
      }
    }
  }
  // Counts and sizes that promise more than the record holds.
  TWmf wmf;
  wmf.Record(0x0324, {30000, 1, 2})             // a polygon of 30000 points
      .Record(0x0538, {2, 65535, 65535, 1, 1})  // a poly-polygon of huge parts
      .Record(0x0F43, {0x20, 0xCC, 0, 2, 2, 0, 0, 2, 2, 0, 0}, Bytes{40, 0, 0, 0, 255, 255, 255, 127})
      .Record(0x0521, {60000}, Bytes{'a'});
  const Bytes bad = wmf.Finish();
  const auto played = PlayMetafile(bad.data(), bad.size(), 16, 16);
  ASSERT_TRUE(played);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) EXPECT_EQ(At(*played, x, y), kWhite);
  // A record that claims more words than the file has ends the playing.
  Bytes cut = ShapesWmf();
  Set32(cut, 18, 0x7FFFFFFF);
  EXPECT_TRUE(PlayMetafile(cut.data(), cut.size(), 16, 16));
  TEmf emf;
  emf.Record(86, {0, 0, 0, 0, 0x40000000}).Record(91, {0, 0, 0, 0, 0xFFFFFFFF, 3}).Record(81, std::vector<uint32_t>(18, 0xFFFFFFF0));
  const Bytes badEmf = emf.Finish();
  EXPECT_TRUE(PlayMetafile(badEmf.data(), badEmf.size(), 16, 16));
  // No picture for an empty, negative or gigantic size (a width of 0 asks for the header's
  // size), or for bytes of no metafile.
  EXPECT_EQ(PlayMetafile(bad.data(), bad.size(), 10, 0), nullptr);
  EXPECT_EQ(PlayMetafile(bad.data(), bad.size(), -1, 10), nullptr);
  EXPECT_EQ(PlayMetafile(bad.data(), bad.size(), 100000, 100000), nullptr);
  const Bytes junk(64, 0x41);
  EXPECT_EQ(PlayMetafile(junk.data(), junk.size(), 10, 10), nullptr);
}

}  // namespace

namespace {

// An ellipse whose size at the picture's scale is beyond any int (tests/data/pictures/
// huge-ellipse.emf, found by the metafile fuzz target) is drawn with the most steps a curve
// takes, never with a number of steps out of range.
TEST(MetafilePlayerTest, ACurveBeyondAnyIntIsDrawnWithinItsSteps) {
  const std::string bytes = testsupport::ReadFileBytes(testsupport::DataDir() / "pictures" / "huge-ellipse.emf");
  ASSERT_FALSE(bytes.empty());
  const auto played = PlayMetafile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 48, 32);
  EXPECT_TRUE(played);
}

// A circle of four thousand million pixels whose right end stands in the middle of the picture,
// filled as an ellipse and, its right half, as a chord. A curve of that size is drawn with its
// most steps, so that near its right end the edge stands nearly upright: within three pixels of
// the middle column from the top row to the bottom one. Drawn with its fewest steps instead,
// the far corners of so coarse a polygon (held to the raster's reach) pull the edge over to a
// diagonal, leaving the top and bottom rows white a few pixels left of the middle.
TEST(MetafilePlayerTest, AFilledCurveBeyondAnyIntKeepsItsShape) {
  const int32_t radius = 200000000;  // units of ten pixels
  const auto I = [](int32_t v) { return static_cast<uint32_t>(v); };
  TEmf emf;
  emf.Record(17, {8})                  // anisotropic
      .Record(9, {10, 10})             // window extent
      .Record(11, {100, 100})          // viewport extent: ten pixels a unit
      .Record(39, {1, 0, kRed, 0})     // brush 1
      .Record(37, {1})
      .Record(37, {0x80000008});       // no pen
  struct {
    const char* Shape;
    uint32_t Type;
    std::vector<uint32_t> Values;
  } shapes[] = {
      {"ellipse", 42, {I(5 - 2 * radius), I(5 - radius), I(5), I(5 + radius)}},
      // The right half of the same circle, from its bottom round to its top.
      {"chord", 46, {I(5 - 2 * radius), I(5 - radius), I(5), I(5 + radius), I(5 - radius), I(5 + radius),
                     I(5 - radius), I(5 - radius)}},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.Shape);
    TEmf one = emf;
    one.Record(shape.Type, shape.Values);
    const Bytes bytes = one.Finish();
    const auto picture = PlayMetafile(bytes.data(), bytes.size(), 100, 100);
    ASSERT_TRUE(picture);
    for (const int32_t y : {0, 25, 50, 75, 99}) {
      EXPECT_EQ(At(*picture, 10, y), kRed) << y;
      EXPECT_EQ(At(*picture, 46, y), kRed) << y;
      EXPECT_EQ(At(*picture, 53, y), kWhite) << y;
    }
  }
}

}  // namespace
