#pragma once
// The table commands that add or remove table content: insert a table, rows, columns and
// cells, insert through the insertion handle at a table's edge, delete cells, rows, columns or
// the whole table, and Tab and Shift+Tab through the cells (Tab after the last cell adds a row).
// Each runs inside the operation of the edit dispatcher and changes paragraphs and row records
// only through the recorded editing primitives.
#include <cstdint>

class TDoc;
class TTableRow;

// Where an insertion through the handle goes: a row (with the row above as template, before
// the row below; nullptr: after the table's last row) or a column at a boundary.
enum TTableInsertKind : uint8_t { tiNone = 0, tiRow = 1, tiColumn = 2 };
struct TTableInsertPoint {
  uint8_t Kind = tiNone;
  int32_t TablePar = -1;             // a paragraph of the table
  TTableRow* TemplateRow = nullptr;
  TTableRow* Row = nullptr;
  int32_t Boundary = 0;              // twips: the column boundary
};

// Edit action 59.
void InsertTable(TDoc& doc, int32_t rows, int32_t columns);
// Edit action 60 and Shift+Tab.
void NextCell(TDoc& doc, int32_t par);
void PrevCell(TDoc& doc, int32_t par);
// Edit actions 69 and 70.
void InsertRows(TDoc& doc, bool above);
// Edit action 68 with the point the window's handle gives. A point whose table or rows are gone
// does nothing.
void InsertAtHandle(TDoc& doc, const TTableInsertPoint& point);
// Edit actions 71 and 72; with a fragment (the insert-cells command) only its first range's row
// gets cells. False, after the column-limit message unless checkOnly, when a row would get
// more than 63 cells; nothing changes then.
class TCompoundFragment;
bool InsertColumns(TDoc& doc, bool left, const TCompoundFragment* fragment, bool checkOnly);
// Edit action 73: kind 0 shifts cells right, 1 down.
void InsertCells(TDoc& doc, int32_t kind);
// Edit action 65: kind 0 shifts cells up, 1 left, 2 deletes rows, 3 the table.
void DeleteCells(TDoc& doc, int32_t kind);
