#pragma once
// The paste modes that meet tables: a clip pasted as new rows, as new columns, over cells, as
// cell contents, a table over a cell selection, text over several cells, and a clip into every
// range of a multi-range selection. Each works on the state of one paste; every change is part
// of the paste's one undo step.
#include <cstdint>

class TDoc;
struct TPasteState;
struct TTableRowFormat;

// The most cells a row holds.
inline constexpr int32_t kMaxPasteRowCells = 63;

void PasteAsNewRows(TPasteState& state);       // 3381
void PasteAsNewColumns(TPasteState& state);    // 3382
void PasteCells(TPasteState& state);           // 3383
void PasteAsCellContents(TPasteState& state);  // 3384
void PasteTableIntoCells(TPasteState& state);  // 3390
void PasteIntoCells(TPasteState& state);       // 3391
void PasteIntoRanges(TPasteState& state);      // 3392

// The index of the first cell whose right boundary lies beyond x, or the cell count.
int32_t CellIndexAtX(const TTableRowFormat& row, int32_t x);
// Adds count rows at the end of the table holding the paragraph, made after its last row.
void AppendTableRows(TDoc& doc, int32_t tablePar, int32_t count);
