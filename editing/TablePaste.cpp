/*
 * Pastes a clip into a table, as new rows or columns, over existing cells, or as the contents of
 * the caret's cell, selected cells or selected ranges. The functions share one TPasteState, in
 * which Target is the document being changed, Temp the scratch document holding the clip and
 * Selection the saved selection. Modes that touch several places measure the table first and then
 * work from its end to its start, so paragraph numbers taken before the first change still hold
 * for the places yet to come. New row formats are collected on the way and applied together, after
 * the last content change.
 */
#include "editing/TablePaste.h"

#include <algorithm>
#include <vector>

#include "core/Memory.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/TableRow.h"
#include "editing/Deleting.h"
#include "editing/EditFlags.h"
#include "editing/ImportDocument.h"
#include "editing/ParCharCount.h"
#include "editing/Paste.h"
#include "editing/PasteData.h"
#include "editing/PasteSources.h"
#include "editing/Selection.h"
#include "editing/TableFormats.h"
#include "editing/TableInsertDelete.h"
#include "editing/TableQueries.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"

namespace {

TDocPos At(int32_t par, int32_t ch) {
  TDocPos pos;
  MakeDocPos(par, ch, pos);
  return pos;
}

// Stored content goes in at the position (nothing selected).
void InsertContentAt(TDoc& doc, const TDocPos& pos, const TMemory& content, int32_t breaks) {
  // Empty content leaves the caret and selection where they were.
  if (content.Size() == 0) return;
  // The stream goes in at the selection, so caret and selection are both collapsed to the position
  // first. They are not put back afterwards.
  doc.Edit.Caret = pos;
  doc.Edit.Selection.SetRange(pos.Par, pos.Char, pos.Par, pos.Char);
  InsertStreamAtSelection(doc, content, breaks, 0);
}

// A cell emptied: everything before its end-of-cell mark goes.
void ClearCell(TDoc& doc, const TDocRange& cell) {
  const TDocPos start = At(cell.Start.Par, 0);
  // The character count includes the closing mark, so the deletion ends one short of it. A cell
  // over paragraphs 5 and 6, the latter with 4 characters, loses everything from (5, 0) to (6, 3)
  // and keeps its mark.
  const TDocPos end = At(cell.End.Par, std::max(ParCharCount(doc, cell.End.Par) - 1, 0));
  // A cell holding nothing but its mark gives start and end alike, and there is nothing to delete.
  if (SamePosition(start, end)) return;
  DeleteRange(doc, nullptr, start, end, idExactEnd);
}

// The clip's cell (its paragraphs, the last without its end-of-cell mark) at the position.
void InsertClipCell(TPasteState& state, const TTableMap& clip, int32_t row, int32_t cell, const TDocPos& at) {
  const TTableMapRow& r = clip.Rows[static_cast<size_t>(row)];
  const int32_t first = r.CellFirst[static_cast<size_t>(cell)];
  const int32_t last = r.CellLast[static_cast<size_t>(cell)];
  TMemory content;
  // The number passed counts the breaks, not the paragraphs. A cell over paragraphs 4 to 6 has 2,
  // and InsertContentAt gets the same number.
  ImportParagraphs(state.Target, *state.Temp, first, last - first, true, content);
  InsertContentAt(state.Target, at, content, last - first);
}

// The cells of the saved selection, in order, each once; cells a vertical merge covers drop
// out.
std::vector<std::pair<int32_t, int32_t>> SelectedCellList(TPasteState& state, const TTableMap& map) {
  TCompoundFragment cells;
  // Split by rows and then by cells, so that the start paragraph of each range is enough to name
  // its cell.
  SplitFragmentByRows(state.Target, state.Selection, cells);
  SplitFragmentByCells(state.Target, cells);
  std::vector<std::pair<int32_t, int32_t>> list;
  for (int32_t k = 0; k < cells.Count(); ++k) {
    const int32_t par = cells.GetRange(k)->Start.Par;
    const int32_t row = map.RowOf(par);
    const int32_t cell = row >= 0 ? map.CellOf(row, par) : -1;
    // A paragraph that belongs to no cell of the map gives -1 and is passed over.
    if (cell < 0 || map.IsCovered(row, cell)) continue;
    // Callers pair the cells with the clip by their index in this list. A cell listed twice would
    // shift that pairing for those behind it and be filled twice.
    if (std::find(list.begin(), list.end(), std::make_pair(row, cell)) == list.end()) list.emplace_back(row, cell);
  }
  return list;
}

// The clip's paragraphs become table paragraphs (the clip is a scratch document).
void MakeCellParagraphs(TDoc& temp) {
  for (int32_t p = temp.StoryStart(stMain); p <= temp.StoryEnd(stMain); ++p) temp.ParAt(p)->Format.Set(psInTable, 1);
}

// The row formats changed by a mode, applied at its end.
struct TRowChanges {
  // Rows and Formats run in parallel, the format at index k belonging to the row at index k. Set
  // keeps each row in there once, a later format replacing the earlier one.
  TRowFormatRecord Record;
  void Set(TTableRow* row, const TTableRowFormat& format) {
    for (size_t k = 0; k < Record.Rows.size(); ++k)
      if (Record.Rows[k] == row) {
        Record.Formats[k] = format;
        return;
      }
    Record.Rows.push_back(row);
    Record.Formats.push_back(format);
  }
  void Apply(TDoc& doc, int32_t tablePar) {
    if (Record.Rows.empty()) return;
    Record.TablePar = tablePar;
    // The record is moved out, so Apply is the last call on the object.
    FormatRows(doc, std::move(Record));
  }
};

// The widths of a clip row's cells.
std::vector<int32_t> CellWidths(const TTableMap& clip, int32_t row) {
  std::vector<int32_t> widths;
  // A width is at least 1, so that boundaries summed up from these widths keep rising even where
  // the clip has a cell of no width.
  for (int32_t c = 0; c < clip.Rows[static_cast<size_t>(row)].CellCount(); ++c)
    widths.push_back(std::max(clip.Right(row, c) - clip.Left(row, c), 1));
  return widths;
}

// Stored content of a clip row's cells (without its row end).
void ClipRowContent(TPasteState& state, const TTableMap& clip, int32_t row, TMemory& content, int32_t& breaks) {
  const TTableMapRow& r = clip.Rows[static_cast<size_t>(row)];
  // End is the row-end paragraph and is left out. A row with First 10 and End 13 gives 3 breaks,
  // for paragraphs 10 to 12, each with its mark.
  breaks = r.End - r.First;
  ImportParagraphs(state.Target, *state.Temp, r.First, breaks, false, content);
}

// The left edge of the caret's cell in the first row (the row's left edge for cell 0; the
// right edge of the last cell for the row end).
int32_t CaretColumnX(const TTableMap& map, TDoc& doc) {
  const int32_t row = std::max(map.RowOf(doc.Edit.Caret.Par), 0);
  int32_t cell = map.CellOf(row, doc.Edit.Caret.Par);
  if (cell < 0) cell = map.Rows[static_cast<size_t>(row)].CellCount();
  const int32_t firstCells = map.Rows[0].CellCount();
  if (cell == 0 || firstCells == 0) return map.LeftEdge(0);
  // The caret's row may have more cells than the first one. With the caret in cell 4 and two cells
  // in the first row, the position is the right edge of the second.
  if (cell >= firstCells) return map.Right(0, firstCells - 1);
  return map.Left(0, cell);
}

}  // namespace

// Finds the first cell whose right boundary lies beyond x, so a position on a boundary belongs to
// the cell to its right. With boundaries 1000, 2000 and 3000, 999 gives 0, 1000 gives 1, and 3000
// gives 3, the cell count, which means behind the last cell.
int32_t CellIndexAtX(const TTableRowFormat& row, int32_t x) {
  const int32_t count = std::clamp(row.CellCount, 0, kMaxTableCells);
  for (int32_t c = 0; c < count; ++c)
    if (row.Cells[c].RightBoundary > x) return c;
  return count;
}

// Adds the rows one at a time through InsertAtHandle. The map is built anew in each round because
// the insertion before it changed the table, so each new row takes the one just added as its
// template. A count of zero or less does nothing.
void AppendTableRows(TDoc& doc, int32_t tablePar, int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    TTableMap map(doc, tablePar);
    if (!map.Valid()) return;
    TTableInsertPoint point;
    point.Kind = tiRow;
    point.TablePar = map.Range.Start.Par;
    point.TemplateRow = map.Rows.back().Row;
    point.Row = nullptr;
    InsertAtHandle(doc, point);
  }
}

// Puts the clip's rows before the row with the caret, going back to that row's first paragraph so
// that the row is not torn apart. Outside a table they go before the caret's paragraph.
void PasteAsNewRows(TPasteState& state) {
  TDoc& doc = state.Target;
  TDoc& temp = *state.Temp;
  const int32_t caret = doc.Edit.Caret.Par;
  int32_t at = caret;
  if (doc.IsTablePar(caret)) {
    TTableMap map(doc, caret);
    const int32_t row = map.RowOf(caret);
    if (row >= 0) at = map.Rows[static_cast<size_t>(row)].First;
  }
  // The clip's table rows, without what follows them.
  const int32_t first = temp.StoryStart(stMain);
  // A clip that starts with a table gives that table's paragraphs, so a table over paragraphs 0 to
  // 8 gives 9. Any other clip gives its whole main text.
  const int32_t count = temp.IsTablePar(first) ? temp.GetTableRange(first).End.Par - first + 1 : temp.StoryCount(stMain);
  TMemory content;
  ImportParagraphs(doc, temp, first, count, false, content);
  if (content.Size() == 0) return;
  InsertTableParagraphs(doc, content, At(at, 0), count);
}

// Inserts the cells of each clip row into the table row at the same height, at the column of the
// caret. Table rows below the clip's last row stay as they are, and missing rows are appended
// first.
void PasteAsNewColumns(TPasteState& state) {
  TDoc& doc = state.Target;
  TTableMap map(doc, doc.Edit.Caret.Par);
  TTableMap clip(*state.Temp, state.Temp->StoryStart(stMain));
  if (!map.Valid() || !clip.Valid()) return;
  // 1. The column limit, before anything changes.
  for (int32_t r = 0; r < std::min(map.RowCount(), clip.RowCount()); ++r)
    if (map.Rows[static_cast<size_t>(r)].CellCount() + clip.Rows[static_cast<size_t>(r)].CellCount() > kMaxPasteRowCells) {
      ShowColumnLimitMessage();
      return;
    }
  // The position is measured before rows are appended, while the map still describes the table.
  const int32_t x = CaretColumnX(map, doc);
  const int32_t tablePar = map.Range.Start.Par;
  if (clip.RowCount() > map.RowCount()) AppendTableRows(doc, tablePar, clip.RowCount() - map.RowCount());
  // A second map is needed because the first does not know the appended rows.
  TTableMap rows(doc, tablePar);
  TScopedFlag deleting(doc, dfDeleting);
  TScopedFlag tableWork(doc, dfTableWork);
  TRowChanges changes;
  // From the bottom up, since inserting paragraphs in a row moves those of the rows below it.
  for (int32_t r = std::min(clip.RowCount(), rows.RowCount()) - 1; r >= 0; --r) {
    const TTableMapRow& row = rows.Rows[static_cast<size_t>(r)];
    const int32_t cells = row.CellCount();
    TTableRowFormat format = EffectiveRowFormat(rows, r);
    int32_t at = 0;
    // The new cells go behind the first cell whose right boundary reaches x, give or take the
    // tolerance. With a left edge of 0 and boundaries 1000 and 2000, x 1000 gives index 1, and x
    // 1500, inside the second cell, gives 2. At the left edge the index stays 0.
    if (x > format.LeftEdge)
      for (int32_t c = 0; c < cells; ++c)
        if (format.Cells[c].RightBoundary + kCellBoundaryTolerance >= x) {
          at = c + 1;
          break;
        }
    const std::vector<int32_t> widths = CellWidths(clip, r);
    int32_t total = 0;
    for (const int32_t w : widths) total += w;
    const int32_t added = static_cast<int32_t>(widths.size());
    // Moved from the last cell down so that no cell is overwritten before it is copied. With 3
    // cells and 2 added at index 1, cell 2 goes to 4, then 1 to 3, each boundary moving right by
    // the total width.
    for (int32_t c = cells - 1; c >= at; --c) {
      format.Cells[c + added] = format.Cells[c];
      format.Cells[c + added].RightBoundary += total;
    }
    int32_t boundary = at == 0 ? format.LeftEdge : format.Cells[at - 1].RightBoundary;
    for (int32_t k = 0; k < added; ++k) {
      boundary += widths[static_cast<size_t>(k)];
      // The clip cell brings its formatting, but its boundary is measured in its own table and its
      // merge marks refer to neighbours there, so these are replaced. From boundary 1000, widths
      // 500 and 700 end at 1500 and 2200.
      format.Cells[at + k] = clip.Cell(r, k);
      format.Cells[at + k].RightBoundary = boundary;
      format.Cells[at + k].Merged = format.Cells[at + k].MergeStart = 0;
    }
    format.CellCount = cells + added;
    TMemory content;
    int32_t breaks = 0;
    ClipRowContent(state, clip, r, content, breaks);
    // Behind the last cell the content goes before the row-end paragraph.
    const int32_t target = at < cells ? row.CellFirst[static_cast<size_t>(at)] : row.End;
    InsertTableParagraphs(doc, content, At(target, 0), breaks);
    changes.Set(row.Row, format);
  }
  changes.Apply(doc, tablePar);
}

// Overwrites cells from the caret's cell to the right and down, one clip row per table row. The
// column is looked up by position in each row, so rows with different numbers of cells still line
// up.
void PasteCells(TPasteState& state) {
  TDoc& doc = state.Target;
  TTableMap map(doc, doc.Edit.Caret.Par);
  TTableMap clip(*state.Temp, state.Temp->StoryStart(stMain));
  if (!map.Valid() || !clip.Valid()) return;
  const int32_t firstRow = std::max(map.RowOf(doc.Edit.Caret.Par), 0);
  const int32_t x = CaretColumnX(map, doc);
  // 1. The column limit, before anything changes.
  for (int32_t r = 0; r < clip.RowCount() && firstRow + r < map.RowCount(); ++r) {
    const TTableRowFormat format = EffectiveRowFormat(map, firstRow + r);
    const int32_t column = CellIndexAtX(format, x);
    if (column + clip.Rows[static_cast<size_t>(r)].CellCount() > kMaxPasteRowCells) {
      ShowColumnLimitMessage();
      return;
    }
  }
  const int32_t tablePar = map.Range.Start.Par;
  // With the caret in row 2, a clip of 4 rows and a table of 5, one row is missing. Zero or less
  // means the table is long enough.
  const int32_t missing = firstRow + clip.RowCount() - map.RowCount();
  if (missing > 0) AppendTableRows(doc, tablePar, missing);
  TTableMap rows(doc, tablePar);
  TScopedFlag deleting(doc, dfDeleting);
  TScopedFlag tableWork(doc, dfTableWork);
  TRowChanges changes;
  for (int32_t r = clip.RowCount() - 1; r >= 0; --r) {
    const int32_t target = firstRow + r;
    if (target >= rows.RowCount()) continue;
    const TTableMapRow& row = rows.Rows[static_cast<size_t>(target)];
    const int32_t cells = row.CellCount();
    TTableRowFormat format = EffectiveRowFormat(rows, target);
    const int32_t column = std::min(CellIndexAtX(format, x), cells);
    const std::vector<int32_t> widths = CellWidths(clip, r);
    const int32_t clipCells = static_cast<int32_t>(widths.size());
    int32_t boundary = column == 0 ? format.LeftEdge : format.Cells[column - 1].RightBoundary;
    for (int32_t k = 0; k < clipCells; ++k) {
      const int32_t index = column + k;
      // An overwritten cell keeps the table's boundary, and a cell beyond the row's end adds the
      // clip's width. With boundaries 1000, 2000 and 3000, column 2 and clip widths 800 and 600,
      // the first ends at 3000 and the second at 3600, making 4 cells.
      boundary = index < cells ? format.Cells[index].RightBoundary : boundary + widths[static_cast<size_t>(k)];
      format.Cells[index] = clip.Cell(r, k);
      format.Cells[index].RightBoundary = boundary;
      format.Cells[index].Merged = format.Cells[index].MergeStart = 0;
    }
    format.CellCount = std::max(cells, column + clipCells);
    // The overwritten cells go whole; the clip's cells take their place.
    const int32_t lastOverwritten = std::min(column + clipCells, cells) - 1;
    int32_t insertAt = row.End;
    if (column < cells) {
      insertAt = row.CellFirst[static_cast<size_t>(column)];
      // The end-of-cell marks go too, because the clip row's content brings its own. What followed
      // the deleted paragraphs now stands at insertAt, so the content lands in the gap.
      DeleteWholePars(doc, insertAt, row.CellLast[static_cast<size_t>(lastOverwritten)]);
    }
    TMemory content;
    int32_t breaks = 0;
    ClipRowContent(state, clip, r, content, breaks);
    InsertTableParagraphs(doc, content, At(insertAt, 0), breaks);
    changes.Set(row.Row, format);
  }
  changes.Apply(doc, tablePar);
}

void PasteAsCellContents(TPasteState& state) {
  TDoc& doc = state.Target;
  if (state.Result.HasTables) {
    LoadPasteSource(state, doc.Edit.Caret, false);
    // A failed load returns before the caret or the document has changed.
    if (state.Result.Failed) return;
  }
  // From a row-end mark to the start of the next paragraph.
  if (doc.IsRowEndPar(doc.Edit.Caret.Par) && doc.Edit.Caret.Par + 1 < doc.ParCount()) {
    const TDocPos next = At(doc.Edit.Caret.Par + 1, 0);
    doc.Edit.Caret = next;
    doc.Edit.Selection.SetRange(next.Par, 0, next.Par, 0);
  }
  // Tested after the caret has moved, since leaving the last row-end mark can take it out of the
  // table.
  if (doc.IsTablePar(doc.Edit.Caret.Par)) MakeCellParagraphs(*state.Temp);
  InsertPasteContent(state, 0);
}

// Gives each selected cell the contents and formatting of one clip cell, while the table keeps its
// own rows and column widths.
void PasteTableIntoCells(TPasteState& state) {
  TDoc& doc = state.Target;
  const TDocRange* first = state.Selection.GetRange(0);
  if (!first) return;
  TTableMap map(doc, first->Start.Par);
  TTableMap clip(*state.Temp, state.Temp->StoryStart(stMain));
  if (!map.Valid() || !clip.Valid()) return;
  const std::vector<std::pair<int32_t, int32_t>> cells = SelectedCellList(state, map);
  // The clip's cells row by row, reused from the first when there are fewer.
  std::vector<std::pair<int32_t, int32_t>> clipCells;
  for (int32_t r = 0; r < clip.RowCount() && clipCells.size() < cells.size(); ++r)
    for (int32_t c = 0; c < clip.Rows[static_cast<size_t>(r)].CellCount() && clipCells.size() < cells.size(); ++c)
      clipCells.emplace_back(r, c);
  if (clipCells.empty()) return;
  TScopedFlag deleting(doc, dfDeleting);
  TScopedFlag tableWork(doc, dfTableWork);
  TRowChanges changes;
  std::vector<TTableRowFormat> formats(static_cast<size_t>(map.RowCount()));
  std::vector<bool> touched(static_cast<size_t>(map.RowCount()), false);
  // Backwards, because filling a cell can change its number of paragraphs and so move the cells
  // behind it, while the map is built just once.
  for (size_t i = cells.size(); i-- > 0;) {
    const auto [row, cell] = cells[i];
    // With 5 selected cells and 2 clip cells the pairing runs 0, 1, 0, 1, 0.
    const auto [clipRow, clipCell] = clipCells[i % clipCells.size()];
    // The row's format is read once, at its first cell. Reading it again would lose the changes
    // made for the row's other cells.
    if (!touched[static_cast<size_t>(row)]) {
      formats[static_cast<size_t>(row)] = EffectiveRowFormat(map, row);
      touched[static_cast<size_t>(row)] = true;
    }
    TTableRowFormat& format = formats[static_cast<size_t>(row)];
    const int32_t right = format.Cells[cell].RightBoundary;
    format.Cells[cell] = clip.Cell(clipRow, clipCell);
    format.Cells[cell].RightBoundary = right;
    const TDocRange range = map.CellRange(row, cell);
    ClearCell(doc, range);
    InsertClipCell(state, clip, clipRow, clipCell, At(range.Start.Par, 0));
  }
  for (int32_t r = 0; r < map.RowCount(); ++r)
    if (touched[static_cast<size_t>(r)]) changes.Set(map.Rows[static_cast<size_t>(r)].Row, formats[static_cast<size_t>(r)]);
  changes.Apply(doc, map.Range.Start.Par);
}

void PasteIntoCells(TPasteState& state) {
  TDoc& doc = state.Target;
  const TDocRange* first = state.Selection.GetRange(0);
  if (!first) return;
  LoadPasteSource(state, doc.Edit.Caret, false);
  if (state.Result.Failed) return;
  // Has to run before the paragraphs are counted, since the count decides which paragraph goes to
  // which cell.
  SplitClipAtTabs(state);
  TDoc& temp = *state.Temp;
  // The clip's paragraphs; a final empty one (a text's closing line break) is none.
  int32_t count = temp.StoryCount(stMain);
  while (count > 1 && ParCharCount(temp, temp.StoryStart(stMain) + count - 1) <= 1) --count;
  TTableMap map(doc, first->Start.Par);
  if (!map.Valid() || count <= 0) return;
  const std::vector<std::pair<int32_t, int32_t>> cells = SelectedCellList(state, map);
  MakeCellParagraphs(temp);
  TScopedFlag deleting(doc, dfDeleting);
  TScopedFlag tableWork(doc, dfTableWork);
  for (size_t i = cells.size(); i-- > 0;) {
    const auto [row, cell] = cells[i];
    // Paragraphs are handed out in turn. Two paragraphs over four cells go in as first, second,
    // first, second.
    const int32_t par = temp.StoryStart(stMain) + static_cast<int32_t>(i % static_cast<size_t>(count));
    const TDocRange range = map.CellRange(row, cell);
    ClearCell(doc, range);
    TMemory content;
    // No breaks and no final mark, so the text joins the mark that ClearCell left and the cell
    // remains one paragraph.
    ImportParagraphs(doc, temp, par, 0, true, content);
    InsertContentAt(doc, At(range.Start.Par, 0), content, 0);
  }
}

// Replaces each selected range with the whole clip, and within a table each selected cell's part
// separately. The last range comes first, so that the earlier ones keep their positions.
void PasteIntoRanges(TPasteState& state) {
  TDoc& doc = state.Target;
  TScopedFlag deleting(doc, dfDeleting);
  TScopedFlag tableWork(doc, dfTableWork);
  for (int32_t k = state.Selection.Count() - 1; k >= 0; --k) {
    const TDocRange range = *state.Selection.GetRange(k);
    const bool inTable = doc.IsTablePar(range.Start.Par) && doc.IsTablePar(range.End.Par);
    TCompoundFragment parts;
    parts.SetRange(range.Start.Par, range.Start.Char, range.End.Par, range.End.Char);
    if (inTable) SplitFragmentByCells(doc, parts);
    for (int32_t j = parts.Count() - 1; j >= 0; --j) {
      const TDocRange part = *parts.GetRange(j);
      if (inTable) {
        // Built for each part, as the pastes before it have changed the table.
        TTableMap map(doc, part.Start.Par);
        const int32_t row = map.RowOf(part.Start.Par);
        const int32_t cell = row >= 0 ? map.CellOf(row, part.Start.Par) : -1;
        if (cell < 0 || map.IsCovered(row, cell)) continue;
      }
      LoadPasteSource(state, part.Start, !inTable);
      // Parts already pasted stay when a later load fails.
      if (state.Result.Failed) return;
      if (inTable) MakeCellParagraphs(*state.Temp);
      // A range that reaches its cell's end stops before the end-of-cell mark.
      TDocRange target = part;
      // The mark has to survive or the cell would run into the next one. In a paragraph of 6
      // characters with its mark, an end at 6 becomes 5.
      if (inTable) target.End.Char = std::min(target.End.Char, std::max(ParCharCount(doc, target.End.Par) - 1, 0));
      doc.Edit.Selection.SetRange(target.Start.Par, target.Start.Char, target.End.Par, target.End.Char);
      doc.Edit.Caret = target.Start;
      InsertPasteContent(state, 0);
    }
  }
}
