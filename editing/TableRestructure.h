#pragma once
// The table commands that restructure a table: merge and split cells, split a table in two,
// align a table joined to the one above, and even out column widths. Each runs inside the
// operation of the edit dispatcher and ends with the table clean-up.
#include <cstdint>

class TDoc;

// Edit action 62: the selected block becomes one cell (over several rows a vertical merge).
void MergeCells(TDoc& doc);
// Edit action 63: every selected cell becomes columns × rows cells. Refused, with the column-
// limit message and no change, when a row would get more than 63 cells.
void SplitCells(TDoc& doc, int32_t columns, int32_t rows);
// Edit action 64: the selection's (or the caret's) row starts a new table.
void SplitTable(TDoc& doc);
// Edit action 74: the rows from par on take the cell boundaries of the row above them.
void AlignJoinedTable(TDoc& doc, int32_t par);
// Edit action 66: the rows of the selection (or of the caret's table) get one height, as
// measured by layout.
void DistributeRows(TDoc& doc);
// Edit action 67; true when the clean-up deleted rows.
bool DistributeColumns(TDoc& doc);
