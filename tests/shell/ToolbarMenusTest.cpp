/*
 * Checks the item lists behind two toolbar menus: conversions between keyboard layouts, and column
 * presets for a section. The builders return plain data that is read here item by item; a preset
 * is then also applied to a section format, and the result is read back from there.
 */
#include "shell/toolbars/ToolbarMenus.h"

#include "document/Section.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(ToolbarMenus, LayoutConversionsInGroups) {
  const std::vector<TDropDownItem> items = LayoutConversionItems({"English", "German", "Russian"}, 1);
  // Tag packs the pair as source index * 256 + target index, so Russian (2) to German (1) is 2 *
  // 256 + 1 = 513. With layout 1 active, the default is the conversion from it to layout 0, tag
  // 256.
  const struct {
    const char* caption;
    int32_t tag;
    bool separator, isDefault;
  } expected[] = {
      {"English >>> German", 1, false, false},   {"English >>> Russian", 2, false, false}, {"", 0, true, false},
      {"German >>> English", 256, false, true},  {"German >>> Russian", 258, false, false}, {"", 0, true, false},
      {"Russian >>> English", 512, false, false}, {"Russian >>> German", 513, false, false},
  };
  ASSERT_EQ(items.size(), std::size(expected));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].Caption, expected[i].caption) << i;
    EXPECT_EQ(items[i].Tag, expected[i].tag) << i;
    EXPECT_EQ(items[i].Separator, expected[i].separator) << i;
    EXPECT_EQ(items[i].Default, expected[i].isDefault) << i;
    EXPECT_FALSE(items[i].ColumnBreak) << i;
  }
  // The first layout active: the default converts to the last one.
  const std::vector<TDropDownItem> first = LayoutConversionItems({"English", "German", "Russian"}, 0);
  EXPECT_TRUE(first[1].Default);
  EXPECT_EQ(first[1].Tag, 2);
  // Two layouts: no separator; one layout: nothing (the menu then shows "(Empty)").
  const std::vector<TDropDownItem> two = LayoutConversionItems({"English", "German"}, 0);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_FALSE(two[0].Separator || two[1].Separator);
  EXPECT_TRUE(LayoutConversionItems({"English"}, 0).empty());
  EXPECT_TRUE(LayoutConversionItems({}, 0).empty());
}

TEST(ToolbarMenus, LongConversionListBreaksIntoColumns) {
  // Six layouts give six groups of five conversions with a separator between groups. F's group
  // starts after 25 conversions and 5 separators, 30 items; E's starts after 24, which is not yet
  // enough for a break.
  const std::vector<TDropDownItem> items = LayoutConversionItems({"A", "B", "C", "D", "E", "F"}, 0);
  ASSERT_EQ(items.size(), 35u);  // 30 conversions, 5 separators
  std::vector<int32_t> breaks;
  for (const TDropDownItem& item : items)
    if (item.ColumnBreak) breaks.push_back(item.Tag);
  // After F >>> A more than 25 items stand in the first column.
  EXPECT_EQ(breaks, std::vector<int32_t>{1 + 256 * 5});
}

}  // namespace

namespace {

TEST(ColumnPresets, EightLayoutsInTwoMenuColumnsWithTheUnequalOnesFittingTheText) {
  const std::vector<TColumnPreset> presets = ColumnPresets(8640);
  ASSERT_EQ(presets.size(), 8u);
  // The order runs down the first menu column and then the second, which is why the break sits on
  // index 4 and the two unequal presets close the columns at 3 and 7.
  const char* captions[] = {"1 column", "3 columns", "5 columns", "Left", "2 columns", "4 columns", "6 columns", "Right"};
  const int32_t counts[] = {1, 3, 5, 2, 2, 4, 6, 2};
  for (size_t i = 0; i < presets.size(); ++i) {
    EXPECT_EQ(presets[i].Caption, captions[i]);
    EXPECT_EQ(presets[i].Count, counts[i]) << i;
    EXPECT_EQ(presets[i].Spacing, 720);
    EXPECT_EQ(presets[i].ColumnBreak, i == 4) << i;
    EXPECT_EQ(presets[i].EqualWidth, i != 3 && i != 7) << i;
  }
  // 8640 less the spacing: a third and two thirds.
  EXPECT_EQ(presets[3].Widths[0], 2640);
  // 8640 - 720 leaves 7920, so the narrow column gets 2640 and the wide one 5280; Right mirrors
  // Left.
  EXPECT_EQ(presets[3].Widths[1], 5280);
  EXPECT_EQ(presets[7].Widths[0], 5280);
  EXPECT_EQ(presets[7].Widths[1], 2640);

  TSectFormat format;
  ApplyColumnPreset(presets[7], format);
  EXPECT_EQ(format.ColumnCount, 2);
  EXPECT_EQ(format.EqualWidths, 0);
  EXPECT_EQ(format.Columns[0].Width, 5280);
  EXPECT_EQ(format.Columns[0].SpaceAfter, 720);
  EXPECT_EQ(format.Columns[1].Width, 2640);
  // The format still holds the unequal preset, so applying an equal one must set EqualWidths back
  // to 1 as well as change the count.
  ApplyColumnPreset(presets[1], format);
  EXPECT_EQ(format.ColumnCount, 3);
  EXPECT_EQ(format.EqualWidths, 1);
}

}  // namespace
