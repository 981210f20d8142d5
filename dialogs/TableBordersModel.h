#pragma once
// The Borders and Shading pages of the "Table Properties" dialog: which borders the cells acted
// on have (six categories: the four outer sides and the inside lines of the set), the sample
// table that shows them, the bands of the sample a click turns on or off, the four presets and
// the cell shading. Borders are changed on the dialog's row copies, always on both sides of an
// edge, so that a border never stays half drawn.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/TablePropsModel.h"

class TDoc;

// Border categories, as bits of a set.
enum TBorderCategory : int32_t {
  bcOuterLeft = 0,
  bcOuterTop = 1,
  bcOuterRight = 2,
  bcOuterBottom = 3,
  bcInsideHorizontal = 4,
  bcInsideVertical = 5,
};
inline constexpr uint32_t kOuterBorders = 0x0F;
inline constexpr uint32_t kInsideBorders = 0x30;
inline constexpr uint32_t kAllBorders = 0x3F;
// A category no cell has: unset; cells that differ: mixed.
inline constexpr int32_t kBorderUnset = -1;
inline constexpr int32_t kBorderMixed = static_cast<int32_t>(0x80000000u);
inline constexpr int32_t kNoHotBorder = 255;
inline constexpr int32_t kSingleBorder = 1;

// The neighbours of one cell within a list of cells: a set of sides (bit 0 left, 1 top, 2 right,
// 3 bottom) and, per side, the indexes of the neighbouring cells in that list.
struct TCellNeighbors {
  uint32_t Sides = 0;
  std::array<std::vector<int32_t>, 4> Lists;
  void Add(int32_t side, int32_t index);
  bool Has(int32_t side) const { return (Sides >> side) & 1; }
};

// A rectangle of the sample, in pixels; right and bottom outside.
struct TSampleRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(int32_t x, int32_t y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
};
using THotRects = std::array<TSampleRect, 6>;

// The choices of the two "Modify ... of:" boxes.
struct TScopeItem {
  int32_t Code = 0;  // 0 the selected cells, 1 the whole table
  std::string Text;
};

class TTableBordersModel {
public:
  explicit TTableBordersModel(TTablePropsModel& table);

  // The codes the two boxes show; the codes of the last confirmed dialog of the run.
  int32_t BorderScope = 0;
  int32_t ShadingScope = 0;
  static int32_t& RememberedBorderScope();
  static int32_t& RememberedShadingScope();
  // What OK keeps for the next dialog of the run.
  void Remember() const;

  // The items of both boxes: "selected cells" (with a selection) or "current cell", unless the
  // whole table is selected or only row-end marks are; then "whole table". A code no longer
  // offered falls back to the first item's.
  std::vector<TScopeItem> ScopeItems();
  void Refresh();

  // Neighbours of every cell of the list among the others of the list; covered cells of
  // vertical merges have none and are nobody's.
  std::vector<TCellNeighbors> FindNeighbors(const std::vector<TCellRef>& cells) const;
  // The cells acted on by the Borders box (for changing, with the cells merges cover).
  std::vector<TCellRef> BorderCells(bool continuations);

  // The categories in remove lose their borders, those in add gain single ones.
  void ChangeBorders(uint32_t remove, uint32_t add);
  // 0 remove all, 1 inside only, 2 outside only, 3 all.
  void ApplyPreset(int32_t index);
  // A click on a category's band: a single border goes, anything else becomes single.
  void ClickBand(int32_t category);

  // The sample: the aggregate of each category and the sample's rows and columns (1 or 2).
  void Aggregate();
  int32_t Category(int32_t category) const { return FCategories[static_cast<size_t>(category)]; }
  int32_t SampleRows() const { return FRows; }
  int32_t SampleColumns() const { return FColumns; }
  // 0 one cell, 1 two rows, 2 two columns, 3 two by two.
  int32_t SampleShape() const { return (FRows == 2 ? 1 : 0) + (FColumns == 2 ? 2 : 0); }
  // The picture each preset button shows for the shape; 0 for a hidden button.
  std::array<int32_t, 4> PresetPictures() const;
  // Fills a new document with the sample table: the page widthTwips wide with margins of
  // marginTwips, rows exactly rowHeightTwips high, the borders of the categories (mixed ones
  // with the mixed style, which painting shows as a grey band).
  void BuildSample(TDoc& sample, int32_t widthTwips, int32_t marginTwips, int32_t rowHeightTwips) const;

  // The bands over the sample whose cells span table (pixels).
  static THotRects HotRects(const TSampleRect& table, int32_t rows, int32_t columns);
  // The category under the point: the current one while the point stays within its band grown
  // by a pixel, else the first band that holds it; kNoHotBorder for none.
  static int32_t HotBorderAt(const THotRects& rects, int32_t current, int32_t x, int32_t y);

  // The shading the cells of the Shading box share; kBorderMixed when they differ.
  int32_t CommonShading();
  // Shades the cells of the Shading box (kAutoColor: none). A row colour first goes into the
  // row's cells without a colour of their own, so that they keep looking as they did.
  void Shade(int32_t colour);

private:
  // The style of a cell's side for the sample: its own border, else the first neighbour's
  // opposite one; any line counts as single.
  int32_t SideStyle(const std::vector<TCellRef>& whole, const std::vector<TCellNeighbors>& wholeNeighbors,
                    int32_t index, int32_t side) const;

  TTablePropsModel& FTable;
  std::array<int32_t, 6> FCategories{kBorderUnset, kBorderUnset, kBorderUnset, kBorderUnset, kBorderUnset, kBorderUnset};
  int32_t FRows = 1;
  int32_t FColumns = 1;
};
