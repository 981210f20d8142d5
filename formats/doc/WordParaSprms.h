#pragma once
// Paragraph and table-row properties of Word binary documents: the record a PAPX, a style's UPX,
// a list level or a piece's modifiers fill, the table sprms that shape a row's cells, the border
// and shading values, and the table row a row end becomes.
//
// A row holds at most 63 cells and 64 boundaries: cell numbers from files are checked against
// both, and what lies beyond them is ignored.
#include <cstdint>

#include "core/Types.h"
#include "document/ParFormat.h"
#include "document/TableRow.h"

inline constexpr int kWordMaxCells = kMaxTableCells;
inline constexpr int kWordMaxBoundaries = kMaxTableCells + 1;

// A border: width in twips, Word's border type (255: none given explicitly) and colour
// (0xFF000000 automatic); kUndefined where not given.
struct TWordBorder {
  int32_t Width = kUndefined;
  int32_t Type = kUndefined;
  int32_t Color = kUndefined;
};

// The values of one cell.
struct TWordCellProps {
  int32_t VertMerged = kUndefined;
  int32_t VertRestart = kUndefined;
  int32_t VertAlign = kUndefined;  // 0 top, 1 centre, 2 bottom
  int32_t HideMark = kUndefined;
  TWordBorder Borders[4];          // top, left, bottom, right
  int32_t Shading = kUndefined;
  int32_t Padding[4] = {kUndefined, kUndefined, kUndefined, kUndefined};  // left, top, right, bottom
};

// The row values of a table paragraph.
struct TWordTableProps {
  int32_t RowAlignment = kUndefined;
  int32_t GapHalf = kUndefined;
  int32_t RowHeight = kUndefined;
  int32_t CantSplit = kUndefined;
  int32_t HeaderRow = kUndefined;
  int32_t TableShading = kUndefined;
  int32_t CellCount = kUndefined;
  int32_t PreferredWidth = kUndefined;
  int32_t Boundaries[kWordMaxBoundaries];
  TWordCellProps Cells[kWordMaxCells];
  TWordBorder TableBorders[6];  // top, left, bottom, right, inside horizontal, inside vertical
  int32_t DefaultPadding[4] = {kUndefined, kUndefined, kUndefined, kUndefined};  // left, top, right, bottom

  TWordTableProps();
};

// The paragraph slots of the model (kUndefined where not given) and the table extension.
struct TWordParaProps {
  TParFormat Slots;
  int32_t RowEnd = kUndefined;
  // Word 6/95 numbering: sprmPNLvlAnm said the paragraph's ANLD is to be passed over.
  bool AnldSkip = false;
  TWordTableProps Table;

  TWordParaProps() { ClearSlots(); }
  void ClearSlots();
  void ClearTable() {
    RowEnd = kUndefined;
    Table = TWordTableProps{};
  }
};

// Border conversions: a Word 6/95 BRC (16-bit), a BRC80 (32-bit) and an 8-byte BRC.
TWordBorder WordBrc6ToBorder(uint16_t brc);
TWordBorder WordBrc80ToBorder(uint32_t brc);
TWordBorder WordBrcToBorder(const uint8_t* brc);
// The colour of an SHD80 (16-bit) and of a 10-byte SHD.
int32_t WordShd80Color(uint16_t shd);
int32_t WordShdColor(const uint8_t* shd);

// Applies a table sprm (opcode, its operand of size bytes); false when the opcode is no table
// sprm of the version.
bool ApplyWordTableSprm(uint16_t opcode, const uint8_t* operand, int32_t size, bool isWord97, TWordTableProps& table);

// The row format of a row end.
TTableRowFormat BuildWordTableRow(const TWordTableProps& table);
