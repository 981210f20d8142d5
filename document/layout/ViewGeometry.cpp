/*
 * Turns the twips geometry of laid-out boxes into view units from the page down: each box gets its
 * view rectangle, is clipped to the size its parent was just given, and then passes the work to
 * its children. A table's handles come last, since they need its view bounds and its ancestors'
 * rectangles. The line functions leave the tree alone and scale one line's own measures by a zoom
 * percentage.
 */
#include "document/layout/ViewGeometry.h"

#include <algorithm>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/LayoutHost.h"
#include "document/Par.h"
#include "document/TableRow.h"
#include "document/layout/ParLines.h"

// Each edge is converted, not origin and size, so boxes that share an edge in twips still share it
// after rounding.
TBoxRect ToView(const TDeviceMetrics& metrics, const TBoxRect& r) {
  return {metrics.TwipsToDevX(r.Left), metrics.TwipsToDevY(r.Top), metrics.TwipsToDevX(r.Right),
          metrics.TwipsToDevY(r.Bottom)};
}

void CalcViewRects(TBox& box, const TDeviceMetrics& metrics) noexcept {
  if (!box.Parent) {
    // A page keeps the place, and the part of it shown, that the page arrangement gave it.
    const int32_t left = box.ViewRect.Left, top = box.ViewRect.Top;
    const TPage* page = box.Page == &box ? box.Page : nullptr;
    // TrimmedHeight is used as it is, in view units already; the box's own height still needs
    // converting.
    const int32_t height = page && page->ViewTrimmed ? page->TrimmedHeight : metrics.TwipsToDevY(box.Rect.Height());
    box.ViewRect = {left, top, left + metrics.TwipsToDevX(box.Rect.Width()), top + height};
  } else {
    box.ViewRect = ToView(metrics, box.Rect);
    // Only direct children of a trimmed page move up; deeper boxes are placed relative to their
    // parent and move with it.
    if (box.Parent == box.Page && box.Page->ViewTrimmed) {
      box.ViewRect.Top -= box.Page->TrimmedTop;
      box.ViewRect.Bottom -= box.Page->TrimmedTop;
    }
  }
  if (box.Parent) {
    box.ViewRect.Right = std::min(box.ViewRect.Right, box.ViewRect.Left + std::max(0, box.Parent->ViewRect.Width()));
    box.ViewRect.Right = std::min(box.ViewRect.Right, box.Parent->ViewRect.Width());
    box.ViewRect.Bottom = std::min(box.ViewRect.Bottom, box.Parent->ViewRect.Height());
    // Clipping can push an edge past its opposite one. A box at 120..150 in a parent 100 wide gets
    // Right 100, then 120 again: empty, but not of negative width.
    box.ViewRect.Right = std::max(box.ViewRect.Right, box.ViewRect.Left);
    box.ViewRect.Bottom = std::max(box.ViewRect.Bottom, box.ViewRect.Top);
  }
  if (box.IsCellBox() && box.IsOrdinaryCell()) {
    TCellBox& cell = static_cast<TCellBox&>(box);
    if (cell.Cell) {
      for (int side = 0; side < 4; ++side) {
        TTableBorder& border = cell.Cell->Borders[side];
        const int32_t own = border.OwnSpace;
        const int32_t view = side == 0 || side == 2 ? metrics.TwipsToDevX(own) : metrics.TwipsToDevY(own);
        // A border space that is not zero keeps at least one view unit, however small the zoom.
        border.OwnSpaceView = own == 0 ? 0 : std::max(1, view);
      }
    }
  }
  for (auto& child : box.Children) CalcViewRects(*child, metrics);
  if (box.IsTableBox()) {
    TTableBox& table = static_cast<TTableBox&>(box);
    table.ViewCellBounds = ToView(metrics, table.CellBounds);
    CalcTableHandleRects(table, metrics);
  }
}

void CalcTableHandleRects(TTableBox& table, const TDeviceMetrics& metrics) noexcept {
  table.MoveHandle = {};
  table.ResizeHandle = {};
  if (!table.StartsHere && !table.EndsHere) return;
  const TDoc* doc = table.Doc();
  const TPage* page = table.Page;
  int32_t ox = 0, oy = 0;
  table.OffsetToRoot(ox, oy);
  const TBoxRect& bounds = table.ViewCellBounds;
  if (table.StartsHere) {
    // Outside the table's corner, but never off the page; where no white space shows above the
    // text, not above the text area either.
    int32_t left = bounds.Left - kMoveHandleSize, top = bounds.Top - kMoveHandleSize;
    int32_t minTop = 0;
    if (page && doc && (Options().View.HideWhiteSpace || doc->ViewMode() != vmPageLayout))
      minTop = std::max(0, metrics.TwipsToDevY(page->Insets.Top) - (page->ViewTrimmed ? page->TrimmedTop : 0));
    // The handle is stored relative to the table, so the page test adds the offset: with ox 10 and
    // left -15 the sum is -5, and left becomes -10, the page's edge.
    if (ox + left < 0) left = -ox;
    if (oy + top < minTop) top = minTop - oy;
    table.MoveHandle = {left, top, left + kMoveHandleSize, top + kMoveHandleSize};
  }
  if (table.EndsHere) {
    int32_t left = bounds.Right, top = bounds.Bottom;
    if (page) {
      if (ox + left + kResizeHandleSize > page->ViewRect.Width()) left = page->ViewRect.Width() - kResizeHandleSize - ox;
      if (oy + top + kResizeHandleSize > page->ViewRect.Height())
        top = page->ViewRect.Height() - kResizeHandleSize - oy;
    }
    table.ResizeHandle = {left, top, left + kResizeHandleSize, top + kResizeHandleSize};
  }
}

int32_t LineCharViewX(TLine& line, int32_t n, int32_t zoom) { return ApplyZoomPercent(LineCharX(line, n), zoom); }

int32_t LineBaselineOffset(const TLine& line, int32_t zoom, int32_t raisePoints) {
  if (!line.Par) return 0;
  const TLayoutHost& host = LayoutHostOf(*line.Par);
  const TParFormat& format = line.Par->Format;
  const int32_t value = format[psLineSpacing];
  const int32_t multiple = format[psLineMultiple];
  const int32_t raiseTwips = raisePoints == kUndefined ? 0 : raisePoints * 20;
  if (multiple == 0 && value < 0 && value != kUndefined) {
    // Exact spacing is stored as a negative value; eight tenths of it lie above the baseline,
    // whatever the font's ascent.
    const int32_t exact = host.TwipsToDev(-value);
    return ApplyZoomPercent(line.SpaceBefore(), zoom) + ApplyZoomPercent(exact * 8 / 10, zoom) -
           ApplyZoomPercent(host.TwipsToDev(raiseTwips), zoom);
  }
  const int64_t units = static_cast<int64_t>(line.SpaceBefore()) * 8 + line.FineAscent() - host.TwipsToDev(raiseTwips * 8);
  // The units are eighths at 100 %, so one division by 800 applies both and rounds once.
  int32_t offset = static_cast<int32_t>(units * zoom / 800);
  // A multiple below 240 takes away its missing share of the ascent: 180 removes 60/240, a
  // quarter.
  if (multiple == 1 && value < 240 && value != kUndefined)
    offset -= ApplyZoomPercent(static_cast<int32_t>(static_cast<int64_t>(line.TextAscent()) * (240 - value) / 240), zoom);
  return offset;
}
