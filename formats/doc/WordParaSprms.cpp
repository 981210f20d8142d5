// The paragraph and table-row interpreter of the Word binary reader.
#include "formats/doc/WordParaSprms.h"

#include <algorithm>
#include <cstring>

#include "core/GlobalObjects.h"
#include "core/TabTables.h"
#include "document/FormatDefaults.h"
#include "files/LoadState.h"
#include "formats/doc/WordBytes.h"
#include "formats/doc/WordReader.h"
#include "formats/doc/WordSprms.h"

namespace {

// The border converters give this colour together with kNoBorder, and the border step of
// ApplyWordParaSprm turns it into 0 before it reaches the paragraph's decoration.
constexpr int32_t kAutoBorderColor = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kMaxBorderWidth = 640;
constexpr int32_t kMaxBorderType = 27;
// Space before or after of -20: automatic.
constexpr int32_t kAutoSpacing = -20;

// Types above 27 fall back to 1, so a line with an unknown type still shows as a line: 27 stays
// 27, 28 becomes 1. Zero passes through and keeps its meaning of no line.
int32_t BorderType(int32_t type) { return type > kMaxBorderType ? 1 : type; }

int16_t S16(const uint8_t* p) { return static_cast<int16_t>(WordGet16(p)); }

// The boundary as a number: not given reads as 0.
int32_t Boundary(const TWordTableProps& table, int index) {
  // Lets arithmetic on boundaries run before any sprmTDefTable has come. Code that writes a
  // boundary back must test for kUndefined itself, or a missing boundary would turn into a real 0.
  return table.Boundaries[index] == kUndefined ? 0 : table.Boundaries[index];
}
int32_t CellCount(const TWordTableProps& table) { return table.CellCount == kUndefined ? 0 : table.CellCount; }

// A boundary not given stays not given: adding to kUndefined would make a number that later tests
// take for a real position.
void MoveBoundary(TWordTableProps& table, int index, int32_t by) {
  if (table.Boundaries[index] != kUndefined) table.Boundaries[index] += by;
}

// sprmTDefTable: the cell count, the boundaries and one TC per cell while a whole TC fits.
void DefineCells(const uint8_t* data, int32_t size, bool isWord97, TWordTableProps& table) {
  // Boundaries the operand is too short for keep their earlier values, while the cells are all
  // reset below. Cell values from sprms applied before this one, such as shading or padding, are
  // therefore lost, so the order of the sprms matters.
  if (size < 1) return;
  const int32_t stored = data[0];
  const int32_t count = std::min(stored, kWordMaxCells);
  table.CellCount = count;
  for (int i = 0; i <= count && 1 + 2 * (i + 1) <= size; ++i) table.Boundaries[i] = S16(data + 1 + 2 * i);
  const int32_t tcSize = isWord97 ? 20 : 10;
  // The TCs start after the count byte and stored + 1 boundaries, so the offset uses the count as
  // stored and not the limited one. With 3 cells the first TC lies at 1 + 2 * 4 = 9; a count above
  // 63 still finds its TCs in the right place.
  int32_t at = 1 + 2 * (stored + 1);
  for (int i = 0; i < count; ++i, at += tcSize) {
    TWordCellProps& cell = table.Cells[i];
    cell = TWordCellProps{};
    // A cell whose TC is cut off keeps the fresh record, with every value not given;
    // BuildWordTableRow then fills in the defaults.
    if (at + tcSize > size) continue;
    const uint8_t* tc = data + at;
    if (isWord97) {
      // Bit 5 marks a cell as part of a vertical merge and bit 6 as its start, so 0x0060 starts a
      // merge and 0x0020 continues one. Bits 7 and 8 hold the vertical alignment; a 3 there is
      // kept here and limited to 2 when the row is built.
      const uint16_t flags = WordGet16(tc);
      cell.VertMerged = (flags >> 5) & 1;
      cell.VertRestart = (flags >> 6) & 1;
      cell.VertAlign = (flags >> 7) & 3;
      cell.HideMark = ((flags >> 14) & 3) == 1 ? 1 : 0;
      for (int side = 0; side < 4; ++side) cell.Borders[side] = WordBrc80ToBorder(WordGet32(tc + 4 + 4 * side));
    } else {
      for (int side = 0; side < 4; ++side) cell.Borders[side] = WordBrc6ToBorder(WordGet16(tc + 2 + 2 * side));
    }
  }
}

// sprmTInsert: ctc new cells of width dxaCol at itcInsert.
void InsertCells(TWordTableProps& table, int32_t itcInsert, int32_t ctc, int32_t dxaCol) {
  // Cells are moved from the last to the first, so none is overwritten before it is copied. With
  // boundaries 0, 1000, 2000, one cell of 500 inserted at 1 gives 0, 1000, 1500, 2500. Inserting
  // at the count itself appends; a position beyond it does nothing.
  const int32_t count = CellCount(table);
  if (itcInsert > count || ctc <= 0) return;
  for (int32_t i = count; i >= itcInsert; --i) {
    const int32_t to = i + ctc;
    // The loop includes i == count because a row has one boundary more than it has cells. What is
    // pushed past the last slot is dropped, and the new cell count is limited to match.
    if (to < kWordMaxBoundaries && table.Boundaries[i] != kUndefined) table.Boundaries[to] = table.Boundaries[i] + ctc * dxaCol;
    if (i < count && to < kWordMaxCells) table.Cells[to] = table.Cells[i];
  }
  // The left edge of the first new cell is the boundary at itcInsert, which the loop above only
  // copied and did not change. The new boundaries are counted from it and the new cells start with
  // nothing given.
  const int32_t left = Boundary(table, itcInsert);
  for (int32_t k = 1; k <= ctc; ++k) {
    if (itcInsert + k < kWordMaxBoundaries) table.Boundaries[itcInsert + k] = left + k * dxaCol;
    if (itcInsert + k - 1 < kWordMaxCells) table.Cells[itcInsert + k - 1] = TWordCellProps{};
  }
  table.CellCount = std::min(count + ctc, kWordMaxCells);
}

// sprmTDelete: the cells itcFirst to itcLim - 1 go.
void DeleteCells(TWordTableProps& table, int32_t itcFirst, int32_t itcLim) {
  const int32_t count = CellCount(table);
  itcLim = std::min(itcLim, count);
  if (itcFirst >= itcLim) return;
  const int32_t removed = itcLim - itcFirst;
  // The width must be taken before the loop, which overwrites both boundaries. Deleting cell 1
  // from 0, 1000, 2500, 3000 gives a width of 1500 and leaves 0, 1000, 1500.
  const int32_t width = Boundary(table, itcLim) - Boundary(table, itcFirst);
  for (int32_t i = itcLim; i <= count; ++i) {
    table.Boundaries[i - removed] = table.Boundaries[i] == kUndefined ? kUndefined : table.Boundaries[i] - width;
    if (i < count) table.Cells[i - removed] = table.Cells[i];
  }
  // The slots behind the new count keep their old contents, so readers of the record must go by
  // CellCount.
  table.CellCount = count - removed;
}

// sprmTDxaCol: cells itcFirst to itcLim - 1 get the width dxaCol; the boundaries after move along.
void SetCellWidths(TWordTableProps& table, int32_t itcFirst, int32_t itcLim, int32_t dxaCol) {
  itcLim = std::min(itcLim, kWordMaxBoundaries - 1);
  if (itcFirst >= itcLim) return;
  // The old right edge of the last changed cell is kept so that the cells behind it can move by
  // the same amount and keep their widths. With 0, 1000, 2000, 3000 and a width of 1500 for cell
  // 0, the shift is 500 and the result is 0, 1500, 2500, 3500.
  const int32_t oldLimit = Boundary(table, itcLim);
  // Runs upwards because each boundary builds on the one just set. The range is limited by the
  // slots and not by the cell count, and CellCount stays as it is.
  for (int32_t i = itcFirst; i < itcLim; ++i) table.Boundaries[i + 1] = Boundary(table, i) + dxaCol;
  const int32_t shift = table.Boundaries[itcLim] - oldLimit;
  for (int32_t i = itcLim + 1; i <= std::min(CellCount(table), kWordMaxBoundaries - 1); ++i) MoveBoundary(table, i, shift);
}

// The cells itcFirst to itcLim - 1 of an operand, within the row's cell slots.
template <typename Visit>
void ForCells(int32_t itcFirst, int32_t itcLim, Visit visit) {
  // The limits come straight from the file, so they are cut to the slots here. A range that ends
  // at or before its start visits nothing.
  for (int32_t i = std::max(itcFirst, 0); i < std::min(itcLim, kWordMaxCells); ++i) visit(i);
}

void SetPadding(int32_t (&padding)[4], uint8_t grfbrc, int32_t width) {
  // grfbrc: 1 top, 2 left, 4 bottom, 8 right; padding: left, top, right, bottom.
  if (grfbrc & 1) padding[1] = width;
  // The bits follow Word's order of sides and the array follows the model's, so the indexes cross
  // over. A grfbrc of 0x0A, which is 2 + 8, sets padding[0] and padding[2], left and right; the
  // other sides keep their values.
  if (grfbrc & 2) padding[0] = width;
  if (grfbrc & 4) padding[3] = width;
  if (grfbrc & 8) padding[2] = width;
}

}  // namespace

// The array is filled in code because an initialiser list would set only the elements it names and
// leave the rest 0, which reads as a given boundary at position 0.
TWordTableProps::TWordTableProps() { std::fill(std::begin(Boundaries), std::end(Boundaries), kUndefined); }

void TWordParaProps::ClearSlots() {
  for (int32_t& slot : Slots.Slots) slot = kUndefined;
}

// The low three bits are the width in steps of 15 twips, except that 6 and 7 stand for special
// line types with a fixed width of 15. For 0x0049 the width code is 1, the type 1 and the colour
// index 1, so the line is 15 twips wide. All zeros and all ones are tested first as the two ways
// of having no line.
TWordBorder WordBrc6ToBorder(uint16_t brc) {
  if (brc == 0) return {0, 0, 0};
  if (brc == 0xFFFF) return {0, kNoBorder, kAutoBorderColor};
  const int32_t code = brc & 7;
  TWordBorder border;
  if (code == 6 || code == 7) {
    border.Width = 15;
    border.Type = code == 6 ? 6 : 22;
  } else {
    border.Width = code * 15;
    border.Type = (brc >> 3) & 3;
  }
  border.Color = static_cast<int32_t>(WordIcoColor((brc >> 6) & 0x1F));
  return border;
}

TWordBorder WordBrc80ToBorder(uint32_t brc) {
  if (brc == 0) return {0, 0, 0};
  if (brc == 0xFFFFFFFFu) return {0, kNoBorder, kAutoBorderColor};
  TWordBorder border;
  // The width byte counts eighths of a point, and a point has 20 twips: 4 becomes 4 * 20 / 8 = 10.
  // The largest byte, 255, gives 637 and so stays below the limit of 640.
  border.Width = std::clamp<int32_t>(static_cast<int32_t>(brc & 0xFF) * 20 / 8, 0, kMaxBorderWidth);
  border.Type = BorderType(static_cast<int32_t>((brc >> 8) & 0xFF));
  border.Color = static_cast<int32_t>(WordIcoColor(static_cast<int32_t>((brc >> 16) & 0xFF)));
  return border;
}

TWordBorder WordBrcToBorder(const uint8_t* brc) {
  // Needs eight readable bytes: the colour in the first four, then width and type. Only the second
  // half decides whether there is a line, so a colour alone gives none. The colour is taken as
  // stored, without the lookup by index that the older forms need.
  const uint32_t second = WordGet32(brc + 4);
  if (second == 0) return {0, 0, 0};
  if (second == 0xFFFFFFFFu) return {0, kNoBorder, kAutoBorderColor};
  TWordBorder border;
  border.Width = std::clamp<int32_t>(brc[4] * 20 / 8, 0, kMaxBorderWidth);
  border.Type = BorderType(brc[5]);
  border.Color = static_cast<int32_t>(WordGet32(brc));
  return border;
}

int32_t WordShd80Color(uint16_t shd) {
  // The top six bits are the pattern, below them five bits of background and five of foreground
  // index. Pattern 1 is solid and shows the foreground, any other is reduced to the background:
  // 0x0447 gives index 7, 0x0047 gives index 2.
  const int32_t ipat = shd >> 10;
  return static_cast<int32_t>(WordIcoColor(ipat == 1 ? (shd & 0x1F) : ((shd >> 5) & 0x1F)));
}

int32_t WordShdColor(const uint8_t* shd) {
  // The same choice as in WordShd80Color with full colours: foreground at 0, background at 4,
  // pattern at 8. The caller must have checked that ten bytes are there.
  return static_cast<int32_t>(WordGet16(shd + 8) == 1 ? WordGet32(shd) : WordGet32(shd + 4));
}

bool ApplyWordTableSprm(uint16_t opcode, const uint8_t* operand, int32_t size, bool isWord97, TWordTableProps& table) {
  // Word 6/95 opcodes of the sprms both versions share, in Word 97 numbers.
  if (!isWord97) {
    // The shared opcodes are renumbered so that one switch below serves both versions. A number
    // not in this list returns false, and ApplyWordParaSprm then tries it as a paragraph sprm.
    switch (opcode) {
      case 182: opcode = 0x5400; break;
      case 183: opcode = 0x9601; break;
      case 184: opcode = 0x9602; break;
      case 185: opcode = 0x3403; break;
      case 186: opcode = 0x3404; break;
      case 187: {
        // Handled here because its operand is six 16-bit BRCs without a length byte, unlike the
        // Word 97 form. Borders that are cut off keep their values.
        for (int i = 0; i < 6 && 2 * (i + 1) <= size; ++i) table.TableBorders[i] = WordBrc6ToBorder(WordGet16(operand + 2 * i));
        return true;
      }
      case 189: opcode = 0x9407; break;
      case 190: opcode = 0xD608; break;
      case 191: opcode = 0xD609; break;
      case 194: opcode = 0x7621; break;
      case 195: opcode = 0x5622; break;
      case 196: opcode = 0x7623; break;
      default: return false;
    }
  }
  // Bytes missing from a short operand read as 0, so most cases below need no length check of
  // their own.
  const auto byte = [&](int at) { return at < size ? static_cast<int32_t>(operand[at]) : 0; };
  const auto s16 = [&](int at) { return at + 2 <= size ? static_cast<int32_t>(S16(operand + at)) : 0; };
  // Variable operands: the length byte first (sprmTDefTable: a 16-bit length).
  const uint8_t* data = operand + 1;
  // The smaller of the length byte and the bytes really present, never below 0. The cases for
  // variable operands check against this and not against size.
  const int32_t dataSize = std::max(0, std::min(size - 1, byte(0)));
  switch (opcode) {
    case 0x5400: table.RowAlignment = byte(0); return true;
    case 0x9601: {
      // The position asked for is the first boundary plus half the gap, so the shift is the
      // difference from their present sum. With a half gap of 108, a first boundary of -108 and an
      // operand of 500, every given boundary moves by 500 and the first lands at 392.
      const int32_t shift = s16(0) - ((table.GapHalf == kUndefined ? 0 : table.GapHalf) + Boundary(table, 0));
      for (int i = 0; i <= std::min(CellCount(table), kWordMaxBoundaries - 1); ++i) MoveBoundary(table, i, shift);
      return true;
    }
    case 0x9602: {
      const int32_t old = table.GapHalf == kUndefined ? 0 : table.GapHalf;
      table.GapHalf = s16(0);
      // Moving only the first boundary the other way keeps its sum with the half gap constant,
      // which is what opcode 0x9601 sets. A half gap going from 0 to 108 moves it from 0 to -108
      // and widens the first cell by 108.
      MoveBoundary(table, 0, old - table.GapHalf);
      return true;
    }
    case 0x3403: table.CantSplit = byte(0); return true;
    case 0x3404: table.HeaderRow = byte(0); return true;
    case 0xD605:
      for (int i = 0; i < 6 && 4 * (i + 1) <= dataSize; ++i) table.TableBorders[i] = WordBrc80ToBorder(WordGet32(data + 4 * i));
      return true;
    case 0xD613:
      for (int i = 0; i < 6 && 8 * (i + 1) <= dataSize; ++i) table.TableBorders[i] = WordBrcToBorder(data + 8 * i);
      return true;
    case 0x9407: table.RowHeight = s16(0); return true;
    case 0xD608: {
      if (size < 2) return true;
      const int32_t length = WordGet16(operand);
      // The 16-bit length counts one more than the bytes that follow it, hence length - 1. A
      // length of 0 ends as an empty operand, which DefineCells ignores.
      DefineCells(operand + 2, std::max(0, std::min(size - 2, length - 1)), isWord97, table);
      return true;
    }
    case 0xD609:
      // The values go to the cells from cell 0 on, whatever the current cell count is. Cells
      // without a value in the operand keep their shading.
      for (int i = 0; i < kWordMaxCells && 2 * (i + 1) <= dataSize; ++i) table.Cells[i].Shading = WordShd80Color(WordGet16(data + 2 * i));
      return true;
    case 0xD612:
      for (int i = 0; i < kWordMaxCells && 10 * (i + 1) <= dataSize; ++i) table.Cells[i].Shading = WordShdColor(data + 10 * i);
      return true;
    case 0xD61A:
    case 0xD61B:
    case 0xD61C:
    case 0xD61D: {
      // The four opcodes are consecutive and in the order of the Borders array, so the difference
      // is the side: 0xD61C gives 2, bottom. Only the colour changes; width and type remain from
      // the TC or other sprms.
      const int side = opcode - 0xD61A;
      for (int i = 0; i < kWordMaxCells && 4 * (i + 1) <= dataSize; ++i)
        table.Cells[i].Borders[side].Color = static_cast<int32_t>(WordGet32(data + 4 * i));
      return true;
    }
    case 0xD62B: {
      if (dataSize < 2 || data[0] >= kWordMaxCells) return true;
      TWordCellProps& cell = table.Cells[data[0]];
      // The values 1 and 3 match the merge bits of a TC: continued, and started here. Any other
      // value than 0, 1 or 3 leaves the cell as it is.
      switch (data[1]) {
        case 0: cell.VertMerged = cell.VertRestart = 0; break;
        case 1: cell.VertMerged = 1, cell.VertRestart = 0; break;
        case 3: cell.VertMerged = cell.VertRestart = 1; break;
        default: break;
      }
      return true;
    }
    case 0xD62C:
      if (dataSize >= 3) ForCells(data[0], data[1], [&](int32_t i) { table.Cells[i].VertAlign = data[2]; });
      return true;
    case 0xD632:
    case 0xD634: {
      if (dataSize < 6) return true;
      const int32_t width = WordGet16(data + 4);
      // Both opcodes share one operand layout, but the default padding belongs to the whole row,
      // so its cell range is not used.
      if (opcode == 0xD634) SetPadding(table.DefaultPadding, data[2], width);
      else ForCells(data[0], data[1], [&](int32_t i) { SetPadding(table.Cells[i].Padding, data[2], width); });
      return true;
    }
    case 0xD660:
      if (dataSize >= 10) table.TableShading = WordShdColor(data);
      return true;
    case 0xD662:
      for (int i = 0; i < kWordMaxCells && 4 * (i + 1) <= dataSize; ++i)
        for (int side = 0; side < 4; ++side) table.Cells[i].Borders[side].Type = BorderType(data[4 * i + side]);
      return true;
    case 0xF614: table.PreferredWidth = byte(0) == 2 ? static_cast<int32_t>(WordGet16(operand + 1)) : 0; return true;
    case 0x7621: InsertCells(table, byte(0), byte(1), s16(2)); return true;
    case 0x5622: DeleteCells(table, byte(0), byte(1)); return true;
    case 0x7623: SetCellWidths(table, byte(0), byte(1), s16(2)); return true;
    default: return false;
  }
}

TTableRowFormat BuildWordTableRow(const TWordTableProps& table) {
  TTableRowFormat row;
  const auto given = [](int32_t value, int32_t otherwise) { return value == kUndefined ? otherwise : value; };
  // The count is limited again because the loop below uses it as an index into the cell slots. A
  // row whose count was never given becomes a row of 0 cells.
  row.CellCount = std::clamp(CellCount(table), 0, kWordMaxCells);
  if (table.RowAlignment != kUndefined) row.Alignment = std::clamp(table.RowAlignment, 0, 2);
  const int32_t gap = given(table.GapHalf, 0);
  // Half the gap between cells serves as left and right margin when no default padding is given.
  // Top and bottom have no such source and keep the values the new row format starts with.
  row.CellMargins[0] = given(table.DefaultPadding[0], gap);
  row.CellMargins[1] = given(table.DefaultPadding[1], row.CellMargins[1]);
  row.CellMargins[2] = given(table.DefaultPadding[2], gap);
  row.CellMargins[3] = given(table.DefaultPadding[3], row.CellMargins[3]);
  row.LeftEdge = Boundary(table, 0);
  if (table.RowHeight != kUndefined) row.RowHeight = table.RowHeight;
  row.CantSplit = given(table.CantSplit, 0) != 0;
  row.HeaderRow = given(table.HeaderRow, 0) != 0;
  const auto border = [&given](const TWordBorder& from) {
    TTableBorder to;
    to.Width = given(from.Width, 0);
    to.Style = given(from.Type, 0);
    to.Color = given(from.Color, 0);
    return to;
  };
  // Word: top, left, bottom, right, inside horizontal, inside vertical; the model: left, top,
  // right, bottom, inside horizontal, inside vertical.
  static constexpr int kRowSides[6] = {1, 0, 3, 2, 4, 5};
  for (int i = 0; i < 6; ++i) row.Borders[kRowSides[i]] = border(table.TableBorders[i]);
  row.Background = given(table.TableShading, static_cast<int32_t>(kAutoColor));
  if (table.PreferredWidth != kUndefined) {
    row.PreferredWidth = table.PreferredWidth;
    // A preferred width of 0 is stored but leaves the kind of width at its default; other widths
    // are marked as kind 2.
    if (table.PreferredWidth != 0) row.WidthKind = 2;
  }
  for (int32_t i = 0; i < row.CellCount; ++i) {
    const TWordCellProps& from = table.Cells[i];
    TTableCell& cell = row.Cells[i];
    cell.InitForReader();
    // A row has one boundary more than cells: cell 0 ends at boundary 1, and boundary 0 is the
    // row's left edge.
    cell.RightBoundary = Boundary(table, i + 1);
    // Sides without padding go through as kUndefined; the row margins are not filled in here.
    std::copy(std::begin(from.Padding), std::end(from.Padding), std::begin(cell.Margins));
    cell.VerticalAlignment = static_cast<uint8_t>(std::clamp(given(from.VertAlign, 0), 0, 2));
    cell.MergeStart = given(from.VertRestart, 0) != 0;
    cell.Merged = given(from.VertMerged, 0) != 0;
    // The same crossing of sides as kRowSides, without the two inside lines.
    static constexpr int kCellSides[4] = {1, 0, 3, 2};
    for (int side = 0; side < 4; ++side) cell.Borders[kCellSides[side]] = border(from.Borders[side]);
    cell.Background = given(from.Shading, static_cast<int32_t>(kAutoColor));
  }
  return row;
}

// ---- the reader's paragraph sprms

void TWordReader::ApplyWordParaSprms(const uint8_t* grpprl, int32_t size, TWordParaProps& target, bool isStyle) {
  ForEachWordSprm(grpprl, size, IsWord97, [&](const uint8_t* sprm, int32_t length) {
    ApplyWordParaSprm(sprm, length, target, isStyle);
  });
}

void TWordReader::ParseWordPapx(const uint8_t* papx, int32_t size, TWordParaProps& target, bool isStyle,
                                int32_t baseStyle) {
  const int32_t istd = size >= 2 ? (IsWord97 ? WordGet16(papx) : papx[0]) : 0;
  if (isStyle) {
    // A style record holds only what the style itself gives, so every slot starts as not given.
    // Tabs are the exception: they are taken from the base style, since tab sprms change a whole
    // list.
    target.ClearSlots();
    const TParFormat* base = baseStyle >= 0 ? WordStyleParFormat(baseStyle) : nullptr;
    if (base != nullptr) target.Slots[psTabs] = (*base)[psTabs];
    else target.Slots[psWidowControl] = 1;
  } else {
    StartParaFromStyle(target, istd);
  }
  // Comes after the start from the style, so row values never carry over from an earlier use of
  // the record, and before the sprms, which fill them again.
  target.ClearTable();
  target.AnldSkip = false;
  // Must be set before the sprms run: ChangeWordTabs reads it to find the list a style's tab
  // changes start from.
  StyleBaseForTabs = baseStyle;
  if (size > 2) ApplyWordParaSprms(papx + 2, size - 2, target, isStyle);
  // A first-line indent without a left indent gets a left indent of 0, so that WordParagraphFormat
  // does not put the document's default beside it.
  if (!isStyle && target.Slots[psFirstIndent] != kUndefined && target.Slots[psLeftIndent] == kUndefined)
    target.Slots[psLeftIndent] = 0;
}

void TWordReader::ApplyWordParaSprm(const uint8_t* sprm, int32_t size, TWordParaProps& target, bool isStyle) {
  const int32_t opcodeSize = IsWord97 ? 2 : 1;
  if (size <= opcodeSize) return;
  const uint16_t opcode = WordSprmOpcode(sprm, IsWord97);
  const uint8_t* operand = sprm + opcodeSize;
  const int32_t operandSize = size - opcodeSize;
  const auto byte = [&] { return static_cast<int32_t>(operand[0]); };
  const auto s16 = [&] { return operandSize >= 2 ? static_cast<int32_t>(static_cast<int16_t>(WordGet16(operand))) : 0; };
  const auto u16 = [&] { return operandSize >= 2 ? static_cast<int32_t>(WordGet16(operand)) : 0; };
  TParFormat& slots = target.Slots;
  // Table sprms are tried first for both versions; only opcodes the table side does not know reach
  // the paragraph switches below.
  if (ApplyWordTableSprm(opcode, operand, operandSize, IsWord97, target.Table)) return;
  const auto lineSpacing = [&] {
    if (operandSize < 4) return;
    slots[psLineSpacing] = s16();
    slots[psLineMultiple] = WordGet16(operand + 2);
  };
  const auto autoSpacing = [&](int slot) {
    // Switching automatic spacing off clears only an automatic value. A spacing of 240 twips set
    // before stays 240, and a slot not given stays so.
    if (byte() == 1) slots[slot] = kAutoSpacing;
    else if (slots[slot] == kAutoSpacing) slots[slot] = 0;
  };
  // One side of the paragraph's border; the model keeps one line for every side, the first one's.
  const auto border = [&](uint32_t side, const TWordBorder& line) {
    const TParDecoration now = ParDecoration(slots);
    // The side is taken out first, so a new line for the only bordered side replaces its style. If
    // another side is still there, its style wins: a top line of type 1 followed by a left line of
    // type 3 draws both as type 1. A line of type 0 just removes the side.
    uint32_t sides = now.Sides & ~side;
    int32_t style = now.Style, width = now.Width;
    uint32_t color = now.Color;
    if (line.Type != 0 && line.Type != kUndefined && line.Type != kNoBorder) {
      if (sides == 0) {
        style = line.Type;
        width = line.Width;
        color = line.Color == kAutoBorderColor || line.Color == kUndefined ? 0u : static_cast<uint32_t>(line.Color);
      }
      sides |= side;
    }
    SetParBorder(slots, sides, style, width, color);
  };
  const auto shading = [&](int32_t color) {
    SetParShading(slots, color != static_cast<int32_t>(kAutoColor) && color != kUndefined, static_cast<uint32_t>(color));
  };
  if (IsWord97) {
    const auto brc = [&](uint32_t side, bool brc80) {
      // A BRC80 is a plain four-byte operand; the newer form has a length byte before its eight
      // bytes, hence 9 and operand + 1. Shorter operands change nothing.
      if (brc80 ? operandSize >= 4 : operandSize >= 9)
        border(side, brc80 ? WordBrc80ToBorder(WordGet32(operand)) : WordBrcToBorder(operand + 1));
    };
    switch (opcode) {
      case 0x6424: brc(pbTop, true); break;
      case 0x6425: brc(pbLeft, true); break;
      case 0x6426: brc(pbBottom, true); break;
      case 0x6427: brc(pbRight, true); break;
      case 0xC64E: brc(pbTop, false); break;
      case 0xC64F: brc(pbLeft, false); break;
      case 0xC650: brc(pbBottom, false); break;
      case 0xC651: brc(pbRight, false); break;
      case 0x442D:
        if (operandSize >= 2) shading(WordShd80Color(static_cast<uint16_t>(u16())));
        break;
      case 0xC64D:
        if (operandSize >= 11) shading(WordShdColor(operand + 1));
        break;
      case 0x2403:
      case 0x2461: slots[psAlignment] = byte() > 3 ? 0 : byte(); break;
      case 0x2405: slots[psKeepTogether] = byte(); break;
      case 0x2406: slots[psKeepNext] = byte(); break;
      case 0x2407: slots[psPageBreakBefore] = byte(); break;
      case 0x2416: slots[psInTable] = byte(); break;
      case 0x2417: target.RowEnd = byte(); break;
      case 0x242A: slots[psNoHyphenation] = byte(); break;
      case 0x2431: slots[psWidowControl] = byte(); break;
      case 0x245B: autoSpacing(psSpaceBefore); break;
      case 0x245C: autoSpacing(psSpaceAfter); break;
      case 0x246D: slots[psNoSpaceSameStyle] = byte(); break;
      case 0x260A: slots[psListLevel] = byte() > 8 ? 0 : byte(); break;
      case 0x2640: slots[psOutlineLevel] = byte(); break;
      case 0x4600: ApplyWordStyleSprm(u16(), target, isStyle); break;
      case 0x460B: ApplyWordListSprm(u16(), target); break;
      case 0x6412: lineSpacing(); break;
      case 0x6645:
      case 0x6646:
        // The sprms lie elsewhere in the data stream. The flag stops such a block from leading to
        // another, which could otherwise go round without end.
        if (operandSize >= 4 && !InHugePapx) ApplyHugePapx(WordGet32(operand), target, isStyle);
        break;
      case 0x840E:
      case 0x845D: slots[psRightIndent] = s16(); break;
      case 0x840F:
      case 0x845E: slots[psLeftIndent] = s16(); break;
      case 0x8411:
      case 0x8460: slots[psFirstIndent] = s16(); break;
      case 0xA413: slots[psSpaceBefore] = u16(); break;
      case 0xA414: slots[psSpaceAfter] = u16(); break;
      case 0xC60D: ChangeWordTabs(operand, operandSize, target, isStyle, false); break;
      case 0xC615: ChangeWordTabs(operand, operandSize, target, isStyle, true); break;
      default: break;
    }
    return;
  }
  switch (opcode) {
    case 2: ApplyWordStyleSprm(u16(), target, isStyle); break;
    case 5: slots[psAlignment] = byte() > 3 ? 0 : byte(); break;
    case 7: slots[psKeepTogether] = byte(); break;
    case 8: slots[psKeepNext] = byte(); break;
    case 9: slots[psPageBreakBefore] = byte(); break;
    case 12: ApplyWordAnld(operand, operandSize, target); break;
    case 13: {
      const int32_t value = byte();
      // Values 1 to 9 are levels and are stored from 0, so 3 becomes level 2; others give level 0.
      // The value 12 also sets AnldSkip, and any other value clears it again.
      slots[psListLevel] = value >= 1 && value <= 9 ? value - 1 : 0;
      target.AnldSkip = value == 12;
      break;
    }
    case 15: ChangeWordTabs(operand, operandSize, target, isStyle, false); break;
    case 16: slots[psRightIndent] = s16(); break;
    case 17: slots[psLeftIndent] = s16(); break;
    case 19: slots[psFirstIndent] = s16(); break;
    case 20: lineSpacing(); break;
    case 21: slots[psSpaceBefore] = u16(); break;
    case 22: slots[psSpaceAfter] = u16(); break;
    case 23: ChangeWordTabs(operand, operandSize, target, isStyle, true); break;
    case 24: slots[psInTable] = byte(); break;
    case 25: target.RowEnd = byte(); break;
    case 44: slots[psNoHyphenation] = byte(); break;
    case 51: slots[psWidowControl] = byte(); break;
    case 38:
    case 39:
    case 40:
    case 41:
      if (operandSize >= 2) {
        // Opcodes 38 to 41 are consecutive in the order top, left, bottom, right, so the
        // difference from 38 picks the side.
        constexpr uint32_t kSides[] = {pbTop, pbLeft, pbBottom, pbRight};
        border(kSides[opcode - 38], WordBrc6ToBorder(static_cast<uint16_t>(u16())));
      }
      break;
    case 47:
      if (operandSize >= 2) shading(WordShd80Color(static_cast<uint16_t>(u16())));
      break;
    default: break;
  }
}

void TWordReader::ApplyHugePapx(uint32_t position, TWordParaProps& target, bool isStyle) {
  // DataSize is tested before 2 is taken from it, so the subtraction cannot wrap. The same check
  // makes the later DataSize - position - 2 at least 0.
  if (DataStream < 0 || DataSize < 2 || position > DataSize - 2) return;
  uint8_t sizeBytes[2];
  ReadDataStream(position, sizeBytes, 2);
  const int32_t size = WordGet16(sizeBytes);
  if (size <= 0 || static_cast<uint64_t>(size) > DataSize - position - 2) return;
  std::vector<uint8_t> sprms(static_cast<size_t>(size));
  ReadDataStream(position + 2, sprms.data(), size);
  // A huge PAPX inside a huge PAPX is not followed.
  InHugePapx = true;
  ApplyWordParaSprms(sprms.data(), size, target, isStyle);
  InHugePapx = false;
}

void TWordReader::ChangeWordTabs(const uint8_t* operand, int32_t size, TWordParaProps& target, bool isStyle,
                                 bool closeDistances) {
  if (TabManager == nullptr || size < 2) return;
  TTabTable tabs;
  const auto load = [&tabs](int32_t index) {
    if (const TTabTable* table = TabManager->GetTable(index)) tabs.Assign(*table);
  };
  // The starting list depends on the caller. A style starts from its base style's tabs. A
  // paragraph's sprm without distances is relative to its style, whose list goes before the
  // paragraph's own; the form with distances changes the list the paragraph has now.
  if (isStyle) {
    const TParFormat* base = StyleBaseForTabs >= 0 ? WordStyleParFormat(StyleBaseForTabs) : nullptr;
    if (base != nullptr) load((*base)[psTabs]);
  } else if (!closeDistances) {
    const int32_t style = target.Slots[psStyle];
    const TParFormat* format = WordStyleParFormatByIndex(style);
    if (format != nullptr && (*format)[psTabs] >= 0) load((*format)[psTabs]);
    else if (target.Slots[psTabs] != kUndefined) load(target.Slots[psTabs]);
  } else if (target.Slots[psTabs] != kUndefined) {
    load(target.Slots[psTabs]);
  }
  // The operand after its length byte: deletions, then additions.
  const uint8_t* p = operand + 1;
  const uint8_t* end = operand + size;
  if (p >= end) return;
  const int32_t deletions = *p++;
  // Each deletion has a two-byte position and, in the form with distances, a two-byte distance;
  // all positions come before all distances. Three deletions take 6 or 12 bytes. If they are cut
  // off, the paragraph's tabs stay as they were.
  const int32_t deletionBytes = deletions * (closeDistances ? 4 : 2);
  if (end - p < deletionBytes) return;
  for (int32_t i = 0; i < deletions; ++i) {
    const int32_t position = S16(p + 2 * i);
    if (!closeDistances) {
      tabs.DeleteTabAt(position);
      continue;
    }
    const int32_t distance = S16(p + 2 * deletions + 2 * i);
    tabs.Stops.erase(std::remove_if(tabs.Stops.begin(), tabs.Stops.end(),
                                    [&](TTabStop stop) {
                                      const int32_t at = TabPosition(stop);
                                      // Deletes each stop within the distance on either side:
                                      // position 1440 with distance 25 removes the stops from 1415
                                      // to 1465.
                                      return at >= position - distance && at <= position + distance;
                                    }),
                     tabs.Stops.end());
  }
  p += deletionBytes;
  if (p < end) {
    const int32_t additions = *p++;
    // An addition takes three bytes: all positions first, then one descriptor byte each. If they
    // do not fit, none is added, but the deletions still count.
    if (end - p >= additions * 3) {
      for (int32_t i = 0; i < additions; ++i) {
        const int32_t position = S16(p + 2 * i);
        const uint8_t tbd = p[2 * additions + i];
        // The low three bits are the alignment, the next three the leader: 0x0A gives alignment 2
        // and leader 1. Alignment 6 is skipped before anything is deleted, so a stop already at
        // that position remains. Alignments 5 and 7 become left, and leaders from 4 up become
        // underline.
        const int32_t jc = tbd & 7;
        if (jc == 6) continue;
        const int32_t tlc = (tbd >> 3) & 7;
        // Removes a stop already at this position, so the new one replaces it and does not stand
        // beside it.
        tabs.DeleteTabAt(position);
        tabs.AddTab(PackTabStop(position, jc > 4 ? tkLeft : jc, tlc >= 4 ? tlUnderline : tlc));
      }
    }
  }
  tabs.Sort();
  // The slot holds the list's index in TabManager and not the list, so the list is sorted before
  // it is looked up.
  target.Slots[psTabs] = TabManager->FindOrAdd(tabs);
}

TParFormat TWordReader::WordParagraphFormat(const TWordParaProps& props) const {
  TParFormat format = props.Slots;
  for (int slot = 0; slot < kParSlotCount; ++slot)
    if (format[slot] == kUndefined) format[slot] = State.DefaultPar[slot];
  // Taken from the properties and not from the filled format, so a document default can never put
  // a paragraph into a table. Any value but 1 counts as outside.
  format[psInTable] = props.Slots[psInTable] == 1 ? 1 : 0;
  // The default may itself be not given, so the list is tested again after the defaults are in;
  // negative numbers also mean no list.
  if (format[psList] == kUndefined || format[psList] < 0) format[psList] = 0;
  format[psListLevel] = std::clamp(format[psListLevel], 0, 8);
  format[psAlignment] = std::clamp(format[psAlignment], 0, 3);
  return format;
}
