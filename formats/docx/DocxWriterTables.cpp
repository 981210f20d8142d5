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

void AddShading(TXML& parent, int32_t color) {
  TXML& shading = parent.AddWChild("shd");
  WAttr(shading, "val", "clear");
  WAttr(shading, "color", "auto");
  WAttr(shading, "fill", DocxFormatColor(static_cast<uint32_t>(color)));
}

// A row of the table being written with the part of it that is written.
struct TWrittenRow {
  TTableRow* Row = nullptr;
  TDocRange Range;
};

}  // namespace

// ---- tables

void TDocxWriter::AddDxaWidth(int32_t value, TXML& element) {
  WAttr(element, "w", value);
  WAttr(element, "type", "dxa");
}

void TDocxWriter::WriteBorder(const TTableBorder& border, TXML& element) {
  const std::string_view name = DocxNameOfCode(DocxBorderTypes, kDocxBorderTypeCount, border.Style);
  if (!name.empty()) WAttr(element, "val", name);
  WAttr(element, "sz", static_cast<int64_t>(border.Width) * 8 / 20);
  WAttr(element, "space", 0);
  WAttr(element, "color", DocxFormatColor(static_cast<uint32_t>(border.Color)));
}

void TDocxWriter::WriteTableProps(const TTableRow* previous, const TTableRow& row, TXML& element) {
  // Schema order: width, alignment, (indent: the caller's, which follows), borders, shading,
  // layout, cell margins.
  if (previous == nullptr ? row.PreferredWidth != 0 : row.PreferredWidth != previous->PreferredWidth) {
    TXML& width = element.AddWChild("tblW");
    WAttr(width, "w", row.PreferredWidth);
    WAttr(width, "type", row.PreferredWidth != 0 ? "pct" : "auto");
  }
  if (previous == nullptr || row.Alignment != previous->Alignment)
    WVal(element, "jc", kRowAlignNames[row.Alignment >= 0 && row.Alignment <= 2 ? row.Alignment : 0]);
}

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

void TDocxWriter::WriteTable(TDocxRangeState& range, TXML& container) {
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
  TXML& table = container.AddWChild("tbl");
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

  TXML& tblPr = table.AddWChild("tblPr");
  WriteTableProps(nullptr, first, tblPr);
  const auto tail = [&](const TTableRow* previous, const TTableRow& row, TXML& element, bool withIndent) {
    if (withIndent) AddDxaWidth(indent, element.AddWChild("tblInd"));
    static constexpr std::string_view sides[6] = {"top", "left", "bottom", "right", "insideH", "insideV"};
    static constexpr int order[6] = {1, 0, 3, 2, 4, 5};
    if (previous == nullptr || !sameBorders(row, *previous)) {
      TXML& borders = element.AddWChild("tblBorders");
      for (int i = 0; i < 6; ++i)
        if (previous != nullptr || order[i] != 0 || !leftOut) WriteBorder(row.Borders[order[i]], borders.AddWChild(sides[i]));
    }
    if (row.Background != static_cast<int32_t>(kAutoColor) ? previous == nullptr || row.Background != previous->Background
                                                           : previous != nullptr && previous->Background != row.Background)
      AddShading(element, row.Background);
    if (withIndent) WAttr(element.AddWChild("tblLayout"), "type", "fixed");
    TXML& margins = element.AddWChild("tblCellMar");
    static constexpr int marginOrder[4] = {1, 0, 3, 2};
    static constexpr std::string_view marginNames[4] = {"top", "left", "bottom", "right"};
    for (int i = 0; i < 4; ++i) {
      const int side = marginOrder[i];
      if (previous == nullptr || row.CellMargins[side] != previous->CellMargins[side])
        AddDxaWidth(row.CellMargins[side], margins.AddWChild(marginNames[i]));
    }
  };
  tail(nullptr, first, tblPr, true);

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
  TXML& grid = table.AddWChild("tblGrid");
  for (size_t i = 1; i < boundaries.size(); ++i) WAttr(grid.AddWChild("gridCol"), "w", boundaries[i] - boundaries[i - 1]);

  for (size_t r = 0; r < rows.size(); ++r) {
    const TTableRow& row = *rows[r].Row;
    TXML& tr = table.AddWChild("tr");
    if (r > 0) {
      TXML& exceptions = tr.AddWChild("tblPrEx");
      WriteTableProps(&first, row, exceptions);
      tail(&first, row, exceptions, false);
    }
    const TTableRow& edges = *placed[r];
    const int32_t cells = row.UsedCells();
    TXML& trPr = tr.AddWChild("trPr");
    const int32_t before = BoundaryIndex(boundaries, edges.LeftEdge);
    if (before > 0) WVal(trPr, "gridBefore", before);
    const int32_t lastRight = cells > 0 ? edges.Cells[cells - 1].RightBoundary : edges.LeftEdge;
    const int32_t after = static_cast<int32_t>(boundaries.size()) - BoundaryIndex(boundaries, lastRight) - 1;
    if (after > 0) WVal(trPr, "gridAfter", after);
    const int32_t offset = edges.LeftEdge;
    if (offset != 0) AddDxaWidth(offset, trPr.AddWChild("wBefore"));
    if (row.CantSplit) WChild(trPr, "cantSplit");
    if (row.RowHeight != 0) {
      TXML& height = trPr.AddWChild("trHeight");
      WAttr(height, "val", row.RowHeight < 0 ? -static_cast<int64_t>(row.RowHeight) : row.RowHeight);
      WAttr(height, "hRule", row.RowHeight < 0 ? "exact" : "atLeast");
    }
    if (row.HeaderRow) WChild(trPr, "tblHeader");

    TDocPos at = rows[r].Range.Start;
    const TDocPos rowEnd = rows[r].Range.End;
    while (at.Par <= rowEnd.Par && !Doc.IsRowEndPar(at.Par)) {
      const TDocRange whole = Doc.GetCellRange(at.Par);
      const int32_t index = std::clamp(Doc.GetCellIndex(at.Par), 0, std::max(cells - 1, 0));
      const TTableCell& cell = row.Cells[index];
      TXML& tc = tr.AddWChild("tc");
      TXML& tcPr = tc.AddWChild("tcPr");
      const int32_t left = index == 0 ? edges.LeftEdge : edges.Cells[index - 1].RightBoundary;
      const int32_t span = BoundaryIndex(boundaries, edges.Cells[index].RightBoundary) - BoundaryIndex(boundaries, left);
      if (span > 1) WVal(tcPr, "gridSpan", span);
      if (cell.MergeStart) WVal(tcPr, "vMerge", "restart");
      else if (cell.Merged) WVal(tcPr, "vMerge", "continue");
      TXML& borders = tcPr.AddWChild("tcBorders");
      static constexpr std::string_view sides[4] = {"top", "left", "bottom", "right"};
      static constexpr int order[4] = {1, 0, 3, 2};
      for (int i = 0; i < 4; ++i) WriteBorder(cell.Borders[order[i]], borders.AddWChild(sides[i]));
      if (cell.Background != static_cast<int32_t>(kAutoColor)) AddShading(tcPr, cell.Background);
      TXML& margins = tcPr.AddWChild("tcMar");
      static constexpr std::string_view marginNames[4] = {"top", "left", "bottom", "right"};
      for (int i = 0; i < 4; ++i)
        if (IsDefined(cell.Margins[order[i]])) AddDxaWidth(cell.Margins[order[i]], margins.AddWChild(marginNames[i]));
      if (cell.RelativeWidth) Private(tcPr, docx_private::TcRelativeWidth, "");
      if (cell.VerticalAlignment == 1) WVal(tcPr, "vAlign", "center");
      else if (cell.VerticalAlignment == 2) WVal(tcPr, "vAlign", "bottom");

      TDocxRangeState cellRange;
      cellRange.Range.Start = at;
      cellRange.Range.End = whole.End;
      if (whole.End.Par > rowEnd.Par || (whole.End.Par == rowEnd.Par && whole.End.Char > rowEnd.Char))
        cellRange.Range.End = rowEnd;
      cellRange.TableDepth = range.TableDepth;
      cellRange.Story = range.Story;
      cellRange.WholeStory = false;
      cellRange.DeferredEnds.swap(range.DeferredEnds);
      WriteRange(cellRange, tc);
      range.DeferredEnds.swap(cellRange.DeferredEnds);
      // A cell holds at least one paragraph.
      if (tc.Count() == 1) tc.AddWChild("p");
      at = TDocPos{cellRange.Range.End.Par + 1, 0, 0, 0};
      if (cellRange.Range.End.Par >= rowEnd.Par) break;
    }
    DeferEndsAfterRowEnd(rowEnd.Par, range);
  }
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

void TDocxWriter::WriteInlinePicture(TDocObject& picture, TXML& run) {
  int32_t horizontal = picture.HScale;
  int32_t vertical = picture.VScale;
  if (picture.FitToPage && picture.FitScale > 0) horizontal = vertical = picture.FitScale;
  const std::string cx = Num(static_cast<int64_t>(PercentOf(picture.Width, horizontal)) * 635);
  const std::string cy = Num(static_cast<int64_t>(PercentOf(picture.Height, vertical)) * 635);
  // The media relationship is made first: its element must not come between the attributes of
  // the picture's elements.
  const std::string id = WriteMediaFile(picture);
  const std::string number = Num(++DrawingCounter);

  TXML& inline_ = run.AddWChild("drawing").AddChild("wp:inline");
  TXML& extent = inline_.AddChild("wp:extent");
  Attr(extent, "cx", cx);
  Attr(extent, "cy", cy);
  TXML& properties = inline_.AddChild("wp:docPr");
  Attr(properties, "id", number);
  Attr(properties, "name", "Picture " + number);
  TXML& graphic = inline_.AddChild("a:graphic");
  Attr(graphic, "xmlns:a", docx_namespace::DrawingMain);
  TXML& data = graphic.AddChild("a:graphicData");
  Attr(data, "uri", docx_namespace::DrawingPicture);
  TXML& pic = data.AddChild("pic:pic");
  Attr(pic, "xmlns:pic", docx_namespace::DrawingPicture);
  TXML& nonVisual = pic.AddChild("pic:nvPicPr");
  TXML& cNvPr = nonVisual.AddChild("pic:cNvPr");
  Attr(cNvPr, "id", "0");
  Attr(cNvPr, "name", "");
  // The picture's own flag (kept in Inline) says whether its aspect ratio is locked.
  Attr(nonVisual.AddChild("pic:cNvPicPr").AddChild("a:picLocks"), "noChangeAspect", picture.Inline != 0 ? "1" : "0");
  TXML& fill = pic.AddChild("pic:blipFill");
  Attr(fill.AddChild("a:blip"), "r:embed", id);
  fill.AddChild("a:srcRect");
  fill.AddChild("a:stretch").AddChild("a:fillRect");
  TXML& shape = pic.AddChild("pic:spPr");
  Attr(shape, "bwMode", "auto");
  TXML& transform = shape.AddChild("a:xfrm");
  TXML& offset = transform.AddChild("a:off");
  Attr(offset, "x", "0");
  Attr(offset, "y", "0");
  TXML& size = transform.AddChild("a:ext");
  Attr(size, "cx", cx);
  Attr(size, "cy", cy);
  Attr(shape.AddChild("a:prstGeom"), "prst", "rect");
  shape.Child(shape.Count() - 1).AddChild("a:avLst");
  shape.AddChild("a:noFill");
  if (picture.FitToPage) Private(inline_, docx_private::ZoomToFitPage, "1");
  // The extent gives the size shown; the picture's own size (a stated size rather than its
  // pixels') and so its scale go as a private value. A metafile goes as a rendering of its own
  // size.
  if (picture.Image->Kind != pkMetafile && picture.Width > 0 && picture.Height > 0)
    Private(inline_, docx_private::NaturalSize, Num(picture.Width) + " " + Num(picture.Height));
}

void TDocxWriter::WriteVmlPicture(TDocObject& picture, TXML& parent) {
  const std::string style = "width:" + ShortNumber(PercentOf(picture.Width, picture.HScale) * 0.05) +
                            "pt;height:" + ShortNumber(PercentOf(picture.Height, picture.VScale) * 0.05) + "pt";
  const std::string id = WriteMediaFile(picture);
  TXML& shape = parent.AddWChild("pict").AddChild("v:shape");
  Attr(shape, "style", style);
  TXML& data = shape.AddChild("v:imagedata");
  Attr(data, "r:id", id);
  Attr(data, "o:title", "");
  if (picture.Inline != 0) {
    TXML& lock = shape.AddChild("o:lock");
    Attr(lock, "v:ext", "edit");
    Attr(lock, "aspectratio", "t");
  }
}
