#pragma once
// Row formats: the one way a command changes a table row's record, and the clean-up that keeps
// every table consistent after an edit (covered rows go, boundaries snap to the table's
// columns, vertical merges keep a start and a continuation, header rows stay on top).
#include <cstdint>
#include <vector>

#include "document/Positions.h"
#include "document/TableRow.h"
#include "platform/Geometry.h"

class TDoc;
class TTableMap;

// What FormatRows changes: new formats (the format part of each row) for rows of one table.
struct TRowFormatRecord {
  std::vector<TTableRow*> Rows;
  std::vector<TTableRowFormat> Formats;  // one per row, in the same order
  int32_t ParAlignment = -1;             // -1: the paragraphs keep their alignment
  int32_t TablePar = 0;                  // a paragraph of the table
  // Twips from the origin of the box that holds the line of AnchorPos: the point brought into
  // view after undoing (before) and after doing or redoing (after). X kUndefined: no point, the
  // caret is brought into view as after any edit.
  TPoint AnchorBefore{kUndefined, 0};
  TPoint AnchorAfter{kUndefined, 0};
  TDocPos AnchorPos{};
};

// Equal in every part of the format (the layout caches left out).
bool SameRowFormat(const TTableRowFormat& a, const TTableRowFormat& b);
// The row's format with the boundaries it shows: cells without a boundary get the even spread
// the table map gives them.
TTableRowFormat EffectiveRowFormat(const TTableMap& map, int32_t row);

// Edit action 61. Boundaries snap to the table's columns; formats equal to the rows' own change
// nothing; otherwise one recorded change of the row records.
void FormatRows(TDoc& doc, TRowFormatRecord record);
void FormatRow(TDoc& doc, TTableRow* row, int32_t tablePar, const TTableRowFormat& format);
// The clean-up of the table holding (or ending just before) the paragraph. True when rows
// were deleted. Does nothing while a clean-up of the document is already running.
bool NormalizeTable(TDoc& doc, int32_t par);
// Inserts stored content of whole paragraphs in front of the paragraph at its start; that
// paragraph keeps its own attributes (no trailing attribute records go in).
class TMemory;
struct TDocPos;
void InsertTableParagraphs(TDoc& doc, const TMemory& content, const TDocPos& at, int32_t breaks);
// Inserts rows (stored content of breaks paragraphs) below the row whose paragraphs run from
// first to end. A row that ends its story has no paragraph after it to insert in front of: the
// rows go in above it and the row then moves in front of them. Answers the new rows' first
// paragraph.
int32_t InsertRowsBelow(TDoc& doc, int32_t first, int32_t end, const TMemory& content, int32_t breaks);
// Deletes the paragraphs first to last (whole) as one recorded deletion.
void DeleteWholePars(TDoc& doc, int32_t first, int32_t last);
