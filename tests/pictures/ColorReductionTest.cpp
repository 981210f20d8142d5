#include <gtest/gtest.h>

#include "pictures/ColorReduction.h"
#include "pictures/PictureConversions.h"
#include "PictureTestSupport.h"

using namespace picturetests;

namespace {

TBitmap Colours(int32_t width, int32_t height, const std::function<uint32_t(int32_t, int32_t)>& colour) {
  TBitmap bitmap;
  bitmap.SetFormat(width, height, 24);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) bitmap.SetPixel(x, y, colour(x, y));
  return bitmap;
}

}  // namespace

TEST(ColorReduction, FewColoursBecomeAnExactPaletteBitmap) {
  TBitmap two = Colours(5, 3, [](int32_t x, int32_t) { return x % 2 ? 0x00FF00u : 0x123456u; });
  ReduceBitmapToPalette(two);
  ASSERT_EQ(two.PixelBits(), 1);
  EXPECT_EQ(two.Palette[0], (TPaletteEntry{0x00, 0xFF, 0x00}));  // ascending: 0x00FF00 < 0x123456
  EXPECT_EQ(two.Palette[1], (TPaletteEntry{0x12, 0x34, 0x56}));
  EXPECT_EQ(two.PixelColor(1, 2), 0x00FF00u);
  EXPECT_EQ(two.PixelColor(4, 0), 0x123456u);

  TBitmap sixteen = Colours(16, 1, [](int32_t x, int32_t) { return static_cast<uint32_t>(x * 0x0F0F0F); });
  ReduceBitmapToPalette(sixteen);
  EXPECT_EQ(sixteen.PixelBits(), 4);
  TBitmap many = Colours(20, 13, [](int32_t x, int32_t y) { return static_cast<uint32_t>(y * 20 + x); });
  ReduceBitmapToPalette(many);
  EXPECT_EQ(many.PixelBits(), 24) << "more than 256 colours stay 24-bit";
  for (int32_t y = 0; y < 13; ++y)
    for (int32_t x = 0; x < 20; ++x) ASSERT_EQ(many.PixelColor(x, y), static_cast<uint32_t>(y * 20 + x));
  TBitmap exactly = Colours(16, 16, [](int32_t x, int32_t y) { return static_cast<uint32_t>(y * 16 + x) * 3; });
  ReduceBitmapToPalette(exactly);
  EXPECT_EQ(exactly.PixelBits(), 8);
  EXPECT_EQ(exactly.PixelColor(15, 15), 255u * 3);
}

TEST(ColorReduction, TransparentColourBecomesWhiteAndEbooksGetEightBits) {
  TBitmap picture = Colours(3, 1, [](int32_t x, int32_t) { return x == 1 ? 0x00FF00u : 0x0000FFu; });
  picture.Transparent = true;
  picture.TransparentColor = 0x00FF00;
  ReduceBitmapToPalette(picture);
  EXPECT_EQ(picture.PixelColor(1, 0), 0xFFFFFFu);
  EXPECT_EQ(picture.PixelColor(0, 0), 0x0000FFu);

  TBitmap few = Colours(3, 1, [](int32_t x, int32_t) { return 0x101010u * (x + 1); });
  EbookPaletteFlag = true;
  ReduceBitmapToPalette(few);
  EbookPaletteFlag = false;
  EXPECT_EQ(few.PixelBits(), 8);
  EXPECT_EQ(few.PixelColor(2, 0), 0x303030u);
}

TEST(ColorReduction, FrequencyPaletteAndNearestEntries) {
  // Depth 0: black and white, each pixel the nearer by |dR| + |dG| + |dB|.
  TBitmap grey = Colours(3, 1, [](int32_t x, int32_t) { return x == 0 ? 0x7F7F7Fu : x == 1 ? 0x808080u : 0x00FF80u; });
  const TBitmap bw = ReduceBitmapColors(grey, 0);
  EXPECT_EQ(bw.PixelBits(), 8);
  EXPECT_EQ(bw.PixelColor(0, 0), 0x000000u);
  EXPECT_EQ(bw.PixelColor(1, 0), 0xFFFFFFu);
  EXPECT_EQ(bw.PixelColor(2, 0), 0xFFFFFFu);
  // Depth 1: the four most frequent colours; the rest map to the nearest of them.
  TBitmap five = Colours(10, 2, [](int32_t x, int32_t y) {
    const uint32_t colours[5] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFE0101};
    return y == 1 && x == 9 ? colours[4] : colours[x % 4];
  });
  const TBitmap four = ReduceBitmapColors(five, 1);
  EXPECT_EQ(four.PixelColor(9, 1), 0xFF0000u);
  // Fewer colours than entries: the entries left over are black.
  TBitmap one = Colours(2, 2, [](int32_t, int32_t) { return 0x336699u; });
  const TBitmap reduced = ReduceBitmapColors(one, 2);
  EXPECT_EQ(reduced.Palette[0], (TPaletteEntry{0x33, 0x66, 0x99}));
  for (size_t k = 1; k < 8; ++k) EXPECT_EQ(reduced.Palette[k], TPaletteEntry{}) << k;
}

TEST(ColorReduction, OctreeKeepsAtMostTheAskedColoursAndDithersOnlyLargePalettes) {
  TBitmap photo = Colours(64, 64, [](int32_t x, int32_t y) { return static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 4) << 8 | 0x40; });
  TColorQuantizer quantizer(16);
  quantizer.AddBitmap(photo);
  EXPECT_LE(quantizer.LeafCount(), 16);
  std::vector<TPaletteEntry> table;
  quantizer.GetColorTable(table);
  EXPECT_EQ(static_cast<int32_t>(table.size()), quantizer.LeafCount());
  // Depth 3 on more than 256 colours of one blue value falls back to the octree path.
  TBitmap copy = photo;
  const TBitmap eight = ReduceBitmapColors(copy, 3);
  std::set<uint32_t> used;
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) used.insert(eight.Pixel(x, y));
  EXPECT_LE(used.size(), 16u);
  // Without dithering equal colours get equal indexes; with it a flat colour between two
  // palette entries mixes them.
  TColorLookup lookup({{0, 0, 0}, {255, 255, 255}});
  TDitherer plain(8, true, lookup);
  TDitherer mixed(8, false, lookup);
  std::set<int32_t> plainIndexes, mixedIndexes;
  for (int32_t x = 0; x < 8; ++x) {
    plainIndexes.insert(plain.Dither(128, 128, 128));
    mixedIndexes.insert(mixed.Dither(128, 128, 128));
  }
  EXPECT_EQ(plainIndexes.size(), 1u);
  EXPECT_EQ(mixedIndexes.size(), 2u);
  mixed.NextLine();
  EXPECT_EQ(mixed.Direction(), -1);
  EXPECT_EQ(mixed.Column(), 7);
}

TEST(ColorReduction, ProgressCountsRowsOfEveryPass) {
  // Each case: the depth, a picture of 4 x 5 pixels and the rows reported in order. The frequency
  // path counts then maps (rows 1..10); the octree path maps once (1..5); a frequency count that
  // finds too many shades of one blue value starts again on the octree path.
  struct TCase {
    int32_t Depth;
    std::function<uint32_t(int32_t, int32_t)> Colour;
    std::vector<int32_t> Rows;
  };
  const std::vector<TCase> cases = {
      {1, [](int32_t x, int32_t y) { return static_cast<uint32_t>((x + y) % 3) * 0x404040u; }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {5, [](int32_t x, int32_t y) { return static_cast<uint32_t>(x * 5 + y) * 0x030303u; }, {1, 2, 3, 4, 5}},
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.Depth);
    TBitmap picture = Colours(4, 5, each.Colour);
    std::vector<int32_t> rows;
    ReduceBitmapColors(picture, each.Depth, [&rows](int32_t done) { rows.push_back(done); });
    EXPECT_EQ(rows, each.Rows);
  }
  // 400 colours with one blue value: the counting of the frequency path gives up in its second row.
  TBitmap shades = Colours(200, 2, [](int32_t x, int32_t y) { return static_cast<uint32_t>((y * 200 + x) << 8); });
  std::vector<int32_t> rows;
  ReduceBitmapColors(shades, 2, [&rows](int32_t done) { rows.push_back(done); });
  EXPECT_EQ(rows, (std::vector<int32_t>{1, 1, 2}));
}

TEST(ColorReduction, LookupCacheAnswersTheNearestEntryForTheWholeCell) {
  TColorLookup lookup({{10, 10, 10}, {200, 0, 0}, {10, 10, 10}});
  int32_t r, g, b;
  EXPECT_EQ(lookup.Lookup(10, 10, 10, r, g, b), 0);
  EXPECT_EQ(lookup.Lookup(190, 5, 5, r, g, b), 1);
  EXPECT_EQ(r, 200);
  // 191 falls in the same 5-5-5 cell as 190 and shares its answer.
  EXPECT_EQ(lookup.Lookup(191, 5, 5, r, g, b), 1);
}

TEST(PictureConversions, RotateLeftTurnsEveryDepth) {
  for (const int bits : {1, 4, 8, 24}) {
    TBitmap bitmap = RandomBitmap(3, 2, bits, 3u + bits);
    const TBitmap old = bitmap;
    RotateBitmapLeft(bitmap);
    ASSERT_EQ(bitmap.Width(), 2);
    ASSERT_EQ(bitmap.Height(), 3);
    EXPECT_EQ(bitmap.PixelBits(), bits);
    EXPECT_EQ(bitmap.Palette, old.Palette);
    // The top row holds the old right column.
    EXPECT_EQ(bitmap.Pixel(0, 0), old.Pixel(2, 0)) << bits;
    EXPECT_EQ(bitmap.Pixel(1, 0), old.Pixel(2, 1)) << bits;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(bitmap.Pixel(y, 2 - x), old.Pixel(x, y)) << bits;
  }
  EXPECT_EQ(ColorToDibPixel(0x00112233u), 0x00332211u);
}
