// Tables of the web-page writer: one table element with collapsed borders whose columns are the
// table's distinct cell boundaries; rows with heights, cells with spans, padding, shading and
// borders, filler cells where a row is narrower than the table, and one row or cell that carries
// the column widths.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/TableRow.h"
#include "files/SaveContext.h"
#include "formats/html/HtmlTableSpans.h"
#include "formats/html/HtmlText.h"
#include "formats/html/HtmlWriter.h"

namespace {

struct THtmlRow {
  int32_t First = 0;  // the row's first paragraph
  int32_t End = 0;    // its row-end paragraph
  const TTableRow* Row = nullptr;
};

// Gives one CSS declaration, such as "border-top:" with width, line word and colour. The styles 26
// and 27 are written without a colour, and an automatic colour becomes 0.
std::string BorderDeclaration(const TTableBorder& border, const char* name) {
  if (border.Style == kNoBorder) return std::string(name) + ":none;";
  std::string word;
  bool withColor = true;
  switch (border.Style) {
    case 1: case 2: case 5: case 20: word = "solid"; break;
    case 3: case 10: case 21: word = "double"; break;
    case 6: case 9: word = "dotted"; break;
    case 24: word = "ridge"; break;
    case 25: word = "groove"; break;
    case 26: word = "outset"; withColor = false; break;
    case 27: word = "inset"; withColor = false; break;
    default: word = (border.Style == 0 || border.Style == 4 || border.Style > 27) ? "" : "dashed"; break;
  }
  std::string color;
  if (withColor) color = " " + HtmlColorText(border.Color == static_cast<int32_t>(kAutoColor) ? 0 : border.Color);
  return std::string(name) + ":" + TwipsToCssPt(border.Width) + " " + word + color + ";";
}

// Lets the caller write one "border" shorthand instead of four declarations when width, style and
// colour agree on all sides.
bool SameBorders(const TTableBorder (&b)[4]) {
  for (int i = 1; i < 4; ++i)
    if (b[i].Width != b[0].Width || b[i].Style != b[0].Style || b[i].Color != b[0].Color) return false;
  return true;
}

}  // namespace

// Writes the table that starts at paragraph first and returns the index of the last paragraph it
// has dealt with. Rows are gathered up to the end of the table or story, even beyond last; last
// limits only the case where no row is found.
int32_t THtmlWriter::WriteTable(int32_t first, int32_t last) {
  const int32_t storyEnd = FDoc.StoryEnd(FDoc.StoryOfPar(first));
  std::vector<THtmlRow> rows;
  int32_t p = first;
  while (p <= storyEnd) {
    int32_t q = p;
    while (q <= storyEnd && RowEndHandle(*FDoc.ParAt(q)) == 0 && FDoc.ParAt(q)->Format[psInTable] != 0) ++q;
    // The scan stops at a row-end paragraph, at one outside the table or past the story. Only the
    // first of these yields a row, so trailing cell paragraphs without a row end are not gathered.
    const TTableRow* row = q <= storyEnd ? TableRowFromHandle(static_cast<uint32_t>(RowEndHandle(*FDoc.ParAt(q)))) : nullptr;
    if (row == nullptr) break;
    rows.push_back({p, q, row});
    p = q + 1;
    if (p > storyEnd || (FDoc.ParAt(p)->Format[psInTable] == 0 && RowEndHandle(*FDoc.ParAt(p)) == 0)) break;
  }
  if (rows.empty()) {
    // Cells without a row: their paragraphs as they stand.
    int32_t q = first;
    while (q <= last && q <= storyEnd && FDoc.ParAt(q)->Format[psInTable] != 0 && RowEndHandle(*FDoc.ParAt(q)) == 0) {
      WriteParagraph(q, 0, FDoc.ParAt(q)->CharCount());
      ++q;
    }
    // At least one paragraph is written even if the loop took none, so the returned index matches
    // work that was done.
    if (q == first) WriteParagraph(first, 0, FDoc.ParAt(first)->CharCount());
    return std::max(first, q - 1);
  }

  std::vector<TTableRow*> rowList;
  for (const THtmlRow& r : rows) rowList.push_back(const_cast<TTableRow*>(r.Row));
  std::vector<int32_t> columns;
  for (const TColumnBoundary& b : CollectColumnBoundaries(rowList, true)) columns.push_back(b.Position);
  // Fewer than two boundaries leave no column to write, so a single column of 1440 twips (one
  // inch) stands in.
  if (columns.size() < 2) columns = {rows.front().Row->LeftEdge, rows.front().Row->LeftEdge + 1440};
  // Kept at 1 or more because cellWidth divides by it.
  const int32_t totalWidth = std::max(columns.back() - columns.front(), 1);
  // Turns a boundary position into its index among the columns, or -1 when none matches. The
  // differences between these indexes give the colspans.
  const auto columnIndex = [&](int32_t boundary) {
    for (size_t i = 0; i < columns.size(); ++i)
      if (CellBoundariesMatch(columns[i], boundary)) return static_cast<int32_t>(i);
    return -1;
  };
  // The first row decides for the whole table whether widths are percentages or points. In a table
  // 8640 twips wide, a cell of 2160 then takes 25 percent.
  const bool relative = rows.front().Row->PreferredWidth != 0;
  const auto cellWidth = [&](int32_t width) {
    if (relative) return "width:" + CssNumber(width * 100.0 / totalWidth, 2) + "%;";
    return "width:" + TwipsToCssPt(width) + ";";
  };

  const THtmlRowSpans vertical = VerticalCellSpans(rowList);
  const std::vector<std::vector<int32_t>>& spans = vertical.Spans;
  const bool heightCells = vertical.MergeInRowWithHeight;
  // Finds the first row with one cell for every column, as four boundaries need three cells. Its
  // cells carry the column widths; if there is none, an extra row at the end does.
  int32_t widthRow = -1;
  for (size_t r = 0; r < rows.size() && widthRow < 0; ++r)
    if (rows[r].Row->UsedCells() == static_cast<int32_t>(columns.size()) - 1) widthRow = static_cast<int32_t>(r);

  const TTableRow& firstRow = *rows.front().Row;
  std::string tag = "<table style=\"border-spacing:0;border-collapse:collapse;";
  if (firstRow.Alignment == 0 && columns.front() != 0) tag += "margin-left:" + TwipsToCssPt(columns.front()) + ";";
  // The preferred width counts fiftieths of a percent here: 5000 / 50 gives "100%".
  tag += "width:" + (relative ? std::to_string(firstRow.PreferredWidth / 50) + "%" : TwipsToCssPt(totalWidth));
  if (firstRow.Alignment == 1) tag += ";margin-left:auto;margin-right:auto";
  if (firstRow.Alignment == 2) tag += ";margin-left:auto;margin-right:0";
  Put(tag + "\">\r\n");

  // Styles the empty cell that fills a row out to the table's edge. It has no borders of its own
  // but repeats the bottom border of the row above and the top border of the row below, taken from
  // their first or last cell. "border:none" has to come first, since a later declaration overrides
  // an earlier one.
  const auto fillerBorders = [&](size_t r, bool lastCell) {
    std::string css = "border:none;";
    if (r > 0) {
      const TTableRow& above = *rows[r - 1].Row;
      const int32_t c = lastCell ? std::max(above.UsedCells() - 1, 0) : 0;
      css += BorderDeclaration(above.Cells[c].Borders[3], "border-top");
    }
    if (r + 1 < rows.size()) {
      const TTableRow& below = *rows[r + 1].Row;
      const int32_t c = lastCell ? std::max(below.UsedCells() - 1, 0) : 0;
      css += BorderDeclaration(below.Cells[c].Borders[1], "border-bottom");
    }
    return css;
  };

  for (size_t r = 0; r < rows.size(); ++r) {
    const TTableRow& row = *rows[r].Row;
    // The height may be stored as a negative number; only its size is written.
    Put(row.RowHeight != 0 ? "<tr style=\"height:" + TwipsToCssPt(std::abs(row.RowHeight)) + "\">\r\n" : std::string("<tr>\r\n"));
    const int32_t startIndex = columnIndex(row.LeftEdge);
    if (startIndex > 0)
      Put("<td colspan=\"" + std::to_string(startIndex) + "\" style=\"" + cellWidth(row.LeftEdge - columns.front()) +
          fillerBorders(r, false) + "\"></td>\r\n");
    int32_t cursor = rows[r].First;
    const int32_t cells = row.UsedCells();
    int32_t previousRight = row.LeftEdge;
    for (int32_t c = 0; c < cells && cursor < rows[r].End; ++c) {
      const TTableCell& cell = row.Cells[c];
      // Finds the paragraph that closes the cell. The search stops before End, so the row-end
      // paragraph is not written as cell content.
      int32_t cellLast = cursor;
      while (cellLast < rows[r].End - 1 && FDoc.ParAt(cellLast)->LastCharCode() != ccCellEnd) ++cellLast;
      // A continued cell is covered by the rowspan of the cell that started the merge, so no td is
      // written. Its paragraphs and its boundary must still be passed over, or the following cells
      // would get the wrong text and colspan.
      if (cell.Merged && !cell.MergeStart) {
        cursor = cellLast + 1;
        previousRight = cell.RightBoundary;
        continue;
      }
      std::string td = "<td";
      td += cell.VerticalAlignment == 0 ? " valign=\"top\"" : cell.VerticalAlignment == 1 ? " valign=\"middle\"" : " valign=\"bottom\"";
      if (cell.MergeStart) td += " rowspan=\"" + std::to_string(spans[r][static_cast<size_t>(c)]) + "\"";
      const int32_t from = columnIndex(previousRight);
      const int32_t to = columnIndex(cell.RightBoundary);
      // A cell from boundary index 1 to index 3 spans two columns. An unmatched right boundary
      // gives -1 and so no colspan.
      if (from >= 0 && to - from > 1) td += " colspan=\"" + std::to_string(to - from) + "\"";
      std::string style;
      if (static_cast<int32_t>(r) == widthRow) style += cellWidth(cell.RightBoundary - previousRight);
      int32_t margins[4];
      // A margin set on the cell wins over the row's. The order is left, top, right, bottom, the
      // same as in Borders.
      for (int k = 0; k < 4; ++k) margins[k] = cell.Margins[k] != kUndefined ? cell.Margins[k] : row.CellMargins[k];
      if (margins[0] == margins[1] && margins[1] == margins[2] && margins[2] == margins[3])
        style += "padding:" + TwipsToCssPt(margins[0]) + ";";
      else
        style += "padding-left:" + TwipsToCssPt(margins[0]) + ";padding-right:" + TwipsToCssPt(margins[2]) +
                 ";padding-top:" + TwipsToCssPt(margins[1]) + ";padding-bottom:" + TwipsToCssPt(margins[3]) + ";";
      if (cell.Background != static_cast<int32_t>(kAutoColor)) style += "background:" + HtmlColorText(cell.Background) + ";";
      if (SameBorders(cell.Borders)) {
        style += BorderDeclaration(cell.Borders[0], "border");
      } else {
        style += BorderDeclaration(cell.Borders[0], "border-left");
        style += BorderDeclaration(cell.Borders[2], "border-right");
        style += BorderDeclaration(cell.Borders[1], "border-top");
        style += BorderDeclaration(cell.Borders[3], "border-bottom");
      }
      Put(td + " style=\"" + style + "\">\r\n");
      // The writer's cell background is set for the paragraphs of this cell and restored
      // afterwards, so it does not carry over to text outside. The cell's colour comes first, then
      // the row's, and -1 means neither is set.
      const int32_t saved = FCellBackground;
      FCellBackground = cell.Background != static_cast<int32_t>(kAutoColor) ? cell.Background
                        : row.Background != static_cast<int32_t>(kAutoColor) ? row.Background
                                                                             : -1;
      for (int32_t q = cursor; q <= cellLast; ++q) {
        WriteParagraph(q, 0, FDoc.ParAt(q)->CharCount());
        FContext.ReportProgress();
      }
      FCellBackground = saved;
      Put("</td>\r\n");
      cursor = cellLast + 1;
      previousRight = cell.RightBoundary;
    }
    const int32_t lastIndex = static_cast<int32_t>(columns.size()) - 1;
    // previousRight now holds the right edge of the last cell handled. With five boundaries and a
    // row that ends at index 2, the filler spans 4 - 2 = 2 columns.
    const int32_t rightIndex = columnIndex(previousRight);
    if (rightIndex >= 0 && rightIndex < lastIndex)
      Put("<td colspan=\"" + std::to_string(lastIndex - rightIndex) + "\" style=\"" + cellWidth(columns.back() - previousRight) +
          fillerBorders(r, true) + "\"></td>\r\n");
    // An additional column without width holds each row's height, so that cells spanning several
    // rows do not have to. It lies outside the counted columns, so the colspans above leave it
    // out.
    if (heightCells)
      Put("<td style=\"width:0;height:" + TwipsToCssPt(std::abs(row.RowHeight)) + ";border:none\"></td>\r\n");
    Put("</tr>\r\n");
  }
  // No row has a cell for every column, so a row of zero height states each width as the distance
  // between neighbouring boundaries.
  if (widthRow < 0) {
    Put("<tr style=\"height:0;border:none\">\r\n");
    for (size_t i = 1; i < columns.size(); ++i)
      Put("<td style=\"" + cellWidth(columns[i] - columns[i - 1]) + "border:none\"></td>\r\n");
    if (heightCells) Put("<td style=\"width:0;border:none\"></td>\r\n");
    Put("</tr>\r\n");
  }
  Put("</table>\r\n");
  return rows.back().End;
}
