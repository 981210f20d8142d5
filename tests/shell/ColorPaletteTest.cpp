#include "shell/toolbars/ColorPalette.h"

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

TEST(ColorPalette, ButtonLayout) {
  const TPaletteLayout one = PaletteLayout(41, 0);
  EXPECT_EQ(one.Size.Height, 182);
  ASSERT_EQ(one.TopButtons.size(), 1u);
  EXPECT_EQ(one.TopButtons[0], (TRect{7, 7, 167, 31}));
  ASSERT_EQ(one.Swatches.size(), 41u);
  EXPECT_EQ(one.Swatches[0], (TRect{7, 31, 27, 51}));
  EXPECT_EQ(one.Swatches[7], (TRect{147, 31, 167, 51}));
  EXPECT_EQ(one.Swatches[40], (TRect{7, 131, 27, 151}));
  // The last swatch row ends 31 pixels above the bottom, where the two buttons stand.
  EXPECT_EQ(one.MoreColors, (TRect{7, 151, 90, 175}));
  EXPECT_EQ(one.Customize, (TRect{90, 151, 173, 175}));
  const TPaletteLayout two = PaletteLayout(8, 1);
  ASSERT_EQ(two.TopButtons.size(), 2u);
  EXPECT_EQ(two.TopButtons[1], (TRect{7, 31, 167, 55}));
  EXPECT_EQ(two.Swatches[0], (TRect{7, 55, 27, 75}));
  EXPECT_EQ(two.MoreColors.Top, two.Size.Height - 31);
  EXPECT_EQ(two.Swatches.back().Bottom, two.MoreColors.Top);
}

TEST(ColorPalette, DropDownPlacement) {
  const TRect work{0, 0, 1000, 700};
  const TPaletteSize palette{174, 182};
  EXPECT_EQ(PlaceBelowButton({100, 50, 123, 72}, palette, work, false), (TPoint{100, 72}));
  EXPECT_EQ(PlaceBelowButton({100, 50, 123, 72}, palette, work, true), (TPoint{102, 72}));
  // Moved left to end inside the work area; above the button when it does not fit below.
  EXPECT_EQ(PlaceBelowButton({950, 50, 973, 72}, palette, work, false), (TPoint{826, 72}));
  EXPECT_EQ(PlaceBelowButton({100, 600, 123, 622}, palette, work, false), (TPoint{100, 418}));
  // A work area narrower than the window keeps its left edge visible.
  EXPECT_EQ(PlaceBelowButton({10, 0, 33, 22}, palette, TRect{0, 0, 100, 700}, false), (TPoint{0, 22}));
}

}  // namespace

// The palette editor: adding a listed colour selects it, deleting moves the selection to the
// same index or the new last item, the arrows are enabled only where an item can move, and a
// palette emptied of all colours is still a palette (its automatic entry).
TEST(ColorPaletteEdit, ListOperationsAndButtonStates) {
  TColorPaletteEdit edit({0xFF000000u, 0x000000, 0x0000FF, 0x00FF00});
  EXPECT_EQ(edit.Colors, (std::vector<uint32_t>{0x000000, 0x0000FF, 0x00FF00}));
  EXPECT_EQ(edit.Selected, 0);
  EXPECT_FALSE(edit.CanMoveUp());
  EXPECT_TRUE(edit.CanMoveDown());
  edit.Add(0x0000FF);
  EXPECT_EQ(edit.Selected, 1);
  EXPECT_EQ(edit.Colors.size(), 3u);
  edit.Add(0x123456);
  EXPECT_EQ(edit.Selected, 3);
  EXPECT_FALSE(edit.CanMoveDown());
  edit.MoveSelected(-1);
  EXPECT_EQ(edit.Colors, (std::vector<uint32_t>{0x000000, 0x0000FF, 0x123456, 0x00FF00}));
  EXPECT_EQ(edit.Selected, 2);
  edit.ChangeSelected(0xABCDEF);
  edit.DeleteSelected();
  EXPECT_EQ(edit.Colors, (std::vector<uint32_t>{0x000000, 0x0000FF, 0x00FF00}));
  EXPECT_EQ(edit.Selected, 2);
  edit.DeleteSelected();
  EXPECT_EQ(edit.Selected, 1);  // the last was removed: the previous item
  edit.DeleteSelected();
  edit.DeleteSelected();
  EXPECT_EQ(edit.Selected, -1);
  EXPECT_FALSE(edit.CanChange());
  EXPECT_FALSE(edit.CanDelete());
  EXPECT_EQ(edit.Result(), std::vector<uint32_t>{0xFF000000u});
  edit.RestoreDefaults({1, 2});
  EXPECT_EQ(edit.Selected, 0);
  EXPECT_EQ(edit.Result(), (std::vector<uint32_t>{0xFF000000u, 1, 2}));
}
