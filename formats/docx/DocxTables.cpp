// The DOCX reader's tables: "tbl", "tr" and "tc" into table paragraphs, cell ends and row-end
// paragraphs with their rows, fed by table styles and their conditional parts. Only the
// outermost table becomes a table; nested tables and tables in text boxes become paragraphs.
#include <algorithm>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "files/LoadState.h"
#include "formats/docx/DocxReader.h"
#include "formats/docx/DocxXml.h"

using namespace docx;

namespace {

// Bound on grid columns, indents, row edges and row heights; a cell's right boundary may reach
// twice as far.
constexpr int32_t kMaxGridWidth = 31680;

void InitBorder(TTableBorder& border) {
  border.Width = 10;
  border.Color = static_cast<int32_t>(kAutoColor);
}

void ReadBorder(const TXML& element, TTableBorder& border) {
  if (element.IsNull()) return;
  border.Style = DocxCodeOfName(DocxBorderTypes, kDocxBorderTypeCount, Val(element), border.Style);
  // The attribute counts eighths of a point and the width twentieths, so 4 gives 4 * 20 / 8 = 10,
  // the same as InitBorder. The product is taken in 64 bits, so a huge value cannot overflow
  // before it is capped at 640.
  if (HasWAttr(element, "sz"))
    border.Width = static_cast<int32_t>(std::clamp<int64_t>(int64_t{WInt(element, "sz", 4)} * 20 / 8, 0, 640));
  std::string color;
  if (GetWAttr(element, "color", color)) border.Color = static_cast<int32_t>(DocxParseColor(color));
}

void ReadTableWidth(const TXML& element, int32_t& value) {
  std::string type;
  // Only dxa and nil change the value; other types, such as pct or auto, and a missing type keep
  // it. Negative widths pass, since the table indent is read here too.
  if (!GetWAttr(element, "type", type)) return;
  if (type == "dxa") value = std::clamp(WInt(element, "w", value), -kMaxGridWidth, kMaxGridWidth);
  else if (type == "nil") value = 0;
}

void ReadShading(const TXML& element, int32_t& color) {
  if (element.IsNull()) return;
  std::string value;
  // A solid pattern hides the fill, so its pattern colour is the background; for other patterns
  // the fill is taken.
  if (Val(element) == "solid") {
    if (GetWAttr(element, "color", value)) color = static_cast<int32_t>(DocxParseColor(value));
  } else if (GetWAttr(element, "fill", value)) {
    color = static_cast<int32_t>(DocxParseColor(value));
  }
}

// Conditions of "cnfStyle" by position (first row, last row, first column, last column, odd and
// even vertical and horizontal bands, the four corner cells).
constexpr int kCnfConditions[12] = {5, 7, 4, 6, 1, 3, 0, 2, 8, 9, 10, 11};

}  // namespace

// Sets up the state that ReadRow and ReadCell draw on (grid, table styles, row template), reads
// the children and puts the outer table's state back. Nested tables pass through here too, but
// only depth 1 produces rows and cells.
void TDocxReader::ReadTable(const TXML& element, TDocxStoryState& story) {
  if (FlattenTables > 0) {
    ReadChildren(element, story);
    return;
  }
  ++story.TableDepth;
  std::vector<const TXML*> outerStyles;
  outerStyles.swap(TableStyles);
  std::vector<int32_t> outerGrid;
  outerGrid.swap(GridCols);
  const int32_t outerGridIndex = GridIndex;
  TDocxRowState* const outerRow = CurrentRow;
  TDocxRowState* const outerTemplate = RowTemplate;

  for (const auto& column : element.FindChild("w:tblGrid").Children())
    if (column->Name == "w:gridCol" && HasWAttr(*column, "w"))
      GridCols.push_back(std::clamp(WInt(*column, "w", 180), 0, kMaxGridWidth));

  auto rowTemplate = std::make_unique<TDocxRowState>();
  for (TTableBorder& border : rowTemplate->Row.Borders) InitBorder(border);
  rowTemplate->Row.Background = static_cast<int32_t>(kAutoColor);
  RowTemplate = rowTemplate.get();
  CurrentRow = nullptr;
  // The search runs once per reader, even if it finds nothing, and backwards, so the last default
  // table style wins.
  if (!DefaultTableStyleSought) {
    DefaultTableStyleSought = true;
    for (int i = StylesRoot->Count() - 1; i >= 0; --i) {
      const TXML& style = StylesRoot->Child(i);
      if (style.Name == "w:style" && WAttr(style, "type") == "table" && WAttr(style, "default") == "1") {
        DefaultTableStyle = &style;
        break;
      }
    }
  }
  if (DefaultTableStyle != nullptr) {
    TableStyles.push_back(DefaultTableStyle);
    // The default style goes in before the table's own properties, so they override it. The flag
    // keeps ReadTableProps from following a tblStyle while a style is being read.
    InTableStyle = true;
    ReadTableProps(DefaultTableStyle->FindChild("w:tblPr"), *RowTemplate);
    InTableStyle = false;
  }
  ReadTableProps(element.FindChild("w:tblPr"), *RowTemplate);

  // The paragraph open when the table starts. From it up to the last but one, paragraphs are
  // marked as in the table; the last one is open for what follows and stays out.
  const int32_t first = Builder.ParCount() - 1;
  ReadChildren(element, story);
  if (story.TableDepth == 1) {
    for (int32_t i = std::max(first, 0); i < Builder.ParCount() - 1; ++i)
      if (TPar* par = Builder.ParAt(i)) par->Format.Set(psInTable, 1);
  }

  // The saved state must be back before returning: RowTemplate would otherwise point at the local
  // template after it is freed.
  TableStyles.swap(outerStyles);
  GridCols.swap(outerGrid);
  GridIndex = outerGridIndex;
  CurrentRow = outerRow;
  RowTemplate = outerTemplate;
  --story.TableDepth;
}

void TDocxReader::ReadRow(const TXML& element, TDocxStoryState& story) {
  if (story.TableDepth != 1 || RowTemplate == nullptr) {
    ReadChildren(element, story);
    return;
  }
  auto row = std::make_unique<TDocxRowState>(*RowTemplate);
  row->Row.CellCount = 0;
  CurrentRow = row.get();
  // A tblStyle in the row's exceptions adds to TableStyles; the size is noted to cut the list back
  // after the row.
  const size_t styles = TableStyles.size();
  ReadTableProps(element.FindChild("w:tblPrEx"), *row);

  const AnsiString savedCnf = CnfStyle;
  const TXML& trPr = element.FindChild("w:trPr");
  MergeCnfStyle(trPr);
  std::vector<const TXML*> conditional;
  ConditionalFormats(conditional);
  // The list is walked backwards, so whole styles come before their matching conditional parts,
  // and the row's own trPr comes last.
  for (auto it = conditional.rbegin(); it != conditional.rend(); ++it) ReadRowProps((*it)->FindChild("w:trPr"), *row);
  ReadRowProps(trPr, *row);

  const int32_t gridBefore = std::clamp(row->GridBefore, 0, static_cast<int32_t>(GridCols.size()));
  // The left edge is the indent less the left border's width plus the skipped columns. With indent
  // 0, border 10 and one skipped column of 1000 it is 990, and the first cell starts at grid index
  // 1.
  int64_t left = int64_t{row->Indent} - row->Row.Borders[0].Width;
  for (int32_t i = 0; i < gridBefore; ++i) left += GridCols[static_cast<size_t>(i)];
  row->Row.LeftEdge = static_cast<int32_t>(std::clamp<int64_t>(left, -kMaxGridWidth, kMaxGridWidth));
  GridIndex = gridBefore;

  ReadChildren(element, story);
  TableStyles.resize(std::min(TableStyles.size(), styles));

  // A row that got no cells leaves no row end. Otherwise the open paragraph ends the row in the
  // default format, and a new one is started for whatever follows.
  if (row->Row.CellCount > 0) {
    Builder.Par().Format = DefaultParFormat;
    Builder.EndRow(row->Row);
    Builder.StartParagraph(State.DefaultPar, false);
  }
  // Cleared before the local row is freed, so a later cell outside a row cannot reach it.
  CurrentRow = nullptr;
  CnfStyle = savedCnf;
}

void TDocxReader::ReadCell(const TXML& element, TDocxStoryState& story) {
  if (story.TableDepth != 1 || CurrentRow == nullptr) {
    ReadChildren(element, story);
    return;
  }
  TTableRowFormat& row = CurrentRow->Row;
  // A row holds 63 cells: further cells are left out with their content.
  if (row.CellCount >= kMaxTableCells) return;
  TTableCell cell;
  cell.InitForReader();
  int32_t span = 1;

  const AnsiString savedCnf = CnfStyle;
  const TXML& tcPr = element.FindChild("w:tcPr");
  MergeCnfStyle(tcPr);
  std::vector<const TXML*> conditional;
  ConditionalFormats(conditional);
  for (auto it = conditional.rbegin(); it != conditional.rend(); ++it)
    ReadCellProps((*it)->FindChild("w:tcPr"), cell, span);
  ReadCellProps(tcPr, cell, span);

  const int32_t gridCount = static_cast<int32_t>(GridCols.size());
  // The right boundary is the previous cell's, or the row's left edge, plus the columns spanned.
  // With a left edge of -10 and columns 1000, 2000 and 1500, a cell of span 1 ends at 990 and the
  // next, of span 2, at 4490. A span below 1 counts as 1; once the grid is used up, the boundary
  // stays as initialised.
  if (GridIndex < gridCount) {
    int64_t right = row.CellCount == 0 ? row.LeftEdge : row.Cells[row.CellCount - 1].RightBoundary;
    if (right == kUndefined) right = row.LeftEdge;
    // A span that reaches past the grid ends at its last column.
    for (int32_t i = 0; i < std::max(span, 1) && GridIndex < gridCount; ++i) right += GridCols[static_cast<size_t>(GridIndex++)];
    cell.RightBoundary = static_cast<int32_t>(std::clamp<int64_t>(right, -2 * kMaxGridWidth, 2 * kMaxGridWidth));
  }

  const int32_t before = Builder.ParCount();
  ReadChildren(element, story);
  // The last paragraph is the one still open after the content, so the cell's own last one is
  // second from the end. If the content completed no paragraph, the cell is not added.
  TPar* last = Builder.ParCount() > before ? Builder.ParAt(Builder.ParCount() - 2) : nullptr;
  if (last != nullptr && CurrentRow != nullptr) {
    // The last paragraph mark in the stream is swapped for a cell end at the same offset. Only
    // then is the cell stored and counted, which keeps the count in step with the cell ends in the
    // text.
    int32_t markOffset = -1;
    TStreamWalker walker(last->Stream);
    TStreamItem item;
    while (walker.Next(item))
      if (item.Kind == TStreamItemKind::Record && item.Code == rcSpecialChar && item.Value == ccParMark)
        markOffset = item.Offset;
    if (markOffset >= 0 && last->DeleteStream(markOffset, kRecordSize)) {
      last->InsertRecord(markOffset, rcCellEnd, 0);
      row.Cells[row.CellCount++] = cell;
    }
  }
  CnfStyle = savedCnf;
}

void TDocxReader::ReadTableProps(const TXML& element, TDocxRowState& row) {
  if (element.IsNull()) return;
  // The named style goes first, so the properties below override it. While a style is being read,
  // ApplyTableStyle already walks its chain, so none is followed here.
  if (!InTableStyle) ApplyTableStyle(Val(element.FindChild("w:tblStyle")), row);
  const TXML& borders = element.FindChild("w:tblBorders");
  static constexpr const char* kBorderNames[6] = {"w:left", "w:top", "w:right", "w:bottom", "w:insideH", "w:insideV"};
  for (int i = 0; i < 6; ++i) ReadBorder(borders.FindChild(kBorderNames[i]), row.Row.Borders[i]);
  const TXML& margins = element.FindChild("w:tblCellMar");
  ReadTableWidth(margins.FindChild("w:left"), row.Row.CellMargins[0]);
  ReadTableWidth(margins.FindChild("w:right"), row.Row.CellMargins[2]);
  ReadTableWidth(margins.FindChild("w:top"), row.Row.CellMargins[1]);
  ReadTableWidth(margins.FindChild("w:bottom"), row.Row.CellMargins[3]);
  std::string alignment;
  const bool aligned = GetWAttr(element.FindChild("w:jc"), "val", alignment);
  std::string position;
  if (GetWAttr(element.FindChild("w:tblpPr"), "tblpXSpec", position)) alignment = position;
  if (aligned || !position.empty()) {
    if (alignment == "center") row.Row.Alignment = 1;
    else if (alignment == "right") row.Row.Alignment = 2;
    else if (alignment == "left") row.Row.Alignment = 0;
  }
  // The indent is read only for left-aligned tables, so the alignment has to be settled before it.
  if (row.Row.Alignment == 0) ReadTableWidth(element.FindChild("w:tblInd"), row.Indent);
  const TXML& width = element.FindChild("w:tblW");
  std::string type;
  if (GetWAttr(width, "type", type)) row.Row.PreferredWidth = type == "pct" ? std::max(0, WInt(width, "w", 0)) : 0;
  ReadShading(element.FindChild("w:shd"), row.Row.Background);
}

void TDocxReader::ApplyTableStyle(const AnsiString& id, TDocxRowState& row) {
  if (id.empty()) return;
  // The based-on chain, nearest first; a style met twice ends it.
  std::vector<const TXML*> chain;
  AnsiString next = id;
  while (!next.empty()) {
    WideString wide;
    Utf8ToWide(next, wide);
    const TXML& style = StylesRoot->FindChildByAttr("w:style", "w:styleId", wide);
    if (style.IsNull() || std::find(chain.begin(), chain.end(), &style) != chain.end()) break;
    chain.push_back(&style);
    next = Val(style.FindChild("w:basedOn"));
  }
  // The chain is nearest first, so it is walked backwards: if A is based on B, B is applied and
  // pushed before A, and A's values win.
  InTableStyle = true;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    ReadTableProps((*it)->FindChild("w:tblPr"), row);
    ReadRowProps((*it)->FindChild("w:trPr"), row);
    TableStyles.push_back(*it);
  }
  InTableStyle = false;
}

void TDocxReader::ReadRowProps(const TXML& element, TDocxRowState& row) {
  if (element.IsNull()) return;
  const TXML& height = element.FindChild("w:trHeight");
  int32_t value = std::clamp(DocxToInt(Val(height), 0), 0, kMaxGridWidth);
  // The sign carries the rule: an exact height of 400 is stored as -400, other heights are zero or
  // positive.
  if (WAttr(height, "hRule") == "exact") value = -value;
  row.Row.RowHeight = value;
  const TXML& cantSplit = element.FindChild("w:cantSplit");
  if (!cantSplit.IsNull()) row.Row.CantSplit = static_cast<uint8_t>(ReadOnOff(cantSplit) != 0);
  const TXML& header = element.FindChild("w:tblHeader");
  if (!header.IsNull()) row.Row.HeaderRow = static_cast<uint8_t>(ReadOnOff(header) != 0);
  row.GridBefore = DocxToInt(Val(element.FindChild("w:gridBefore")), 0);
}

void TDocxReader::ReadCellProps(const TXML& element, TTableCell& cell, int32_t& span) {
  if (element.IsNull()) return;
  const TXML& margins = element.FindChild("w:tcMar");
  ReadTableWidth(margins.FindChild("w:left"), cell.Margins[0]);
  ReadTableWidth(margins.FindChild("w:right"), cell.Margins[2]);
  ReadTableWidth(margins.FindChild("w:top"), cell.Margins[1]);
  ReadTableWidth(margins.FindChild("w:bottom"), cell.Margins[3]);
  cell.RelativeWidth = static_cast<uint8_t>(!element.FindChild(docx_private::TcRelativeWidth).IsNull());
  const TXML& merge = element.FindChild("w:vMerge");
  // Any vMerge makes the cell part of a vertical merge; only restart marks it as the one that
  // starts it.
  if (!merge.IsNull()) {
    cell.Merged = 1;
    if (Val(merge) == "restart") cell.MergeStart = 1;
  }
  const AnsiString alignment = Val(element.FindChild("w:vAlign"));
  if (alignment == "center") cell.VerticalAlignment = 1;
  else if (alignment == "bottom") cell.VerticalAlignment = 2;
  const TXML& borders = element.FindChild("w:tcBorders");
  static constexpr const char* kBorderNames[4] = {"w:left", "w:top", "w:right", "w:bottom"};
  for (int i = 0; i < 4; ++i) ReadBorder(borders.FindChild(kBorderNames[i]), cell.Borders[i]);
  ReadShading(element.FindChild("w:shd"), cell.Background);
  const int32_t gridSpan = DocxToInt(Val(element.FindChild("w:gridSpan")), kUndefined);
  if (gridSpan != kUndefined) span = gridSpan;
}

void TDocxReader::MergeCnfStyle(const TXML& element) {
  std::string bits;
  if (!GetWAttr(element.FindChild("w:cnfStyle"), "val", bits)) return;
  if (CnfStyle.empty()) {
    CnfStyle = bits;
    return;
  }
  // Bits are only added, never cleared: row "100000000000" and cell "001000000000" give
  // "101000000000", which kCnfConditions turns into conditions 5 and 4. Positions beyond the
  // shorter string are not touched.
  const size_t count = std::min(CnfStyle.size(), bits.size());
  for (size_t i = 0; i < count; ++i)
    if (bits[i] == '1') CnfStyle[i] = '1';
}

// Collects pointers into the styles tree: the matching tblStylePr parts first, then the whole
// styles in reverse order of TableStyles. Callers walk the result backwards, so conditional parts
// override whole styles.
void TDocxReader::ConditionalFormats(std::vector<const TXML*>& result) const {
  result.clear();
  if (TableStyles.empty()) return;
  if (!CnfStyle.empty()) {
    bool active[kDocxTableConditionCount] = {};
    for (size_t i = 0; i < CnfStyle.size() && i < 12; ++i)
      if (CnfStyle[i] == '1') active[kCnfConditions[i]] = true;
    for (const TXML* style : TableStyles) {
      for (const auto& part : style->Children()) {
        if (part->Name != "w:tblStylePr") continue;
        const int condition = DocxTableConditionIndex(WAttr(*part, "type"));
        if (condition >= 0 && active[condition]) result.push_back(part);
      }
    }
  }
  for (auto it = TableStyles.rbegin(); it != TableStyles.rend(); ++it) result.push_back(*it);
}
