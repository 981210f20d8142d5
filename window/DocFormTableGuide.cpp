// The guide a dragged table part leaves on the surface: the dotted line of a column border or a
// row's bottom, or the frame of a table being moved or resized, following the pointer snapped
// to the ruler's grid.
#include <algorithm>

#include "core/MeasureUnits.h"
#include "document/Doc.h"
#include "document/TableRow.h"
#include "document/layout/Boxes.h"
#include "document/paint/PaintGeometry.h"
#include "document/view/DocView.h"
#include "window/DocForm.h"

namespace {

// The dotted guide: three pixels of every eight inverted.
constexpr int32_t kGuidePeriod = 8;
constexpr int32_t kGuideDots[] = {0, 2, 4};

int32_t Snap(int32_t twips, int32_t candidate, const std::vector<int32_t>* positions) {
  return SnapToRulerGrid(twips, candidate, positions, false, false, MeasurementUnit());
}

}  // namespace

// Turns the pointer into a new twip value for the dragged part and puts the guide where that value
// falls. Pixels are clamped first, then converted to twips and snapped, and the result is
// converted back, so the guide shows the snapped value and not the raw pointer.
void TDocForm::TrackTablePart(int32_t x, int32_t y) {
  TTablePartDrag& drag = FMouse.TablePart;
  TDocView& view = *FView;
  const TPoint pointer = WindowToDocPoint({x + drag.GrabOffset.X, y + drag.GrabOffset.Y});
  // std::clamp needs its lower bound not to exceed the upper. When MaxX is below MinX, say 40
  // against 50, the outer max makes both bounds 50 and the pointer is pinned there.
  const int32_t px = std::clamp(pointer.X, drag.MinX, std::max(drag.MinX, drag.MaxX));
  const int32_t py = std::clamp(pointer.Y, drag.MinY, std::max(drag.MinY, drag.MaxY));
  TPoint guide{px, py};
  switch (drag.Kind) {
    // The pixel limits are rounded: the snapped value is held to the column in twips as well.
    case tdMoveTable:
      drag.NewIndent = std::clamp(Snap(drag.LeftIndent + view.DevToTwips(px - drag.Start.X), kUndefined, nullptr),
                                  drag.LowTwips, drag.HighTwips);
      // The table moves sideways only, so the guide keeps the starting Y whatever the pointer
      // does.
      guide = {drag.Start.X + view.TwipsToDevX(drag.NewIndent - drag.LeftIndent), drag.Start.Y};
      break;
    case tdResizeTable:
      drag.NewWidth = std::clamp(Snap(drag.Width + view.DevToTwips(px - drag.Start.X), kUndefined, nullptr),
                                 drag.LowTwips, drag.HighTwips);
      // Unlike NewWidth, which is the full width, this is the change in height since the drag
      // began.
      drag.NewHeight = Snap(view.DevToTwips(py - drag.Start.Y), kUndefined, nullptr);
      guide = {drag.Start.X + view.TwipsToDevX(drag.NewWidth - drag.Width),
               drag.Start.Y + view.TwipsToDevY(drag.NewHeight)};
      break;
    default:
      if (drag.Part == kRowHeightPart) {
        // The row's height is measured from its top, with the current height as a snap candidate.
        // If the snap returns that height, the guide goes back to Start.Y exactly, free of
        // rounding in the conversion from twips.
        drag.NewHeight = Snap(view.DevToTwips(py - drag.RowTop), drag.CurrentHeight, nullptr);
        guide = {px, drag.NewHeight == drag.CurrentHeight ? drag.Start.Y : drag.RowTop + view.TwipsToDevY(drag.NewHeight)};
      } else {
        drag.NewBorder = Snap(drag.Border + view.DevToTwips(px - drag.Start.X), kUndefined, &drag.Boundaries);
        guide = {drag.Start.X + view.TwipsToDevX(drag.NewBorder - drag.Border), py};
      }
      break;
  }
  // The new value is already stored, so a change too small to move the guide by a pixel still
  // counts.
  if (guide.X == drag.Guide.X && guide.Y == drag.Guide.Y) return;
  // Drawing inverts pixels, so the old guide must be inverted again at its old place before Guide
  // changes; otherwise its dots would stay on the surface.
  if (drag.GuideDrawn) DrawTableGuide();
  drag.Guide = guide;
  DrawTableGuide();
}

// Works as a toggle: a second call with the same Guide restores the pixels. GuideDrawn flips even
// without a host, which keeps the flag in step with the calls.
void TDocForm::DrawTableGuide() {
  TTablePartDrag& drag = FMouse.TablePart;
  drag.GuideDrawn = !drag.GuideDrawn;
  if (!FHost) return;
  const TPoint at = DocToWindowPoint(drag.Guide);
  if (drag.Kind == tdBorder) {
    // A dotted line across the text area.
    const bool horizontal = drag.Part == kRowHeightPart;
    const int32_t from = horizontal ? FTextArea.Left : FTextArea.Top;
    const int32_t to = horizontal ? FTextArea.Right : FTextArea.Bottom;
    for (int32_t p = from; p < to; p += kGuidePeriod)
      for (int32_t dot : kGuideDots) {
        if (p + dot >= to) break;
        const TPoint pixel = horizontal ? TPoint{p + dot, at.Y} : TPoint{at.X, p + dot};
        FHost->InvertSurface({pixel.X, pixel.Y, pixel.X + 1, pixel.Y + 1});
      }
    return;
  }
  // The table's frame, moved or stretched by the guide's offset from the start.
  const TPoint start = DocToWindowPoint(drag.Start);
  TRect frame = drag.TableRect;
  const TPoint topLeft = DocToWindowPoint({frame.Left, frame.Top});
  // The corner is converted to window coordinates while the size is taken over unchanged, and the
  // frame is then set two pixels outside the table on each side.
  frame = {topLeft.X - 2, topLeft.Y - 2, topLeft.X + frame.Width() + 2, topLeft.Y + frame.Height() + 2};
  const int32_t dx = at.X - start.X, dy = at.Y - start.Y;
  if (drag.Kind == tdMoveTable) {
    frame.Left += dx;
    frame.Right += dx;
  } else {
    frame.Right += dx;
    frame.Bottom += dy;
  }
  InvertFrame(frame);
}

// With vertical set the dots run from left to right at height at, otherwise from top to bottom at
// x at. Sparse keeps one dot in eight pixels instead of three. A second call with the same
// arguments removes the line.
void TDocForm::InvertRulerGuide(bool vertical, int32_t at, bool sparse) {
  if (!FHost) return;
  const TRect client = FHost->ClientRect();
  const int32_t from = vertical ? client.Left : client.Top;
  const int32_t to = vertical ? client.Right : client.Bottom;
  for (int32_t p = from; p < to; p += kGuidePeriod)
    for (int32_t dot : kGuideDots) {
      if (p + dot >= to) break;
      const TPoint pixel = vertical ? TPoint{p + dot, at} : TPoint{at, p + dot};
      FHost->InvertSurface({pixel.X, pixel.Y, pixel.X + 1, pixel.Y + 1});
      if (sparse) break;
    }
}

// Boundary i lies between cells i - 1 and i, with the row's left edge as boundary 0. In a row of
// three cells, boundary 0 gives -1 and 0, boundary 1 gives 0 and 1, and boundary 3 gives 2 and -1.
// The first match wins; without one both stay -1.
bool TDocForm::FindBoundaryCells(const TTableRow& row, int32_t& leftCell, int32_t& rightCell) const {
  leftCell = rightCell = -1;
  const int32_t cells = row.UsedCells();
  for (int32_t i = 0; i <= cells; ++i) {
    const int32_t boundary = i == 0 ? row.LeftEdge : row.Cells[static_cast<size_t>(i - 1)].RightBoundary;
    if (!CellBoundariesMatch(boundary, FMouse.TablePart.Border)) continue;
    leftCell = i - 1;
    rightCell = i < cells ? i : -1;
    return true;
  }
  return false;
}
