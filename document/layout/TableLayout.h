#pragma once
// Table layout: a table met by the flow becomes a table box with one cell box per cell, row
// after row, until the table ends or the page is full. Rows split across pages unless they must
// not; vertical merges span rows; header rows repeat on continuation pages; percent tables are
// scaled to the available width; border space is reserved on every cell boundary. Each row also
// gets a narrow row-end box after its last cell for the row-end mark.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TDoc;
struct TDocRange;
class TTableRow;
class TTableBox;
class TCellBox;
struct TTableRows;

// While one exists, the tables laid out for the document are collected once each, however many
// pages a table runs over: it lives for a pagination run, in which no paragraph changes.
class TTableRowsOfRun {
public:
  explicit TTableRowsOfRun(const TDoc& doc);
  ~TTableRowsOfRun();
  TTableRowsOfRun(const TTableRowsOfRun&) = delete;
  TTableRowsOfRun& operator=(const TTableRowsOfRun&) = delete;

private:
  std::unique_ptr<std::map<int32_t, std::unique_ptr<TTableRows>>> FTables;
};

// Spreads the cells of rows with unset boundaries evenly over width and, unless the boundaries
// are kept, scales percent tables to their share of width. Rows whose cells have no width are
// not scaled.
void RescaleTableRows(const std::vector<TTableRow*>& rows, int32_t width, bool keepBoundaries);
// Refreshes the rows' layout caches when the table changed and computes the border spaces.
void PrepareTableRows(TDoc& doc, const std::vector<TTableRow*>& rows, int32_t width);
// Every box has no line or ends its cell (merges that run on past the boxes' rows left out when
// asked); the complete boxes are marked.
bool CellsComplete(const std::vector<TCellBox*>& boxes, bool ignoreContinuingMerges);
// The boxes of the table box get one bottom (the largest) and align their content.
void EqualiseRowHeight(const std::vector<TCellBox*>& boxes, TTableBox* table, int32_t rowCounter);
// The part of the table at a paragraph that is laid out as one table: the run of rows around it
// whose row ends carry their row record. False when the paragraph's own row has none (a damaged
// table): its paragraphs flow as plain text, so that all their text shows.
bool LaidOutTableRange(TDoc& doc, int32_t par, TDocRange& range);
