// TDoc: the view state as a unit (scroll origin, zoom, print preview, modified flag), the
// scrolling of the window's pixels, and the caret's shape and visibility.
#include <algorithm>
#include <cstdlib>

#include "core/FontManager.h"
#include "core/LayoutUnits.h"
#include "core/Options.h"
#include "core/SystemRoutines.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/layout/Boxes.h"
#include "document/layout/ViewGeometry.h"

namespace {

// A partner scrolled along does not scroll its own partner back.
bool gSyncScrolling = false;

}  // namespace

// ---- scrolling ----------------------------------------------------------------------------------

void TDoc::ScrollTo(int32_t x, int32_t y) {
  ClampScrollOrigin(x, y);
  TDocHost& host = DocHost();
  if (x != ScrollX || y != ScrollY) {
    // Without a window, or while repainting is held back, only the origin is recorded. Otherwise a
    // move along one axis can shift the existing pixels, and a move along both repaints
    // everything.
    if (Flag(dfNoRepaint) || !FWindow) {
      ScrollX = x;
      ScrollY = y;
    } else if (y == ScrollY) {
      ScrollToX(x);
    } else if (x == ScrollX) {
      ScrollToY(y);
    } else {
      ScrollX = x;
      ScrollY = y;
      FWindow->Repaint();
    }
    host.InvalidateCommandStates();
  }
  if (FWindow) {
    // The scroll positions are set even when the origin stayed the same, so a request that was
    // clamped back still leaves the window showing the true origin.
    FWindow->SetScrollPositions(ScrollX, ScrollY);
    if (Flag(dfWindowReady)) PlaceCaret();
  }
  // Synchronised scrolling of two documents side by side.
  TDoc* partner = host.SyncScrollPartner(*this);
  // The wheel mark is read and cleared before the partner is looked at, so it counts for this one
  // call even when no partner follows.
  const bool wheel = WheelScrolling;
  WheelScrolling = false;
  if (partner && partner != this && !gSyncScrolling && Options().Internal.SideBySide_SyncScroll &&
      (host.IsActiveDoc(*this) || wheel)) {
    gSyncScrolling = true;
    // Only the vertical origin follows, shifted by SyncScrollOffset; the partner keeps its own
    // horizontal one and clamps the result to its own document.
    partner->ScrollTo(partner->ScrollX, ScrollY + SyncScrollOffset);
    gSyncScrolling = false;
  }
}

// Takes y as given: the clamping is done by ScrollTo before it calls this.
void TDoc::ScrollToY(int32_t y) {
  if (!FWindow) {
    ScrollY = y;
    return;
  }
  const int32_t height = FWindow->TextArea().Height();
  // A jump of 85 % of the window or more repaints; a smaller one moves the pixels and paints
  // the uncovered strip at once.
  if (static_cast<int64_t>(std::abs(y - ScrollY)) * 20 >= static_cast<int64_t>(height) * 17) {
    ScrollY = y;
    Repaint();
    return;
  }
  // The order matters: the shift is computed from the old ScrollY, and the new one must be stored
  // before UpdateNow paints the uncovered strip.
  FWindow->ScrollSurface(0, ScrollY - y);
  ScrollY = y;
  if (!Flag(dfNoRepaint)) FWindow->RefreshRulers();
  FWindow->UpdateNow();
}

// The sideways counterpart of ScrollToY, with the same order of steps; the limit is measured
// against the width of the text area.
void TDoc::ScrollToX(int32_t x) {
  if (!FWindow) {
    ScrollX = x;
    return;
  }
  const int32_t width = FWindow->TextArea().Width();
  if (static_cast<int64_t>(std::abs(x - ScrollX)) * 20 >= static_cast<int64_t>(width) * 17) {
    ScrollX = x;
    Repaint();
    return;
  }
  FWindow->ScrollSurface(ScrollX - x, 0);
  ScrollX = x;
  if (!Flag(dfNoRepaint)) FWindow->RefreshRulers();
  FWindow->UpdateNow();
}

// Only computes an origin and scrolls nothing. It starts from the current origin and moves it as
// far as the mode asks to show rect, which is in document coordinates like ScrollX and ScrollY.
void TDoc::ScrollOriginForRect(const TRect& rect, int32_t mode, int32_t& x, int32_t& y) const {
  const TRect area = FWindow ? FWindow->TextArea() : TRect{0, 0, 800, 600};
  const int32_t w = area.Width(), h = area.Height();
  x = ScrollX;
  y = ScrollY;
  const bool sideways = mode == 3 && ZoomMode != zmTextWidth;
  if (rect.Left < x) {
    x = rect.Left;
    if (sideways) x -= w / 5;
  } else if (rect.Right > x + w) {
    // A rectangle that fits is brought in by its right edge; one as wide as the window or wider
    // shows its left part instead.
    if (rect.Width() < w) {
      x += rect.Right - (x + w);
      if (sideways) x += w / 5;
    } else {
      x = rect.Left;
    }
  }
  if (rect.Top < y) {
    y = rect.Top;
  } else if (mode == 1 || mode == 2) {
    // Modes 1 and 2 bring the rectangle near the top, not just into view. With h 600, y 500 and a
    // rectangle at 900..920, mode 1 allows 300 below the origin and gives 620; mode 2 allows 30
    // and gives 890.
    const int32_t below = mode == 1 ? h * 50 / 100 : std::max(h * 5 / 100, rect.Height());
    if (rect.Bottom > y + below) y = std::max(y, rect.Bottom - below);
  } else if (rect.Bottom > y + h) {
    if (rect.Height() < h)
      y += rect.Bottom - (y + h);
    else
      y = rect.Top;
  }
  // Keep a third of the free height between the rectangle and the edge it crossed.
  if (Flag(dfThirdScroll) && rect.Height() < h) {
    // After the downward step above, the rectangle's bottom lies exactly at y + h, so the test
    // with >= recognises that case. A height of 30 in a window of 600 adds 190.
    if (y < ScrollY)
      y -= (h - rect.Height()) / 3;
    else if (rect.Bottom >= y + h)
      y += (h - rect.Height()) / 3;
  }
  // The lower limit is applied last, so a document smaller than the window ends at origin 0 and
  // not at a negative one.
  x = std::max(0, std::min(x, Extent.Width - w));
  y = std::max(0, std::min(y, Extent.Height - h));
}

// ---- zoom, preview, modified --------------------------------------------------------------------

void TDoc::ChangeZoom(int32_t percent) { SetZoom(percent); }

// Stores the two values and nothing more: no layout, arrangement or repaint follows from it.
void TDoc::SetZoomRecord(int32_t percent, int32_t mode) {
  ZoomPercent = percent;
  ZoomMode = mode;
}

void TDoc::SetZoomMode(int32_t mode) {
  const bool modeChanged = mode != ZoomMode;
  ZoomMode = mode;
  const int32_t zoom = CalcZoom();
  // A new mode goes through SetZoom even when it yields the same percentage.
  if (modeChanged || zoom != ZoomPercent) SetZoom(zoom);
}

void TDoc::SetModified(uint8_t flag) {
  const bool changed = Modified != flag;
  Modified = flag;
  if (changed) DocHost().InvalidateCommandStates();
}

void TDoc::SetPreviewMode(bool on) {
  // A repeated request must stop here: entering preview twice would overwrite the saved view mode
  // and origin with those of the preview.
  if ((PrintPreview != 0) == on) return;
  TDocHost& host = DocHost();
  PushFlagOn(dfBusy);
  PushFlagOn(dfNoRepaint);
  const bool hideWhiteSpace = Options().View.HideWhiteSpace;
  if (on) {
    PreviewSavedViewMode = FViewMode;
    PreviewSavedScrollX = ScrollX;
    PreviewSavedScrollY = ScrollY;
    PrintPreview = 1;
    SaveZoom();
    // Preview shows the page layout with its white space, so a new layout is needed only if the
    // view differs from that in either respect. Leaving makes the same test against the saved
    // mode.
    if (FViewMode != vmPageLayout || hideWhiteSpace) {
      FViewMode = vmPageLayout;
      RelayoutAll();
    }
  } else {
    PrintPreview = 0;
    RestoreZoom();
    if (PreviewSavedViewMode != FViewMode || hideWhiteSpace) {
      FViewMode = PreviewSavedViewMode;
      RelayoutAll();
    }
  }
  if (Flag(dfNoZoomRepaint)) ChangeZoom(ZoomPercent);
  if (FWindow) FWindow->ArrangeBars();
  FLayout->ArrangePages();
  // Entering preview, the fields that depend on pagination are refreshed by the field
  // subsystem when it handles the preview command; leaving it goes back to the old origin.
  if (!on) ScrollTo(PreviewSavedScrollX, PreviewSavedScrollY);
  host.UpdateCommandStates();
  // Both flags pushed at the start come off before the repaint, because Repaint does nothing while
  // dfNoRepaint is set.
  PopFlags(2);
  Repaint();
}

void TDoc::RelayoutAll() {
  // Whatever the mouse was doing worked on the old layout.
  if (FWindow) FWindow->CancelMouseMode();
  EditedHeaderFooter = nullptr;
  EditedHeaderFooterPage = -1;
  // Every paragraph's lines are invalidated and full pagination is requested before LayOut runs,
  // so that it does not build on lines of the old layout.
  for (auto& par : FPars) par->InvalidateLines();
  SetFlag(dfFullPagination, true);
  FLayout->LayOut();
  // The caret's line and page went with the old layout.
  TDocPos caret = Edit.Caret;
  LocatePosition(caret, false);
  PushFlagOn(dfNoRepaint);
  // Where caret moves are available they take over the new position. Otherwise the caret is stored
  // and its point computed here, and it is placed only if the window is ready.
  if (const TCaretMoves* moves = CaretMoves()) {
    moves->SetCaretPos(*this, caret);
  } else {
    Edit.Caret = caret;
    if (CalcCaretPoint() && Flag(dfWindowReady)) PlaceCaret();
  }
  PopFlag();
  Repaint();
}

void TDoc::Repaint() {
  // Callers such as ScrollToY and RelayoutAll rely on this test and call Repaint without checking
  // the flag themselves.
  if (!FWindow || Flag(dfNoRepaint)) return;
  FWindow->Repaint();
  FWindow->RefreshRulers();
}

// ---- the caret ----------------------------------------------------------------------------------

void TDoc::UpdateCaretShape() {
  TCharFormat attrs = Edit.TypingAttrs;
  // While the post-edit work runs, the caret shows the attributes of the text it stands at,
  // unless typing has set attributes of its own.
  if (Edit.HasSelection() || (Flag(dfCaretFollowsSelection) && !Flag(dfKeepCurrentAttrs))) {
    const TDocRange* range = Edit.Selection.GetRange(0);
    const TPar* par = range ? ParAt(range->Start.Par) : nullptr;
    // If the selection gives no range or no paragraph, the typing attributes copied above stay in
    // force.
    if (par) par->CharAttrsAt(range->Start.Char, attrs);
  }
  CaretAttrs = attrs;
  // The metrics are reset first, so that without a font the shape is made from default values and
  // not from those of the previous caret.
  CaretMetrics = TCaretMetrics{};
  const bool smallCaps = attrs[csSmallCaps] == 1;
  if (FontManager && FontManager->FontCount() > 0) {
    int32_t size = attrs[csSize];
    if (size == kUndefined || size <= 0) size = 20;
    int32_t percent = 100;
    const bool superSub = attrs[csVertPos] == 1 || attrs[csVertPos] == 2;
    if (smallCaps) percent = superSub ? 52 : 80;
    else if (superSub) percent = 65;
    // Worked at a vertical resolution of 96: size 20 gives 20 * 96 / 144, rounded to 13;
    // superscript takes 65 %, so 13 * 96 / 144 gives 9. The height is passed on as a negative
    // number of at least 3 units.
    const int32_t height = -std::max(3, MulDiv(size * percent / 100, Metrics.ZoomedResY, 144));
    int32_t slots[kCharSlotCount];
    // The font is chosen from a copy with unset or out-of-range slots replaced, while CaretAttrs
    // keeps the attributes as found. Index 0 is a valid last resort for the font, since the count
    // was checked above.
    std::copy(std::begin(attrs.Slots), std::end(attrs.Slots), slots);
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

void TDoc::GetCaretArea(TRect& rect) const { rect = CaretAreaOf(CaretX, CaretY, CaretShape.Width, CaretShape.Height); }

// True only when the whole caret lies in the window; one cut by an edge counts as not visible.
// Without a window an area of 800 by 600 is assumed.
bool TDoc::IsCaretVisible() const {
  TRect area;
  GetCaretArea(area);
  const TRect text = FWindow ? FWindow->TextArea() : TRect{0, 0, 800, 600};
  const TRect window{ScrollX, ScrollY, ScrollX + text.Width(), ScrollY + text.Height()};
  return area.Left >= window.Left && area.Top >= window.Top && area.Right <= window.Right &&
         area.Bottom <= window.Bottom;
}

void TDoc::PlaceCaret() {
  if (!FWindow) return;
  const TRect area = FWindow->TextArea();
  // CaretX and CaretY are document coordinates; taking off the scroll origin and adding the text
  // area's corner gives the place in the window.
  FWindow->PlaceCaret(area.Left + CaretX - ScrollX, area.Top + CaretY - ScrollY);
}

void TDoc::ScrollCaretIntoView(int32_t mode) {
  // While dfHoldView is set the view stays where it is, even if the caret is outside it.
  if (Flag(dfHoldView)) return;
  TRect area;
  GetCaretArea(area);
  const TRect text = FWindow ? FWindow->TextArea() : TRect{0, 0, 800, 600};
  const int32_t h = CaretShape.Height;
  switch (mode) {
    // Modes 4 to 6 ask for text around the caret: one caret height on both sides, or up to six
    // above or below. The six are cut to what the window has left: with h 20 and a text area of
    // 100, 80 are added, so the whole just fits.
    case 4:
      area.Top -= h;
      area.Bottom += h;
      break;
    case 5: area.Top -= std::min(6 * h, std::max(0, text.Height() - h)); break;
    case 6: area.Bottom += std::min(6 * h, std::max(0, text.Height() - h)); break;
    default: area.Bottom += 4 + GetPaddedBorderWidth(); break;
  }
  // At least 110 % of the line's ascent stays above the area's bottom, so that tall text or an
  // object on the caret's line comes into view with it.
  const TLine* line = CaretLine();
  const int32_t ascent = line ? ApplyZoom(line->Ascent) : CaretMetrics.Ascent;
  const int32_t above = std::min(ascent * 110 / 100, text.Height() * 90 / 100);
  // Taking the smaller value can only raise the top, so context added by the mode is kept. An
  // ascent of 40 asks for 44 above the bottom.
  area.Top = std::min(area.Top, area.Bottom - above);
  // Before a list paragraph's first character the label stands left of the caret: bring it
  // into view with the text.
  const int32_t label = std::min(ListLabelWidthAtCaret(), text.Width() * 90 / 100);
  if (label > 0) {
    // Both edges move, so the area keeps its width and its left edge comes to the label's start.
    // The limit of 90 % above keeps a very wide label from carrying the view further than that.
    area.Left -= label;
    area.Right -= label;
  }
  const TRect window{ScrollX, ScrollY, ScrollX + text.Width(), ScrollY + text.Height()};
  const bool inside = area.Left >= window.Left && area.Top >= window.Top && area.Right <= window.Right &&
                      area.Bottom <= window.Bottom;
  // Modes 1 and 2 choose a place for the caret in the window, so they run even when it is already
  // visible; the others leave a visible caret alone.
  if (mode == 1 || mode == 2 || !inside) {
    int32_t x = 0, y = 0;
    ScrollOriginForRect(area, mode, x, y);
    ScrollTo(x, y);
  }
}

// Gives 0 unless the caret stands before the first character of a paragraph whose first line has a
// label. The label is laid out as a paragraph of its own, and its first line is measured.
int32_t TDoc::ListLabelWidthAtCaret() const {
  const TPar* par = ParAt(Edit.Caret.Par);
  if (Edit.Caret.Char != 0 || !par || par->LineCount() == 0 || !(*par->Lines)[0]->HasListLabel()) return 0;
  const TPar* label = par->ListLabel.get();
  if (!label || label->LineCount() == 0) return 0;
  const TLine& line = *(*label->Lines)[0];
  if (line.X.empty()) return 0;
  // The index is held within X as well as within the character count. The test for an empty X must
  // come first, as size() - 1 would wrap round on an unsigned type.
  const size_t last = std::min(line.X.size() - 1, static_cast<size_t>(std::max(line.CharCount, 0)));
  return std::max(0, ApplyZoom(EighthsToUnits(line.X[last] - line.X[0])));
}

TLine* TDoc::CaretLine() const {
  const TPar* par = ParAt(Edit.Caret.Par);
  if (!par || par->LineCount() == 0) return nullptr;
  // The caret's own line: at a wrap the same character ends one line and starts the next, and
  // locating the caret chose between them. A line index that no longer holds the character
  // (the lines changed since) is looked up again.
  int32_t index = Edit.Caret.Line;
  if (index >= 0 && index < par->LineCount()) {
    const TLine& line = *(*par->Lines)[static_cast<size_t>(index)];
    // Both ends count as inside, so a caret after the line's last character still belongs to it.
    if (Edit.Caret.Char >= line.FirstChar && Edit.Caret.Char <= line.FirstChar + line.CharCount)
      return (*par->Lines)[static_cast<size_t>(index)].get();
  }
  // The line found is returned but not stored in the caret, so Edit.Caret.Line stays out of date
  // until the position is located again.
  index = par->FindLine(Edit.Caret.Char, 0, false);
  if (index < 0 || index >= par->LineCount()) return nullptr;
  return (*par->Lines)[static_cast<size_t>(index)].get();
}

// Computes CaretX and CaretY from the caret's line, using the metrics and shape that
// UpdateCaretShape left, so a change of attributes has to go through that first. On false, with no
// line or a line in no box, the old point stays.
bool TDoc::CalcCaretPoint() {
  TLine* found = CaretLine();
  if (!found) return false;
  TLine& line = *found;
  if (!line.Box) return false;
  // The page's view rectangles are refreshed before any place is taken from its boxes, as they may
  // date from another zoom or layout.
  if (line.Box->Page) CalcViewRects(*line.Box->Page);
  // The box's origin in the arranged document, and the content's left edge within it.
  int32_t ox = 0, oy = 0;
  line.Box->PointToDoc(ox, oy);
  ox += line.Box->ViewInsets.Left;
  oy += line.Box->ViewInsets.Top + TwipsToDevY(line.Top);
  CaretX = ox + LineCharViewX(line, Edit.Caret.Char - line.FirstChar, ZoomPercent) - CaretShape.XOffset;
  // The baseline is taken without a raise; the raise goes separately to CaretTopFromBaseline, so
  // it is counted once.
  const int32_t baseline = oy + LineBaselineOffset(line, ZoomPercent, 0);
  const int32_t raise = CaretAttrs[csRaise] == kUndefined ? 0 : CaretAttrs[csRaise];
  CaretY = CaretTopFromBaseline(baseline, CaretMetrics, CaretAttrs[csVertPos], CaretAttrs[csSmallCaps] == 1,
                                ApplyZoom(TwipsToDev(raise * 20)));
  return true;
}

// Fills in the line and page of a position from its paragraph and character, making more pages if
// the paragraph is not placed yet. An unknown paragraph leaves pos as it was.
void TDoc::LocatePosition(TDocPos& pos, bool preferPrevious) {
  TPar* par = ParAt(pos.Par);
  if (!par) return;
  // With this flag off, code that tests it, such as ScrollTo, does not place the caret while pages
  // are still being made.
  PushFlagOff(dfWindowReady);
  // The step doubles on each round (1, 2, 4, 8 pages), so a position far down a long document is
  // reached in few calls.
  for (int32_t n = 1; !Flag(dfLayoutComplete) && (!(par->Flags & pfLinesValid) || !par->IsPlaced()); n *= 2) {
    const int32_t before = PageCount();
    Paginate(PageCount(), PageCount() + n);
    if (PageCount() == before && !Flag(dfLayoutComplete)) break;  // nothing more can be made
    if (n > (1 << 20)) break;
  }
  PopFlag();
  if (par->LineCount() == 0) return;
  // The old line index serves only as a starting hint and is clamped first, since the paragraph
  // may have fewer lines now.
  pos.Line = par->FindLine(pos.Char, std::clamp(pos.Line, 0, par->LineCount() - 1), preferPrevious);
  const TLine* line = pos.Line >= 0 && pos.Line < par->LineCount() ? (*par->Lines)[static_cast<size_t>(pos.Line)].get() : nullptr;
  // The page is changed only when the line has been placed on one; otherwise pos keeps its earlier
  // page.
  if (line && line->Box && line->Box->Page) pos.Page = line->Box->Page->Index;
}

bool TDoc::IsRangeVisible(const TDocRange& range) {
  const int32_t last = LastVisiblePage();
  // Pages up to the last visible one must exist before they are searched, or text due to appear
  // there would be missed.
  if (!Flag(dfLayoutComplete) && PageCount() <= last) Paginate(PageCount(), last);
  const TRect text = FWindow ? FWindow->TextArea() : TRect{0, 0, 800, 600};
  const TRect window{ScrollX, ScrollY, ScrollX + text.Width(), ScrollY + text.Height()};
  for (int32_t p = FirstVisiblePage(); p <= std::min(LastVisiblePage(), PageCount() - 1); ++p) {
    TPage* page = PageAt(p);
    if (!page) continue;
    CalcViewRects(*page);
    for (TLine* line : page->CollectLines(0)) {
      if (!line || !line->Par || !line->Box) continue;
      const TDocPos start{line->Par->Index, line->FirstChar, 0, 0};
      const TDocPos end{line->Par->Index, line->FirstChar + line->CharCount, 0, 0};
      // A line that ends exactly where the range starts is passed over: with a range of 20..25, a
      // line of 10..20 shows none of it.
      if (ComparePositions(end, range.Start) <= 0 || ComparePositions(range.End, start) < 0) continue;
      // The range is cut to this line; a start or end in another paragraph means the line's own
      // start or end. A range of 5..15 on a line of 10..20 leaves 10..15.
      const int32_t a = std::max(range.Start.Par == line->Par->Index ? range.Start.Char : 0, line->FirstChar);
      const int32_t b = std::min(range.End.Par == line->Par->Index ? range.End.Char : line->FirstChar + line->CharCount,
                                 line->FirstChar + line->CharCount);
      int32_t ox = 0, oy = 0;
      line->Box->PointToDoc(ox, oy);
      ox += line->Box->ViewInsets.Left;
      oy += line->Box->ViewInsets.Top + TwipsToDevY(line->Top);
      TRect r{ox + LineCharViewX(*line, a - line->FirstChar, ZoomPercent), oy,
              ox + LineCharViewX(*line, b - line->FirstChar, ZoomPercent), oy + line->ViewHeight()};
      // The rectangle is shrunk before the test, so a sliver at the window's edge does not count
      // as visible. A width of 30 loses 6 on each side, a width of 100 loses 10, and a height of
      // 20 loses 4.
      const int32_t dx = std::min(10, r.Width() / 5), dy = r.Height() / 5;
      r = {r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy};
      if (!r.IsEmpty() && !IntersectRects(r, window).IsEmpty()) return true;
    }
  }
  return false;
}

void TDoc::CreateCaret() {
  // Uses the shape as last computed, so UpdateCaretShape has to run before this for new attributes
  // to show.
  if (FWindow) FWindow->CreateCaret(CaretShape);
}
