// TDocView: the caret's shape, place and visibility, and how far a range is in view.
#include <algorithm>

#include "core/FontManager.h"
#include "core/LayoutUnits.h"
#include "core/SystemRoutines.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Line.h"
#include "document/layout/ParLines.h"
#include "document/Par.h"
#include "document/layout/Boxes.h"
#include "document/layout/ViewGeometry.h"
#include "document/view/DocView.h"

// ---- the caret ----------------------------------------------------------------------------------

void TDocView::UpdateCaretShape() {
  // CalcCaretPoint reads the CaretAttrs, CaretMetrics and CaretShape set here, so after a change
  // of font or zoom this has to run before it.
  TCharFormat attrs = FDoc->Edit.TypingAttrs;
  // While the post-edit work runs, the caret shows the attributes of the text it stands at,
  // unless typing has set attributes of its own.
  if (FDoc->Edit.HasSelection() || (FDoc->Flag(dfCaretFollowsSelection) && !FDoc->Flag(dfKeepCurrentAttrs))) {
    // Only the start of the first range counts. Without a range or its paragraph the typing
    // attributes copied above stay.
    const TDocRange* range = FDoc->Edit.Selection.GetRange(0);
    const TPar* par = range ? FDoc->ParAt(range->Start.Par) : nullptr;
    if (par) par->CharAttrsAt(range->Start.Char, attrs);
  }
  CaretAttrs = attrs;
  // Reset first, so that with no fonts loaded the shape is made from default metrics and not from
  // those of the previous font.
  CaretMetrics = TCaretMetrics{};
  const bool smallCaps = attrs[csSmallCaps] == 1;
  if (FontManager && FontManager->FontCount() > 0) {
    int32_t size = attrs[csSize];
    if (size == kUndefined || size <= 0) size = 20;
    int32_t percent = 100;
    const bool superSub = attrs[csVertPos] == 1 || attrs[csVertPos] == 2;
    // Both reductions together give 52, which is 80 % of 65.
    if (smallCaps) percent = superSub ? 52 : 80;
    else if (superSub) percent = 65;
    // The size is in half points, 144 to the inch. Size 24 at 96 dots per inch gives -16; with
    // small caps it is cut to 19 first and gives -13. The minimum of 3 keeps a caret at tiny
    // zooms.
    const int32_t height = -std::max(3, MulDiv(size * percent / 100, Metrics.ZoomedResY, 144));
    int32_t slots[kCharSlotCount];
    std::copy(std::begin(attrs.Slots), std::end(attrs.Slots), slots);
    // Slots may be undefined or out of range, so each is brought to a usable value before the font
    // is selected. This happens in a copy: CaretAttrs keeps the original values.
    if (slots[csFont] < 0 || slots[csFont] >= FontManager->FontCount()) slots[csFont] = std::max(FontManager->DefaultFont(), 0);
    for (int slot : {csBold, csItalic, csStrike, csDoubleStrike}) slots[slot] = slots[slot] == 1 ? 1 : 0;
    if (slots[csUnderline] < 0 || slots[csUnderline] > 255) slots[csUnderline] = 0;
    if (slots[csScale] < 1 || slots[csScale] > 600) slots[csScale] = 100;
    TSharedFont& font = FontManager->SelectFont(TFontFormat::FromSlots(slots, height), height);
    CaretMetrics.Ascent = font.Metrics().Ascent;
    CaretMetrics.Descent = font.Metrics().Descent;
    CaretMetrics.FullDescent = font.Descent();
    CaretMetrics.Italic = font.Metrics().Italic;
  }
  CaretShape = MakeCaretShape(CaretMetrics, smallCaps);
}

void TDocView::GetCaretArea(TRect& rect) const { rect = CaretAreaOf(CaretX, CaretY, CaretShape.Width, CaretShape.Height); }

// The whole caret has to lie in the text area, edges included. The comparison is made in the
// arranged document's units, with the text area moved to the scroll origin; without a window an
// area of 800 by 600 is assumed.
bool TDocView::IsCaretVisible() const {
  TRect area;
  GetCaretArea(area);
  const TRect text = FWindow ? FWindow->TextArea() : TRect{0, 0, 800, 600};
  const TRect window{ScrollX, ScrollY, ScrollX + text.Width(), ScrollY + text.Height()};
  return area.Left >= window.Left && area.Top >= window.Top && area.Right <= window.Right &&
         area.Bottom <= window.Bottom;
}

void TDocView::PlaceCaret() {
  if (!FWindow) return;
  const TRect area = FWindow->TextArea();
  // From document to window coordinates: with CaretY 1200, ScrollY 1000 and a text area starting
  // at 30, the caret goes to 230. The point is the one CalcCaretPoint last stored; it is not
  // computed again here.
  FWindow->PlaceCaret(area.Left + CaretX - ScrollX, area.Top + CaretY - ScrollY);
}

void TDocView::ScrollCaretIntoView(int32_t mode, const TViewFollow& follow) {
  if (!follow.ScrollCaret || FDoc->Flag(dfHoldView)) return;
  TRect area;
  GetCaretArea(area);
  const TRect text = FWindow ? FWindow->TextArea() : TRect{0, 0, 800, 600};
  const int32_t h = CaretShape.Height;
  switch (mode) {
    case 4:
      area.Top -= h;
      area.Bottom += h;
      break;
    // Modes 5 and 6 ask for up to six caret heights of context above or below, capped so that the
    // area still fits the window: a caret of 20 in a text area of 100 gets 80 instead of 120.
    case 5: area.Top -= std::min(6 * h, std::max(0, text.Height() - h)); break;
    case 6: area.Bottom += std::min(6 * h, std::max(0, text.Height() - h)); break;
    default: area.Bottom += 4 + GetPaddedBorderWidth(); break;
  }
  // At least 110 % of the line's ascent stays above the area's bottom, so that tall text or an
  // object on the caret's line comes into view with it.
  const TLine* line = CaretLine();
  const int32_t ascent = line ? ApplyZoom(line->Ascent) : CaretMetrics.Ascent;
  // The cap keeps very tall lines from asking for more than the window holds: an ascent of 300 in
  // a text area of 200 gives 180, not 330.
  const int32_t above = std::min(ascent * 110 / 100, text.Height() * 90 / 100);
  area.Top = std::min(area.Top, area.Bottom - above);
  // Before a list paragraph's first character the label stands left of the caret: bring it
  // into view with the text.
  const int32_t label = std::min(ListLabelWidthAtCaret(), text.Width() * 90 / 100);
  if (label > 0) {
    // Both edges move, so the area keeps its width and stands at the label's left end instead of
    // spanning label and caret.
    area.Left -= label;
    area.Right -= label;
  }
  const TRect window{ScrollX, ScrollY, ScrollX + text.Width(), ScrollY + text.Height()};
  const bool inside = area.Left >= window.Left && area.Top >= window.Top && area.Right <= window.Right &&
                      area.Bottom <= window.Bottom;
  // Modes 1 and 2 place the area at a set part of the window's height, so they scroll even when it
  // is already in view.
  if (mode == 1 || mode == 2 || !inside) {
    int32_t x = 0, y = 0;
    ScrollOriginForRect(area, mode, x, y);
    ScrollTo(x, y, follow);
  }
}

bool TDocView::ScrollPointIntoView(const TDocPos& line, int32_t twipsX, int32_t twipsY, const TViewFollow& follow) {
  const TPar* par = FDoc->ParAt(line.Par);
  if (!par || par->LineCount() == 0) return false;
  const int32_t index = par->FindLine(line.Char, 0, false);
  if (index < 0 || index >= par->LineCount()) return false;
  const TLine& found = *par->Lines[static_cast<size_t>(index)];
  if (!found.Box) return false;
  // The page may still carry the rectangles of another view, and PointToDoc needs this view's, so
  // the page is placed first.
  if (found.Box->Page) PlacePage(*found.Box->Page);
  int32_t ox = 0, oy = 0;
  found.Box->PointToDoc(ox, oy);
  const int32_t x = ox + TwipsToDevX(twipsX), y = oy + TwipsToDevY(twipsY);
  constexpr int32_t kSide = 50;
  // The point is the square's lower-right corner: for (300, 400) the square runs from (250, 350)
  // to (300, 400).
  const TRect area{x - kSide, y - kSide, x, y};
  const TRect text = FWindow ? FWindow->TextArea() : TRect{0, 0, 800, 600};
  const TRect window{ScrollX, ScrollY, ScrollX + text.Width(), ScrollY + text.Height()};
  // True means that the line is laid out, not that anything scrolled.
  if (area.Left >= window.Left && area.Top >= window.Top && area.Right <= window.Right && area.Bottom <= window.Bottom)
    return true;
  int32_t sx = 0, sy = 0;
  ScrollOriginForRect(area, 0, sx, sy);
  ScrollTo(sx, sy, follow);
  return true;
}

int32_t TDocView::ListLabelWidthAtCaret() const {
  const TPar* par = FDoc->ParAt(FDoc->Edit.Caret.Par);
  if (FDoc->Edit.Caret.Char != 0 || !par || par->LineCount() == 0 || !par->Lines[0]->HasListLabel()) return 0;
  const TPar* label = par->ListLabel();
  if (!label || label->LineCount() == 0) return 0;
  const TLine& line = *label->Lines[0];
  const std::vector<int32_t> positions = LinePositions(line);
  // The label's width is the distance between the first and last positions of its first line,
  // converted from eighths and then zoomed: 240 eighths are 30 units, or 60 at 200 %.
  return std::max(0, ApplyZoom(EighthsToUnits(positions.back() - positions.front())));
}

TLine* TDocView::CaretLine() const {
  const TPar* par = FDoc->ParAt(FDoc->Edit.Caret.Par);
  if (!par || par->LineCount() == 0) return nullptr;
  // The caret's own line: at a wrap the same character ends one line and starts the next, and
  // locating the caret chose between them. A line index that no longer holds the character
  // (the lines changed since) is looked up again.
  int32_t index = FDoc->Edit.Caret.Line;
  if (index >= 0 && index < par->LineCount()) {
    const TLine& line = *par->Lines[static_cast<size_t>(index)];
    // Both ends are included: a line of characters 0 to 9 also accepts a caret at 10, where the
    // next line starts, so the stored line index decides between the two.
    if (FDoc->Edit.Caret.Char >= line.FirstChar && FDoc->Edit.Caret.Char <= line.FirstChar + line.CharCount)
      return par->Lines[static_cast<size_t>(index)];
  }
  index = par->FindLine(FDoc->Edit.Caret.Char, 0, false);
  if (index < 0 || index >= par->LineCount()) return nullptr;
  return par->Lines[static_cast<size_t>(index)];
}

// On false, CaretX and CaretY keep their earlier values.
bool TDocView::CalcCaretPoint() {
  TLine* found = CaretLine();
  if (!found) return false;
  TLine& line = *found;
  if (!line.Box) return false;
  if (line.Box->Page) {
    PlacePage(*line.Box->Page);
    // Zooming and fitting the text width keep to the page the caret was last shown on.
    FDoc->Edit.CaretPage = line.Box->Page->Index;
  }
  // The box's origin in the arranged document, and the content's left edge within it.
  int32_t ox = 0, oy = 0;
  line.Box->PointToDoc(ox, oy);
  ox += TwipsToDevX(line.Box->Insets.Left);
  oy += TwipsToDevY(line.Box->Insets.Top) + TwipsToDevY(line.Top);
  // Positions within a line count from its first character, so the caret's paragraph offset is
  // made relative to it.
  CaretX = ox + LineCharViewX(line, FDoc->Edit.Caret.Char - line.FirstChar, ZoomPercent) - CaretShape.XOffset;
  const int32_t baseline = oy + LineBaselineOffset(line, ZoomPercent, 0);
  const int32_t raise = CaretAttrs[csRaise] == kUndefined ? 0 : CaretAttrs[csRaise];
  // The raise is in points, 20 twips each: a raise of 3 becomes 60 twips, then device units, then
  // zoomed.
  CaretY = CaretTopFromBaseline(baseline, CaretMetrics, CaretAttrs[csVertPos], CaretAttrs[csSmallCaps] == 1,
                                ApplyZoom(TwipsToDev(raise * 20)));
  return true;
}

bool TDocView::IsRangeVisible(const TDocRange& range, const TViewFollow& follow) {
  const int32_t last = LastVisiblePage();
  // Pages the window reaches but the layout has not are made first, or a range on them would be
  // reported as out of view.
  if (!FDoc->Flag(dfLayoutComplete) && FDoc->PageCount() <= last) {
    TPaginateOptions options;
    options.View = follow;
    FDoc->Paginate(FDoc->PageCount(), last, options);
  }
  const TRect text = FWindow ? FWindow->TextArea() : TRect{0, 0, 800, 600};
  const TRect window{ScrollX, ScrollY, ScrollX + text.Width(), ScrollY + text.Height()};
  // The last visible page is asked for again because paginating may have rearranged the pages.
  for (int32_t p = FirstVisiblePage(); p <= std::min(LastVisiblePage(), FDoc->PageCount() - 1); ++p) {
    TPage* page = FDoc->PageAt(p);
    if (!page) continue;
    PlacePage(*page);
    for (TLine* line : page->CollectLines(0)) {
      if (!line || !line->Par || !line->Box) continue;
      const TDocPos start{line->Par->Index, line->FirstChar, 0, 0};
      const TDocPos end{line->Par->Index, line->FirstChar + line->CharCount, 0, 0};
      // A line that ends where the range starts holds none of it and is skipped.
      if (ComparePositions(end, range.Start) <= 0 || ComparePositions(range.End, start) < 0) continue;
      // Clips the range to this line. For a line of characters 20 to 40 and a range from 30 into
      // the next paragraph, a is 30 and b is 40.
      const int32_t a = std::max(range.Start.Par == line->Par->Index ? range.Start.Char : 0, line->FirstChar);
      const int32_t b = std::min(range.End.Par == line->Par->Index ? range.End.Char : line->FirstChar + line->CharCount,
                                 line->FirstChar + line->CharCount);
      int32_t ox = 0, oy = 0;
      line->Box->PointToDoc(ox, oy);
      ox += TwipsToDevX(line->Box->Insets.Left);
      oy += TwipsToDevY(line->Box->Insets.Top) + TwipsToDevY(line->Top);
      TRect r{ox + LineCharViewX(*line, a - line->FirstChar, ZoomPercent), oy,
              ox + LineCharViewX(*line, b - line->FirstChar, ZoomPercent), oy + line->ViewHeight()};
      // A sliver at the window's edge does not count as visible: a piece of 100 by 20 loses 10 at
      // each side and 4 at top and bottom, leaving 80 by 12 to meet the window.
      const int32_t dx = std::min(10, r.Width() / 5), dy = r.Height() / 5;
      r = {r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy};
      if (!r.IsEmpty() && !IntersectRects(r, window).IsEmpty()) return true;
    }
  }
  return false;
}

void TDocView::CreateCaret() {
  // Hands over the shape UpdateCaretShape last made; PlaceCaret sets the position separately.
  if (FWindow) FWindow->CreateCaret(CaretShape);
}
