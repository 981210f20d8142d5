/*
 * Edits a working copy of a section's column settings and derives what the dialog rows show from
 * it. Nothing displayed is cached: `Row`, `FirstShown` and `PresetShown` recompute from `Format`
 * and the page's text width at each call. While the widths are equal, `Spacing` drives the
 * geometry; otherwise the `Columns` entries do, so switching modes has to fill those entries
 * first.
 */
#include "dialogs/Columns.h"

#include <algorithm>

#include "core/Types.h"

std::array<TSectFormat, kColumnPresets> ColumnDialogPresets(int32_t textWidth) {
  std::array<TSectFormat, kColumnPresets> presets{};
  for (int k = 0; k < kColumnPresets; ++k) {
    TSectFormat& preset = presets[static_cast<size_t>(k)];
    preset.ColumnCount = k < 3 ? k + 1 : 2;
    preset.EqualWidths = k < 3 ? 1 : 0;
    preset.Spacing = 720;
    preset.LineBetween = 0;
  }
  // For a text width of 9360 the rest is 8640, giving columns of 2880 and 5760. A text narrower
  // than the spacing gives widths of 0 instead of negative ones.
  const int32_t rest = std::max(0, textWidth - 720);
  for (int k : {3, 4}) {
    TSectFormat& preset = presets[static_cast<size_t>(k)];
    const int32_t narrow = rest / 3;
    const int32_t wide = static_cast<int32_t>(int64_t{rest} * 2 / 3);
    preset.Columns[0].Width = k == 3 ? narrow : wide;
    preset.Columns[0].SpaceAfter = 720;
    preset.Columns[1].Width = k == 3 ? wide : narrow;
  }
  return presets;
}

TColumnsChoice::TColumnsChoice(const TSectFormat& format, const TPageParams& page) : Format(format), Page(page) {}

int32_t TColumnsChoice::TextWidth() const { return std::max(0, Page.Width - Page.Left - Page.Right); }

TColumnRecord TColumnsChoice::Column(int32_t column) const {
  TColumnRecord out;
  GetColumnGeometry(Format, Page, column, out);
  return out;
}

void TColumnsChoice::ApplyPreset(int index) {
  if (index < 0 || index >= kColumnPresets) return;
  // The preset overwrites the whole of `Format`, so the two values it must not decide are saved
  // first and put back after.
  const int32_t lineBetween = Format.LineBetween;
  const int32_t breakKind = Format.BreakKind;
  Format = ColumnDialogPresets(TextWidth())[static_cast<size_t>(index)];
  Format.LineBetween = lineBetween;
  Format.BreakKind = breakKind;
  FFirst = 0;
}

// Computes from a copy flagged as equal, so `Format` can be written during the loop without
// changing the geometry still to be read.
void TColumnsChoice::EqualizeColumns() {
  TSectFormat equal = Format;
  equal.EqualWidths = 1;
  if (equal.Spacing == kUndefined) equal.Spacing = 720;
  for (int32_t k = 0; k < Count(); ++k) {
    TColumnRecord geometry;
    GetColumnGeometry(equal, Page, k, geometry);
    Format.Columns[k].Width = geometry.Width;
    Format.Columns[k].SpaceAfter = geometry.SpaceAfter;
  }
}

void TColumnsChoice::SetCount(int32_t count) {
  if (count < 1 || count > kMaxColumns) return;
  if (count == 1) {
    ApplyPreset(0);
    return;
  }
  // Must be decided before `ColumnCount` is overwritten, since `Count()` reads it.
  const bool more = CountMixed() || count > Count();
  Format.ColumnCount = count;
  if (Format.EqualWidths == kUndefined) Format.EqualWidths = 1;
  if (Format.Spacing == kUndefined) Format.Spacing = 720;
  if (more) EqualizeColumns();
}

void TColumnsChoice::SetWidth(int row, int32_t width) {
  const int32_t column = FirstShown() + row;
  if (CountMixed() || column < 0 || column >= Count()) return;
  width = std::max(0, width);
  // Three columns of 2640 in a text width of 9360 leave 1440 for two gaps, so the spacing becomes
  // 720. Columns too wide for the text give spacing 0, and a single column has no gap to divide
  // by.
  if (EqualWidths()) {
    if (Count() > 1)
      Format.Spacing = static_cast<int32_t>(std::max<int64_t>(0, int64_t{TextWidth()} - int64_t{width} * Count()) / (Count() - 1));
    return;
  }
  Format.Columns[column].Width = width;
}

void TColumnsChoice::SetSpacing(int row, int32_t spacing) {
  const int32_t column = FirstShown() + row;
  if (CountMixed() || column < 0 || column >= Count()) return;
  spacing = std::max(0, spacing);
  if (EqualWidths())
    Format.Spacing = spacing;
  else
    Format.Columns[column].SpaceAfter = spacing;
}

void TColumnsChoice::SetEqualWidths(int32_t equal) {
  // Runs while the old flag is still set; a mixed flag counts as a switch too. Widths that are
  // already individual are kept.
  if (equal == 0 && Format.EqualWidths != 0) EqualizeColumns();
  Format.EqualWidths = equal;
}

// `ScrollTo` stores its value unchecked, so the clamp here keeps the position valid after the
// count has shrunk.
int32_t TColumnsChoice::FirstShown() const {
  if (EqualWidths()) return 0;
  return std::clamp(FFirst, 0, ScrollMax());
}

TColumnsChoice::TRow TColumnsChoice::Row(int row) const {
  TRow shown;
  if (CountMixed()) return shown;
  const int32_t count = Count();
  const int32_t column = FirstShown() + row;
  if (row < 0 || row >= kColumnRows || column >= count) return shown;
  const TColumnRecord geometry = Column(column);
  shown.Shown = true;
  shown.Column = column;
  shown.Width = count == 1 ? TextWidth() : geometry.Width;
  shown.Spacing = geometry.SpaceAfter;
  // With equal widths only the first column can be edited, as its values stand for all of them.
  shown.WidthEnabled = count > 1 && !(column > 0 && EqualWidths());
  shown.SpacingShown = column < count - 1;
  shown.SpacingEnabled = !(column > 0 && EqualWidths());
  return shown;
}

int TColumnsChoice::PresetShown() const {
  const std::array<TSectFormat, kColumnPresets> presets = ColumnDialogPresets(TextWidth());
  for (int k = 0; k < kColumnPresets; ++k)
    if (SameColumnSettings(presets[static_cast<size_t>(k)], Format)) return k;
  return -1;
}
