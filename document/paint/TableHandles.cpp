#include "document/paint/TableHandles.h"

#include <algorithm>
#include <vector>

#include "core/Options.h"
#include "core/Types.h"
#include "document/Doc.h"
#include "document/TableRow.h"
#include "document/layout/Boxes.h"
#include "document/paint/PaintContext.h"
#include "document/paint/PaintGeometry.h"
#include "platform/Canvas.h"

namespace {

constexpr TColor kHandleRed = RgbColor(255, 0, 0);

// A one-pixel frame just inside the rectangle.
void Frame(TCanvas& canvas, const TRect& r, TColor color) {
  if (r.IsEmpty()) return;
  canvas.FillRect({r.Left, r.Top, r.Right, r.Top + 1}, color);
  canvas.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, color);
  canvas.FillRect({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, color);
  canvas.FillRect({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, color);
}

// The band that marks where a row or column would go: two lines of the handle colour with the
// page background between them, two pixels each.
void HorizontalBand(TCanvas& canvas, int32_t left, int32_t right, int32_t top, TColor color, TColor background) {
  if (right <= left) return;
  canvas.FillRect({left, top, right, top + 2}, color);
  canvas.FillRect({left, top + 2, right, top + 4}, background);
  canvas.FillRect({left, top + 4, right, top + 6}, color);
}

void VerticalBand(TCanvas& canvas, int32_t left, int32_t top, int32_t bottom, TColor color, TColor background) {
  if (bottom <= top) return;
  canvas.FillRect({left, top, left + 2, bottom}, color);
  canvas.FillRect({left + 2, top, left + 4, bottom}, background);
  canvas.FillRect({left + 4, top, left + 6, bottom}, color);
}

TTableBox* FindTableBox(TBox& box, int32_t firstPar) {
  if (box.IsTableBox()) {
    auto& table = static_cast<TTableBox&>(box);
    if (table.FirstPar == firstPar) return &table;
  }
  for (const auto& child : box.Children)
    if (TTableBox* found = FindTableBox(*child, firstPar)) return found;
  return nullptr;
}

class THandlePainter {
public:
  THandlePainter(TTableBox& table, TPaintContext& context, int32_t x, int32_t y)
      : FTable(table), FContext(context), Canvas(*context.Canvas),
        Color(AdjustColorToBackgroundIn(context, kHandleRed, kAutoColor)) {
    // The table box's origin on the canvas.
    OriginX = x;
    OriginY = y;
    table.OffsetToRoot(OriginX, OriginY);
    PageX = x;
    PageY = y;
  }

  void PaintMoveHandle();
  void PaintResizeHandle();
  void PaintInsertionHandle(const TInsertionHandle& handle);

private:
  TRect OnCanvas(const TBoxRect& r) const {
    return {OriginX + r.Left, OriginY + r.Top, OriginX + r.Right, OriginY + r.Bottom};
  }
  void PaintRowBand(const TInsertionHandle& handle, const TRect& rect);
  void PaintColumnBand(const TRect& rect);

  TTableBox& FTable;
  TPaintContext& FContext;
  TCanvas& Canvas;
  const TColor Color;
  int32_t OriginX = 0, OriginY = 0;
  int32_t PageX = 0, PageY = 0;
};

void THandlePainter::PaintMoveHandle() {
  const TRect r = OnCanvas(FTable.MoveHandle);
  if (r.IsEmpty()) return;
  Frame(Canvas, r, Color);
  // A double arrow across the middle: the shaft, and a short upright mark near each end.
  const int32_t middle = r.Top + r.Height() / 2;
  Canvas.FillRect({r.Left + 2, middle, r.Right - 2, middle + 1}, Color);
  Canvas.FillRect({r.Left + 3, middle - 1, r.Left + 4, middle + 2}, Color);
  Canvas.FillRect({r.Right - 4, middle - 1, r.Right - 3, middle + 2}, Color);
}

void THandlePainter::PaintResizeHandle() { Frame(Canvas, OnCanvas(FTable.ResizeHandle), Color); }

void THandlePainter::PaintInsertionHandle(const TInsertionHandle& handle) {
  const TRect r{PageX + handle.Rect.Left, PageY + handle.Rect.Top, PageX + handle.Rect.Right,
                PageY + handle.Rect.Bottom};
  if (r.IsEmpty()) return;
  Canvas.FillRect(r, FContext.PageBackground);
  Frame(Canvas, r, Color);
  Frame(Canvas, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, Color);
  Canvas.FillRect({r.Left + 5, r.Top + 9, r.Left + 15, r.Top + 11}, Color);
  Canvas.FillRect({r.Left + 9, r.Top + 5, r.Left + 11, r.Top + 15}, Color);
  // The band opens into the handle's frame, so it is drawn after it.
  if (handle.Kind == ihRow)
    PaintRowBand(handle, r);
  else
    PaintColumnBand(r);
}

// Along the top of the row below the handle, cell by cell from the row's left edge (which the
// handle's right side marks), leaving out the cells a vertical merge from above runs through.
void THandlePainter::PaintRowBand(const TInsertionHandle& handle, const TRect& rect) {
  const int32_t top = rect.Top + rect.Height() / 2 - 3;
  const int32_t start = rect.Right - 2;
  const TTableRow* row = handle.Row;
  if (!row) {
    HorizontalBand(Canvas, start, start + handle.Width, top, Color, FContext.PageBackground);
    return;
  }
  for (int32_t i = 0; i < row->UsedCells(); ++i) {
    const TTableCell& cell = row->Cells[i];
    const int32_t left = row->CellLeft(i);
    if (cell.RightBoundary == kUndefined || left == kUndefined) continue;
    if (cell.Merged && !cell.MergeStart) continue;
    const int32_t x1 = i == 0 ? start : rect.Right + FContext.Metrics.TwipsToDevX(left - row->LeftEdge);
    const int32_t x2 = rect.Right + FContext.Metrics.TwipsToDevX(cell.RightBoundary - row->LeftEdge);
    HorizontalBand(Canvas, x1, x2, top, Color, FContext.PageBackground);
  }
}

// Down the column boundary through every cell box that begins or ends on it; in the table's
// first row the band reaches up into the handle.
void THandlePainter::PaintColumnBand(const TRect& rect) {
  const int32_t left = rect.Left + rect.Width() / 2 - 3;
  const int32_t boundary = FContext.InsertionHandle.Boundary;
  const TTableRow* firstRow = nullptr;
  for (const auto& child : FTable.Children) {
    if (!child->IsOrdinaryCell()) continue;
    const auto& cell = static_cast<const TCellBox&>(*child);
    if (!firstRow) firstRow = cell.Row;
    int32_t cellLeft = 0, cellRight = 0;
    cell.GetBoundaries(cellLeft, cellRight);
    if (!CellBoundariesMatch(cellLeft, boundary) && !CellBoundariesMatch(cellRight, boundary)) continue;
    int32_t top = OriginY + cell.ViewRect.Top;
    if (FTable.StartsHere && cell.Row == firstRow) top -= 2;
    VerticalBand(Canvas, left, top, OriginY + cell.ViewRect.Bottom, Color, FContext.PageBackground);
  }
}

}  // namespace

TTableBox* HandleTableOnPage(TPage& page, TTableBox* current) {
  if (!current) return nullptr;
  if (current->Page == &page) return current;
  return FindTableBox(page, current->FirstPar);
}

void PaintTableHandles(TPage& page, TPaintContext& context, int32_t x, int32_t y) {
  if (context.Printing || !context.Canvas || !page.Doc()) return;
  TTableBox* table = HandleTableOnPage(page, context.CurrentTableBox);
  if (!table) return;
  TDoc& doc = *page.Doc();
  THandlePainter painter(*table, context, x, y);
  const TInsertionHandle& handle = context.InsertionHandle;
  if (handle.Kind == ihNone) {
    if (table->StartsHere && doc.ViewMode() == vmPageLayout) painter.PaintMoveHandle();
    if (table->EndsHere) painter.PaintResizeHandle();
    return;
  }
  // The insertion handle belongs to the page the mouse found it on, the current box's page.
  if (table == context.CurrentTableBox && (handle.Kind == ihRow || handle.Kind == ihColumn))
    painter.PaintInsertionHandle(handle);
}
