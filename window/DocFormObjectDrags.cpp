// The presses that start resizing a picture and dragging a table part, and the releases that
// apply them: the picture takes the scales of its frame (edit action 23), the table's rows their
// new left edges, boundaries or height (edit action 61). The frame and the guide that follow the
// pointer in between are drawn by DocFormPointModes and DocFormTableGuide.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "document/layout/Boxes.h"
#include "document/view/DocView.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/FormatOperations.h"
#include "editing/PictureCommands.h"
#include "editing/Selection.h"
#include "editing/TableFormats.h"
#include "window/DocForm.h"
#include "window/TableDrags.h"

namespace {

// A box rectangle given relative to a box, in document view coordinates.
TRect ViewRectWithin(const TBox& box, const TBoxRect& r) {
  int32_t x = 0, y = 0;
  box.PointToDoc(x, y);
  return {x + r.Left, y + r.Top, x + r.Right, y + r.Bottom};
}

// The row's left edge followed by each cell's right boundary.
std::vector<int32_t> RowBounds(const TTableRow& row) {
  std::vector<int32_t> bounds{row.LeftEdge};
  for (int32_t i = 0; i < row.UsedCells(); ++i) bounds.push_back(row.Cells[i].RightBoundary);
  return bounds;
}

// The index in RowBounds of the boundary at the position; -1 when the row has none there.
int32_t BoundaryIndex(const TTableRow& row, int32_t position) {
  const std::vector<int32_t> bounds = RowBounds(row);
  for (size_t i = 0; i < bounds.size(); ++i)
    if (CellBoundariesMatch(bounds[i], position)) return static_cast<int32_t>(i);
  return -1;
}

bool RowInSelection(const TCompoundFragment& selection, const TTableRow& row) {
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const TDocRange& range = *selection.GetRange(i);
    if (range.Start.Par <= row.RowRange.End.Par && row.RowRange.Start.Par <= range.End.Par) return true;
  }
  return false;
}

// A cell beside the boundary of the row belongs to a vertical merge.
bool MergedBesideBoundary(const TTableRow& row, int32_t position) {
  const int32_t b = BoundaryIndex(row, position);
  if (b < 0) return false;
  const int32_t cells = row.UsedCells();
  return (b > 0 && row.Cells[b - 1].Merged) || (b < cells && row.Cells[b].Merged);
}

// The vertical page length of the paragraph's page section, in twips.
int32_t PageLength(TDoc& doc, int32_t par) {
  const TSection* section = doc.PageSectionOfPar(par);
  return section ? section->Page.Height : TPageParams{}.Height;
}

}  // namespace

// ---- picture resizing ---------------------------------------------------------------------------

bool TDocForm::StartObjectResize(const TDocHitInfo& hit, TPoint point) {
  if (!hit.OverSelection || !hit.Object || hit.ObjectHandle < 1 || hit.ObjectHandle > 8) return false;
  HideCaret();
  TObjectResize& resize = FMouse.Resize;
  TDocObject& object = *hit.Object;
  resize = TObjectResize{};
  resize.Object = &object;
  resize.NaturalWidth = object.Width;
  resize.NaturalHeight = object.Height;
  object.GetScale(resize.ScaleX, resize.ScaleY);
  // A picture that carries picture properties does not lock its aspect ratio.
  resize.KeepAspect = object.Inline != 0;
  resize.Handle = hit.ObjectHandle;
  resize.Start = resize.Frame = hit.ObjectRect;
  resize.MinWidth = std::max(1, FView->TwipsToDevX(object.Width * kMinObjectScale / 100));
  resize.MaxWidth = FView->TwipsToDevX(object.Width * kMaxObjectScale / 100);
  resize.MinHeight = std::max(1, FView->TwipsToDevY(object.Height * kMinObjectScale / 100));
  resize.MaxHeight = FView->TwipsToDevY(object.Height * kMaxObjectScale / 100);
  const uint8_t handle = hit.ObjectHandle;
  const TPoint topLeft = DocToWindowPoint({hit.ObjectRect.Left, hit.ObjectRect.Top});
  const TPoint bottomRight = DocToWindowPoint({hit.ObjectRect.Right, hit.ObjectRect.Bottom});
  if (handle == 1 || handle == 4 || handle == 6) resize.GrabOffset.X = topLeft.X - point.X;
  if (handle == 3 || handle == 5 || handle == 8) resize.GrabOffset.X = bottomRight.X - point.X;
  if (handle >= 1 && handle <= 3) resize.GrabOffset.Y = topLeft.Y - point.Y;
  if (handle >= 6 && handle <= 8) resize.GrabOffset.Y = bottomRight.Y - point.Y;
  FMouse.ResizingObject = true;
  if (FHost) FHost->SetCapture();
  return true;
}

void TDocForm::EndObjectResize() {
  const TObjectResize resize = FMouse.Resize;
  CancelMode();
  TDocObject* object = resize.Object;
  if (!object || resize.NaturalWidth <= 0 || resize.NaturalHeight <= 0) return;
  const int32_t scaleX = ObjectScaleFor(FView->DevXToTwips(resize.Frame.Width()), resize.NaturalWidth);
  const int32_t scaleY = ObjectScaleFor(FView->DevToTwips(resize.Frame.Height()), resize.NaturalHeight);
  if (scaleX == resize.ScaleX && scaleY == resize.ScaleY) return;
  TObjectFormatBlocks blocks;
  TObjectFormat format;
  GetObjectFormat(*object, format);
  format.HScale = scaleX;
  format.VScale = scaleY;
  // The dragged size replaces a fit to the page.
  format.FitToPage = 0;
  blocks.Blocks.push_back(format);
  const std::vector<TDocObject*> objects{object};
  TFormatObjectsArgs args;
  args.Blocks = &blocks;
  args.Objects = &objects;
  ExecuteCommand(*FDoc, args);
}

// ---- table drags --------------------------------------------------------------------------------

bool TDocForm::StartTableDrag(const TDocHitInfo& hit, TPoint point, uint16_t keyState) {
  TDoc& doc = *FDoc;
  TDocView& view = *FView;
  TTablePartDrag& drag = FMouse.TablePart;
  const bool handles = hit.OnMoveHandle || hit.OnResizeHandle;
  if (!handles && (hit.BorderKind == hbNone || !hit.BorderCell || !hit.BorderCell->Row)) return false;
  if (handles && !hit.TableBox) return false;
  HideCaret();
  drag = TTablePartDrag{};
  drag.Kind = hit.OnMoveHandle ? tdMoveTable : hit.OnResizeHandle ? tdResizeTable : tdBorder;
  drag.Part = hit.BorderKind;
  drag.GrabOffset = hit.GrabOffset;
  drag.Start = WindowToDocPoint({point.X + hit.GrabOffset.X, point.Y + hit.GrabOffset.Y});
  drag.Guide = drag.Start;
  drag.MinX = drag.MaxX = drag.Start.X;
  drag.MinY = drag.MaxY = drag.Start.Y;
  const int32_t sx = drag.Start.X, sy = drag.Start.Y;

  if (handles) {
    const TTableBox& table = *hit.TableBox;
    drag.TablePar = table.FirstPar;
    doc.GetTableRows(table.FirstPar, drag.Rows);
    drag.TableRect = ViewRectWithin(table, table.ViewCellBounds);
    // The table within its column (twips).
    const int32_t left = table.Rect.Left + table.CellBounds.Left;
    const int32_t right = table.Rect.Left + table.CellBounds.Right;
    const int32_t columnWidth = table.Parent ? table.Parent->Width() : right;
    drag.LeftIndent = kUndefined;
    for (const TTableRow* row : drag.Rows) drag.LeftIndent = std::min(drag.LeftIndent == kUndefined ? row->LeftEdge : drag.LeftIndent, row->LeftEdge);
    if (drag.LeftIndent == kUndefined) drag.LeftIndent = 0;
    drag.Width = table.CellBounds.Width();
    const int32_t room = columnWidth - right;
    if (drag.Kind == tdMoveTable) {
      drag.MinX = std::min(sx, sx - view.TwipsToDevX(left));
      drag.LowTwips = std::min(drag.LeftIndent, drag.LeftIndent - left);
      drag.HighTwips = std::max(drag.LeftIndent, drag.LeftIndent + room);
    } else {
      int32_t cells = 1;
      for (const TTableRow* row : drag.Rows) cells = std::max(cells, row->UsedCells());
      drag.MinX = std::min(sx, sx - view.TwipsToDevX(drag.Width - cells * kMinCellExtent));
      drag.MinY = std::min(sy, sy - view.TwipsToDevY(table.CellBounds.Height() - kMinCellExtent));
      drag.MaxY = drag.MinY + view.TwipsToDevY(PageLength(doc, table.FirstPar));
      drag.LowTwips = std::min(drag.Width, cells * kMinCellExtent);
      drag.HighTwips = std::max(drag.Width, drag.Width + room);
    }
    drag.MaxX = std::max(sx, sx + view.TwipsToDevX(room));
  } else if (drag.Part == hbBottom) {
    // The row's bottom: its height measured from the top of its cell.
    TCellBox& cell = *hit.BorderCell;
    drag.TablePar = cell.CellRange.Start.Par;
    drag.Rows = {cell.Row};
    const TRect cellRect = ViewRectWithin(*cell.Parent, cell.ViewRect);
    drag.RowTop = cellRect.Top;
    drag.CurrentHeight = view.DevToTwips(cellRect.Height());
    drag.MinY = drag.RowTop + std::max(1, view.TwipsToDevY(1));
    drag.MaxY = drag.MinY + view.TwipsToDevY(PageLength(doc, drag.TablePar));
    drag.MinX = 0;
    drag.MaxX = view.Extent.Width;
  } else {
    // A column border: every row with a boundary there (of the selected cells when whole cells
    // are selected), with the rows whose cells beside it continue a vertical merge.
    TCellBox& cell = *hit.BorderCell;
    int32_t cellLeft = 0, cellRight = 0;
    cell.GetBoundaries(cellLeft, cellRight);
    drag.Border = drag.Part == hbLeft ? cellLeft : cellRight;
    drag.TablePar = cell.CellRange.Start.Par;
    std::vector<TTableRow*> rows;
    doc.GetTableRows(drag.TablePar, rows);
    const bool cells = IsCellSelection(doc, doc.Edit.Selection);
    std::set<TTableRow*> chosen;
    for (TTableRow* row : rows)
      if (BoundaryIndex(*row, drag.Border) >= 0 && (!cells || RowInSelection(doc.Edit.Selection, *row))) chosen.insert(row);
    if (chosen.empty() && BoundaryIndex(*cell.Row, drag.Border) >= 0) chosen.insert(cell.Row);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (!chosen.count(rows[i]) || !MergedBesideBoundary(*rows[i], drag.Border)) continue;
      for (size_t j = i + 1; j < rows.size() && MergedBesideBoundary(*rows[j], drag.Border); ++j) chosen.insert(rows[j]);
      for (size_t j = i; j-- > 0 && MergedBesideBoundary(*rows[j], drag.Border);) chosen.insert(rows[j]);
    }
    for (TTableRow* row : rows)
      if (chosen.count(row)) drag.Rows.push_back(row);
    if (drag.Rows.empty()) return false;
    // The nearest boundaries on either side keep the plain drag's cells at 180 twips.
    int32_t nearestLeft = kUndefined, nearestRight = kUndefined;
    for (const TTableRow* row : drag.Rows)
      for (int32_t bound : RowBounds(*row)) {
        drag.Boundaries.push_back(bound);
        if (CellBoundariesMatch(bound, drag.Border)) continue;
        if (bound < drag.Border && (nearestLeft == kUndefined || bound > nearestLeft)) nearestLeft = bound;
        if (bound > drag.Border && (nearestRight == kUndefined || bound < nearestRight)) nearestRight = bound;
      }
    std::sort(drag.Boundaries.begin(), drag.Boundaries.end());
    drag.Boundaries.erase(std::unique(drag.Boundaries.begin(), drag.Boundaries.end()), drag.Boundaries.end());
    const int32_t plainLeft =
        nearestLeft == kUndefined ? 0 : sx - view.TwipsToDevX(std::max(0, drag.Border - nearestLeft - kMinCellExtent));
    const int32_t plainRight = nearestRight == kUndefined
                                   ? view.Extent.Width
                                   : sx + view.TwipsToDevX(std::max(0, nearestRight - drag.Border - kMinCellExtent));
    drag.MinY = 0;
    drag.MaxY = view.Extent.Height;
    if (keyState & mkShift) {
      drag.MinX = plainLeft;
      drag.MaxX = view.Extent.Width;
    } else if (keyState & mkControl) {
      drag.MinX = 0;
      drag.MaxX = view.Extent.Width;
    } else {
      drag.MinX = plainLeft;
      drag.MaxX = plainRight;
    }
  }
  if (drag.Kind == tdBorder && drag.Rows.empty()) return false;
  FMouse.DraggingTablePart = true;
  if (FHost) FHost->SetCapture();
  // The first guide at the press point (the guide is drawn only where it changes).
  drag.Guide = {kUndefined, kUndefined};
  TrackTablePart(point.X, point.Y);
  drag.PressGuide = drag.Guide;
  return true;
}

// The dragged corner (the move handle's top left, the resize handle's bottom right) stays in view
// when the change is undone and redone: its twips from the box of the table's first line before
// the change and after it.
void TDocForm::SetTableDragAnchors(const TTablePartDrag& drag, TRowFormatRecord& record) const {
  const TPar* par = FDoc->ParAt(drag.TablePar);
  if (!par || par->LineCount() == 0 || !par->Lines[0]->Box) return;
  const TBox& box = *par->Lines[0]->Box;
  if (box.Page) FView->PlacePage(*box.Page);
  int32_t ox = 0, oy = 0;
  box.PointToDoc(ox, oy);
  const bool move = drag.Kind == tdMoveTable;
  const TPoint corner = move ? TPoint{drag.TableRect.Left, drag.TableRect.Top}
                             : TPoint{drag.TableRect.Right, drag.TableRect.Bottom};
  record.AnchorPos = TDocPos{drag.TablePar, 0, 0, 0};
  record.AnchorBefore = {FView->DevXToTwips(corner.X - ox), FView->DevToTwips(corner.Y - oy)};
  // A moved table carries the box with it; a resized one keeps the box where it was and moves
  // the corner by the change of width and height.
  record.AnchorAfter = record.AnchorBefore;
  if (!move) {
    record.AnchorAfter.X += drag.NewWidth - drag.Width;
    record.AnchorAfter.Y += drag.NewHeight;
  }
}

void TDocForm::EndTableDrag(uint16_t keyState) {
  const TTablePartDrag drag = FMouse.TablePart;
  CancelMode();
  if (drag.Rows.empty()) return;
  // Released where the press put the guide (the grid may have moved it off the press point):
  // nothing changes.
  const bool moved = drag.Guide.X != drag.PressGuide.X || drag.Guide.Y != drag.PressGuide.Y;
  if (!moved) return;
  TRowFormatRecord record;
  record.TablePar = drag.TablePar;
  record.Rows = drag.Rows;
  for (const TTableRow* row : drag.Rows) record.Formats.push_back(static_cast<const TTableRowFormat&>(*row));
  if (drag.Kind == tdBorder && drag.Part == hbBottom) {
    TTableRowFormat& format = record.Formats.front();
    bool allMerged = format.CellCount > 0;
    for (int32_t i = 0; i < format.CellCount; ++i) allMerged = allMerged && format.Cells[i].Merged;
    format.RowHeight = RowHeightAfterDrag(format.RowHeight, drag.NewHeight, drag.Guide.Y > drag.Start.Y, allMerged);
  } else if (drag.Kind == tdBorder) {
    std::vector<TTableRow*> table;
    FDoc->GetTableRows(drag.TablePar, table);
    const auto dragged = [&](const TTableRow* row) {
      return std::find(drag.Rows.begin(), drag.Rows.end(), row) != drag.Rows.end();
    };
    std::vector<TDragRow> rows;
    for (size_t r = 0; r < record.Formats.size(); ++r) {
      const TTableRowFormat& format = record.Formats[r];
      const auto at = std::find(table.begin(), table.end(), drag.Rows[r]);
      const TTableRow* above = at != table.end() && at != table.begin() ? *(at - 1) : nullptr;
      const TTableRow* below = at != table.end() && at + 1 != table.end() ? *(at + 1) : nullptr;
      TDragRow row;
      row.Bounds = {format.LeftEdge};
      for (int32_t i = 0; i < format.CellCount; ++i) {
        row.Bounds.push_back(format.Cells[i].RightBoundary);
        // A merged cell whose merge goes on in a row outside the drag.
        const TTableCell& cell = format.Cells[i];
        const bool upward = cell.Merged && !cell.MergeStart && above && !dragged(above);
        const bool downward = below && !dragged(below) && below->Cells[i].Merged && !below->Cells[i].MergeStart;
        row.MergedOutside.push_back(upward || downward);
      }
      row.Boundary = -1;
      for (size_t i = 0; i < row.Bounds.size(); ++i)
        if (CellBoundariesMatch(row.Bounds[i], drag.Border)) row.Boundary = static_cast<int32_t>(i);
      rows.push_back(std::move(row));
    }
    const int32_t mode = (keyState & mkShift) ? bdGrow : (keyState & mkControl) ? bdScale : bdPlain;
    ApplyBorderDrag(rows, drag.NewBorder, mode);
    for (size_t r = 0; r < rows.size(); ++r) {
      TTableRowFormat& format = record.Formats[r];
      format.LeftEdge = rows[r].Bounds.front();
      for (int32_t i = 0; i < format.CellCount; ++i) format.Cells[i].RightBoundary = rows[r].Bounds[static_cast<size_t>(i + 1)];
    }
  } else {
    // The table moved or resized: every left edge and boundary moves or scales from the
    // leftmost edge; rows with a set height scale with the table's height.
    const int32_t m = drag.LeftIndent;
    const auto place = [&](int32_t bound) {
      if (drag.Kind == tdMoveTable) return bound + drag.NewIndent - m;
      if (drag.Width <= 0) return bound;
      return m + static_cast<int32_t>((static_cast<int64_t>(bound - m) * drag.NewWidth + drag.Width / 2) / drag.Width);
    };
    SetTableDragAnchors(drag, record);
    int32_t laidOut = 0;
    for (const TTableRowFormat& format : record.Formats) laidOut += std::abs(format.RowHeight);
    for (TTableRowFormat& format : record.Formats) {
      format.LeftEdge = place(format.LeftEdge);
      for (int32_t i = 0; i < format.CellCount; ++i) format.Cells[i].RightBoundary = place(format.Cells[i].RightBoundary);
      if (drag.Kind == tdResizeTable && format.RowHeight != 0 && laidOut > 0) {
        const int64_t height = (static_cast<int64_t>(std::abs(format.RowHeight)) * (laidOut + drag.NewHeight) + laidOut / 2) / laidOut;
        const int32_t h = static_cast<int32_t>(std::clamp<int64_t>(height, 1, PageLength(*FDoc, drag.TablePar)));
        format.RowHeight = format.RowHeight < 0 ? -h : h;
      }
    }
  }
  TFormatRowsArgs args;
  args.Record = &record;
  ExecuteCommand(*FDoc, args);
}
