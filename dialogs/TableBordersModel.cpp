/*
 * Reads and changes the borders and shading of table cells on the row copies held by a
 * TTablePropsModel. Border work starts in FindNeighbors, which tells edges shared within a list of
 * cells from edges on its rim. ChangeBorders writes styles to the chosen edges and ends with
 * Aggregate, which folds the borders into six categories and a sample of one or two rows and
 * columns. ClickBand, PresetPictures and BuildSample read that stored result, so Aggregate has to
 * run again whenever the scope or the borders change.
 */
#include "dialogs/TableBordersModel.h"

#include <algorithm>
#include <set>

#include "core/Types.h"
#include "document/Doc.h"
#include "document/Section.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Selection.h"
#include "editing/TableFormats.h"
#include "editing/TableQueries.h"

namespace {

constexpr int32_t kNone = kNoBorder;
constexpr int32_t kAuto = static_cast<int32_t>(kAutoColor);
// A border turned on where the record had no width gets the width of a new table's borders.
constexpr int32_t kNewBorderWidth = 10;
// Half the thickness of a clickable band: a line at x = 100 gets the band from 97 up to, but not
// including, 103.
constexpr int32_t kBandHalf = 3;

// Sides run left 0, top 1, right 2, bottom 3, so two steps on is the facing side: bottom gives (3
// + 2) % 4 = 1, top.
int32_t Opposite(int32_t side) { return (side + 2) % 4; }

// A binary search, so the list must be sorted in the order of TCellRef. A cell that is not in the
// list gives -1, which callers test before indexing.
int32_t IndexOf(const std::vector<TCellRef>& cells, const TCellRef& cell) {
  const auto found = std::lower_bound(cells.begin(), cells.end(), cell);
  return found != cells.end() && *found == cell ? static_cast<int32_t>(found - cells.begin()) : -1;
}

// Turning a border off leaves its width alone, so turning it on again brings the former width
// back; only a width of zero or less is replaced.
void SetStyle(TTableBorder& border, int32_t style) {
  border.Style = style;
  if (style != kNone && border.Width <= 0) border.Width = kNewBorderWidth;
}

}  // namespace

// Keeps the two fields in step: a side's bit is set exactly when its list has an entry.
void TCellNeighbors::Add(int32_t side, int32_t index) {
  Sides |= 1u << side;
  Lists[static_cast<size_t>(side)].push_back(index);
}

// A cell selection drops both remembered scopes, so the dialog opens on the selected cells.
// Refresh comes last because it checks the loaded codes against the items on offer and then
// aggregates by them.
TTableBordersModel::TTableBordersModel(TTablePropsModel& table) : FTable(table) {
  TDoc& doc = FTable.Doc();
  if (doc.Edit.HasSelection() && IsCellSelection(doc, doc.Edit.Selection))
    RememberedBorderScope() = RememberedShadingScope() = 0;
  BorderScope = RememberedBorderScope();
  ShadingScope = RememberedShadingScope();
  Refresh();
}

// One value for the whole run, shared by all models and handed out by reference so that the
// constructor and Remember can write it.
int32_t& TTableBordersModel::RememberedBorderScope() {
  static int32_t code = 0;
  return code;
}

int32_t& TTableBordersModel::RememberedShadingScope() {
  static int32_t code = 0;
  return code;
}

void TTableBordersModel::Remember() const {
  RememberedBorderScope() = BorderScope;
  RememberedShadingScope() = ShadingScope;
}

std::vector<TScopeItem> TTableBordersModel::ScopeItems() {
  TDoc& doc = FTable.Doc();
  const bool selection = doc.Edit.HasSelection();
  // Without a selection, a caret in a row-end paragraph stands in no cell, so only the whole table
  // is offered.
  const bool wholeOnly = GetTableSelType(doc) == tsTable || SelectionOnRowEndsOnly(doc) ||
                         (!selection && doc.IsRowEndPar(doc.Edit.Caret.Par));
  std::vector<TScopeItem> items;
  if (!wholeOnly) items.push_back({0, selection ? "selected cells" : "current cell"});
  items.push_back({1, "whole table"});
  return items;
}

void TTableBordersModel::Refresh() {
  const std::vector<TScopeItem> items = ScopeItems();
  auto offered = [&items](int32_t code) {
    return std::any_of(items.begin(), items.end(), [code](const TScopeItem& item) { return item.Code == code; });
  };
  // front() is valid because ScopeItems adds the whole table in every case.
  if (!offered(BorderScope)) BorderScope = items.front().Code;
  if (!offered(ShadingScope)) ShadingScope = items.front().Code;
  Aggregate();
}

// Works in two passes: the first finds each cell's left and right edges and the rows it spans, the
// second compares cells that lie in the same or adjoining rows. The indexes in the result refer to
// the list passed in, so results for different lists cannot be mixed.
std::vector<TCellNeighbors> TTableBordersModel::FindNeighbors(const std::vector<TCellRef>& cells) const {
  const int32_t count = static_cast<int32_t>(cells.size());
  struct TExtent {
    int32_t Left = 0, Right = 0, First = 0, Last = 0;
    bool Covered = false;
  };
  const std::vector<TTableRowFormat>& rows = FTable.Copies();
  const int32_t rowCount = static_cast<int32_t>(rows.size());
  // Cells of different rows are matched by their right boundary, not by index, because rows may be
  // divided differently. Gives nullptr when no cell of the row ends there.
  auto cellWithRight = [&rows](int32_t r, int32_t right) -> const TTableCell* {
    const TTableRowFormat& row = rows[static_cast<size_t>(r)];
    for (int32_t c = 0; c < std::clamp(row.CellCount, 0, kMaxTableCells); ++c)
      if (CellBoundariesMatch(row.Cells[c].RightBoundary, right)) return &row.Cells[c];
    return nullptr;
  };
  std::vector<TExtent> extents(static_cast<size_t>(count));
  // The cells found in each row, so that the second pass looks at nearby rows instead of at every
  // pair.
  std::vector<std::vector<int32_t>> byRow(static_cast<size_t>(rowCount));
  for (int32_t i = 0; i < count; ++i) {
    const TCellRef& ref = cells[static_cast<size_t>(i)];
    const TTableRowFormat& row = rows[static_cast<size_t>(ref.Row)];
    TExtent& e = extents[static_cast<size_t>(i)];
    e.Left = TTablePropsModel::CellLeft(row, ref.Cell);
    e.Right = row.Cells[ref.Cell].RightBoundary;
    e.Covered = FTable.IsContinuation(ref);
    // The rows a merged cell spans: up to the merge's first cell, down over its continuations.
    e.First = e.Last = ref.Row;
    if (row.Cells[ref.Cell].Merged) {
      const TTableCell* current = &row.Cells[ref.Cell];
      while (e.First > 0 && current->Merged && !current->MergeStart) {
        const TTableCell* above = cellWithRight(e.First - 1, e.Right);
        if (!above || !above->Merged) break;
        --e.First;
        current = above;
      }
      // A cell that starts a merge of its own ends this one. A merge starting in row 1 with
      // continuations in rows 2 and 3 gets First = 1 and Last = 3.
      while (e.Last + 1 < rowCount) {
        const TTableCell* below = cellWithRight(e.Last + 1, e.Right);
        if (!below || !below->Merged || below->MergeStart) break;
        ++e.Last;
      }
    }
    // Covered cells are left out of byRow, so they never turn up as candidates below.
    if (e.Covered) continue;
    for (int32_t r = e.First; r <= e.Last; ++r) byRow[static_cast<size_t>(r)].push_back(i);
  }

  std::vector<TCellNeighbors> result(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const TExtent& me = extents[static_cast<size_t>(i)];
    if (me.Covered) continue;
    // A cell spanning several rows stands in several byRow entries; the set keeps it from being
    // added twice as a neighbour.
    std::set<int32_t> candidates;
    for (int32_t r = std::max(0, me.First - 1); r <= std::min(rowCount - 1, me.Last + 1); ++r)
      candidates.insert(byRow[static_cast<size_t>(r)].begin(), byRow[static_cast<size_t>(r)].end());
    TCellNeighbors& out = result[static_cast<size_t>(i)];
    for (int32_t j : candidates) {
      if (j == i) continue;
      const TExtent& other = extents[static_cast<size_t>(j)];
      // Left and right neighbours need at least one row in common as well as a matching boundary,
      // so a tall merged cell can have several on one side.
      if (other.First <= me.Last && me.First <= other.Last) {
        if (CellBoundariesMatch(other.Right, me.Left))
          out.Add(0, j);
        else if (CellBoundariesMatch(other.Left, me.Right))
          out.Add(2, j);
      }
      // Columns overlap by more than the boundary tolerance: cells whose edges only meet do not.
      if (std::min(me.Right, other.Right) - std::max(me.Left, other.Left) > kCellBoundaryTolerance) {
        // The other cell must end in the row just above or begin in the row just below. A wide
        // cell above two narrow ones is the top neighbour of both.
        if (other.Last == me.First - 1)
          out.Add(1, j);
        else if (other.First == me.Last + 1)
          out.Add(3, j);
      }
    }
  }
  return result;
}

std::vector<TCellRef> TTableBordersModel::BorderCells(bool continuations) {
  return FTable.TargetCells(BorderScope == 1, continuations);
}

// Uses two neighbour lists: the one for the cells acted on decides whether a side is inside or
// outer, the one for the whole table finds the cells across the outer edges.
void TTableBordersModel::ChangeBorders(uint32_t remove, uint32_t add) {
  FTable.ApplyPendingWidth();
  const std::vector<TCellRef> whole = FTable.TargetCells(true, true);
  const std::vector<TCellRef> acted = BorderScope == 1 ? whole : FTable.TargetCells(false, true);
  const std::vector<TCellNeighbors> wholeNeighbors = FindNeighbors(whole);
  const std::vector<TCellNeighbors> actedNeighbors = FindNeighbors(acted);
  const uint32_t touched = remove | add;
  for (size_t i = 0; i < acted.size(); ++i) {
    const TCellNeighbors& mine = actedNeighbors[i];
    const int32_t w = IndexOf(whole, acted[i]);
    for (int32_t n = 5; n >= 0; --n) {
      if (!((touched >> n) & 1)) continue;
      // A category given in both masks is removed, since remove is tested first.
      const int32_t style = (remove >> n) & 1 ? kNone : kSingleBorder;
      if (n >= bcInsideHorizontal) {
        // Inside lines: the edges shared with another cell acted on, on both sides.
        const int32_t sides[2] = {n == bcInsideVertical ? 0 : 1, n == bcInsideVertical ? 2 : 3};
        for (int32_t side : sides) {
          if (!mine.Has(side)) continue;
          SetStyle(FTable.CellOf(acted[i]).Borders[side], style);
          for (int32_t k : mine.Lists[static_cast<size_t>(side)])
            SetStyle(FTable.CellOf(acted[static_cast<size_t>(k)]).Borders[Opposite(side)], style);
        }
      } else {
        // Outer sides: the edges toward cells outside the set, and those cells' side of them.
        const int32_t side = n;
        // One neighbour within the set is enough to make the whole side an inside line, and the
        // outer categories then leave it alone.
        if (mine.Has(side)) continue;
        SetStyle(FTable.CellOf(acted[i]).Borders[side], style);
        if (w >= 0)
          for (int32_t k : wholeNeighbors[static_cast<size_t>(w)].Lists[static_cast<size_t>(side)])
            SetStyle(FTable.CellOf(whole[static_cast<size_t>(k)]).Borders[Opposite(side)], style);
      }
    }
  }
  Aggregate();
}

// Between them the two masks of each preset cover all six categories, so no category keeps its
// earlier setting. Preset 1 removes 0x0F and adds 0x30.
void TTableBordersModel::ApplyPreset(int32_t index) {
  switch (index) {
    case 0: ChangeBorders(kAllBorders, 0); break;
    case 1: ChangeBorders(kOuterBorders, kInsideBorders); break;
    case 2: ChangeBorders(kInsideBorders, kOuterBorders); break;
    case 3: ChangeBorders(0, kAllBorders); break;
    default: break;
  }
}

// The range check also stops kNoHotBorder (255), which would make the shift below undefined.
// Category gives the state of the last Aggregate.
void TTableBordersModel::ClickBand(int32_t category) {
  if (category < 0 || category > 5) return;
  const uint32_t bit = 1u << category;
  if (Category(category) == kSingleBorder)
    ChangeBorders(bit, 0);
  else
    ChangeBorders(0, bit);
}

// The index counts in the whole table's list. Looking at the facing borders makes a line count
// even if only the cell across the edge stores it: own left none, left neighbour's right single,
// gives single.
int32_t TTableBordersModel::SideStyle(const std::vector<TCellRef>& whole,
                                      const std::vector<TCellNeighbors>& wholeNeighbors, int32_t index,
                                      int32_t side) const {
  // Every line style is drawn; only "none" is no border.
  if (FTable.CellOf(whole[static_cast<size_t>(index)]).Borders[side].Style != kNone) return kSingleBorder;
  for (int32_t k : wholeNeighbors[static_cast<size_t>(index)].Lists[static_cast<size_t>(side)])
    if (FTable.CellOf(whole[static_cast<size_t>(k)]).Borders[Opposite(side)].Style != kNone) return kSingleBorder;
  return kNone;
}

// Covered cells are left out here, as their borders would distort the result. The shown cells
// choose the category of each side, the whole table supplies its style.
void TTableBordersModel::Aggregate() {
  const std::vector<TCellRef> shown = BorderCells(false);
  const std::vector<TCellRef> whole = FTable.TargetCells(true, false);
  const std::vector<TCellNeighbors> shownNeighbors = FindNeighbors(shown);
  const std::vector<TCellNeighbors> wholeNeighbors = FindNeighbors(whole);
  uint32_t sides = 0;
  for (const TCellNeighbors& n : shownNeighbors) sides |= n.Sides;
  // 0x0A holds the top and bottom bits, 0x05 the left and right ones. Three cells side by side
  // therefore still give a sample of one row and two columns.
  FRows = sides & 0x0A ? 2 : 1;
  FColumns = sides & 0x05 ? 2 : 1;
  FCategories.fill(kBorderUnset);
  // Mixed is final: none and then single gives mixed, and a later none or single differs from
  // mixed and leaves it so.
  auto fold = [this](int32_t category, int32_t style) {
    int32_t& into = FCategories[static_cast<size_t>(category)];
    if (into == kBorderUnset)
      into = style;
    else if (into != style)
      into = kBorderMixed;
  };
  for (size_t i = 0; i < shown.size(); ++i) {
    // The two lists number their cells differently, so the position in the shown list has to be
    // translated before SideStyle can use it.
    const int32_t w = IndexOf(whole, shown[i]);
    if (w < 0) continue;
    const TCellNeighbors& n = shownNeighbors[i];
    fold(n.Has(0) ? bcInsideVertical : bcOuterLeft, SideStyle(whole, wholeNeighbors, w, 0));
    fold(n.Has(1) ? bcInsideHorizontal : bcOuterTop, SideStyle(whole, wholeNeighbors, w, 1));
    fold(n.Has(2) ? bcInsideVertical : bcOuterRight, SideStyle(whole, wholeNeighbors, w, 2));
    fold(n.Has(3) ? bcInsideHorizontal : bcOuterBottom, SideStyle(whole, wholeNeighbors, w, 3));
  }
}

std::array<int32_t, 4> TTableBordersModel::PresetPictures() const {
  static constexpr int32_t kPictures[4][4] = {
      {1000020000, 1000020001, 1000020005, 1000020002},
      {0, 1000020003, 1000020006, 1000020004},
      {0, 1000020008, 1000020012, 1000020009},
      {1000020007, 1000020010, 1000020013, 1000020011},
  };
  // Shape picks the column: two rows and two columns give 1 + 2 = 3. Column 0 is the single cell,
  // where presets 1 and 2 have no picture.
  const int32_t shape = SampleShape();
  return {kPictures[0][shape], kPictures[1][shape], kPictures[2][shape], kPictures[3][shape]};
}

// The order matters: the page is set up first, then the table is inserted, and only then can the
// map read its rows for formatting.
void TTableBordersModel::BuildSample(TDoc& sample, int32_t widthTwips, int32_t marginTwips,
                                     int32_t rowHeightTwips) const {
  sample.InitNew();
  TChangePageParamsArgs page;
  // Starts from the page the new document already has, so that only the width and the margins
  // differ.
  page.Page = sample.SectionAt(0)->Page;
  page.Page.Width = widthTwips;
  page.Page.Left = page.Page.Right = page.Page.Top = page.Page.Bottom = marginTwips;
  page.Sections = TDocRange{{0, 0, 0, 0}, {0, 0, 0, 0}};
  ExecuteCommand(sample, page);

  TInsertTableArgs insert;
  insert.Rows = FRows;
  insert.Columns = FColumns;
  ExecuteCommand(sample, insert);

  TTableMap map(sample, 0);
  if (!map.Valid()) return;
  // An unset category is drawn like none, because only single and mixed replace the default style.
  auto border = [this](int32_t category) {
    const int32_t value = FCategories[static_cast<size_t>(category)];
    TTableBorder b{kNewBorderWidth, kNone, kAuto, 0, 0, 0};
    if (value == kSingleBorder) b.Style = kSingleBorder;
    // The painter shows the mixed style as a grey band.
    if (value == kBorderMixed) b.Style = kBorderMixed;
    return b;
  };
  TRowFormatRecord record;
  record.TablePar = 0;
  for (int32_t r = 0; r < map.RowCount(); ++r) {
    TTableRowFormat format = EffectiveRowFormat(map, r);
    format.PreferredWidth = 5000;
    format.Background = kAuto;
    // The negative sign marks an exact height: 300 twips are stored as -300.
    format.RowHeight = -rowHeightTwips;
    for (int32_t c = 0; c < std::clamp(format.CellCount, 0, kMaxTableCells); ++c) {
      TTableCell& cell = format.Cells[c];
      cell.Background = kAuto;
      cell.Borders[1] = border(r == 0 ? bcOuterTop : bcInsideHorizontal);
      // With two rows, the bottom of row 0 and the top of row 1 both take the inside category, so
      // the shared edge agrees. A single row is first and last at once and gets both outer
      // borders.
      cell.Borders[3] = border(r == FRows - 1 ? bcOuterBottom : bcInsideHorizontal);
      cell.Borders[0] = border(c == 0 ? bcOuterLeft : bcInsideVertical);
      cell.Borders[2] = border(c == FColumns - 1 ? bcOuterRight : bcInsideVertical);
    }
    record.Rows.push_back(map.Rows[static_cast<size_t>(r)].Row);
    record.Formats.push_back(format);
  }
  TFormatRowsArgs format;
  format.Record = &record;
  ExecuteCommand(sample, format);
}

// Inside bands that the sample lacks stay empty rectangles, which HotBorderAt skips. With two
// columns and a table from 10 to 110 the middle is 60 and the band runs from 57 to 63.
THotRects TTableBordersModel::HotRects(const TSampleRect& table, int32_t rows, int32_t columns) {
  THotRects rects;
  const int32_t l = table.Left, t = table.Top, r = table.Right, b = table.Bottom;
  rects[bcOuterLeft] = {l - kBandHalf, t, l + kBandHalf, b};
  rects[bcOuterTop] = {l, t - kBandHalf, r, t + kBandHalf};
  rects[bcOuterRight] = {r - kBandHalf, t, r + kBandHalf, b};
  rects[bcOuterBottom] = {l, b - kBandHalf, r, b + kBandHalf};
  if (rows == 2) {
    const int32_t middle = (t + b) / 2;
    rects[bcInsideHorizontal] = {l, middle - kBandHalf, r, middle + kBandHalf};
  }
  if (columns == 2) {
    const int32_t middle = (l + r) / 2;
    rects[bcInsideVertical] = {middle - kBandHalf, t, middle + kBandHalf, b};
  }
  return rects;
}

// Trying the current band first keeps the choice steady where bands overlap, as at the corners.
// Otherwise the lowest category wins there, left before top.
int32_t TTableBordersModel::HotBorderAt(const THotRects& rects, int32_t current, int32_t x, int32_t y) {
  if (current >= 0 && current < 6) {
    const TSampleRect& own = rects[static_cast<size_t>(current)];
    const TSampleRect grown{own.Left - 1, own.Top - 1, own.Right + 1, own.Bottom + 1};
    // Emptiness is tested on the band before it grows; an empty one at 0, 0 would otherwise grow
    // to hold that point.
    if (!own.Empty() && grown.Contains(x, y)) return current;
  }
  for (int32_t category = 0; category < 6; ++category) {
    const TSampleRect& rect = rects[static_cast<size_t>(category)];
    if (!rect.Empty() && rect.Contains(x, y)) return category;
  }
  return kNoHotBorder;
}

// The flag any marks that a first colour has been taken, as kAuto is itself a colour to compare.
// With no cells the answer is kAuto.
int32_t TTableBordersModel::CommonShading() {
  bool any = false;
  int32_t colour = kAuto;
  for (const TCellRef& cell : FTable.TargetCells(ShadingScope == 1, false)) {
    const int32_t own = FTable.CellOf(cell).Background;
    if (any && own != colour) return kBorderMixed;
    colour = own;
    any = true;
  }
  return colour;
}

void TTableBordersModel::Shade(int32_t colour) {
  // Mixed is an answer of CommonShading and not a colour, so passing it back leaves the cells as
  // they are.
  if (colour == kBorderMixed) return;
  FTable.ApplyPendingWidth();
  const std::vector<TCellRef> cells = FTable.TargetCells(ShadingScope == 1, true);
  std::set<int32_t> rows;
  for (const TCellRef& cell : cells) rows.insert(cell.Row);
  // Must come before the cells get their new colour: cells just set to kAuto would otherwise be
  // filled with the row colour. In a yellow row with one cell being cleared, the other uncoloured
  // cells become yellow themselves and the row turns kAuto.
  for (int32_t r : rows) {
    TTableRowFormat& row = FTable.Copy(r);
    if (row.Background == kAuto) continue;
    for (int32_t c = 0; c < std::clamp(row.CellCount, 0, kMaxTableCells); ++c)
      if (row.Cells[c].Background == kAuto) row.Cells[c].Background = row.Background;
    row.Background = kAuto;
  }
  for (const TCellRef& cell : cells) FTable.CellOf(cell).Background = colour;
}
