#include "document/layout/TableLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_map>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Line.h"
#include "document/layout/ParLines.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "document/layout/Boxes.h"
#include "document/layout/FlowLayout.h"

namespace {

constexpr int32_t kBorderSpace = 10;

int32_t OwnSpace(const TTableBorder& border) { return border.Style == kNoBorder ? 0 : kBorderSpace; }

int32_t RoundEven(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

bool IsDraftTable(const TDoc& doc) { return doc.ViewMode() != vmPageLayout; }

bool LineEndsItsParagraph(const TLine& line) {
  return line.Par && line.FirstChar + line.CharCount >= line.Par->CharCount();
}

TLine* LastLineOf(const TBox* box) { return box ? box->LastLine(0) : nullptr; }

}  // namespace

// The rows of the table at a paragraph with the paragraph span of each.
struct TTableRows {
  std::vector<TTableRow*> Rows;
  std::vector<TDocRange> Ranges;
  TDocRange Table;
  // The first place of each row record, for a table of more than kIndexedRows rows (a shorter
  // one is searched).
  std::unordered_map<const TTableRow*, int32_t> Index;
  int32_t PreparedWidth = -1;  // during a run: the width the rows were last prepared for
};

namespace {

constexpr size_t kIndexedRows = 16;

TTableRows CollectRows(TDoc& doc, int32_t par) {
  TTableRows out;
  if (!LaidOutTableRange(doc, par, out.Table)) return out;
  int32_t start = out.Table.Start.Par;
  for (int32_t p = out.Table.Start.Par; p <= out.Table.End.Par; ++p) {
    if (!doc.IsRowEndPar(p)) continue;
    if (TTableRow* row = doc.GetTableRow(p)) {
      TDocRange range;
      MakeDocRange(start, 0, p, doc.ParAt(p)->CharCount(), range);
      out.Rows.push_back(row);
      out.Ranges.push_back(range);
    }
    start = p + 1;
  }
  if (out.Rows.size() > kIndexedRows)
    for (size_t i = 0; i < out.Rows.size(); ++i) out.Index.emplace(out.Rows[i], static_cast<int32_t>(i));
  return out;
}

int32_t RowIndexOf(const TTableRows& rows, const TTableRow* row) {
  if (rows.Rows.size() <= kIndexedRows) {
    const auto found = std::find(rows.Rows.begin(), rows.Rows.end(), row);
    return found == rows.Rows.end() ? -1 : static_cast<int32_t>(found - rows.Rows.begin());
  }
  const auto found = rows.Index.find(row);
  return found == rows.Index.end() ? -1 : found->second;
}

// The tables collected during the pagination runs in progress, per document (a run may start
// another, for another document or for the same one).
struct TRunTables {
  const TDoc* Doc;
  std::map<int32_t, std::unique_ptr<TTableRows>>* Tables;  // by first paragraph
};
std::vector<TRunTables>& RunTables() {
  static std::vector<TRunTables> runs;
  return runs;
}

// The rows of the table at a paragraph: during a pagination run collected once per table, else
// every time (into scratch).
std::map<int32_t, std::unique_ptr<TTableRows>>* TablesOfRun(const TDoc& doc) {
  for (auto it = RunTables().rbegin(); it != RunTables().rend(); ++it)
    if (it->Doc == &doc) return it->Tables;
  return nullptr;
}

// The table collected in the run that holds the paragraph, or nullptr. The run of rows around a
// paragraph is the same from every paragraph of the run, so the paragraph belongs to it.
TTableRows* KnownTable(std::map<int32_t, std::unique_ptr<TTableRows>>& tables, int32_t par) {
  auto after = tables.upper_bound(par);
  if (after == tables.begin()) return nullptr;
  TTableRows& known = *std::prev(after)->second;
  return par <= known.Table.End.Par ? &known : nullptr;
}

TTableRows& RowsOfTable(TDoc& doc, int32_t par, TTableRows& scratch) {
  auto* tables = TablesOfRun(doc);
  if (!tables) return scratch = CollectRows(doc, par);
  if (TTableRows* known = KnownTable(*tables, par)) return *known;
  auto rows = std::make_unique<TTableRows>(CollectRows(doc, par));
  if (rows->Rows.empty()) return scratch = std::move(*rows);
  TTableRows& added = *rows;
  (*tables)[added.Table.Start.Par] = std::move(rows);
  return added;
}

// Prepares the rows for a width. Within a run only table layout changes the rows' caches, so
// rows prepared for the width once need nothing more.
void PrepareRowsOnce(TDoc& doc, TTableRows& rows, int32_t width) {
  if (rows.PreparedWidth == width && width >= 0) return;
  PrepareTableRows(doc, rows.Rows, width);
  rows.PreparedWidth = width;
}

bool ParPlaced(TDoc& doc, int32_t p) {
  const TPar* par = doc.ParAt(p);
  return par && par->IsPlaced();
}

// The number of rows after row index that continue a vertical merge ending at the boundary.
int32_t MergeContinuations(const TTableRows& rows, int32_t index, int32_t boundary) {
  int32_t count = 0;
  for (size_t r = static_cast<size_t>(index) + 1; r < rows.Rows.size(); ++r) {
    const TTableRow& row = *rows.Rows[r];
    bool found = false;
    for (int32_t c = 0; c < row.UsedCells() && !found; ++c)
      found = row.Cells[c].Merged && !row.Cells[c].MergeStart && CellBoundariesMatch(row.Cells[c].RightBoundary, boundary);
    if (!found) break;
    ++count;
  }
  return count;
}

// The cells that the table's box on an earlier page ends with, for this box to go on from; none
// when the table has not been laid out before. Rows without cells lay out nothing (not even their
// row-end mark), so it is the table's first paragraph that has lines, not its first paragraph,
// that tells: a table opening with such a row would otherwise start again on every page.
void FindContinuedCells(TDoc& doc, TTableBox* table, int32_t lastPar, std::vector<TCellBox*>& cells) {
  cells.clear();
  if (table->Story == stHeadersFooters) return;
  const TPar* first = nullptr;
  for (int32_t p = table->FirstPar; p <= lastPar && !first; ++p) {
    const TPar* par = doc.ParAt(p);
    if (par && par->LineCount() > 0) first = par;
  }
  if (!first || !first->Lines[0]->Box) return;
  for (int32_t i = doc.PageCount() - 1; i >= 0; --i) {
    std::vector<TBox*> stack{doc.PageAt(i)};
    TTableBox* found = nullptr;
    while (!stack.empty()) {
      TBox* box = stack.back();
      stack.pop_back();
      if (box != table && box->IsTableBox() && static_cast<TTableBox*>(box)->FirstPar == table->FirstPar)
        found = static_cast<TTableBox*>(box);  // the walk ends at the last one in page order
      for (auto it = box->Children.rbegin(); it != box->Children.rend(); ++it) stack.push_back(it->get());
    }
    if (!found) continue;
    const TBox* last = nullptr;
    for (auto& child : found->Children)
      if (child->IsOrdinaryCell()) last = child.get();
    if (!last) return;
    for (auto& child : found->Children)
      if (child->IsOrdinaryCell() && child->Rect.Bottom == last->Rect.Bottom)
        cells.push_back(static_cast<TCellBox*>(child.get()));
    return;
  }
}

// Lays out a paragraph range into a box with forced growth (filler and row-end boxes).
void LayoutForced(TBox* box, TDocRange range, const TLayoutRun& run) {
  TLayoutRun forced = run;
  forced.ForcedGrowth = true;
  LayoutBox(box, range, forced);
}

void AddFillerCellBox(TDoc& doc, TTableBox* table, int32_t p, int32_t cellIndex, TTableRow* row,
                      const TDocRange& rowRange, const TLayoutRun& run) {
  if (ParPlaced(doc, p)) return;
  auto* filler = static_cast<TCellBox*>(table->NewChild(bfCell | bfFiller | bfStoryRegion, table->Story));
  filler->CellIndex = cellIndex;
  filler->CellRange = doc.GetCellRange(p);
  filler->Row = row;
  filler->RowEndPar = rowRange.End.Par;
  filler->Cell = cellIndex >= 0 && cellIndex < row->UsedCells() ? &row->Cells[cellIndex] : nullptr;
  filler->HeightLimit = 0;
  filler->Rect = {0, 0, 0, 0};
  filler->Insets = {};
  LayoutForced(filler, filler->CellRange, run);
}

void PlaceTableHorizontally(TDoc& doc, TTableBox* table, const TTableRows& rows) {
  const TTableRow* first = rows.Rows.empty() ? nullptr : rows.Rows[0];
  const bool draft = IsDraftTable(doc);
  if (first && (first->Alignment != 0 || draft)) {
    int32_t lowest = 0x7FFFFFFF, highest = -0x7FFFFFFF;
    for (const TTableRow* row : rows.Rows) {
      lowest = std::min(lowest, row->LeftEdge);
      if (row->UsedCells() > 0) highest = std::max(highest, row->Cells[row->UsedCells() - 1].RightBoundary);
    }
    if (highest < lowest) highest = lowest;
    int32_t available = table->Width() - table->Insets.Left - table->Insets.Right;
    if (draft) {
      const TSection* section = doc.PageSectionOfPar(table->FirstPar);
      available = section ? section->Page.Width - section->Page.Left - section->Page.Right : available;
      if (doc.ViewMode() == vmDraft2) {
        int32_t offset = 0;
        doc.GetDraftLineArea(offset, available);
      }
    }
    int32_t shift = 0;
    if (first->Alignment == 1)
      shift = (available + lowest - highest) / 2 - lowest;
    else if (first->Alignment == 2)
      shift = available - highest;
    else if (draft)
      shift = std::max(0, -lowest);
    for (auto& child : table->Children)
      if (!(child->Flags & bfFiller)) child->Offset(shift, 0);
    if (draft) {
      int32_t leftmost = 0x7FFFFFFF;
      for (auto& child : table->Children)
        if (child->IsOrdinaryCell()) leftmost = std::min(leftmost, child->Rect.Left);
      if (leftmost != 0x7FFFFFFF && leftmost < table->Insets.Left)
        for (auto& child : table->Children) child->Offset(table->Insets.Left - leftmost, 0);
    }
  }
  table->UpdateCellBounds();
}

}  // namespace

// ---- the laid-out table ---------------------------------------------------------------------------

bool LaidOutTableRange(TDoc& doc, int32_t par, TDocRange& range) {
  if (auto* tables = TablesOfRun(doc))
    if (const TTableRows* known = KnownTable(*tables, par)) {
      range = known->Table;
      return true;
    }
  if (!doc.GetTableRow(par)) return false;
  const TDocRange table = doc.GetTableRange(par);
  const TDocRange own = doc.GetRowRange(par);
  int32_t first = own.Start.Par;
  while (first > table.Start.Par && doc.IsRowEndPar(first - 1) && doc.GetTableRow(first - 1))
    first = doc.GetRowRange(first - 1).Start.Par;
  int32_t last = own.End.Par;
  while (last < table.End.Par && doc.GetTableRow(last + 1)) last = doc.GetRowRange(last + 1).End.Par;
  MakeDocRange(first, 0, last, doc.ParAt(last)->CharCount(), range);
  return true;
}

// ---- scaling and borders ------------------------------------------------------------------------

void RescaleTableRows(const std::vector<TTableRow*>& rows, int32_t width, bool keepBoundaries) {
  for (TTableRow* row : rows) {
    const int32_t n = row->UsedCells();
    bool unset = false;
    for (int32_t i = 0; i < n; ++i) unset = unset || row->Cells[i].RightBoundary == kUndefined;
    if (!unset) continue;
    for (int32_t i = 0; i < n; ++i) row->Cells[i].RightBoundary = row->LeftEdge + MulDiv(width, i + 1, n);
    row->LaidOutWidth = row->ScaledWidth = width;
  }
  if (keepBoundaries || rows.empty()) return;
  const int32_t preferred = rows[0]->PreferredWidth;
  if (preferred != 0) {
    const int32_t target = MulDiv(width, preferred, 5000);
    int32_t base = 0x7FFFFFFF;
    for (const TTableRow* row : rows) base = std::min(base, row->LeftEdge);
    int32_t current = 0;
    for (const TTableRow* row : rows)
      if (row->UsedCells() > 0) current = std::max(current, row->Cells[row->UsedCells() - 1].RightBoundary - base);
    // Rows of zero-width cells have no width to scale from.
    if (current > 0) {
      const double factor = static_cast<double>(target) / current;
      auto scaled = [&](int32_t value) {
        const int32_t result = base + RoundEven((static_cast<double>(value) - base) * factor);
        return std::abs(result - value) > kCellBoundaryTolerance ? result : value;
      };
      for (TTableRow* row : rows) {
        if (row->PreferredWidth == 0 || row->ScaledWidth == target) continue;
        row->LeftEdge = scaled(row->LeftEdge);
        for (int32_t i = 0; i < row->UsedCells(); ++i) row->Cells[i].RightBoundary = scaled(row->Cells[i].RightBoundary);
        row->ScaledWidth = target;
      }
    }
  }
  for (TTableRow* row : rows) {
    row->LaidOutWidth = width;
    row->LayoutDirty = 0;
  }
}

void PrepareTableRows(TDoc& doc, const std::vector<TTableRow*>& rows, int32_t width) {
  bool changed = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    TTableRow* previous = i > 0 ? rows[i - 1] : nullptr;
    TTableRow* next = i + 1 < rows.size() ? rows[i + 1] : nullptr;
    if (rows[i]->PrevRow != previous || rows[i]->NextRow != next || rows[i]->LaidOutWidth != width ||
        rows[i]->LayoutDirty) {
      changed = true;
      rows[i]->PrevRow = previous;
      rows[i]->NextRow = next;
    }
  }
  if (!changed) return;
  // Copied content keeps the boundaries it was copied with; a document read from a copy of its
  // file (another program holds it) is laid out as when it is read from the file itself.
  RescaleTableRows(rows, width, doc.Flag(dfScratchCopy));

  // Vertical boundaries: each position keeps the largest own space of the borders on it.
  std::vector<std::pair<int32_t, int32_t>> positions;  // position, largest own space
  auto note = [&positions](int32_t position, int32_t space) {
    for (auto& entry : positions)
      if (CellBoundariesMatch(entry.first, position)) {
        entry.second = std::max(entry.second, space);
        return;
      }
    positions.emplace_back(position, space);
  };
  auto largest = [&positions](int32_t position) {
    for (auto& entry : positions)
      if (CellBoundariesMatch(entry.first, position)) return entry.second;
    return 0;
  };
  for (TTableRow* row : rows)
    for (int32_t i = 0; i < row->UsedCells(); ++i) {
      TTableCell& cell = row->Cells[i];
      if (cell.Merged && !cell.MergeStart) continue;
      cell.Borders[0].OwnSpace = OwnSpace(cell.Borders[0]);
      cell.Borders[2].OwnSpace = OwnSpace(cell.Borders[2]);
      note(row->CellLeft(i), cell.Borders[0].OwnSpace);
      note(cell.RightBoundary, cell.Borders[2].OwnSpace);
    }
  for (TTableRow* row : rows)
    for (int32_t i = 0; i < row->UsedCells(); ++i) {
      row->Cells[i].Borders[0].SharedSpace = largest(row->CellLeft(i));
      row->Cells[i].Borders[2].SharedSpace = largest(row->Cells[i].RightBoundary);
    }

  // Horizontal boundaries: merged cells carry no space between the rows they span.
  for (TTableRow* row : rows)
    for (int32_t i = 0; i < row->UsedCells(); ++i) row->Cells[i].Borders[1].OwnSpace = -1;
  for (size_t r = 0; r < rows.size(); ++r) {
    TTableRow* row = rows[r];
    for (int32_t i = 0; i < row->UsedCells(); ++i) {
      TTableCell& cell = row->Cells[i];
      if (cell.Merged && !cell.MergeStart && cell.Borders[1].OwnSpace >= 0) continue;
      cell.Borders[1].OwnSpace = OwnSpace(cell.Borders[1]);
      cell.Borders[3].OwnSpace = OwnSpace(cell.Borders[3]);
      if (!cell.MergeStart) continue;
      TTableCell* lastContinuation = nullptr;
      for (size_t n = r + 1; n < rows.size(); ++n) {
        TTableCell* found = nullptr;
        for (int32_t c = 0; c < rows[n]->UsedCells() && !found; ++c) {
          TTableCell& other = rows[n]->Cells[c];
          if (other.Merged && !other.MergeStart && CellBoundariesMatch(other.RightBoundary, cell.RightBoundary))
            found = &other;
        }
        if (!found) break;
        found->Borders[1].OwnSpace = 0;
        found->Borders[3].OwnSpace = 0;
        lastContinuation = found;
      }
      // The first cell keeps its bottom space too: the merged box is painted with its borders.
      if (lastContinuation) lastContinuation->Borders[3].OwnSpace = cell.Borders[3].OwnSpace;
    }
  }
  for (size_t r = 0; r <= rows.size(); ++r) {
    int32_t shared = 0;
    if (r > 0)
      for (int32_t i = 0; i < rows[r - 1]->UsedCells(); ++i) shared = std::max(shared, rows[r - 1]->Cells[i].Borders[3].OwnSpace);
    if (r < rows.size())
      for (int32_t i = 0; i < rows[r]->UsedCells(); ++i) shared = std::max(shared, rows[r]->Cells[i].Borders[1].OwnSpace);
    if (r > 0)
      for (int32_t i = 0; i < rows[r - 1]->UsedCells(); ++i) rows[r - 1]->Cells[i].Borders[3].SharedSpace = shared;
    if (r < rows.size())
      for (int32_t i = 0; i < rows[r]->UsedCells(); ++i) rows[r]->Cells[i].Borders[1].SharedSpace = shared;
  }
}

bool CellsComplete(const std::vector<TCellBox*>& boxes, bool ignoreContinuingMerges) {
  int32_t n = 0;
  for (const TCellBox* box : boxes)
    if (box->Row) n = std::max(n, box->Row->RowNumber);
  // A merge going on below is not looked at; the others are marked complete only when all are.
  const auto skipped = [ignoreContinuingMerges, n](const TCellBox* box) {
    return ignoreContinuingMerges && box->Cell && box->Cell->Merged && box->MergeEnd > n;
  };
  for (const TCellBox* box : boxes) {
    if (skipped(box)) continue;
    const TLine* line = LastLineOf(box);
    if (line) {
      if (!line->Par || line->Par->Index != box->CellRange.End.Par || !LineEndsItsParagraph(*line)) return false;
    }
  }
  for (TCellBox* box : boxes)
    if (!skipped(box)) box->Flags |= bfCellComplete;
  return true;
}

void EqualiseRowHeight(const std::vector<TCellBox*>& boxes, TTableBox* table, int32_t rowCounter) {
  if (boxes.empty()) return;
  int32_t bottom = 0;
  bool any = false;
  for (TCellBox* box : boxes)
    if (box->Parent == table) {
      bottom = std::max(bottom, box->Rect.Bottom);
      any = true;
    }
  if (!any) return;
  for (TCellBox* box : boxes)
    if (box->Parent == table) {
      box->Rect.Bottom = bottom;
      box->AlignContent();
    }
  if (table->StartsHere && rowCounter == table->HeaderRowCount) table->HeaderBottom = bottom;
}

// ---- the table block ----------------------------------------------------------------------------

namespace {

// The box whose header rows a continued table box repeats: the box it goes on from, which took
// them from the box where the table started (or is that box). Remembered box to box, so that
// the cost does not grow with the pages before.
const TTableBox* HeaderSource(const std::vector<TCellBox*>& previous, const TTableBox& table) {
  const TBox* parent = previous.empty() ? nullptr : previous.front()->Parent;
  if (parent == nullptr || !parent->IsTableBox()) return nullptr;
  const auto* source = static_cast<const TTableBox*>(parent);
  return source->FirstPar == table.FirstPar ? source : nullptr;
}

// The cell boxes of a row in a table box: new boxes for the cells that start here (fresh), the
// box above for a vertically merged cell that goes on within the box, filler boxes for merged
// cells, each placed at its column and at the top the row starts from.
struct TRowCells {
  std::vector<TCellBox*> Current;  // every cell box of the row, left to right
  std::vector<TCellBox*> Fresh;    // the boxes made for it here
};
TRowCells MakeRowCells(TDoc& doc, TTableBox* table, const TTableRows& rows, int32_t index,
                       const std::vector<TCellBox*>& previous, bool firstInBox, const TTableBox* startBox, bool draft,
                       const TLayoutRun& run) {
  TRowCells made;
  std::vector<TCellBox*>& current = made.Current;
  TTableRow* row = rows.Rows[static_cast<size_t>(index)];
  const TDocRange& rowRange = rows.Ranges[static_cast<size_t>(index)];
  const int32_t rowNumber = row->RowNumber;
  int32_t p = rowRange.Start.Par;
  for (int32_t i = 0; i < row->UsedCells() && p < rowRange.End.Par; ++i) {
    TTableCell& cell = row->Cells[i];
    const TDocRange cellRange = doc.GetCellRange(p);
    TCellBox* above = nullptr;
    if (cell.Merged && !cell.MergeStart) {
      for (TCellBox* candidate : previous)
        if (candidate->Cell && CellBoundariesMatch(candidate->Cell->RightBoundary, cell.RightBoundary)) above = candidate;
      if (above) doc.ParAt(p)->SetMergeTop(doc.ParAt(above->CellRange.Start.Par));
    }
    if (above && above->Parent == table) {
      AddFillerCellBox(doc, table, p, i, row, rowRange, run);
      p = cellRange.End.Par + 1;
      current.push_back(above);
      continue;
    }
    auto* cellBox = static_cast<TCellBox*>(table->NewChild(bfCell | bfStoryRegion, table->Story));
    if (above) {
      cellBox->CellIndex = above->CellIndex;
      cellBox->CellRange = above->CellRange;
      cellBox->Cell = above->Cell;
      cellBox->MergeEnd = above->MergeEnd;
      cellBox->Row = above->Row;
      cellBox->RowEndPar = above->RowEndPar;
      AddFillerCellBox(doc, table, p, i, row, rowRange, run);
    } else {
      cellBox->CellIndex = i;
      cellBox->CellRange = cellRange;
      cellBox->Cell = &cell;
      cellBox->Row = row;
      cellBox->RowEndPar = rowRange.End.Par;
      if (cell.MergeStart)
        cellBox->MergeEnd = rowNumber + MergeContinuations(rows, index, cell.RightBoundary);
      else
        cellBox->MergeEnd = rowNumber;
    }
    p = cellRange.End.Par + 1;
    cellBox->Rect.Left = current.empty() ? table->Insets.Left + row->LeftEdge : current.back()->Rect.Right;
    cellBox->Rect.Right = table->Insets.Left + cell.RightBoundary;
    int32_t top = 0;
    if (!firstInBox) {
      for (const TCellBox* prev : previous)
        if (prev->Parent == table && (!prev->Cell || !prev->Cell->Merged || prev->MergeEnd < rowNumber))
          top = prev->Rect.Bottom;
    } else if (table->StartsHere || !startBox || startBox->HeaderRowCount == 0) {
      top = !draft || table->StartsHere ? cell.Borders[1].SharedSpace / 2 : 0;
    } else {
      table->HeaderRowCount = startBox->HeaderRowCount;
      table->HeaderBottom = startBox->HeaderBottom;
      table->HeaderEndPar = startBox->HeaderEndPar;
      top = table->HeaderBottom;
    }
    cellBox->Rect.Top = cellBox->Rect.Bottom = top;
    current.push_back(cellBox);
    made.Fresh.push_back(cellBox);
  }
  return made;
}

// The row-end box, to the right of the last cell, at the top of the row's own cells; nullptr
// when the row's end is placed already. topFrom is the cell whose height the mark takes.
TCellBox* MakeRowEndBox(TDoc& doc, TTableBox* table, TTableRow* row, const TDocRange& rowRange,
                        const std::vector<TCellBox*>& current, TCellBox*& topFrom) {
  topFrom = nullptr;
  const int32_t rowEndPar = rowRange.End.Par;
  if (ParPlaced(doc, rowEndPar) || current.empty()) return nullptr;
  auto* rowEnd = static_cast<TCellBox*>(table->NewChild(bfCell | bfRowEnd | bfStoryRegion, table->Story));
  rowEnd->CellIndex = -1;
  MakeDocRange(rowEndPar, 0, rowEndPar, 1, rowEnd->CellRange);
  rowEnd->Row = row;
  rowEnd->RowEndPar = rowRange.End.Par;
  const TCellBox* last = current.back();
  rowEnd->Rect.Left = rowEnd->Rect.Right = last->Rect.Right;
  rowEnd->Insets = {};
  rowEnd->Insets.Left = (last->Cell ? last->Cell->Borders[2].SharedSpace / 2 : 0) + 20;
  for (auto it = current.rbegin(); it != current.rend() && !topFrom; ++it)
    if ((*it)->Row == row) topFrom = *it;
  if (!topFrom) {
    // Every cell continues a merge: the mark stands beside the row-end mark of the row above
    // instead of on top of it.
    for (TCellBox* cell : current)
      if (!topFrom || cell->Rect.Top > topFrom->Rect.Top) topFrom = cell;
    const TBox* before = nullptr;
    for (auto it = table->Children.rbegin(); it != table->Children.rend() && !before; ++it)
      if (it->get() != rowEnd && ((*it)->Flags & bfRowEnd)) before = it->get();
    if (before && before->Rect.Top == topFrom->Rect.Top) rowEnd->Rect.Left = rowEnd->Rect.Right = before->Rect.Right;
  }
  rowEnd->Rect.Top = rowEnd->Rect.Bottom = topFrom->Rect.Top;
  return rowEnd;
}

// Insets and content of the cells made for a row: a cell that went on from the box before
// starts after its last line there. False when a cell filled the box (the row does not fit).
bool LayoutNewCells(const std::vector<TCellBox*>& fresh, const std::vector<TCellBox*>& previous,
                    const TLayoutRun& run) {
  for (TCellBox* cellBox : fresh) {
    const TTableCell& cell = *cellBox->Cell;
    int32_t margins[4];
    for (int side = 0; side < 4; ++side)
      margins[side] = cell.Margins[side] != kUndefined ? cell.Margins[side] : cellBox->Row->CellMargins[side];
    cellBox->Insets.Left = std::max(0, margins[0] - cell.Borders[0].OwnSpace / 2);
    cellBox->Insets.Top = margins[1] + cell.Borders[1].SharedSpace / 2;
    cellBox->Insets.Right = std::max(0, margins[2] - cell.Borders[2].OwnSpace / 2);
    cellBox->Insets.Bottom = margins[3] + cell.Borders[3].SharedSpace / 2;
    if (!cellBox->IsEmpty()) continue;
    TDocRange rest = cellBox->CellRange;
    const TCellBox* before = nullptr;
    for (const TCellBox* prev : previous)
      if (prev != cellBox && prev->CellRange.Start.Par == cellBox->CellRange.Start.Par) before = prev;
    if (before) {
      const TLine* last = LastLineOf(before);
      if (!last) continue;
      if (LineEndsItsParagraph(*last))
        MakeDocPos(last->Par->Index + 1, 0, rest.Start);
      else
        MakeDocPos(last->Par->Index, last->FirstChar + last->CharCount, rest.Start);
    }
    if (ComparePositions(rest.Start, rest.End) >= 0) continue;
    if (LayoutBox(cellBox, rest, run) & lrFull) return false;
  }
  return true;
}

}  // namespace

bool LayoutTableBlock(TFlowState& flow) {
  TBox* box = flow.Box;
  TDoc& doc = *box->Doc();
  TPage* page = box->Page;
  const bool draft = IsDraftTable(doc);
  flow.Marks.Mark(ftTableBlock, flow.Result);
  TTableRows scratch;
  TTableRows& rows = RowsOfTable(doc, flow.Range.Start.Par, scratch);
  const bool atTop = box->IsAtColumnTop();
  auto* table = static_cast<TTableBox*>(box->NewChild(bfTable, box->Story));
  table->FirstPar = rows.Table.Start.Par;

  std::vector<TCellBox*> previous, current;
  int32_t rowCounter = 0;
  bool moved = false;
  bool ended = false;
  bool firstInBox = true;
  const TTableBox* startBox = nullptr;  // the table box where the table started (for header rows)
  int32_t laidIndex = -1;  // the row laid out last in this box
  while (!rows.Rows.empty()) {
    if (firstInBox)
      FindContinuedCells(doc, table, rows.Table.End.Par, previous);
    else
      previous = current;

    int32_t index = 0;  // the row to lay out
    bool continuing = false;
    if (!previous.empty()) {
      PrepareRowsOnce(doc, rows, rows.Rows[0]->LaidOutWidth);
      int32_t n = 0;
      const TTableRow* lastRow = nullptr;
      for (const TCellBox* cell : previous)
        if (cell->Row && cell->Row->RowNumber >= n) {
          n = cell->Row->RowNumber;
          lastRow = cell->Row;
        }
      const int32_t lastIndex = RowIndexOf(rows, lastRow);
      if (firstInBox) startBox = HeaderSource(previous, *table);
      if (CellsComplete(previous, true)) {
        index = lastIndex + 1;
        int32_t number = n + 1;
        while (index < static_cast<int32_t>(rows.Rows.size()) && ParPlaced(doc, rows.Ranges[static_cast<size_t>(index)].End.Par)) {
          ++index;
          ++number;
        }
        if (index >= static_cast<int32_t>(rows.Rows.size())) {
          ended = true;
          break;
        }
        rows.Rows[static_cast<size_t>(index)]->RowNumber = number;
        if (!firstInBox) {
          // The row above is closed: its cells end at one bottom.
          const TTableRow& above = *rows.Rows[static_cast<size_t>(lastIndex)];
          int32_t bottom = 0;
          for (const TCellBox* cell : previous)
            if (cell->Parent == table) bottom = std::max(bottom, cell->Rect.Top + std::abs(above.RowHeight));
          for (const TCellBox* cell : previous)
            if (cell->Parent == table && (!cell->Cell || !cell->Cell->Merged || cell->MergeEnd <= n))
              bottom = std::max(bottom, cell->Rect.Bottom);
          for (TCellBox* cell : previous)
            if (cell->Parent == table && (!cell->Cell || !cell->Cell->Merged || cell->MergeEnd <= n)) {
              cell->Rect.Bottom = bottom;
              cell->AlignContent();
            }
          if (table->StartsHere && rowCounter == table->HeaderRowCount) table->HeaderBottom = bottom;
        }
        MakeDocPos(rows.Ranges[static_cast<size_t>(index)].Start.Par, 0, flow.Range.Start);
        flow.CheckKeepChain();
      } else {
        index = std::max(0, lastIndex);
        continuing = true;
      }
    } else if (!firstInBox) {
      // The row before has no cells to go on from: the next row follows it.
      index = laidIndex + 1;
      rows.Rows[static_cast<size_t>(index)]->RowNumber = rows.Rows[static_cast<size_t>(laidIndex)]->RowNumber + 1;
    } else {
      MakeDocPos(rows.Table.Start.Par, 0, flow.Range.Start);
      flow.CheckKeepChain();
      table->StartsHere = 1;
      int32_t width = table->Width() - table->Insets.Left - table->Insets.Right;
      if (draft) {
        const TSection* section = doc.PageSectionOfPar(table->FirstPar);
        if (section) width = section->Page.Width - section->Page.Left - section->Page.Right;
      }
      PrepareRowsOnce(doc, rows, width);
      if (!draft) {
        int32_t headers = 0;
        while (headers < static_cast<int32_t>(rows.Rows.size()) && rows.Rows[static_cast<size_t>(headers)]->HeaderRow) ++headers;
        table->HeaderRowCount = headers;
        table->HeaderEndPar = headers > 0 ? rows.Ranges[static_cast<size_t>(headers - 1)].End.Par : -1;
      }
      rows.Rows[0]->RowNumber = 0;
      index = 0;
    }
    (void)continuing;

    TTableRow* row = rows.Rows[static_cast<size_t>(index)];
    const TDocRange& rowRange = rows.Ranges[static_cast<size_t>(index)];
    row->RowRange = rowRange;
    flow.Marks.Mark(ftTableRow, flow.Result);
    TRowCells cells = MakeRowCells(doc, table, rows, index, previous, firstInBox, startBox, draft, flow.Run);
    current = std::move(cells.Current);
    TCellBox* rowEndTopFrom = nullptr;
    TCellBox* rowEnd = MakeRowEndBox(doc, table, row, rowRange, current, rowEndTopFrom);
    if (!LayoutNewCells(cells.Fresh, previous, flow.Run)) moved = true;

    // A row that must not split moves whole.
    if (!moved && (row->CantSplit || draft) && (rowCounter > 0 || !atTop) && !CellsComplete(current, false)) {
      bool merged = false;
      for (int32_t i = 0; i < row->UsedCells(); ++i) merged = merged || row->Cells[i].Merged;
      moved = !merged;
    }
    if (moved) {
      flow.Result = flow.Marks.RollBack(ftTableRow, flow.Result);
      current.clear();
    } else {
      if (rowEnd) {
        rowEnd->HeightLimit = rowEndTopFrom->Height();
        LayoutForced(rowEnd, rowEnd->CellRange, flow.Run);
        const TLine* mark = LastLineOf(rowEnd);
        int32_t markWidth = 0;
        if (mark) {
          const std::vector<int32_t> positions = LinePositions(*mark);
          markWidth = doc.DevToTwips((positions.back() - positions.front()) / 8);
        }
        rowEnd->Rect.Right = rowEnd->Rect.Left + rowEnd->Insets.Left + MulDiv(markWidth, 110, 100) + rowEnd->Insets.Right;
        if (TBox* flowBox = rowEnd->LastChild()) flowBox->Rect.Right = rowEnd->Width();
      }
      ++rowCounter;
      flow.Marks.Commit(ftTableRow);
    }
    if (moved) {
      flow.Marks.Commit(ftTableRow);
      break;
    }
    firstInBox = false;
    laidIndex = index;
    if (!CellsComplete(current, true)) break;
    if (index == static_cast<int32_t>(rows.Rows.size()) - 1) {
      ended = true;
      break;
    }
    MakeDocPos(rows.Ranges[static_cast<size_t>(index) + 1].Start.Par, 0, flow.Range.Start);
    flow.CommitPassedChain();
  }

  EqualiseRowHeight(moved ? previous : current, table, rowCounter);

  if (table->IsEmpty() && ended && !moved) {
    // Every row left had no cells: nothing of the table takes room, and the flow goes on after it.
    flow.Result = flow.Marks.RollBack(ftTableBlock, flow.Result);
    if (!flow.Marks.Has(ftKeepChain)) flow.Chain.Active = false;
    MakeDocPos(rows.Table.End.Par + 1, 0, flow.Range.Start);
    if (ComparePositions(flow.Range.Start, flow.Range.End) >= 0)
      flow.Result = (flow.Result & ~lrInside) | lrDone;
    else
      flow.Result |= lrInside;
    flow.CommitPassedChain();
    return true;
  }
  if (table->IsEmpty()) {
    flow.Result = flow.Marks.RollBack(ftTableBlock, flow.Result);
    if (!(flow.Result & lrInside)) flow.Result |= lrFull;
    MakeDocPos(rows.Table.Start.Par, 0, flow.Range.Start);
    if (!flow.Marks.Has(ftKeepChain)) flow.Chain.Active = false;
    flow.ResolveFailedChain();
    return false;
  }
  if (ended && !moved) {
    table->EndsHere = 1;
    MakeDocPos(rows.Table.End.Par + 1, 0, flow.Range.Start);
    if (ComparePositions(flow.Range.Start, flow.Range.End) >= 0)
      flow.Result = (flow.Result & ~lrInside) | lrDone;
    else
      flow.Result |= lrInside;
    PlaceTableHorizontally(doc, table, rows);
    flow.CommitPassedChain();
    flow.Marks.Commit(ftTableBlock);
    return true;
  }
  flow.Result |= lrInside;
  PlaceTableHorizontally(doc, table, rows);
  if (moved && flow.Chain.Active) {
    flow.ResolveFailedChain();
    // A chain that began before the block took the table box with it. One that began inside
    // the block leaves the rows before it, or an empty box that must not stay behind: a stale
    // box marked as the table's start would be taken for the origin of its header rows.
    if (flow.Marks.Has(ftTableBlock)) {
      if (table->IsEmpty()) {
        flow.Result = flow.Marks.RollBack(ftTableBlock, flow.Result);
        if (!(flow.Result & lrInside)) flow.Result |= lrFull;
        if (ComparePositions(rows.Table.Start, flow.Range.Start) < 0) MakeDocPos(rows.Table.Start.Par, 0, flow.Range.Start);
      } else {
        flow.Result = (flow.Result & ~lrFull) | lrInside;
      }
    }
  } else {
    flow.CommitPassedChain();
  }
  flow.Marks.Commit(ftTableBlock);
  (void)page;
  return false;
}

TTableRowsOfRun::TTableRowsOfRun(const TDoc& doc)
    : FTables(std::make_unique<std::map<int32_t, std::unique_ptr<TTableRows>>>()) {
  RunTables().push_back({&doc, FTables.get()});
}

TTableRowsOfRun::~TTableRowsOfRun() {
  auto& runs = RunTables();
  for (auto it = runs.end(); it != runs.begin();) {
    --it;
    if (it->Tables == FTables.get()) {
      runs.erase(it);
      break;
    }
  }
}
