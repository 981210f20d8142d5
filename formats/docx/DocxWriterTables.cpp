// The DOCX writer's tables and pictures: "tbl" with a grid made from the rows' cell boundaries,
// rows and cells with their properties; pictures as media entries with DrawingML references in
// the text and VML references for picture bullets.
#include <algorithm>
#include <memory>

#include "core/MeasureUnits.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Par.h"
#include "document/TableRow.h"
#include "files/SaveContext.h"
#include "formats/docx/DocxVocabulary.h"
#include "formats/docx/DocxWriter.h"
#include "formats/docx/DocxWriterXml.h"

using namespace docxw;

namespace {

constexpr std::string_view kRowAlignNames[] = {"left", "center", "right"};

// The position of a boundary in the sorted list (the last one within the tolerance).
int32_t BoundaryIndex(const std::vector<int32_t>& boundaries, int32_t position) {
  const auto found = std::lower_bound(boundaries.begin(), boundaries.end(), position);
  if (found != boundaries.end() && *found == position) return static_cast<int32_t>(found - boundaries.begin());
  int32_t best = 0;
  for (size_t i = 0; i < boundaries.size(); ++i)
    if (std::abs(boundaries[i] - position) < std::abs(boundaries[static_cast<size_t>(best)] - position))
      best = static_cast<int32_t>(i);
  return best;
}

void AddShading(TXmlStreamWriter& out, int32_t color) {
  out.WStart("shd");
  out.WAttr("val", "clear");
  out.WAttr("color", "auto");
  out.WAttr("fill", DocxFormatColor(static_cast<uint32_t>(color)));
  out.End();
}

// A row of the table being written with the part of it that is written.
struct TWrittenRow {
  TTableRow* Row = nullptr;
  TDocRange Range;
};

}  // namespace

// ---- tables

// The attributes of a width in twips, on the element just opened.
void TDocxWriter::AddDxaWidth(int32_t value, TXmlStreamWriter& out) {
  out.WAttr("w", value);
  out.WAttr("type", "dxa");
}

// The attributes of a border, on the element just opened.
void TDocxWriter::WriteBorder(const TTableBorder& border, TXmlStreamWriter& out) {
  const std::string_view name = DocxNameOfCode(DocxBorderTypes, kDocxBorderTypeCount, border.Style);
  if (!name.empty()) out.WAttr("val", name);
  out.WAttr("sz", static_cast<int64_t>(border.Width) * 8 / 20);
  out.WAttr("space", 0);
  out.WAttr("color", DocxFormatColor(static_cast<uint32_t>(border.Color)));
}

void TDocxWriter::WriteTableProps(const TTableRow* previous, const TTableRow& row, TXmlStreamWriter& out) {
  // Schema order: width, alignment, (indent: the caller's, which follows), borders, shading,
  // layout, cell margins.
  if (previous == nullptr ? row.PreferredWidth != 0 : row.PreferredWidth != previous->PreferredWidth) {
    out.WStart("tblW");
    out.WAttr("w", row.PreferredWidth);
    out.WAttr("type", row.PreferredWidth != 0 ? "pct" : "auto");
    out.End();
  }
  if (previous == nullptr || row.Alignment != previous->Alignment)
    WVal(out, "jc", kRowAlignNames[row.Alignment >= 0 && row.Alignment <= 2 ? row.Alignment : 0]);
}

namespace {

// An element of a width in twips.
void DxaElement(TXmlStreamWriter& out, std::string_view name, int32_t value) {
  out.WStart(name);
  TDocxWriter::AddDxaWidth(value, out);
  out.End();
}

// An element of a border.
void BorderElement(TXmlStreamWriter& out, std::string_view name, const TTableBorder& border) {
  out.WStart(name);
  TDocxWriter::WriteBorder(border, out);
  out.End();
}

}  // namespace

// The row-end paragraph has no paragraph of its own in the package: a range that ends after the
// row's end ends at the start of the next paragraph, which a reader counts as the end of the
// paragraph before.
void TDocxWriter::DeferEndsAfterRowEnd(int32_t rowEndPar, TDocxRangeState& range) {
  if (!Doc.IsRowEndPar(rowEndPar)) return;
  TStreamWalker walker(Doc.ParAt(rowEndPar)->Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind != TStreamItemKind::Record || item.Code != rcRangeEnd) continue;
    TField* field = FieldFromHandle(static_cast<uint32_t>(item.Value));
    if (field == nullptr || std::find(OpenFields.begin(), OpenFields.end(), field) == OpenFields.end() ||
        std::find(range.DeferredEnds.begin(), range.DeferredEnds.end(), field) != range.DeferredEnds.end())
      continue;
    range.DeferredEnds.push_back(field);
  }
}

void TDocxWriter::WriteTable(TDocxRangeState& range, TXmlStreamWriter& container) {
  TDocPos& start = range.Range.Start;
  const TDocPos& end = range.Range.End;
  std::vector<std::unique_ptr<TTableRow>> standIns;
  std::vector<TWrittenRow> rows;
  for (int32_t p = start.Par; p <= end.Par && Doc.IsTablePar(p);) {
    const TDocRange rowRange = Doc.GetRowRange(p);
    TWrittenRow written;
    written.Row = Doc.GetTableRow(p);
    if (written.Row == nullptr || written.Row->UsedCells() == 0) {
      // A row without its record is written with cells of a default width.
      auto standIn = std::make_unique<TTableRow>();
      int32_t cells = 0;
      for (int32_t q = rowRange.Start.Par; q <= rowRange.End.Par; ++q)
        if (!Doc.IsRowEndPar(q) && Doc.ParAt(q)->LastCharCode() == ccCellEnd) ++cells;
      standIn->CellCount = std::clamp(cells, 1, kMaxTableCells);
      for (int32_t c = 0; c < standIn->CellCount; ++c) standIn->Cells[c].RightBoundary = (c + 1) * 1440;
      written.Row = standIn.get();
      standIns.push_back(std::move(standIn));
    }
    written.Range = rowRange;
    if (p == start.Par) written.Range.Start = start;
    if (written.Range.End.Par >= end.Par) {
      written.Range.End = end;
      if (written.Range.End.Par > rowRange.End.Par) written.Range.End = rowRange.End;
    }
    rows.push_back(written);
    p = rowRange.End.Par + 1;
    if (rowRange.End.Par >= end.Par) break;
  }
  if (rows.empty()) {
    // Not a table after all: the paragraph goes as it is.
    const int32_t count = Doc.ParAt(start.Par)->CharCount();
    const int32_t saved = range.TableDepth;
    range.TableDepth = 1;
    WriteParagraph(start.Par, start.Char, start.Par == end.Par ? end.Char : count, container, range);
    range.TableDepth = saved;
    start = TDocPos{start.Par + 1, 0, 0, 0};
    return;
  }

  ++range.TableDepth;
  TXmlStreamWriter& out = container;
  out.WStart("tbl");
  const TTableRow& first = *rows.front().Row;
  // A table's left border without a line is left out of the package: a reader places the
  // table's edge by a left border it is not given as by a thin one (the width the reader gives
  // it), and the row keeps its place. A row whose borders are the first row's shares them.
  const auto lineless = [](const TTableBorder& border) { return border.Style == 0 || border.Style == kNoBorder; };
  const auto sameBorders = [](const TTableRow& a, const TTableRow& b) {
    for (int i = 0; i < 6; ++i)
      if (a.Borders[i].Style != b.Borders[i].Style || a.Borders[i].Width != b.Borders[i].Width ||
          a.Borders[i].Color != b.Borders[i].Color)
        return false;
    return true;
  };
  const bool leftOut = lineless(first.Borders[0]);
  const auto placedWidth = [&](const TTableRow& row) {
    return leftOut && (&row == &first || sameBorders(row, first)) ? kDocxUnstatedBorderWidth : row.Borders[0].Width;
  };
  int32_t indent = INT32_MAX;
  for (const TWrittenRow& row : rows) indent = std::min(indent, row.Row->LeftEdge + placedWidth(*row.Row));

  out.WStart("tblPr");
  WriteTableProps(nullptr, first, out);
  // The rest of a table's or row's properties, into the element open.
  const auto tail = [&](const TTableRow* previous, const TTableRow& row, bool withIndent) {
    if (withIndent) DxaElement(out, "tblInd", indent);
    static constexpr std::string_view sides[6] = {"top", "left", "bottom", "right", "insideH", "insideV"};
    static constexpr int order[6] = {1, 0, 3, 2, 4, 5};
    if (previous == nullptr || !sameBorders(row, *previous)) {
      out.WStart("tblBorders");
      for (int i = 0; i < 6; ++i)
        if (previous != nullptr || order[i] != 0 || !leftOut) BorderElement(out, sides[i], row.Borders[order[i]]);
      out.End();
    }
    if (row.Background != static_cast<int32_t>(kAutoColor) ? previous == nullptr || row.Background != previous->Background
                                                           : previous != nullptr && previous->Background != row.Background)
      AddShading(out, row.Background);
    if (withIndent) {
      out.WStart("tblLayout");
      out.WAttr("type", "fixed");
      out.End();
    }
    out.WStart("tblCellMar");
    static constexpr int marginOrder[4] = {1, 0, 3, 2};
    static constexpr std::string_view marginNames[4] = {"top", "left", "bottom", "right"};
    for (int i = 0; i < 4; ++i) {
      const int side = marginOrder[i];
      if (previous == nullptr || row.CellMargins[side] != previous->CellMargins[side])
        DxaElement(out, marginNames[i], row.CellMargins[side]);
    }
    out.End();
  };
  tail(nullptr, first, true);
  out.End();

  // The grid in the package's own measure: a reader places a row's cells from the table's indent
  // less the row's left border, so each row's edges are counted from its own border's width (a
  // row of thinner border than the others is not moved by a column the width of the difference).
  std::vector<std::unique_ptr<TTableRow>> placed;
  std::vector<TTableRow*> records;
  for (const TWrittenRow& row : rows) {
    auto copy = std::make_unique<TTableRow>();
    copy->AssignFormat(*row.Row);
    const int32_t shift = placedWidth(*row.Row) - indent;
    copy->LeftEdge += shift;
    for (int32_t c = 0; c < copy->UsedCells(); ++c)
      if (copy->Cells[c].RightBoundary != kUndefined) copy->Cells[c].RightBoundary += shift;
    records.push_back(copy.get());
    placed.push_back(std::move(copy));
  }
  std::vector<int32_t> boundaries;
  for (const TColumnBoundary& boundary : CollectColumnBoundaries(records, false)) boundaries.push_back(boundary.Position);
  out.WStart("tblGrid");
  for (size_t i = 1; i < boundaries.size(); ++i) {
    out.WStart("gridCol");
    out.WAttr("w", boundaries[i] - boundaries[i - 1]);
    out.End();
  }
  out.End();

  for (size_t r = 0; r < rows.size(); ++r) {
    const TTableRow& row = *rows[r].Row;
    out.WStart("tr");
    if (r > 0) {
      out.WStart("tblPrEx");
      WriteTableProps(&first, row, out);
      tail(&first, row, false);
      out.End();
    }
    const TTableRow& edges = *placed[r];
    const int32_t cells = row.UsedCells();
    out.WStart("trPr");
    const int32_t before = BoundaryIndex(boundaries, edges.LeftEdge);
    if (before > 0) WVal(out, "gridBefore", before);
    const int32_t lastRight = cells > 0 ? edges.Cells[cells - 1].RightBoundary : edges.LeftEdge;
    const int32_t after = static_cast<int32_t>(boundaries.size()) - BoundaryIndex(boundaries, lastRight) - 1;
    if (after > 0) WVal(out, "gridAfter", after);
    const int32_t offset = edges.LeftEdge;
    if (offset != 0) DxaElement(out, "wBefore", offset);
    if (row.CantSplit) WEmpty(out, "cantSplit");
    if (row.RowHeight != 0) {
      out.WStart("trHeight");
      out.WAttr("val", row.RowHeight < 0 ? -static_cast<int64_t>(row.RowHeight) : row.RowHeight);
      out.WAttr("hRule", row.RowHeight < 0 ? "exact" : "atLeast");
      out.End();
    }
    if (row.HeaderRow) WEmpty(out, "tblHeader");
    out.End();

    TDocPos at = rows[r].Range.Start;
    const TDocPos rowEnd = rows[r].Range.End;
    while (at.Par <= rowEnd.Par && !Doc.IsRowEndPar(at.Par)) {
      const TDocRange whole = Doc.GetCellRange(at.Par);
      const int32_t index = std::clamp(Doc.GetCellIndex(at.Par), 0, std::max(cells - 1, 0));
      const TTableCell& cell = row.Cells[index];
      out.WStart("tc");
      out.WStart("tcPr");
      const int32_t left = index == 0 ? edges.LeftEdge : edges.Cells[index - 1].RightBoundary;
      const int32_t span = BoundaryIndex(boundaries, edges.Cells[index].RightBoundary) - BoundaryIndex(boundaries, left);
      if (span > 1) WVal(out, "gridSpan", span);
      if (cell.MergeStart) WVal(out, "vMerge", "restart");
      else if (cell.Merged) WVal(out, "vMerge", "continue");
      out.WStart("tcBorders");
      static constexpr std::string_view sides[4] = {"top", "left", "bottom", "right"};
      static constexpr int order[4] = {1, 0, 3, 2};
      for (int i = 0; i < 4; ++i) BorderElement(out, sides[i], cell.Borders[order[i]]);
      out.End();
      if (cell.Background != static_cast<int32_t>(kAutoColor)) AddShading(out, cell.Background);
      out.WStart("tcMar");
      static constexpr std::string_view marginNames[4] = {"top", "left", "bottom", "right"};
      for (int i = 0; i < 4; ++i)
        if (IsDefined(cell.Margins[order[i]])) DxaElement(out, marginNames[i], cell.Margins[order[i]]);
      out.End();
      if (cell.RelativeWidth) Private(out, docx_private::TcRelativeWidth, "");
      if (cell.VerticalAlignment == 1) WVal(out, "vAlign", "center");
      else if (cell.VerticalAlignment == 2) WVal(out, "vAlign", "bottom");
      out.End();

      TDocxRangeState cellRange;
      cellRange.Range.Start = at;
      cellRange.Range.End = whole.End;
      if (whole.End.Par > rowEnd.Par || (whole.End.Par == rowEnd.Par && whole.End.Char > rowEnd.Char))
        cellRange.Range.End = rowEnd;
      cellRange.TableDepth = range.TableDepth;
      cellRange.Story = range.Story;
      cellRange.WholeStory = false;
      cellRange.DeferredEnds.swap(range.DeferredEnds);
      WriteRange(cellRange, out);
      range.DeferredEnds.swap(cellRange.DeferredEnds);
      // A cell holds at least one paragraph.
      if (out.Children() == 1) WEmpty(out, "p");
      out.End();
      at = TDocPos{cellRange.Range.End.Par + 1, 0, 0, 0};
      if (cellRange.Range.End.Par >= rowEnd.Par) break;
    }
    out.End();
    DeferEndsAfterRowEnd(rowEnd.Par, range);
  }
  out.End();
  --range.TableDepth;

  const TDocRange& lastRow = rows.back().Range;
  start = lastRow.End;
  const TPar* par = Doc.ParAt(start.Par);
  if (par == nullptr || start.Char >= par->CharCount()) start = TDocPos{start.Par + 1, 0, 0, 0};
  if (start.Par > end.Par) start = end;
}

// ---- pictures

std::string TDocxWriter::WriteMediaFile(TDocObject& picture) {
  ++PictureCounter;
  TDocObjectImage& image = *picture.Image;
  const bool jpeg = image.Kind == pkJpeg;
  AddDefault(jpeg ? deJpeg : dePng);
  const std::string name = "image" + Num(PictureCounter) + (jpeg ? ".jpeg" : ".png");
  std::string bytes;
  if (image.Kind == pkMetafile) {
    const std::vector<uint8_t>& png = image.BuildPNGCache();
    bytes.assign(png.begin(), png.end());
    if (PictureMemory().Exceeded()) image.SetUnloaded(true);
  } else {
    std::vector<uint8_t> data;
    if (image.ReadData(data)) bytes.assign(data.begin(), data.end());
  }
  MediaFiles.emplace_back("word/media/" + name, std::move(bytes));
  return AddRelationship(*RelOwner, docx_relationship::Image, "media/" + name, false);
}

void TDocxWriter::WriteInlinePicture(TDocObject& picture, TXmlStreamWriter& out) {
  int32_t horizontal = picture.HScale;
  int32_t vertical = picture.VScale;
  if (picture.FitToPage && picture.FitScale > 0) horizontal = vertical = picture.FitScale;
  const std::string cx = Num(static_cast<int64_t>(PercentOf(picture.Width, horizontal)) * 635);
  const std::string cy = Num(static_cast<int64_t>(PercentOf(picture.Height, vertical)) * 635);
  const std::string id = WriteMediaFile(picture);
  const std::string number = Num(++DrawingCounter);

  out.WStart("drawing");
  out.Start("wp:inline");
  out.Start("wp:extent");
  out.Attr("cx", cx);
  out.Attr("cy", cy);
  out.End();
  out.Start("wp:docPr");
  out.Attr("id", number);
  out.Attr("name", "Picture " + number);
  out.End();
  out.Start("a:graphic");
  out.Attr("xmlns:a", docx_namespace::DrawingMain);
  out.Start("a:graphicData");
  out.Attr("uri", docx_namespace::DrawingPicture);
  out.Start("pic:pic");
  out.Attr("xmlns:pic", docx_namespace::DrawingPicture);
  out.Start("pic:nvPicPr");
  out.Start("pic:cNvPr");
  out.Attr("id", "0");
  out.Attr("name", "");
  out.End();
  // The picture's own flag (kept in Inline) says whether its aspect ratio is locked.
  out.Start("pic:cNvPicPr");
  out.Start("a:picLocks");
  out.Attr("noChangeAspect", picture.Inline != 0 ? "1" : "0");
  out.End();
  out.End();
  out.End();
  out.Start("pic:blipFill");
  out.Start("a:blip");
  out.Attr("r:embed", id);
  out.End();
  out.Start("a:srcRect");
  out.End();
  out.Start("a:stretch");
  out.Start("a:fillRect");
  out.End();
  out.End();
  out.End();
  out.Start("pic:spPr");
  out.Attr("bwMode", "auto");
  out.Start("a:xfrm");
  out.Start("a:off");
  out.Attr("x", "0");
  out.Attr("y", "0");
  out.End();
  out.Start("a:ext");
  out.Attr("cx", cx);
  out.Attr("cy", cy);
  out.End();
  out.End();
  out.Start("a:prstGeom");
  out.Attr("prst", "rect");
  out.Start("a:avLst");
  out.End();
  out.End();
  out.Start("a:noFill");
  out.End();
  out.End();  // pic:spPr
  out.End();  // pic:pic
  out.End();  // a:graphicData
  out.End();  // a:graphic
  if (picture.FitToPage) Private(out, docx_private::ZoomToFitPage, "1");
  // The extent gives the size shown; the picture's own size (a stated size rather than its
  // pixels') and so its scale go as a private value. A metafile goes as a rendering of its own
  // size.
  if (picture.Image->Kind != pkMetafile && picture.Width > 0 && picture.Height > 0)
    Private(out, docx_private::NaturalSize, Num(picture.Width) + " " + Num(picture.Height));
  out.End();  // wp:inline
  out.End();  // w:drawing
}

void TDocxWriter::WriteVmlPicture(TDocObject& picture, TXmlStreamWriter& out) {
  const std::string style = "width:" + ShortNumber(PercentOf(picture.Width, picture.HScale) * 0.05) +
                            "pt;height:" + ShortNumber(PercentOf(picture.Height, picture.VScale) * 0.05) + "pt";
  const std::string id = WriteMediaFile(picture);
  out.WStart("pict");
  out.Start("v:shape");
  out.Attr("style", style);
  out.Start("v:imagedata");
  out.Attr("r:id", id);
  out.Attr("o:title", "");
  out.End();
  if (picture.Inline != 0) {
    out.Start("o:lock");
    out.Attr("v:ext", "edit");
    out.Attr("aspectratio", "t");
    out.End();
  }
  out.End();
  out.End();
}
