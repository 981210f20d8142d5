#pragma once
// The choices of the "Columns" dialog: a working copy of the section format common to the
// chosen sections (kUndefined where they differ), the five preset layouts, and what the three
// rows of column widths and spacings show for the first column shown.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/Types.h"
#include "document/Section.h"

inline constexpr int kColumnPresets = 5;
inline constexpr std::array<const char*, kColumnPresets> kColumnPresetCaptions = {"&One", "T&wo", "&Three", "&Left",
                                                                                  "&Right"};
inline constexpr int kColumnRows = 3;

// The preset layouts for a text width: one, two and three equal columns 720 twips apart, and two
// columns 720 apart whose left (or right) one takes a third of the rest.
std::array<TSectFormat, kColumnPresets> ColumnDialogPresets(int32_t textWidth);

class TColumnsChoice {
public:
  // page: the parameters of the caret's page, whose text width the columns fill.
  TColumnsChoice(const TSectFormat& format, const TPageParams& page);

  TSectFormat Format;
  TPageParams Page;

  bool CountMixed() const { return Format.ColumnCount == kUndefined; }
  int32_t Count() const { return ColumnCountOf(Format); }
  bool EqualWidths() const { return Format.EqualWidths != 0 && Format.EqualWidths != kUndefined; }
  int32_t TextWidth() const;
  // Geometry width and spacing after a column.
  TColumnRecord Column(int32_t column) const;

  // A preset's layout; the working line-between value stays.
  void ApplyPreset(int index);
  // 1 is the "&One" preset; more than before equalises every column; fewer only sets the count.
  void SetCount(int32_t count);
  // Row r's width: with equal widths the spacing follows so that the columns fill the text width.
  void SetWidth(int row, int32_t width);
  void SetSpacing(int row, int32_t spacing);
  // 1, 0 or kUndefined. Switching equal widths off starts the individual widths from the equal
  // layout.
  void SetEqualWidths(int32_t equal);
  void SetLineBetween(int32_t lineBetween) { Format.LineBetween = lineBetween; }
  // Each entry takes the equal-width geometry; the equal flag itself is left alone.
  void EqualizeColumns();

  // The first column of the three rows: 0 with equal widths, else the scroll position, within
  // 0..count - 3.
  int32_t FirstShown() const;
  void ScrollTo(int32_t first) { FFirst = first; }
  bool ScrollBarShown() const { return !CountMixed() && Count() > kColumnRows; }
  bool ScrollBarEnabled() const { return ScrollBarShown() && !EqualWidths(); }
  int32_t ScrollMax() const { return CountMixed() ? 0 : std::max(0, Count() - kColumnRows); }

  struct TRow {
    bool Shown = false;
    int32_t Column = 0;  // 0-based; the label shows Column + 1
    int32_t Width = 0;
    int32_t Spacing = 0;
    bool WidthEnabled = false;
    bool SpacingShown = false;
    bool SpacingEnabled = false;
  };
  TRow Row(int row) const;
  // The preset the working layout equals, -1 when none.
  int PresetShown() const;

private:
  int32_t FFirst = 0;
};
