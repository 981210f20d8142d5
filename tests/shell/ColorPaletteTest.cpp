#include "shell/ColorPalette.h"

#include <gtest/gtest.h>

#include "core/Colors.h"
#include "core/Types.h"

namespace {

std::vector<uint32_t> DefaultPalette() {
  std::vector<uint32_t> palette = {kAutoColor};
  for (const int32_t color : PaletteColorValues) palette.push_back(static_cast<uint32_t>(color));
  return palette;
}

const std::array<uint32_t, 2> kTop = {kAutoColor, 0xFE000000u};

TEST(ColorPalette, SwatchesAndSize) {
  const std::vector<uint32_t> palette = DefaultPalette();
  std::vector<uint32_t> swatches = PaletteSwatchColors(palette, 0, 0x0000FF, kTop, 0);
  EXPECT_EQ(swatches.size(), 40u);
  EXPECT_EQ(PaletteSize(40, 0).Height, 162);
  // A current colour found nowhere is appended: 41 swatches, six rows.
  swatches = PaletteSwatchColors(palette, 0, 0x123456, kTop, 0);
  ASSERT_EQ(swatches.size(), 41u);
  EXPECT_EQ(swatches.back(), 0x123456u);
  EXPECT_EQ(PaletteSize(41, 0).Height, 182);
  EXPECT_EQ(PaletteSize(41, 0).Width, 174);
  EXPECT_EQ(PaletteSize(41, 1).Height, 206);
  // ...or replaces the last swatch when the palette shows at most that many.
  swatches = PaletteSwatchColors(palette, 16, 0x123456, kTop, 0);
  ASSERT_EQ(swatches.size(), 16u);
  EXPECT_EQ(swatches.back(), 0x123456u);
  EXPECT_EQ(swatches[14], palette[15]);
  // Top values, undefined and an empty palette add nothing.
  EXPECT_EQ(PaletteSwatchColors(palette, 0, kAutoColor, kTop, 0).size(), 40u);
  EXPECT_EQ(PaletteSwatchColors(palette, 0, 0xFE000000u, kTop, 1).size(), 40u);
  EXPECT_EQ(PaletteSwatchColors(palette, 0, 0xFE000000u, kTop, 0).size(), 41u);
  EXPECT_EQ(PaletteSwatchColors(palette, 0, static_cast<uint32_t>(kUndefined), kTop, 0).size(), 40u);
  EXPECT_TRUE(PaletteSwatchColors({kAutoColor}, 0, static_cast<uint32_t>(kUndefined), kTop, 0).empty());
  EXPECT_EQ(PaletteSwatchColors({}, 0, 0x00FF00, kTop, 0), std::vector<uint32_t>{0x00FF00});
  EXPECT_EQ(PaletteSize(0, 0).Height, 62);
}

TEST(ColorPalette, BalanceColumns) {
  const struct {
    int32_t items, below, above, height;
    std::vector<int32_t> breaks;
  } cases[] = {
      {10, 506, 100, 20, {}},                 // 25 fit: one column
      {30, 506, 100, 20, {15}},               // two columns of 15
      {51, 100, 506, 20, {17, 34}},           // the room above counts too
      {5, 20, 10, 20, {1, 2, 3, 4}},          // not one item fits: one item per column
      {5, 0, 0, 20, {1, 2, 3, 4}},
      {3, 506, 506, 0, {}},                   // no item height
      {0, 506, 506, 20, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BalanceColumns(c.items, c.below, c.above, 6, c.height), c.breaks) << c.items << " " << c.below;
}

}  // namespace
