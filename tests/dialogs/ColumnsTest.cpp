// The choices of the columns dialog: presets for the text width, the count that equalises when
// it grows and keeps widths when it shrinks, widths that move the spacing while the columns are
// equal, the rows and scroll bar over many columns, and mixed sections.
#include <gtest/gtest.h>

#include "core/Types.h"
#include "dialogs/Columns.h"

namespace {

TPageParams Letter() {
  TPageParams page;
  InitPageParams(page);  // 12240 wide, 1800 margins: 8640 of text
  return page;
}

TSectFormat Custom(int32_t count, std::initializer_list<std::pair<int32_t, int32_t>> columns) {
  TSectFormat format;
  format.ColumnCount = count;
  format.EqualWidths = 0;
  int k = 0;
  for (const auto& [width, spacing] : columns) {
    format.Columns[k].Width = width;
    format.Columns[k].SpaceAfter = spacing;
    ++k;
  }
  return format;
}

TEST(ColumnsChoice, PresetsFitTheTextWidthAndKeepTheLineBetween) {
  const auto presets = ColumnDialogPresets(8640);
  EXPECT_EQ(presets[0].ColumnCount, 1);
  EXPECT_EQ(presets[2].ColumnCount, 3);
  EXPECT_EQ(presets[2].Spacing, 720);
  // Left: a third of the rest first; right: two thirds first.
  EXPECT_EQ(presets[3].Columns[0].Width, 2640);
  EXPECT_EQ(presets[3].Columns[1].Width, 5280);
  EXPECT_EQ(presets[4].Columns[0].Width, 5280);
  EXPECT_EQ(presets[4].Columns[0].SpaceAfter, 720);

  TSectFormat format;
  format.LineBetween = 1;
  format.BreakKind = sbContinuous;
  TColumnsChoice choice(format, Letter());
  EXPECT_EQ(choice.PresetShown(), 0);
  choice.ApplyPreset(3);
  EXPECT_EQ(choice.PresetShown(), 3);
  EXPECT_EQ(choice.Format.LineBetween, 1);
  EXPECT_EQ(choice.Format.BreakKind, sbContinuous);
  EXPECT_EQ(choice.Row(0).Width, 2640);
  EXPECT_EQ(choice.Row(1).Width, 5280);
}

TEST(ColumnsChoice, GrowingTheCountEqualisesAndShrinkingKeepsTheWidths) {
  TColumnsChoice choice(Custom(2, {{2000, 600}, {6040, 0}}), Letter());
  choice.SetCount(3);
  EXPECT_EQ(choice.Count(), 3);
  EXPECT_FALSE(choice.EqualWidths());
  // (8640 - 2 * 720) / 3 each.
  for (int row = 0; row < 3; ++row) EXPECT_EQ(choice.Row(row).Width, 2400) << row;
  EXPECT_EQ(choice.Row(0).Spacing, 720);
  choice.SetCount(2);
  EXPECT_EQ(choice.Row(0).Width, 2400);
  EXPECT_EQ(choice.Row(1).Width, 2400);
  EXPECT_FALSE(choice.Row(2).Shown);
  // One column is the first preset.
  choice.SetCount(1);
  EXPECT_EQ(choice.PresetShown(), 0);
  EXPECT_EQ(choice.Row(0).Width, 8640);
  EXPECT_FALSE(choice.Row(0).WidthEnabled);
  EXPECT_FALSE(choice.Row(0).SpacingShown);
}

TEST(ColumnsChoice, WithEqualWidthsTheFirstRowsWidthMovesTheSpacing) {
  TSectFormat format;
  format.ColumnCount = 3;
  format.EqualWidths = 1;
  format.Spacing = 720;
  TColumnsChoice choice(format, Letter());
  EXPECT_TRUE(choice.Row(0).WidthEnabled);
  EXPECT_FALSE(choice.Row(1).WidthEnabled);
  EXPECT_FALSE(choice.Row(1).SpacingEnabled);
  EXPECT_FALSE(choice.Row(2).SpacingShown);
  choice.SetWidth(0, 2600);
  EXPECT_EQ(choice.Format.Spacing, (8640 - 3 * 2600) / 2);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(choice.Row(row).Width, 2600) << row;
  choice.SetSpacing(0, 300);
  EXPECT_EQ(choice.Format.Spacing, 300);
  // Unequal from here on: each row its own column.
  choice.SetEqualWidths(0);
  choice.SetWidth(1, 1000);
  EXPECT_EQ(choice.Row(1).Width, 1000);
  EXPECT_EQ(choice.Row(0).Width, (8640 - 600) / 3);
}

TEST(ColumnsChoice, ManyCustomColumnsScrollAndMixedCountsHideTheRows) {
  TSectFormat format = Custom(5, {{1000, 100}, {1100, 110}, {1200, 120}, {1300, 130}, {1400, 0}});
  TColumnsChoice choice(format, Letter());
  EXPECT_TRUE(choice.ScrollBarShown());
  EXPECT_TRUE(choice.ScrollBarEnabled());
  EXPECT_EQ(choice.ScrollMax(), 2);
  choice.ScrollTo(7);
  EXPECT_EQ(choice.FirstShown(), 2);
  EXPECT_EQ(choice.Row(0).Column, 2);
  EXPECT_EQ(choice.Row(2).Width, 1400);
  EXPECT_FALSE(choice.Row(2).SpacingShown);
  choice.SetSpacing(0, 222);
  EXPECT_EQ(choice.Format.Columns[2].SpaceAfter, 222);
  // Equal widths show from the first column, the bar disabled.
  choice.SetEqualWidths(1);
  EXPECT_EQ(choice.FirstShown(), 0);
  EXPECT_FALSE(choice.ScrollBarEnabled());

  TSectFormat mixed;
  mixed.ColumnCount = kUndefined;
  mixed.EqualWidths = kUndefined;
  TColumnsChoice different(mixed, Letter());
  EXPECT_TRUE(different.CountMixed());
  EXPECT_FALSE(different.ScrollBarShown());
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(different.Row(row).Shown);
  different.SetCount(2);
  EXPECT_EQ(different.Count(), 2);
  EXPECT_TRUE(different.EqualWidths());
  EXPECT_TRUE(different.Row(1).Shown);
}

}  // namespace
