#pragma once
// Table rows and cells. A table has no object of its own: it is a run of table paragraphs
// (paragraph slot 19 set), cut into cells by end-of-cell marks (record 26) and into rows by
// row-end paragraphs, each holding only an end-of-row mark (record 27) whose value is the
// handle of the row's TTableRow with at most 63 cells. Cell boundaries within 3 twips of each
// other are one boundary; percent widths are fiftieths of a percent (5000 = 100 %).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "document/Positions.h"

inline constexpr int kMaxTableCells = 63;
inline constexpr int32_t kCellBoundaryTolerance = 3;
// The cell extent of a row-end paragraph, which has no cell.
inline constexpr int32_t kNoCellExtent = 0x3FFFFFFF;
inline constexpr int32_t kNoBorder = 255;

struct TTableBorder {
  int32_t Width = 0;       // twips, as files store it
  int32_t Style = 0;       // border-type code of the Word binary format; 255 = no border
  int32_t Color = 0;       // RGB; 0xFF000000 = automatic
  int32_t SharedSpace = 0; // layout: the largest own space of the borders meeting there
  int32_t OwnSpace = 0;    // layout: 0 for style 255, else 10
  int32_t OwnSpaceView = 0;  // the own space in view units, at least 1 when not 0
};

struct TTableCell {
  int32_t RightBoundary = kUndefined;  // twips from the text's left edge; undefined: spread evenly
  int32_t Margins[4] = {kUndefined, kUndefined, kUndefined, kUndefined};  // l t r b; undefined: the row's
  // The byte members side by side: no padding between them.
  uint8_t RelativeWidth = 0;
  uint8_t VerticalAlignment = 0;  // 0 top, 1 centre, 2 bottom
  uint8_t MergeStart = 0;         // first cell of a vertical merge
  uint8_t Merged = 0;             // part of a vertical merge (the first cell too)
  TTableBorder Borders[4];        // left, top, right, bottom
  int32_t Background = static_cast<int32_t>(kAutoColor);
  int32_t PatternColor = kUndefined;
  int32_t Shading = kUndefined;   // hundredths of a percent
  int32_t EditMark = 1;           // scratch state of the insert-cells command

  // The state a reader starts a cell from (that of the constructor).
  void InitForReader() { *this = TTableCell{}; }
  // A cell made by table insertion: every border 10 twips single automatic, the rest unset.
  void InitForInsertion();
};

// The 63 cell slots of a row record. Only the blocks of slots up to the last one written are
// stored, so a row costs what its cells take: a slot beyond them reads as a cell in its starting
// state, and writing one (or walking every slot for writing) stores the blocks up to it. Stored
// slots never move, so a layout box may keep a reference to its cell. Copying copies all 63.
class TTableCells {
public:
  TTableCells() = default;
  TTableCells(const TTableCells& other);
  TTableCells& operator=(const TTableCells& other);

  TTableCell& operator[](int32_t index) {
    Reach(index + 1);
    return (*FBlocks[static_cast<size_t>(index / kBlockCells)])[static_cast<size_t>(index % kBlockCells)];
  }
  const TTableCell& operator[](int32_t index) const {
    const size_t block = static_cast<size_t>(index / kBlockCells);
    return block < FBlocks.size() ? (*FBlocks[block])[static_cast<size_t>(index % kBlockCells)] : Blank();
  }

  // Every slot, for writing.
  class TIterator {
  public:
    TIterator(TTableCells& cells, int32_t index) : FCells(&cells), FIndex(index) {}
    TTableCell& operator*() const { return (*FCells)[FIndex]; }
    TIterator& operator++() { ++FIndex; return *this; }
    bool operator!=(const TIterator& other) const { return FIndex != other.FIndex; }

  private:
    TTableCells* FCells;
    int32_t FIndex;
  };
  TIterator begin() { return {*this, 0}; }
  TIterator end() { return {*this, kMaxTableCells}; }

  // The heap the stored slots take.
  size_t HeapBytes() const;

private:
  static constexpr int32_t kBlockCells = 4;
  using TBlock = std::array<TTableCell, kBlockCells>;
  static const TTableCell& Blank();
  void Reach(int32_t count);

  std::vector<std::unique_ptr<TBlock>> FBlocks;
};

// The part of a row that is its format: what copying a row's format copies.
struct TTableRowFormat {
  uint8_t CantSplit = 0;
  uint8_t HeaderRow = 0;
  int32_t Alignment = 0;       // 0 left, 1 centre, 2 right
  int32_t LeftEdge = 0;        // twips from the text's left edge to the first cell, +-31680
  int32_t RowHeight = 0;       // 0 automatic, > 0 at least, < 0 exactly
  int32_t PreferredWidth = 0;  // fiftieths of a percent; 0: the boundaries are absolute
  int32_t CellMargins[4] = {108, 0, 108, 0};  // left, top, right, bottom
  TTableBorder Borders[6];     // left, top, right, bottom, inside horizontal, inside vertical
  int32_t Background = static_cast<int32_t>(kAutoColor);
  int32_t PatternColor = kUndefined;
  int32_t Shading = kUndefined;
  int32_t CellCount = 0;       // 0 to 63
  TTableCells Cells;
  // Layout caches.
  int32_t LaidOutWidth = 0;
  int32_t ScaledWidth = 0;
  class TTableRow* PrevRow = nullptr;
  class TTableRow* NextRow = nullptr;
  uint8_t LayoutDirty = 0;
  int32_t WidthKind = 0;       // the kind of the preferred width as read (2 = percent)
};

class TTableRow : public TTableRowFormat {
public:
  int32_t RowNumber = 0;       // layout: counted from the first row laid out
  TDocRange RowRange;          // layout: the row's paragraphs
  uint32_t Handle = 0;         // what the end-of-row record carries

  // Copies the format part of another row (everything before the row number).
  void AssignFormat(const TTableRow& other) { static_cast<TTableRowFormat&>(*this) = other; }
  // The cell count a row really has: 0 to 63.
  int32_t UsedCells() const;
  // The left boundary of a cell: the row's left edge or the previous cell's right boundary.
  int32_t CellLeft(int32_t cell) const;
};

// |a - b| <= 3.
bool CellBoundariesMatch(int32_t a, int32_t b);
// a - b, or 0 when they match.
int32_t CellBoundaryDelta(int32_t a, int32_t b);
// The last element of the list matching x (searching from the end), else x.
int32_t MatchCellBoundary(int32_t x, const std::vector<int32_t>& list);

// A column boundary of a table and how many rows have it.
struct TColumnBoundary {
  int32_t Position = 0;
  int32_t Count = 0;
};
// Every row's left edge and every cell's right boundary (undefined ones left out), each value
// once with its count, ascending. With merge, neighbours within 3 twips become one: the one
// with the smaller count goes (the upper one on a tie), as counted before any removal.
std::vector<TColumnBoundary> CollectColumnBoundaries(const std::vector<TTableRow*>& rows, bool merge);
