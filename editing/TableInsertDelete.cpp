#include "editing/TableInsertDelete.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/Memory.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/TableRow.h"
#include "editing/AttributeQueries.h"
#include "editing/CaretMoves.h"
#include "editing/Deleting.h"
#include "editing/EditFlags.h"
#include "editing/Operation.h"
#include "editing/ParCharCount.h"
#include "editing/RecordedChanges.h"
#include "editing/Selection.h"
#include "editing/TableFormats.h"
#include "editing/TableQueries.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"

namespace {

TDocPos PosOf(int32_t par, int32_t ch) {
  TDocPos pos;
  MakeDocPos(par, ch, pos);
  return pos;
}

TCharFormat AttrsAt(TDoc& doc, int32_t par, int32_t ch) {
  TCharFormat attrs{};
  GetCharAttrsAt(doc, PosOf(par, ch), attrs);
  return attrs;
}

void AppendAttrs(TMemory& out, const TCharFormat& attrs) {
  for (int slot = 0; slot < kCharSlotCount; ++slot) AppendControlRecord(out, static_cast<uint8_t>(slot), attrs[slot]);
}

void AppendPieceEnd(TMemory& out, const TParFormat& format) {
  out.AppendByte(kPieceEnd);
  out.AppendByte(kPieceFormat);
  AppendParFormat(out, format);
}

// One empty cell: its attributes, its end mark and its paragraph's format.
void AppendEmptyCell(TMemory& out, const TCharFormat& attrs, const TParFormat& format) {
  AppendAttrs(out, attrs);
  AppendControlRecord(out, rcCellEnd, 0);
  AppendPieceEnd(out, format);
}

void AppendRowEnd(TMemory& out, TTableRow* row, const TParFormat& format) {
  AppendControlRecord(out, rcRowEnd, static_cast<int32_t>(row->Handle));
  AppendPieceEnd(out, format);
}

void ClearMergeFlags(TTableRowFormat& format) {
  for (TTableCell& cell : format.Cells) cell.Merged = cell.MergeStart = 0;
}

bool RowStillThere(TDoc& doc, const TTableMap& map, const TTableRow* row) {
  (void)doc;
  for (const TTableMapRow& r : map.Rows)
    if (r.Row == row) return true;
  return false;
}

// The table paragraph a command works on: the selection's first, or the caret's.
int32_t CommandPar(TDoc& doc) {
  if (doc.Edit.HasSelection()) {
    TDocRange bounds;
    doc.Edit.Selection.GetBounds(bounds);
    for (int32_t p = bounds.Start.Par; p <= bounds.End.Par; ++p)
      if (doc.IsTablePar(p)) return p;
    return bounds.Start.Par;
  }
  return doc.Edit.Caret.Par;
}

// The remembered pass through a covered cell, so that Tab visits every row of a merge once.
struct TCellWalkMemory {
  const TDoc* Doc = nullptr;
  int32_t CoveredPar = -1;
  int32_t MergeTop = -1;
};
TCellWalkMemory CellWalk;

void GoToCell(TDoc& doc, const TTableMap& map, int32_t row, int32_t cell) {
  const TDocRange range = map.CellRange(row, cell);
  TScopedFlag noRepaint(doc, dfNoSelectionRepaint);
  const bool empty = range.Start.Par == range.End.Par && ParCharCount(doc, range.Start.Par) <= 1;
  if (empty) {
    SetCaretPos(doc, range.Start, cmDeselect);
  } else {
    SetSelection(doc, range.Start.Par, 0, 0, ParCharCount(doc, range.End.Par) - 1, range.End.Par);
    doc.Edit.Caret = range.Start;
  }
  TPostActions& post = GetPostActions(doc);
  post.Caret = doc.Edit.Caret;
  post.Selection.Assign(doc.Edit.Selection);
}

// Adds a row after the table's last row with the format of that row (merges cleared); every
// cell gets the attributes and format of the start of the given cell.
void AppendRowAfter(TDoc& doc, const TTableMap& map, int32_t row, int32_t cell) {
  const TTableMapRow& last = map.Rows[static_cast<size_t>(row)];
  const int32_t cellFirst = last.CellFirst[static_cast<size_t>(cell)];
  const TCharFormat attrs = AttrsAt(doc, cellFirst, 0);
  const TParFormat format = doc.ParAt(cellFirst)->Format;
  TTableRow* fresh = doc.NewTableRow();
  fresh->AssignFormat(*last.Row);
  ClearMergeFlags(*fresh);
  TMemory content;
  for (int32_t c = 0; c < last.Row->UsedCells(); ++c) AppendEmptyCell(content, attrs, format);
  AppendRowEnd(content, fresh, doc.ParAt(last.End)->Format);
  const TDocPos at = PosOf(InsertRowsBelow(doc, last.First, last.End, content, fresh->UsedCells() + 1), 0);
  GetPostActions(doc).Caret = at;
  GetPostActions(doc).Selection.Clear();
}

void MoveToCell(TDoc& doc, int32_t par, bool forward) {
  TTableMap map(doc, par);
  if (!map.Valid()) return;
  int32_t row = map.RowOf(par);
  if (row < 0) return;
  int32_t cell = doc.IsRowEndPar(par) ? map.Rows[static_cast<size_t>(row)].CellCount() : map.CellOf(row, par);
  if (cell < 0 && !doc.IsRowEndPar(par)) return;
  // 1. Going on from the covered cell passed through last.
  if (CellWalk.Doc == &doc && cell >= 0 && map.IsMergeStart(row, cell) &&
      map.Rows[static_cast<size_t>(row)].CellFirst[static_cast<size_t>(cell)] == CellWalk.MergeTop) {
    const int32_t coveredRow = map.RowOf(CellWalk.CoveredPar);
    const int32_t coveredCell = map.CellOf(coveredRow, CellWalk.CoveredPar);
    if (map.IsCovered(coveredRow, coveredCell)) {
      row = coveredRow;
      cell = coveredCell;
    }
  }
  CellWalk = TCellWalkMemory{};
  // 2. The next or previous cell, past covered cells.
  for (int guard = 0; guard < 64 * 16384; ++guard) {
    if (forward) {
      ++cell;
      if (cell >= map.Rows[static_cast<size_t>(row)].CellCount()) {
        if (row + 1 >= map.RowCount()) {
          // 3. Tab after the table's last cell adds a row.
          const int32_t template_ = std::max(0, std::min(cell - 1, map.Rows[static_cast<size_t>(row)].CellCount() - 1));
          if (map.Rows[static_cast<size_t>(row)].CellCount() == 0) return;
          AppendRowAfter(doc, map, row, template_);
          return;
        }
        ++row;
        cell = 0;
        if (map.Rows[static_cast<size_t>(row)].CellCount() == 0) continue;
      }
    } else {
      --cell;
      if (cell < 0) {
        if (row == 0) return;
        --row;
        cell = map.Rows[static_cast<size_t>(row)].CellCount() - 1;
        if (cell < 0) {
          cell = 0;
          continue;
        }
      }
    }
    if (!map.IsCovered(row, cell)) break;
    const int32_t coveredPar = map.Rows[static_cast<size_t>(row)].CellFirst[static_cast<size_t>(cell)];
    const int32_t top = GetMergeTopPar(doc, coveredPar);
    const int32_t topRow = map.RowOf(top);
    const int32_t topCell = map.CellOf(topRow, top);
    if (topRow >= 0 && topCell >= 0 && map.IsMergeStart(topRow, topCell)) {
      CellWalk = TCellWalkMemory{&doc, coveredPar, top};
      row = topRow;
      cell = topCell;
      break;
    }
  }
  // 4. The target cell gets the caret, or its content is selected.
  GoToCell(doc, map, row, cell);
}

// Inserts one row through a row point: a copy of the template's format, empty cells with the
// attributes and formats of the template's cells.
void InsertRowAtPoint(TDoc& doc, const TTableInsertPoint& point) {
  TTableMap map(doc, point.TablePar);
  if (!map.Valid()) return;
  const int32_t templateRow = map.IndexOfRow(point.TemplateRow);
  if (templateRow < 0 || (point.Row && !RowStillThere(doc, map, point.Row))) return;
  const TTableMapRow& source = map.Rows[static_cast<size_t>(templateRow)];
  TTableRow* fresh = doc.NewTableRow();
  fresh->AssignFormat(*source.Row);
  if (!point.Row) ClearMergeFlags(*fresh);
  TMemory content;
  for (int32_t c = 0; c < source.CellCount(); ++c) {
    const int32_t first = source.CellFirst[static_cast<size_t>(c)];
    AppendEmptyCell(content, AttrsAt(doc, first, 0), doc.ParAt(first)->Format);
  }
  fresh->CellCount = source.CellCount();
  AppendRowEnd(content, fresh, doc.ParAt(source.End)->Format);
  TDocPos at;
  if (point.Row) {
    at = PosOf(map.Rows[static_cast<size_t>(map.IndexOfRow(point.Row))].First, 0);
    InsertTableParagraphs(doc, content, at, source.CellCount() + 1);
  } else {
    at = PosOf(InsertRowsBelow(doc, map.Rows.back().First, map.Rows.back().End, content, source.CellCount() + 1), 0);
  }
  GetPostActions(doc).Caret = at;
  GetPostActions(doc).Selection.Clear();
}

// Inserts one column through a column point at boundary x.
// The block of a re-dividing column insertion: the first row's selected cells (widened to the
// cell whose boundary the handle stands on) and their total width; Count 0 when the column does
// not re-divide.
struct TRedivideBlock {
  int32_t First = 0;
  int32_t Last = -1;
  int32_t Count = 0;
  int32_t Width = 0;
};

TRedivideBlock RedivideBlockAt(TDoc& doc, const TTableMap& map, int32_t x) {
  TRedivideBlock none;
  const TTableSelKind kind = GetTableSelType(doc);
  if ((kind != tsColumns && kind != tsTable) || map.RowCount() == 0 || !doc.Edit.HasSelection()) return none;
  const int32_t cells = map.Rows[0].CellCount();
  if (cells == 0) return none;
  // The selected cells of the first row.
  int32_t first = -1, last = -1;
  const TCompoundFragment& selection = doc.Edit.Selection;
  for (int32_t k = 0; k < selection.Count(); ++k) {
    const TDocRange& range = *selection.GetRange(k);
    for (int32_t c = 0; c < cells; ++c) {
      const int32_t cellFirst = map.Rows[0].CellFirst[static_cast<size_t>(c)];
      const int32_t cellLast = map.Rows[0].CellLast[static_cast<size_t>(c)];
      if (range.End.Par < cellFirst || range.Start.Par > cellLast) continue;
      first = first < 0 ? c : std::min(first, c);
      last = std::max(last, c);
    }
  }
  if (first < 0) return none;
  int32_t narrowest = -1;
  for (int32_t c = first; c <= last; ++c) {
    const int32_t w = map.Right(0, c) - map.Left(0, c);
    if (narrowest < 0 || w < narrowest) narrowest = w;
  }
  const int32_t count = last - first + 1;
  if (count * narrowest / (count + 1) <= 179) return none;
  // The handle at the table's left edge or at a cell's right boundary; that cell joins.
  int32_t at = CellBoundariesMatch(map.LeftEdge(0), x) ? 0 : map.CellWithRight(0, x);
  if (at < 0) return none;
  first = std::min(first, at);
  last = std::max(last, at);
  // Every row has the same boundaries for the block's cells.
  for (int32_t row = 1; row < map.RowCount(); ++row) {
    if (map.Rows[static_cast<size_t>(row)].CellCount() <= last) return none;
    if (!CellBoundariesMatch(map.Left(row, first), map.Left(0, first))) return none;
    for (int32_t c = first; c <= last; ++c)
      if (!CellBoundariesMatch(map.Right(row, c), map.Right(0, c))) return none;
  }
  TRedivideBlock block;
  block.First = first;
  block.Last = last;
  block.Count = last - first + 1;
  block.Width = map.Right(0, last) - map.Left(0, first);
  return block;
}

void InsertColumnAtPoint(TDoc& doc, const TTableInsertPoint& point) {
  TTableMap map(doc, point.TablePar);
  if (!map.Valid()) return;
  const int32_t x = point.Boundary;
  // 1. Whole columns selected, and the handle at the table's left edge or a cell boundary next
  // to them: the new column shares the block's width with the selected columns (re-divide).
  TRedivideBlock block = RedivideBlockAt(doc, map, x);
  // 2. The width: the block's share, else the narrowest cell that ends at x (the first cell at
  // a row's left edge).
  int32_t width = block.Count > 0 ? block.Width / (block.Count + 1) : -1;
  for (int32_t row = 0; row < map.RowCount() && block.Count == 0; ++row) {
    if (map.Rows[static_cast<size_t>(row)].CellCount() == 0) continue;
    int32_t cell = map.CellWithRight(row, x);
    if (cell < 0 && CellBoundariesMatch(map.LeftEdge(row), x)) cell = 0;
    if (cell < 0) continue;
    const int32_t w = map.Right(row, cell) - map.Left(row, cell);
    if (width < 0 || w < width) width = w;
  }
  if (width < 0) return;
  // The rows that get a cell must stay within the column limit.
  std::vector<int32_t> index(static_cast<size_t>(map.RowCount()), -1);
  for (int32_t row = 0; row < map.RowCount(); ++row) {
    if (CellBoundaryDelta(x, map.LeftEdge(row)) < 0) continue;
    if (CellBoundariesMatch(x, map.LeftEdge(row)))
      index[static_cast<size_t>(row)] = 0;
    else if (const int32_t cell = map.CellWithRight(row, x); cell >= 0)
      index[static_cast<size_t>(row)] = cell + 1;
    if (index[static_cast<size_t>(row)] >= 0 && map.Rows[static_cast<size_t>(row)].Row->UsedCells() >= kMaxTableCells) {
      ShowColumnLimitMessage();
      return;
    }
  }
  TRowFormatRecord record;
  record.TablePar = map.Range.Start.Par;
  std::vector<std::pair<int32_t, int32_t>> inserts;  // (where, the cell whose look the new one takes)
  for (int32_t row = 0; row < map.RowCount(); ++row) {
    const TTableMapRow& r = map.Rows[static_cast<size_t>(row)];
    TTableRowFormat format = EffectiveRowFormat(map, row);
    const int32_t n = r.CellCount();
    if (n == 0) continue;
    if (CellBoundaryDelta(x, format.LeftEdge) < 0) {
      format.LeftEdge += width;
      for (int32_t c = 0; c < n; ++c) format.Cells[c].RightBoundary += width;
    } else if (index[static_cast<size_t>(row)] < 0) {
      int32_t c = 0;
      while (c < n && CellBoundaryDelta(format.Cells[c].RightBoundary, x) < 0) ++c;
      for (; c < n; ++c) format.Cells[c].RightBoundary += width;
    } else {
      const int32_t at = index[static_cast<size_t>(row)];
      const int32_t source = at == 0 ? 0 : at - 1;
      if (block.Count > 0) {
        // The block's cells shrink to count / (count + 1) of their widths.
        std::vector<int32_t> original(static_cast<size_t>(n));
        for (int32_t c = 0; c < n; ++c) original[static_cast<size_t>(c)] = format.Cells[c].RightBoundary;
        int32_t shift = 0;
        for (int32_t c = 0; c < n; ++c) {
          if (c >= block.First && c <= block.Last) {
            const int32_t left = c == 0 ? format.LeftEdge : original[static_cast<size_t>(c - 1)];
            const int32_t cellWidth = original[static_cast<size_t>(c)] - left;
            shift += cellWidth - static_cast<int32_t>(static_cast<int64_t>(cellWidth) * block.Count / (block.Count + 1));
          }
          format.Cells[c].RightBoundary = original[static_cast<size_t>(c)] - shift;
        }
      }
      const int32_t boundary = at == 0 ? format.LeftEdge : format.Cells[at - 1].RightBoundary;
      for (int32_t c = n; c > at; --c) format.Cells[c] = format.Cells[c - 1];
      format.Cells[at] = format.Cells[source + (at == 0 ? 1 : 0)];
      format.Cells[at].RightBoundary = boundary + width;
      for (int32_t c = at + 1; c <= n; ++c) format.Cells[c].RightBoundary += width;
      format.CellCount = n + 1;
      const int32_t sourceFirst = r.CellFirst[static_cast<size_t>(source)];
      inserts.emplace_back(at < n ? r.CellFirst[static_cast<size_t>(at)] : r.End, sourceFirst);
    }
    record.Rows.push_back(r.Row);
    record.Formats.push_back(format);
  }
  for (auto it = inserts.rbegin(); it != inserts.rend(); ++it) {
    TMemory content;
    AppendEmptyCell(content, AttrsAt(doc, it->second, 0), doc.ParAt(it->second)->Format);
    InsertTableParagraphs(doc, content, PosOf(it->first, 0), 1);
  }
  FormatRows(doc, std::move(record));
  if (!inserts.empty()) GetPostActions(doc).Caret = PosOf(inserts.front().first, 0);
  GetPostActions(doc).Selection.Clear();
}

}  // namespace

// ---- inserting a table

void InsertTable(TDoc& doc, int32_t rows, int32_t columns) {
  rows = std::clamp(rows, 1, 16384);
  columns = std::clamp(columns, 1, kMaxTableCells);
  // 1. The position: a paragraph start that does not follow a table.
  TDocPos pos = doc.Edit.Caret;
  if (doc.Edit.HasSelection()) {
    TDocRange bounds;
    doc.Edit.Selection.GetBounds(bounds);
    pos = bounds.End;
    if (pos.Char >= ParCharCount(doc, pos.Par) && pos.Par < doc.StoryEnd(doc.StoryOfPar(pos.Par))) pos = PosOf(pos.Par + 1, 0);
  }
  // Tables do not nest: inside a table nothing is inserted.
  if (doc.IsTablePar(pos.Par)) return;
  const int32_t storyStart = doc.StoryStart(doc.StoryOfPar(pos.Par));
  if (pos.Char >= ParCharCount(doc, pos.Par) && pos.Char > 0) {
    // Past the story's last paragraph mark (a selection of the whole text): the table goes
    // into a new last paragraph, typed before that mark, so the mark stays the story's last.
    UpdateTypingAttrs(doc, pos, true);
    InsertText(doc, "\r", PosOf(pos.Par, ParCharCount(doc, pos.Par) - 1), 0);
    pos = PosOf(pos.Par + 1, 0);
  } else if (pos.Char > 0 || (pos.Par > storyStart && doc.IsTablePar(pos.Par - 1))) {
    UpdateTypingAttrs(doc, pos, true);
    InsertText(doc, "\r", pos, 0);
    pos = PosOf(pos.Par + 1, 0);
  }
  // 2. The cells' paragraph format and attributes.
  TParFormat cellFormat = doc.ParAt(pos.Par)->Format;
  cellFormat[psKeepNext] = 0;
  cellFormat[psKeepTogether] = 0;
  cellFormat[psPageBreakBefore] = 0;
  cellFormat[psInTable] = 1;
  const TCharFormat attrs = AttrsAt(doc, pos.Par, pos.Char);
  // 3. The row template.
  TTableRowFormat row{};
  row.PreferredWidth = 5000;
  row.CellMargins[0] = 108;
  row.CellMargins[1] = 0;
  row.CellMargins[2] = 108;
  row.CellMargins[3] = 0;
  row.Background = static_cast<int32_t>(kAutoColor);
  row.CellCount = columns;
  for (int32_t c = 0; c < columns; ++c) row.Cells[c].InitForInsertion();
  // 4. The content, 5. its insertion.
  TMemory content;
  for (int32_t r = rows - 1; r >= 0; --r) {
    TTableRow* fresh = doc.NewTableRow();
    static_cast<TTableRowFormat&>(*fresh) = row;
    ClearMergeFlags(*fresh);
    for (int32_t c = 0; c < columns; ++c) AppendEmptyCell(content, attrs, cellFormat);
    AppendRowEnd(content, fresh, TableCellParFormat);
  }
  InsertTableParagraphs(doc, content, pos, (columns + 1) * rows);
  // 6. The caret in the first cell.
  GetPostActions(doc).Caret = pos;
  GetPostActions(doc).Selection.Clear();
}

// ---- Tab and Shift+Tab

void NextCell(TDoc& doc, int32_t par) { MoveToCell(doc, par, true); }
void PrevCell(TDoc& doc, int32_t par) { MoveToCell(doc, par, false); }

// ---- rows and columns

void InsertRows(TDoc& doc, bool above) {
  const int32_t par = CommandPar(doc);
  TTableMap map(doc, par);
  if (!map.Valid()) return;
  std::set<int32_t> rows;
  if (doc.Edit.HasSelection()) {
    TCompoundFragment cells;
    cells.Assign(doc.Edit.Selection);
    SplitAtCells(doc, cells);
    for (int32_t k = 0; k < cells.Count(); ++k) {
      const int32_t row = map.RowOf(cells.GetRange(k)->End.Par);
      if (row >= 0) rows.insert(row);
    }
  }
  if (rows.empty() && map.RowOf(par) >= 0) rows.insert(map.RowOf(par));
  if (rows.empty()) return;
  // Runs of rows that follow each other.
  std::vector<std::pair<int32_t, int32_t>> runs;
  for (int32_t row : rows) {
    if (!runs.empty() && runs.back().second + 1 == row)
      runs.back().second = row;
    else
      runs.emplace_back(row, row);
  }
  {
    TScopedFlag deleting(doc, dfDeleting);
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
      TTableInsertPoint point;
      point.Kind = tiRow;
      point.TablePar = map.Range.Start.Par;
      if (above) {
        point.TemplateRow = map.Rows[static_cast<size_t>(it->first)].Row;
        point.Row = point.TemplateRow;
      } else {
        point.TemplateRow = map.Rows[static_cast<size_t>(it->second)].Row;
        point.Row = it->second + 1 < map.RowCount() ? map.Rows[static_cast<size_t>(it->second + 1)].Row : nullptr;
      }
      for (int32_t k = it->first; k <= it->second; ++k) InsertAtHandle(doc, point);
    }
  }
  const TDocPos caret = GetPostActions(doc).Caret;
  NormalizeTable(doc, map.Range.Start.Par);
  GetPostActions(doc).Caret = caret;
}

void InsertAtHandle(TDoc& doc, const TTableInsertPoint& point) {
  if (point.Kind == tiNone || !doc.IsTablePar(point.TablePar)) return;
  if (point.Kind == tiRow)
    InsertRowAtPoint(doc, point);
  else if (point.Kind == tiColumn)
    InsertColumnAtPoint(doc, point);
}

bool InsertColumns(TDoc& doc, bool left, const TCompoundFragment* fragment, bool checkOnly) {
  const int32_t par = fragment && fragment->Count() > 0 ? fragment->GetRange(0)->Start.Par : CommandPar(doc);
  TTableMap map(doc, par);
  if (!map.Valid()) return false;
  // 1. The rows, and whether the new column goes at the rows' ends.
  TCompoundFragment source;
  if (fragment)
    source.Assign(*fragment);
  else if (doc.Edit.HasSelection())
    SplitFragmentByRows(doc, doc.Edit.Selection, source);
  else
    source.SetRange(doc.Edit.Caret.Par, doc.Edit.Caret.Char, doc.Edit.Caret.Par, doc.Edit.Caret.Char);
  const bool rowEndsOnly = (doc.Edit.HasSelection() && !fragment && (source.Count() == 0 || source.IsEmpty())) ||
                           (!doc.Edit.HasSelection() && !fragment && doc.IsRowEndPar(doc.Edit.Caret.Par));
  const int32_t firstRow = map.RowOf(rowEndsOnly ? (doc.Edit.HasSelection() ? doc.Edit.Selection.GetRange(0)->Start.Par : doc.Edit.Caret.Par)
                                                 : source.GetRange(0)->Start.Par);
  if (firstRow < 0) return false;
  // 2. The count and the boundary.
  int32_t firstCell = -1, lastCell = -1;
  for (int32_t k = 0; k < source.Count() && !rowEndsOnly; ++k) {
    const TDocRange& range = *source.GetRange(k);
    if (map.RowOf(range.Start.Par) != firstRow) continue;
    const int32_t a = map.CellOf(firstRow, range.Start.Par);
    const int32_t b = map.CellOf(firstRow, range.End.Par);
    if (a >= 0) firstCell = firstCell < 0 ? a : std::min(firstCell, a);
    const int32_t last = b >= 0 ? b : a;
    if (last >= 0) lastCell = std::max(lastCell, last);
  }
  if (!rowEndsOnly && firstCell < 0) return false;
  const bool cellSelection = fragment ? IsCellSelection(doc, *fragment) : (doc.Edit.HasSelection() && IsCellSelection(doc, source));
  const int32_t n = cellSelection ? lastCell - firstCell + 1 : 1;
  const int32_t x = rowEndsOnly ? 0 : (left ? map.Left(firstRow, firstCell) : map.Right(firstRow, lastCell));
  // The rows and the index each gets its cells at.
  std::vector<int32_t> index(static_cast<size_t>(map.RowCount()), -1);
  for (int32_t row = 0; row < map.RowCount(); ++row) {
    if (fragment && row != firstRow) continue;
    const int32_t cells = map.Rows[static_cast<size_t>(row)].CellCount();
    if (rowEndsOnly) {
      index[static_cast<size_t>(row)] = cells;
    } else if (left) {
      if (CellBoundariesMatch(map.LeftEdge(row), x))
        index[static_cast<size_t>(row)] = 0;
      else if (const int32_t c = map.CellWithRight(row, x); c >= 0)
        index[static_cast<size_t>(row)] = c + 1;
    } else if (const int32_t c = map.CellWithRight(row, x); c >= 0) {
      index[static_cast<size_t>(row)] = c + 1;
    }
  }
  // 3. The width: the narrowest cell next to x on the inserting side.
  int32_t width = -1;
  for (int32_t row = 0; row < map.RowCount(); ++row) {
    const int32_t at = index[static_cast<size_t>(row)];
    const int32_t cells = map.Rows[static_cast<size_t>(row)].CellCount();
    if (at < 0 || cells == 0) continue;
    const int32_t cell = rowEndsOnly ? cells - 1 : (left ? std::min(at, cells - 1) : at - 1);
    if (cell < 0) continue;
    const int32_t w = map.Right(row, cell) - map.Left(row, cell);
    if (width < 0 || w < width) width = w;
  }
  if (width < 0) {
    const int32_t cells = map.Rows[0].CellCount();
    if (cells == 0) return false;
    width = map.Right(0, cells - 1) - map.Left(0, cells - 1);
  }
  // 4. The column limit.
  for (int32_t row = 0; row < map.RowCount(); ++row)
    if (index[static_cast<size_t>(row)] >= 0 && map.Rows[static_cast<size_t>(row)].Row->UsedCells() + n > kMaxTableCells) {
      if (!checkOnly) ShowColumnLimitMessage();
      return false;
    }
  // 5. The new cells, from the last row up.
  if (checkOnly) return true;
  TScopedFlag deleting(doc, dfDeleting);
  TRowFormatRecord record;
  record.TablePar = map.Range.Start.Par;
  for (int32_t row = map.RowCount() - 1; row >= 0; --row) {
    const int32_t at = index[static_cast<size_t>(row)];
    if (at < 0) continue;
    const TTableMapRow& r = map.Rows[static_cast<size_t>(row)];
    const int32_t cells = r.CellCount();
    if (cells == 0) continue;
    const int32_t templateCell = rowEndsOnly ? cells - 1 : (left ? std::min(at, cells - 1) : std::max(at - 1, 0));
    const int32_t templateLast = r.CellLast[static_cast<size_t>(templateCell)];
    const TCharFormat attrs = AttrsAt(doc, templateLast, std::max(ParCharCount(doc, templateLast) - 1, 0));
    const TParFormat parFormat = doc.ParAt(templateLast)->Format;
    TMemory content;
    for (int32_t k = 0; k < n; ++k) AppendEmptyCell(content, attrs, parFormat);
    const int32_t target = at < cells ? r.CellFirst[static_cast<size_t>(at)] : r.End;
    TTableRowFormat format = EffectiveRowFormat(map, row);
    const int32_t boundary = at == 0 ? format.LeftEdge : format.Cells[at - 1].RightBoundary;
    const TTableCell templateRecord = format.Cells[templateCell];
    for (int32_t c = cells - 1; c >= at; --c) {
      format.Cells[c + n] = format.Cells[c];
      format.Cells[c + n].RightBoundary += n * width;
    }
    for (int32_t k = 0; k < n; ++k) {
      format.Cells[at + k] = templateRecord;
      format.Cells[at + k].RightBoundary = boundary + (k + 1) * width;
    }
    format.CellCount = cells + n;
    InsertTableParagraphs(doc, content, PosOf(target, 0), n);
    record.Rows.insert(record.Rows.begin(), r.Row);
    record.Formats.insert(record.Formats.begin(), format);
  }
  FormatRows(doc, std::move(record));
  NormalizeTable(doc, map.Range.Start.Par);
  GetPostActions(doc).Selection.Clear();
  return true;
}

namespace {

// Undoes what the running operation recorded after its first count sub-operations.
void RevertOperationTo(TDoc& doc, size_t count) {
  TOperation* operation = UndoHistory(doc).Current;
  if (!operation) return;
  while (operation->SubOperations.size() > count) {
    operation->SubOperations.back()->Undo();
    operation->SubOperations.pop_back();
  }
}

// The marks of the shift-down of cells, per cell of a row: 0 untouched, 1 selected (still to
// shift), 2 empty (the end of a chain), 3 took the content above it, 4 could not shift.
using TCellMarks = std::map<std::pair<const TTableRow*, int32_t>, int32_t>;

int32_t MarkOf(const TCellMarks& marks, const TTableRow* row, int32_t cell) {
  const auto it = marks.find({row, cell});
  return it == marks.end() ? 0 : it->second;
}

// The cells that already took content in the running pass of the shift-down, per row.
using THandledCells = std::set<std::pair<const TTableRow*, int32_t>>;

// The first cell of a row for a column chain: after the last cell the running pass has already
// handled in that row, a cell that is not covered and whose left or right boundary matches the
// column's or that overlaps it. -1 when there is none.
int32_t ChainCellOfRow(const TTableMap& map, int32_t row, int32_t left, int32_t right, const THandledCells& handled) {
  const TTableMapRow& current = map.Rows[static_cast<size_t>(row)];
  int32_t from = 0;
  for (int32_t c = 0; c < current.CellCount(); ++c)
    if (handled.count({current.Row, c})) from = c + 1;
  for (int32_t c = from; c < current.CellCount(); ++c) {
    if (map.IsCovered(row, c)) continue;
    const int32_t l = map.Left(row, c), rt = map.Right(row, c);
    if (CellBoundariesMatch(l, left) || CellBoundariesMatch(rt, right) || (l < right && rt > left)) return c;
  }
  return -1;
}

// Shifts the cells of one selected cell's column down by one cell. False when a row that has
// no cell in the column cannot take one more.
bool ShiftCellDown(TDoc& doc, int32_t tableStart, TTableRow* originRow, int32_t originCell, TCellMarks& marks,
                   THandledCells& handled, std::map<TTableRow*, TTableRowFormat>& formats,
                   std::map<TTableRow*, TTableRowFormat>& originals) {
  TTableMap map(doc, tableStart);
  const int32_t row = map.IndexOfRow(originRow);
  if (row < 0) return true;
  const int32_t left = map.Left(row, originCell);
  const int32_t right = map.Right(row, originCell);
  // The chain: one cell a row below, down to the first empty one.
  std::vector<std::pair<int32_t, int32_t>> chain{{row, originCell}};
  for (int32_t r = row + 1; r < map.RowCount(); ++r) {
    const TTableMapRow& current = map.Rows[static_cast<size_t>(r)];
    const int32_t found = ChainCellOfRow(map, r, left, right, handled);
    if (found >= 0) {
      chain.emplace_back(r, found);
      if (MarkOf(marks, current.Row, found) == 2) break;
      continue;
    }
    // A cell at the row's end takes the place.
    const int32_t cells = current.CellCount();
    if (cells == 0 || current.Row->UsedCells() >= kMaxTableCells) {
      marks[{originRow, originCell}] = 4;
      return false;
    }
    TTableRowFormat& format = formats.try_emplace(current.Row, EffectiveRowFormat(map, r)).first->second;
    const int32_t width = format.Cells[cells - 1].RightBoundary - (cells > 1 ? format.Cells[cells - 2].RightBoundary : format.LeftEdge);
    format.Cells[cells] = format.Cells[cells - 1];
    format.Cells[cells].RightBoundary += width;
    format.CellCount = cells + 1;
    // The row record takes the cell at once, so that the next map sees it; the change is
    // recorded with the others at the end of the command.
    originals.try_emplace(current.Row, *current.Row);
    static_cast<TTableRowFormat&>(*current.Row) = format;
    const int32_t last = current.CellLast[static_cast<size_t>(cells - 1)];
    TMemory content;
    AppendEmptyCell(content, AttrsAt(doc, last, 0), doc.ParAt(last)->Format);
    InsertTableParagraphs(doc, content, PosOf(current.End, 0), 1);
    marks[{current.Row, cells}] = 2;
    chain.emplace_back(r, cells);
    break;
  }
  if (chain.size() < 2 || MarkOf(marks, map.Rows[static_cast<size_t>(chain.back().first)].Row, chain.back().second) != 2)
    return true;
  // Bottom up: each cell takes the format and the content of the cell above it.
  std::vector<int32_t> before;
  for (const auto& [r, c] : chain) before.push_back(MarkOf(marks, map.Rows[static_cast<size_t>(r)].Row, c));
  for (size_t k = chain.size() - 1; k >= 1; --k) {
    TTableMap now(doc, tableStart);
    const auto [lowerRow, lowerCell] = chain[k];
    const auto [upperRow, upperCell] = chain[k - 1];
    TTableRow* lowerRecord = now.Rows[static_cast<size_t>(lowerRow)].Row;
    TTableRow* upperRecord = now.Rows[static_cast<size_t>(upperRow)].Row;
    TTableRowFormat& lowerFormat = formats.try_emplace(lowerRecord, EffectiveRowFormat(now, lowerRow)).first->second;
    const TTableRowFormat& upperFormat = formats.try_emplace(upperRecord, EffectiveRowFormat(now, upperRow)).first->second;
    const int32_t keep = lowerFormat.Cells[lowerCell].RightBoundary;
    lowerFormat.Cells[lowerCell] = upperFormat.Cells[upperCell];
    lowerFormat.Cells[lowerCell].RightBoundary = keep;
    const int32_t uf = now.Rows[static_cast<size_t>(upperRow)].CellFirst[static_cast<size_t>(upperCell)];
    const int32_t ul = now.Rows[static_cast<size_t>(upperRow)].CellLast[static_cast<size_t>(upperCell)];
    const int32_t lf = now.Rows[static_cast<size_t>(lowerRow)].CellFirst[static_cast<size_t>(lowerCell)];
    const int32_t ll = now.Rows[static_cast<size_t>(lowerRow)].CellLast[static_cast<size_t>(lowerCell)];
    // The lower cell's content goes, the upper one's moves down behind a new empty paragraph.
    TMemory content;
    AppendEmptyCell(content, AttrsAt(doc, uf, 0), doc.ParAt(uf)->Format);
    InsertTableParagraphs(doc, content, PosOf(uf, 0), 1);
    const int32_t count = ul - uf + 1;
    MoveParagraphBlock(doc, uf + 1, uf + count, true, lf + 1);
    DeleteWholePars(doc, lf + 1, ll + 1);
    marks[{lowerRecord, lowerCell}] = before[k] == 1 ? 1 : 3;
    marks[{upperRecord, upperCell}] = 2;
    handled.insert({lowerRecord, lowerCell});
  }
  return true;
}

}  // namespace

void InsertCells(TDoc& doc, int32_t kind) {
  const int32_t par = CommandPar(doc);
  TTableMap map(doc, par);
  if (!map.Valid()) return;
  const TTableSelKind selKind = GetTableSelType(doc);
  TCompoundFragment split;
  if (doc.Edit.HasSelection()) {
    SplitFragmentByRows(doc, doc.Edit.Selection, split);
  } else {
    const TDocRange cell = doc.GetCellRange(par);
    split.SetRange(cell.Start.Par, cell.Start.Char, cell.End.Par, cell.End.Char);
  }
  if (kind == 1 && selKind != tsColumns && selKind != tsRows && selKind != tsTable) {
    // Kind 1: the selected cells shift down, as many rows as the selection touches.
    TScopedFlag deleting(doc, dfDeleting);
    TOperation* operation = UndoHistory(doc).Current;
    const size_t recordedBefore = operation ? operation->SubOperations.size() : 0;
    const int32_t tableStart = map.Range.Start.Par;
    SplitFragmentByCells(doc, split);
    std::vector<std::pair<TTableRow*, int32_t>> selected;
    std::set<int32_t> rows;
    for (int32_t k = 0; k < split.Count(); ++k) {
      const int32_t row = map.RowOf(split.GetRange(k)->Start.Par);
      const int32_t cell = map.CellOf(row, split.GetRange(k)->Start.Par);
      if (cell < 0 || map.IsCovered(row, cell)) continue;
      selected.emplace_back(map.Rows[static_cast<size_t>(row)].Row, cell);
      rows.insert(row);
    }
    if (selected.empty()) return;
    TTableRow* firstRow = map.Rows[static_cast<size_t>(*rows.begin())].Row;
    TCellMarks marks;
    for (const auto& cell : selected) marks[cell] = 1;
    for (size_t k = 0; k < rows.size(); ++k) {
      TTableMap now(doc, tableStart);
      TTableInsertPoint point;
      point.Kind = tiRow;
      point.TablePar = tableStart;
      point.TemplateRow = now.Rows.back().Row;
      InsertRowAtPoint(doc, point);
      TTableMap added(doc, tableStart);
      for (int32_t c = 0; c < added.Rows.back().CellCount(); ++c) marks[{added.Rows.back().Row, c}] = 2;
    }
    std::map<TTableRow*, TTableRowFormat> formats;
    std::map<TTableRow*, TTableRowFormat> originals;  // records changed before being recorded
    for (size_t pass = 0; pass < rows.size(); ++pass) {
      // Each pass moves every selected cell's content down by one row: the cells marked at its
      // start, from the top, each once; a cell that took content in this pass is not taken again
      // by a later chain of the same pass.
      TTableMap now(doc, tableStart);
      std::vector<std::pair<TTableRow*, int32_t>> pending;
      for (int32_t r = 0; r < now.RowCount(); ++r)
        for (int32_t c = 0; c < now.Rows[static_cast<size_t>(r)].CellCount(); ++c)
          if (MarkOf(marks, now.Rows[static_cast<size_t>(r)].Row, c) == 1) pending.emplace_back(now.Rows[static_cast<size_t>(r)].Row, c);
      THandledCells handled;
      for (const auto& [rowRecord, cell] : pending) {
        if (MarkOf(marks, rowRecord, cell) != 1 || handled.count({rowRecord, cell})) continue;
        if (!ShiftCellDown(doc, tableStart, rowRecord, cell, marks, handled, formats, originals)) {
          // A row would pass the column limit: nothing of the command stays.
          for (const auto& [record, format] : originals) static_cast<TTableRowFormat&>(*record) = format;
          RevertOperationTo(doc, recordedBefore);
          ShowColumnLimitMessage();
          return;
        }
      }
    }
    // The row records changed directly while the chains were built are recorded now.
    TRowFormatRecord record;
    record.TablePar = tableStart;
    for (auto& [row, format] : formats) {
      const auto it = originals.find(row);
      if (it != originals.end()) static_cast<TTableRowFormat&>(*row) = it->second;
      record.Rows.push_back(row);
      record.Formats.push_back(format);
    }
    FormatRows(doc, std::move(record));
    NormalizeTable(doc, tableStart);
    // The new empty cells are selected.
    TTableMap after(doc, tableStart);
    TPostActions& post = GetPostActions(doc);
    post.Selection.SetCount(0);
    const int32_t from = after.IndexOfRow(firstRow);
    for (int32_t r = std::max(from, 0); r < after.RowCount(); ++r)
      for (int32_t c = 0; c < after.Rows[static_cast<size_t>(r)].CellCount(); ++c)
        if (MarkOf(marks, after.Rows[static_cast<size_t>(r)].Row, c) == 2 && r < from + static_cast<int32_t>(rows.size()))
          post.Selection.Insert(post.Selection.Count(), after.CellRange(r, c));
    if (post.Selection.Count() == 0) post.Selection.Clear();
    post.Caret = post.Selection.GetRange(0)->Start;
    return;
  }
  // Kind 0 (and whole rows or columns): the cells of each row get as many new cells at their
  // left.
  std::map<int32_t, TCompoundFragment> groups;
  for (int32_t k = 0; k < split.Count(); ++k) {
    const TDocRange& range = *split.GetRange(k);
    const int32_t row = map.RowOf(range.Start.Par);
    if (row < 0) continue;
    TCompoundFragment& group = groups[row];
    if (group.Count() == 1 && group.IsEmpty()) group.SetCount(0);
    const TDocRange whole{doc.GetCellRange(range.Start.Par).Start, doc.GetCellRange(range.End.Par).End};
    group.Insert(group.Count(), whole);
  }
  for (auto& [row, group] : groups)
    if (!InsertColumns(doc, true, &group, true)) {
      ShowColumnLimitMessage();
      return;
    }
  // From the last row up, so that the earlier rows' paragraphs keep their places.
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) InsertColumns(doc, true, &it->second, false);
  NormalizeTable(doc, map.Range.Start.Par);
}

// ---- deleting

void DeleteCells(TDoc& doc, int32_t kind) {
  TScopedFlag deleting(doc, dfDeleting);
  TScopedFlag tableWork(doc, dfTableWork);
  const int32_t par = CommandPar(doc);
  TTableMap map(doc, par);
  if (!map.Valid()) return;
  const int32_t tableStart = map.Range.Start.Par;
  if (kind == tsTable) {
    DeleteWholePars(doc, map.Range.Start.Par, map.Range.End.Par);
    GetPostActions(doc).Selection.Clear();
    return;
  }
  TCompoundFragment split;
  if (doc.Edit.HasSelection()) SplitFragmentByRows(doc, doc.Edit.Selection, split);
  if (kind == tsRows) {
    std::set<int32_t> rows;
    const TCompoundFragment& ranges = doc.Edit.HasSelection() && !(split.Count() == 0 || split.IsEmpty()) ? split : doc.Edit.Selection;
    if (doc.Edit.HasSelection())
      for (int32_t k = 0; k < ranges.Count(); ++k) rows.insert(map.RowOf(ranges.GetRange(k)->Start.Par));
    else
      rows.insert(map.RowOf(par));
    rows.erase(-1);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
      DeleteWholePars(doc, map.Rows[static_cast<size_t>(*it)].First, map.Rows[static_cast<size_t>(*it)].End);
  } else {
    // Kinds 0 and 1: the selected cells, (row, cell) pairs.
    std::set<std::pair<int32_t, int32_t>> cells;
    if (doc.Edit.HasSelection()) {
      NormalizeFragment(doc, split);
      SplitFragmentByCells(doc, split);
      for (int32_t k = 0; k < split.Count(); ++k) {
        const TDocRange& range = *split.GetRange(k);
        const int32_t row = map.RowOf(range.Start.Par);
        const int32_t cell = map.CellOf(row, range.Start.Par);
        if (cell >= 0) cells.emplace(row, cell);
      }
    } else {
      const int32_t row = map.RowOf(par);
      const int32_t cell = map.CellOf(row, par);
      if (cell >= 0) cells.emplace(row, cell);
    }
    if (kind == 1) {
      std::set<std::pair<int32_t, int32_t>> more = cells;
      for (const auto& [row, cell] : cells)
        for (const auto& below : map.Continuations(row, cell)) more.insert(below);
      cells = more;
    }
    std::map<int32_t, std::vector<int32_t>> rows;
    for (const auto& [row, cell] : cells) rows[row].push_back(cell);
    TDocPos caret = PosOf(tableStart, 0);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      const int32_t row = it->first;
      const std::vector<int32_t>& list = it->second;
      const TTableMapRow& r = map.Rows[static_cast<size_t>(row)];
      if (static_cast<int32_t>(list.size()) == r.CellCount()) {
        DeleteWholePars(doc, r.First, r.End);
        caret = PosOf(std::min(r.First, doc.ParCount() - 1), 0);
        continue;
      }
      if (kind == 1) {
        TTableRowFormat format = EffectiveRowFormat(map, row);
        for (auto cellIt = list.rbegin(); cellIt != list.rend(); ++cellIt) {
          const int32_t cell = *cellIt;
          DeleteWholePars(doc, r.CellFirst[static_cast<size_t>(cell)], r.CellLast[static_cast<size_t>(cell)]);
          const int32_t width = format.Cells[cell].RightBoundary - (cell == 0 ? format.LeftEdge : format.Cells[cell - 1].RightBoundary);
          for (int32_t c = cell; c + 1 < format.CellCount; ++c) {
            format.Cells[c] = format.Cells[c + 1];
            format.Cells[c].RightBoundary -= width;
          }
          --format.CellCount;
          caret = PosOf(r.CellFirst[static_cast<size_t>(cell)], 0);
        }
        FormatRow(doc, r.Row, tableStart, format);
        continue;
      }
      // Shift up: the cells below in the column move up by one.
      for (auto cellIt = list.rbegin(); cellIt != list.rend(); ++cellIt) {
        TTableMap now(doc, tableStart);
        const int32_t cell = *cellIt;
        const int32_t left = now.Left(row, cell);
        const int32_t right = now.Right(row, cell);
        std::vector<std::pair<int32_t, int32_t>> chain{{row, cell}};
        for (int32_t below = row + 1; below < now.RowCount(); ++below) {
          const int32_t c = now.CellWithRight(below, right);
          if (c < 0 || now.Left(below, c) != left || now.IsCovered(below, c)) continue;
          chain.emplace_back(below, c);
        }
        const TTableMapRow& own = now.Rows[static_cast<size_t>(row)];
        const int32_t first = own.CellFirst[static_cast<size_t>(cell)];
        const int32_t last = own.CellLast[static_cast<size_t>(cell)];
        if (chain.size() == 1) {
          TDocPos from = PosOf(first, 0), to = PosOf(last, std::max(ParCharCount(doc, last) - 1, 0));
          DeleteRange(doc, nullptr, from, to, idExactEnd);
        } else {
          // The bottom cell gets a new empty cell paragraph after its content.
          const auto& bottom = chain.back();
          const TTableMapRow& bottomRow = now.Rows[static_cast<size_t>(bottom.first)];
          const int32_t bottomLast = bottomRow.CellLast[static_cast<size_t>(bottom.second)];
          TMemory content;
          AppendEmptyCell(content, AttrsAt(doc, bottomLast, std::max(ParCharCount(doc, bottomLast) - 1, 0)), doc.ParAt(bottomLast)->Format);
          InsertTableParagraphs(doc, content, PosOf(bottomLast + 1, 0), 1);
          // Each cell's content moves up in front of the content of the cell above.
          for (size_t k = chain.size() - 1; k >= 1; --k) {
            TTableMap step(doc, tableStart);
            const TTableMapRow& lower = step.Rows[static_cast<size_t>(chain[k].first)];
            const TTableMapRow& upper = step.Rows[static_cast<size_t>(chain[k - 1].first)];
            // Above the bottom, the content the cell below gave now stands in front of its own.
            const size_t own = static_cast<size_t>(chain[k].second + (k + 1 < chain.size() ? 1 : 0));
            const int32_t from = lower.CellFirst[own];
            const int32_t count = lower.CellLast[own] - from + 1;
            const int32_t target = upper.CellFirst[static_cast<size_t>(chain[k - 1].second)];
            MoveParagraphBlock(doc, from, from + count - 1, true, target);
          }
          // The selected cell's own content goes, now behind the content it took over.
          TTableMap after(doc, tableStart);
          const TTableMapRow& top = after.Rows[static_cast<size_t>(row)];
          const int32_t oldFirst = top.CellFirst[static_cast<size_t>(cell + 1)];
          const int32_t oldLast = top.CellLast[static_cast<size_t>(cell + 1)];
          DeleteWholePars(doc, oldFirst, oldLast);
        }
        caret = PosOf(first, 0);
      }
    }
    GetPostActions(doc).Caret = caret;
  }
  if (doc.IsTablePar(tableStart) || doc.IsTablePar(std::max(tableStart - 1, 0))) NormalizeTable(doc, tableStart);
  GetPostActions(doc).Selection.Clear();
}
