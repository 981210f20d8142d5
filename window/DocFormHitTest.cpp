// The document window's hit test: the page, box, line and character under a window point and
// the sensitive zones it lies in (table strips, borders and handles, the selection bar, list
// labels, the gap above a page, addresses and objects in the text).
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "document/Doc.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/layout/Boxes.h"
#include "document/layout/ViewGeometry.h"
#include "document/paint/BoxPainter.h"
#include "document/TableRow.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "core/Options.h"
#include "editing/EditingState.h"
#include "editing/FieldRegistry.h"
#include "document/Field.h"
#include "window/DocForm.h"

namespace {

// The box's view rectangle in document view coordinates.
TRect DocRectOf(const TBox& box) {
  // ViewRect is measured from the parent's origin, so the parent converts (0, 0) first and a box
  // without a parent is taken at the origin. With a parent at (100, 50) and a 30 x 40 ViewRect at
  // (10, 20) the result is (110, 70, 140, 110).
  int32_t x = 0, y = 0;
  box.Parent ? box.Parent->PointToDoc(x, y) : void();
  x += box.ViewRect.Left;
  y += box.ViewRect.Top;
  return {x, y, x + box.ViewRect.Width(), y + box.ViewRect.Height()};
}

// A box rectangle given relative to a box, in document view coordinates.
TRect DocRectWithin(const TBox& box, const TBoxRect& r) {
  // The origin is the box's own, not its parent's as in DocRectOf, because r is measured from the
  // box itself. Mixing up the two helpers shifts a rectangle by the box's offset in its parent.
  int32_t x = 0, y = 0;
  box.PointToDoc(x, y);
  return {x + r.Left, y + r.Top, x + r.Right, y + r.Bottom};
}

// Right and bottom edges are excluded, so two rectangles that share an edge do not both claim a
// point on it, and a rectangle of zero width contains none.
bool Inside(const TRect& r, int32_t x, int32_t y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

TTableBox* TableOf(TBox* box) { return box ? static_cast<TTableBox*>(box->EnclosingTable()) : nullptr; }

// The last index of the line a caret may stand at: before the paragraph mark or a break.
int32_t LastCaretIndex(const TLine& line) {
  // A line of 6 characters that ends its paragraph or a break gives 5; a wrapped line of 6 in
  // mid-paragraph gives 6, the place after its last character. An empty line gives 0.
  const bool endsPar = line.Par && line.Index == line.Par->LineCount() - 1;
  return std::max(0, line.CharCount - (endsPar || line.EndsWithBreak() ? 1 : 0));
}

// The row strip: a point more than 5 pixels left of a row's first cell, within its height
// (document view coordinates); the row's first cell box, nullptr when the point is not there.
TCellBox* RowStripCell(TTableBox& table, int32_t x, int32_t y) {
  // Of the cells whose height spans y the leftmost is kept. The comparison is strict, so of two
  // with the same left edge the one met first, the later child, stays.
  TCellBox* first = nullptr;
  int32_t left = 0;
  for (int32_t i = table.ChildCount() - 1; i >= 0; --i) {
    TBox* child = table.Child(i);
    if (!child->IsOrdinaryCell()) continue;
    const TRect r = DocRectOf(*child);
    if (y < r.Top || y >= r.Bottom) continue;
    if (!first || r.Left < left) {
      first = static_cast<TCellBox*>(child);
      left = r.Left;
    }
  }
  // With the first cell at 100, x = 94 is in the strip and x = 95 is not.
  return first && left > x + 5 ? first : nullptr;
}

// The cell border under the point: depth first, a box before its children, children from the
// last to the first.
bool FindBorder(TBox& box, int32_t x, int32_t y, TDocHitInfo& info) {
  // A filler cell has no border of its own to grab, but its children are still searched below.
  if (box.IsCellBox() && !(box.Flags & bfFiller)) {
    const TRect r = DocRectOf(box);
    const bool inBottom = x >= r.Left && x < r.Right && y >= r.Bottom - 2 && y < r.Bottom + 2;
    if (inBottom) {
      // In the bottom band a cell without bfCellComplete gives no hit, and its side borders are
      // not tried there either; the search goes on with its children.
      if (box.Flags & bfCellComplete) {
        info.BorderKind = hbBottom;
        // The offset is border minus pointer, so adding it to a later pointer position gives the
        // border's place without a jump. With the bottom at 200 and y at 199 it is 1.
        info.GrabOffset = {0, r.Bottom - y};
        info.BorderCell = static_cast<TCellBox*>(&box);
        return true;
      }
    } else if (!(box.Flags & bfRowEnd)) {
      // The side bands leave out two pixels at the top and bottom, where the horizontal borders
      // are grabbed: a cell from 100 to 120 answers for y 102 to 117. The minimum of 1 keeps a
      // very low cell grabbable.
      const int32_t top = r.Top + 2, bottom = top + std::max(1, r.Height() - 4);
      if (y >= top && y < bottom) {
        // The right edge is tried first, so in a cell too narrow for two separate 4-pixel bands it
        // wins.
        for (const auto& [edge, kind] : {std::pair{r.Right, hbRight}, std::pair{r.Left, hbLeft}})
          if (x >= edge - 2 && x < edge + 2) {
            info.BorderKind = kind;
            info.GrabOffset = {edge - x, 0};
            info.BorderCell = static_cast<TCellBox*>(&box);
            return true;
          }
      }
    }
  }
  // The first hit ends the whole search. Since a cell is tested before its children, its border
  // wins over the border of a table nested against it.
  for (int32_t i = box.ChildCount() - 1; i >= 0; --i)
    if (FindBorder(*box.Child(i), x, y, info)) return true;
  return false;
}

// Within n pixels either way.
bool Near(int32_t a, int32_t b, int32_t n) { return std::abs(a - b) <= n; }

// The insertion marker of the table under the point (document view coordinates; the marker's
// rectangle is kept relative to the page at pageLeft, pageTop): a row above a row's top or below
// the last row, left of the first cell; a column at a column boundary above the table.
TInsertionHandle FindInsertionMarker(TDoc& doc, const TDocView& view, TTableBox& table, int32_t x, int32_t y,
                                     int32_t pageLeft, int32_t pageTop) {
  TInsertionHandle marker;
  const auto pageRect = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return TRect{left - pageLeft, top - pageTop, right - pageLeft, bottom - pageTop};
  };
  // The marker shown already keeps its place.
  const TInsertionHandle& shown = view.InsertionHandle();
  // The shown marker's rectangle is larger than the zone that brings it up, so the pointer can
  // move onto the marker without losing it. The handle is returned unchanged, with the rectangle
  // still relative to the page.
  if (shown.Kind != ihNone && Inside(shown.Rect, x - pageLeft, y - pageTop)) return shown;
  std::vector<TCellBox*> cells;
  for (int32_t i = 0; i < table.ChildCount(); ++i)
    if (table.Child(i)->IsOrdinaryCell()) cells.push_back(static_cast<TCellBox*>(table.Child(i)));
  if (cells.empty()) return marker;
  // Rows from the last: the first whose top lies near the point decides.
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    const TRect r = DocRectOf(**it);
    if (!Near(r.Top, y, 3)) continue;
    int32_t left = r.Left;
    // The cell met first from the end need not be the row's first, so the left edge is taken over
    // the cells of the same row.
    for (TCellBox* cell : cells)
      if (cell->Row == (*it)->Row) left = std::min(left, DocRectOf(*cell).Left);
    // Three pixels count: with the row's left edge at 100, x may be 98, 99 or 100.
    if (left - 3 < x && x <= left) {
      marker.Kind = ihRow;
      marker.Row = (*it)->Row;
      marker.Rect = pageRect(left - 20, r.Top - 10, left, r.Top + 10);
    }
    break;
  }
  // Below the last row.
  if (marker.Kind == ihNone && table.ResizeHandle.Width() > 0) {
    // The corner cell is the one reaching lowest and, among those ending at the same height, the
    // leftmost.
    TRect corner = DocRectOf(*cells.front());
    for (TCellBox* cell : cells) {
      const TRect r = DocRectOf(*cell);
      if (r.Bottom > corner.Bottom || (r.Bottom == corner.Bottom && r.Left < corner.Left)) corner = r;
    }
    // Only cells that end at the corner's bottom count, so a wider row higher up does not stretch
    // the width.
    int32_t width = 0;
    for (TCellBox* cell : cells) {
      const TRect r = DocRectOf(*cell);
      if (r.Bottom == corner.Bottom) width = std::max(width, r.Right - corner.Left);
    }
    if (corner.Left - 3 < x && x <= corner.Left && Near(y, corner.Bottom, 3)) {
      marker.Kind = ihRow;
      // A null row means there is no row to insert before: the new one goes after the last.
      marker.Row = nullptr;
      marker.Rect = pageRect(corner.Left - 20, corner.Bottom - 10, corner.Left, corner.Bottom + 10);
    }
    // The width is set even when the pointer missed the marker's zone, so Kind alone tells whether
    // there is a marker.
    marker.Width = width + 2;
  }
  // Above a column boundary.
  const TRect bounds = DocRectWithin(table, table.ViewCellBounds);
  // A row marker takes precedence: columns are looked at only while none was found, and only for a
  // table whose move handle has a width.
  if (marker.Kind == ihNone && table.MoveHandle.Width() > 0 && Near(y, bounds.Top, 4)) {
    int32_t x0 = INT_MIN;
    int32_t firstRowTop = INT_MAX;
    for (TCellBox* cell : cells) {
      int32_t left = 0, right = 0;
      cell->GetBoundaries(left, right);
      const TRect r = DocRectOf(*cell);
      // Boundary positions are in twips from an origin that has no box of its own, so it is worked
      // back from the cells: a right edge at 300 whose boundary converts to 200 pixels puts it at
      // 100. Where the cells disagree, the largest value is used.
      x0 = std::max(x0, r.Right - view.TwipsToDevX(right));
      firstRowTop = std::min(firstRowTop, r.Top);
    }
    const std::vector<TColumnBoundary> boundaries = doc.GetColumnBoundaries(table.FirstPar, nullptr, false);
    for (auto it = boundaries.rbegin(); it != boundaries.rend(); ++it) {
      const int32_t bx = x0 + view.TwipsToDevX(it->Position);
      if (!Near(bx, x, 3)) continue;
      marker.Kind = ihColumn;
      // The boundary keeps its position in twips, independent of the zoom; only the rectangle is
      // in pixels.
      marker.Boundary = it->Position;
      marker.Rect = pageRect(bx - 10, firstRowTop - 20, bx + 10, firstRowTop);
      break;
    }
  }
  return marker;
}

// The notes in the order of their text (stable).
void SortNoteList(TDoc& doc, std::vector<TField*>& notes) {
  // The text ranges are looked up for each comparison, since a field pointer itself says nothing
  // about order; notes with equal starts keep the order they came in.
  std::stable_sort(notes.begin(), notes.end(), [&](const TField* a, const TField* b) {
    return ComparePositions(GetFieldRange(doc, *a).Start, GetFieldRange(doc, *b).Start) < 0;
  });
}

}  // namespace

// The search narrows from page to box to table zones to line and character, and returns at the
// first stage that finds nothing. Fields of info set by then stay valid and later ones keep their
// defaults, so a caller must check Page or Line before using a position.
void TDocForm::HitTest(int32_t wx, int32_t wy, TDocHitInfo& info, uint8_t stories) {
  info = TDocHitInfo{};
  // The object lists belong to the window, not to info, and are emptied with it; otherwise an
  // early return would leave the objects of the previous point.
  FObjects.Clear();
  if (!FDoc || !FView) return;
  TDoc& doc = *FDoc;
  TDocView& view = *FView;
  if (FMouse.ContextMenuFromKeyboard) {
    // The menu key: the caret's place.
    info.Position = info.CharPosition = info.LeftPosition = doc.Edit.Caret;
    info.OverSelection = doc.Edit.HasSelection();
    info.OnLine = info.WithinText = true;
    // The menu's point lies just right of the caret, so a picture or object after the caret is
    // under it: a selected picture gets its own menu.
    info.Object = GetObjectAt(doc, info.CharPosition);
    info.OverObject = info.Object != nullptr;
    CollectObjects(info.CharPosition, true);
    return;
  }
  const TPoint point = WindowToDocPoint({wx, wy});
  const int32_t x = point.X, y = point.Y;

  // ---- the page
  const bool pageLayout = doc.ViewMode() == vmPageLayout && !doc.PrintPreview;
  const bool draft = doc.ViewMode() == vmDraft1 || doc.ViewMode() == vmDraft2;
  // One page beyond the visible ones is included on either side, within the document. Without
  // pages last becomes -1 and the loop does not run.
  const int32_t first = std::max(0, view.FirstVisiblePage() - 1);
  const int32_t last = std::min(doc.PageCount() - 1, view.LastVisiblePage() + 1);
  int32_t pageIndex = -1;
  for (int32_t i = first; i <= last; ++i) {
    int32_t l = 0, t = 0, r = 0, b = 0;
    view.GetPageRect(i, l, t, r, b);
    if (pageLayout) {
      // The gap is normally the 5 pixels above the page and its top pixel row: for a top at 100, y
      // 95 to 100. A page starting within 10 pixels of the view's top gets 5 more while white
      // space is shown. The gap is tested before the page, so it wins on the shared row.
      const int32_t e = !Options().View.HideWhiteSpace && t <= 10 ? 5 : 0;
      if (x >= l && x < r && y >= t - 5 - e && y < t + 1) {
        info.AtPageGap = true;
        return;
      }
    }
    // Draft views ignore the horizontal position: the page's own left edge stands in for x, so a
    // point beside the text still finds its page.
    const int32_t px = draft ? l : x;
    if (px >= l && px < r && y >= t && y < b) {
      pageIndex = i;
      break;
    }
  }
  // In draft a point above the first page goes to that page, and any other point that met no page
  // goes to the last one. Other views give up outside a page.
  if (pageIndex < 0 && draft && doc.PageCount() > 0) {
    int32_t l = 0, t = 0, r = 0, b = 0;
    view.GetPageRect(0, l, t, r, b);
    pageIndex = y >= t ? doc.PageCount() - 1 : 0;
  }
  if (pageIndex < 0) return;
  TPage* page = doc.PageAt(pageIndex);
  if (!page) return;
  info.Page = pageIndex;
  view.PlacePage(*page);
  int32_t pageLeft = 0, pageTop = 0, pageRight = 0, pageBottom = 0;
  view.GetPageRect(pageIndex, pageLeft, pageTop, pageRight, pageBottom);
  // Box searches and the marker's rectangle use page coordinates (rx, ry); the zone tests below
  // use document view coordinates (x, y). The two must not be mixed.
  const int32_t rx = x - pageLeft, ry = y - pageTop;

  // ---- the boxes
  if (FMouse.Selecting) stories = static_cast<uint8_t>(1u << std::clamp(doc.StoryOfPar(EditingStateOf(doc).Anchor.Par), 0, 3));
  const auto refine = [&](TBox* holder) -> TBox* {
    if (holder && info.LineBox && holder != info.LineBox && !info.LineBox->IsDescendantOf(holder)) {
      // A box under the point inside the line box replaces a holder beside it.
      if (info.LineBox->IsFlowBox() && info.LineBox->LineCount() > 0) return info.LineBox;
    }
    return holder;
  };
  info.LineBox = BoxAtPoint(*page, rx, ry, stories, true);
  // The holder supplies the line. Without a mask, a point outside the header and footer gets none
  // while they are being edited, and a point inside them gets none while they are not; the hit
  // then ends before the line search.
  if (stories != 0) {
    info.LineHolder = refine(BoxAtPoint(*page, rx, ry, stories, false));
  } else if (doc.IsEditingHeaderFooter()) {
    if (info.LineBox && info.LineBox->Story == stHeadersFooters) info.LineHolder = BoxAtPoint(*page, rx, ry, 8, false);
  } else if (!info.LineBox || !info.LineBox->IsHeaderFooterBox()) {
    info.LineHolder = refine(BoxAtPoint(*page, rx, ry, 0, false));
  }

  // ---- table zones
  if (info.LineBox) {
    // The enclosing cell is cast only after IsCellBox confirms its type; otherwise CellBox stays
    // null and the cell zones are skipped.
    TBox* cell = info.LineBox->EnclosingCell();
    info.CellBox = cell && cell->IsCellBox() ? static_cast<TCellBox*>(cell) : nullptr;
    if (info.CellBox) {
      const TRect r = DocRectOf(*info.CellBox);
      if (IsInSelectedCell(*info.LineBox) && Inside(r, x, y)) info.OverSelection = true;
      if (!doc.IsParInactive(info.CellBox->CellRange.Start.Par) && info.CellBox->IsOrdinaryCell()) {
        // The strip starts where the left border's band ends: for a cell at 100 the border answers
        // for 98 to 101 and the strip for 102 to 105.
        info.InCellStrip = x >= r.Left + 2 && x < r.Left + 6 && y >= r.Top + 1 && y < r.Top + 1 + r.Height() - 2;
        const TTableRow* firstRow = doc.GetTableRow(doc.GetTableRange(info.CellBox->CellRange.Start.Par).Start.Par);
        const TLine* firstLine = info.CellBox->FirstLine(0);
        // A cell box that merely continues a cell from an earlier page does not start with the
        // first line of the cell's first paragraph, so it offers no column strip.
        const bool startsHere = firstLine && firstLine->Par && firstLine->Par->Index == info.CellBox->CellRange.Start.Par &&
                                firstLine->Index == 0;
        info.InColumnStrip = info.CellBox->Row == firstRow && startsHere && y >= r.Top + 1 && y < r.Top + 5 &&
                             x >= r.Left + 1 && x < r.Left + 1 + r.Width() - 2;
      }
    }
    // Left of a row: the row strip (the table of the box or of the lines nearest the point).
    TTableBox* rowTable = info.LineBox->IsTableBox() ? static_cast<TTableBox*>(info.LineBox) : TableOf(info.LineHolder);
    // The strips inside a cell win over the row strip, which matters where a nested table's row
    // starts inside an outer cell.
    if (!info.InCellStrip && !info.InColumnStrip && rowTable && !doc.IsParInactive(rowTable->FirstPar))
      if (TCellBox* rowCell = RowStripCell(*rowTable, x, y)) {
        info.InRowStrip = true;
        // The pointer is outside this cell; it stands for the row, replacing the cell found from
        // the line box.
        info.CellBox = rowCell;
      }
    // The search covers the whole page and does not look at editing state, so a border in an
    // inactive part of the document is withdrawn here.
    if (FindBorder(*page, x, y, info) && info.BorderCell && doc.IsParInactive(info.BorderCell->CellRange.Start.Par)) {
      info.BorderKind = hbNone;
      info.BorderCell = nullptr;
    }
    // The handles of the current table, or of the table under the point.
    TTableBox* current = view.CurrentTableBox();
    // The current table is preferred and reaches 15 pixels above and below its cells, where its
    // handles and markers lie. A table merely under the point, tried next, gets the 30 pixels at
    // the sides only.
    if (current && current->Page == page) {
      const TRect r = DocRectWithin(*current, current->ViewCellBounds);
      if (Inside({r.Left - 30, r.Top - 15, r.Right + 30, r.Bottom + 15}, x, y)) info.TableBox = current;
    }
    if (!info.TableBox)
      if (TTableBox* table = TableOf(info.LineBox)) {
        const TRect r = DocRectWithin(*table, table->ViewCellBounds);
        if (Inside({r.Left - 30, r.Top, r.Right + 30, r.Bottom}, x, y)) info.TableBox = table;
      }
    if (TTableBox* table = info.TableBox) {
      const TRect bounds = DocRectWithin(*table, table->ViewCellBounds);
      // A handle of zero width is not there and cannot be hit.
      if (table->MoveHandle.Width() > 0 && Inside(DocRectWithin(*table, table->MoveHandle), x, y)) {
        info.OnMoveHandle = pageLayout;
        // This offset is table minus pointer, while the resize offset below is pointer minus
        // table. With the left edge at 100 and x at 90 it is 10; with the right edge at 300 and x
        // at 305 the other is 5. Code using GrabOffset must know which zone was hit.
        info.GrabOffset = {bounds.Left - x, bounds.Top - y};
      }
      if (table->ResizeHandle.Width() > 0 && Inside(DocRectWithin(*table, table->ResizeHandle), x, y)) {
        info.OnResizeHandle = true;
        info.GrabOffset = {x - bounds.Right, y - bounds.Bottom};
      }
      if (!info.OnMoveHandle) info.InsertionMarker = FindInsertionMarker(doc, view, *table, x, y, pageLeft, pageTop);
    }
  }

  // ---- line and character
  TBox* holder = info.LineHolder;
  // Without a holder the zones found so far stand, but Line and the positions stay unset.
  if (!holder || holder->LineCount() == 0) return;
  int32_t boxX = 0, boxY = 0;
  holder->PointToDoc(boxX, boxY);
  boxX += view.TwipsToDevX(holder->Insets.Left);
  boxY += view.TwipsToDevY(holder->Insets.Top);
  TLine* line = nullptr;
  // The last line starting at or above the point is taken: with tops at 0, 20 and 40, y = 25 gives
  // the second. A point below the text gives the last line, and the loop after this one gives a
  // point above it the first.
  for (int32_t i = holder->LineCount() - 1; i >= 0 && !line; --i) {
    TLine* candidate = holder->LineAt(i);
    if (candidate && candidate->Par && boxY + view.TwipsToDevY(candidate->Top) <= y) line = candidate;
  }
  for (int32_t i = 0; i < holder->LineCount() && !line; ++i)
    if (holder->LineAt(i) && holder->LineAt(i)->Par) line = holder->LineAt(i);
  if (!line) return;
  info.Line = line;
  const int32_t zoom = view.ZoomPercent;
  const int32_t lineTop = boxY + view.TwipsToDevY(line->Top);
  const int32_t lx = x - boxX;
  info.LineX = lx;
  const int32_t lastIndex = LastCaretIndex(*line);
  const int32_t start = LineCharViewX(*line, 0, zoom);
  const int32_t end = LineCharViewX(*line, lastIndex, zoom);
  // The reference is lx held between the line's first and last caret place, so a click beside the
  // text lands at the nearer end.
  int32_t reference = lx;
  if (lx > end) {
    reference = end;
  } else if (lx < start) {
    // The selection bar begins 10 pixels left of the text, or 5 when a list label stands there.
    // With the text at 40 that is lx below 30 or below 35.
    const int32_t h = line->HasListLabel() ? 1 : 0;
    if (lx < start - 10 / (1 + h)) {
      info.InSelectionBar = true;
      if (h) {
        TLine& label = *line->Par->ListLabel()->Lines[0];
        const int32_t labelWidth = LineCharViewX(label, label.CharCount, zoom) - LineCharViewX(label, 0, zoom);
        // The label lies within the selection bar, so both flags can be set: with the text at 40
        // and a label 18 wide, lx from 23 to 34 is on the label.
        info.OnListLabel = lx > start - labelWidth;
      }
    }
    reference = start;
  } else {
    info.WithinText = true;
  }
  // The line was chosen as the nearest, not the one hit, so this flag tells whether the point is
  // really within its height.
  info.OnLine = y - lineTop >= 0 && y - lineTop <= line->ViewHeight();
  // The loop stops at the first character edge at or right of the reference. The character hit is
  // the one before that edge; the caret goes to the nearer edge. With edges at 0, 10 and 20, 13
  // gives character 1 and caret 1, 17 gives character 1 and caret 2, and the tie at 15 goes right.
  int32_t i = 0;
  while (i < lastIndex && LineCharViewX(*line, i, zoom) < reference) ++i;
  const int32_t xi = LineCharViewX(*line, i, zoom);
  const int32_t charIndex = i > 0 && reference < xi ? i - 1 : i;
  int32_t caretIndex = i;
  if (i > 0 && reference - LineCharViewX(*line, i - 1, zoom) < xi - reference) caretIndex = i - 1;
  const int32_t par = line->Par->Index;
  info.Position = {par, line->FirstChar + caretIndex, pageIndex, line->Index};
  info.CharPosition = {par, line->FirstChar + charIndex, pageIndex, line->Index};
  const int32_t leftIndex = std::max(caretIndex - 1, 0);
  info.LeftPosition = {par, line->FirstChar + leftIndex, pageIndex, line->Index};
  // After a space Char holds the marker kSpaceLeft instead of an index, so LeftPosition must be
  // checked for it before it is used as a place in the text.
  if (caretIndex > 0 && line->CodeAt(leftIndex) == ' ') info.LeftPosition.Char = kSpaceLeft;

  if (info.OnLine && info.WithinText && !FMouse.Bullets.On() && IsInSelection(doc, info.CharPosition)) {
    const int32_t lineEnd = line->FirstChar + line->CharCount;
    const TCompoundFragment& selection = doc.Edit.Selection;
    for (int32_t k = 0; k < selection.Count(); ++k) {
      const TDocRange& range = *selection.GetRange(k);
      // A range that starts in this paragraph but only after the line's end does not count for a
      // point on this line.
      if (range.Start.Par != par || range.Start.Char < lineEnd) info.OverSelection = true;
    }
  }
  GetAddressAt(doc, info.Position, info.Address);
  // An address starting at 10 with 5 characters covers positions 10 to 14. GetAddressAt may fill
  // Address for a point beside the line, so OverAddress is the flag to test.
  info.OverAddress = info.OnLine && info.WithinText && info.Address.Count > 0 &&
                     info.Position.Char < info.Address.Pos.Char + info.Address.Count;
  const uint8_t code = line->CodeAt(charIndex);
  if (info.OnLine && info.WithinText && (code == 10 || code == 11) && lx > LineCharViewX(*line, charIndex, zoom))
    info.Object = GetObjectAt(doc, info.CharPosition);
  info.OverObject = info.Object != nullptr;
  if (info.OverObject) {
    // The object fills one character, so its sides are that character's edge and the next one's,
    // and its height is the line's.
    const int32_t left = boxX + LineCharViewX(*line, charIndex, zoom);
    info.ObjectRect = {left, lineTop, boxX + LineCharViewX(*line, charIndex + 1, zoom), lineTop + line->ViewHeight()};
    if (IsSingleObjectSelected(doc) && info.OverSelection) {
      // The eight handles: 12 x 12 squares at the corners and the middles of the sides.
      const TRect& r = info.ObjectRect;
      const int32_t mx = (r.Left + r.Right) / 2, my = (r.Top + r.Bottom) / 2;
      const TPoint squares[8] = {{r.Left - 6, r.Top - 6},     {mx - 9, r.Top - 6},      {r.Right - 12, r.Top - 6},
                                 {r.Left - 6, my - 9},        {r.Right - 12, my - 9},   {r.Left - 6, r.Bottom - 6},
                                 {mx - 9, r.Bottom - 6},      {r.Right - 12, r.Bottom - 6}};
      // Handles are numbered from 1 row by row: 1 to 3 along the top, 4 and 5 at the sides, 6 to 8
      // along the bottom. On a small object the squares overlap; the nearest centre wins, and of
      // equally near ones the higher number.
      int32_t best = INT_MAX;
      for (int32_t h = 0; h < 8; ++h) {
        const TRect square{squares[h].X, squares[h].Y, squares[h].X + 12, squares[h].Y + 12};
        if (!Inside(square, x, y)) continue;
        const int32_t distance = std::abs(square.Left + 6 - x) + std::abs(square.Top + 6 - y);
        if (distance <= best) {
          best = distance;
          info.ObjectHandle = static_cast<uint8_t>(h + 1);
        }
      }
    }
  }
  // ---- the objects at the point, and the note reference or note mark
  if (!info.OnLine || !info.WithinText) return;
  // A point exactly on the character's left edge is still before it, so a field starting there is
  // not collected.
  CollectObjects(info.CharPosition, lx > LineCharViewX(*line, charIndex, zoom));
  // The character left of the caret is looked at, but kSpaceLeft is no index, so after a space the
  // character under the point is used instead.
  const TDocPos noteAt = info.LeftPosition.Char == kSpaceLeft ? info.CharPosition : info.LeftPosition;
  info.NoteReference = FindFieldAt(doc, noteAt, nullptr, nullptr, kAnyFieldKind, rtNoteRef);
  const int32_t story = doc.StoryOfPar(par);
  if (story == stFootnotes || story == stEndnotes)
    info.NoteMark = FindFieldAt(doc, noteAt, nullptr, nullptr, kAnyFieldKind, rtNoteLabel);
}

// A preset list in FListedOnly replaces the collected one entirely. Otherwise the fields come
// first, then hyperlinks, then tables of contents, and a field present in several lists appears
// once, at its first place.
std::vector<TField*> TDocForm::ListedFields() const {
  if (FListedOnly) return *FListedOnly;
  std::vector<TField*> fields;
  for (const std::vector<TField*>* list : {&FObjects.Fields, &FObjects.Hyperlinks, &FObjects.Tocs})
    for (TField* field : *list)
      if (std::find(fields.begin(), fields.end(), field) == fields.end()) fields.push_back(field);
  return fields;
}

// The document must be there, as FDoc is used unchecked; HitTest calls this only after testing it.
// The lists are rebuilt from nothing, so results of two calls do not add up.
void TDocForm::CollectObjects(const TDocPos& at, bool startCounts) {
  TDoc& doc = *FDoc;
  FObjects.Clear();
  const auto found = [&](int kind, int type, const TFieldKindSet* excluded) -> TField* {
    TDocRange range;
    TField* field = FindFieldAt(doc, at, &range, excluded, kind, type);
    if (field && !startCounts && SamePosition(range.Start, at)) return nullptr;
    return field;
  };
  // Hyperlinks and tables of contents are excluded from the general search, so that a field around
  // or inside one of them can still be found and they are reported through their own lists.
  TFieldKindSet linksAndTocs;
  linksAndTocs.set(fkHyperlink);
  linksAndTocs.set(fkToc);
  TField* field = found(kAnyFieldKind, rtField, &linksAndTocs);
  TField* link = found(fkHyperlink, rtField, nullptr);
  TField* toc = found(fkToc, rtField, nullptr);
  TField* noteRef = found(kAnyFieldKind, rtNoteRef, nullptr);
  TField* note = found(kAnyFieldKind, rtNoteText, nullptr);
  // Only the table of contents at the point is listed, even when the selection holds more.
  if (toc) FObjects.Tocs.push_back(toc);
  if (!doc.Edit.HasSelection() || !IsInSelection(doc, at)) {
    if (field) FObjects.Fields.push_back(field);
    if (link) FObjects.Hyperlinks.push_back(link);
    if (noteRef) FObjects.NoteRefs.push_back(noteRef);
    if (note) FObjects.Notes.push_back(note);
    return;
  }
  // All of them in the selection, the one at the point first.
  const auto gather = [&](TField* first, int type, int kind, std::vector<TField*>& list) {
    // Nothing of this sort at the point leaves the list empty, whatever the selection contains.
    if (!first) return;
    GetFieldsInFragment(doc, doc.Edit.Selection, type, list, kind);
    // Removing before inserting moves the field at the point to the front without a duplicate, and
    // also adds it when the selection's search did not return it.
    list.erase(std::remove(list.begin(), list.end(), first), list.end());
    list.insert(list.begin(), first);
  };
  // Only fields of the same kind as the one at the point are gathered, so a command on the list
  // does not meet mixed kinds.
  gather(field, rtField, field ? field->Kind : -1, FObjects.Fields);
  gather(link, rtField, fkHyperlink, FObjects.Hyperlinks);
  gather(noteRef, rtNoteRef, -1, FObjects.NoteRefs);
  // Notes differ from the other lists: they end up in text order, and the one at the point is not
  // moved to the front.
  if (note) {
    GetFieldsInFragment(doc, doc.Edit.Selection, rtNoteText, FObjects.Notes);
    if (std::find(FObjects.Notes.begin(), FObjects.Notes.end(), note) == FObjects.Notes.end())
      FObjects.Notes.push_back(note);
    SortNoteList(doc, FObjects.Notes);
  }
}
