// Scrolling by itself while the mouse drags beyond the text area, and the page hint shown while
// the vertical thumb is dragged.
#include <algorithm>
#include <array>
#include <cstdio>

#include "document/Doc.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "document/layout/Boxes.h"
#include "editing/TextQueries.h"
#include "window/DocForm.h"
#include "window/DocHitInfo.h"
#include "window/Ruler.h"

namespace {

constexpr int32_t kScrollAutoTimer = 3;
// The timer asks for the rate the step was tuned to (the system's finest timer of the day).
constexpr int32_t kAutoScrollInterval = 10;
constexpr int32_t kAutoScrollBorder = 10;
constexpr uint32_t kSelectionDragRest = 200;
// The vertical ruler scrolls towards a margin's edge only while that edge is this near its end.
constexpr int32_t kRulerMarginReach = 20;

TRect Deflated(const TRect& r, int32_t d) { return {r.Left + d, r.Top + d, r.Right - d, r.Bottom - d}; }

// The outline level of a paragraph with a heading style, -1 for others.
int32_t HeadingLevel(const TDoc& doc, int32_t index) {
  const TPar* par = doc.ParAt(index);
  if (!par) return -1;
  const int32_t style = par->Format[psStyle];
  if (!doc.Styles().IsValidIndex(style) || !doc.Styles()[style]->IsHeading()) return -1;
  return std::clamp(par->Format[psOutlineLevel], 0, 8);
}

// A heading's line of the hint: its text, cut to 100 characters.
WideString HeadingHintText(TDoc& doc, int32_t index) {
  WideString text = GetParagraphTextW(doc, index);
  if (text.size() > 100) {
    text.resize(100);
    text += u'\u2026';
  }
  const size_t first = text.find_first_not_of(u' ');
  const size_t last = text.find_last_not_of(u' ');
  return first == WideString::npos ? WideString() : text.substr(first, last - first + 1);
}

WideString PageHintWiden(const char* text) {
  WideString wide;
  for (; *text; ++text) wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
  return wide;
}

}  // namespace

int32_t AutoScrollStep(int32_t distance) {
  // 5 d / 9 to the nearest integer; a remainder of 4.5 ninths cannot occur, so no tie is left.
  const int32_t q = distance * 5;
  const int32_t base = q / 9, rest = q % 9;
  return rest * 2 > 9 ? base + 1 : base;
}

// ---- auto-scroll --------------------------------------------------------------------------------

void TDocForm::StopAutoScroll() {
  if (!FAutoScrollTimer) return;
  if (FHost) FHost->StopTimer(kScrollAutoTimer);
  FAutoScrollTimer = false;
}

void TDocForm::NoteMouseMove(TPoint point, uint32_t tick) {
  FAutoScrollPoint = point;
  FAutoScrollTick = tick;
}

void TDocForm::SetRulerDragging(bool dragging) {
  FRulerDragging = dragging;
  if (dragging || !FAutoScrollRuler) return;
  StopAutoScroll();
  FAutoScrollRuler = nullptr;
}

void TDocForm::CheckRulerAutoScroll(TRuler& ruler, TPoint point, int32_t length, bool altDown) {
  StopAutoScroll();
  FAutoScrollRuler = &ruler;
  FAutoScrollRulerLength = length;
  FAutoScrollAlt = altDown;
  FAutoScrollPoint = point;
  FAutoScrollTick = DocClock().TickCount();
  if (!FHost) return;
  const int32_t along = ruler.Vertical() ? point.Y : point.X;
  if (along < 0 || along >= length) {
    FHost->StartTimer(kScrollAutoTimer, kAutoScrollInterval);
    FAutoScrollTimer = true;
  }
}

void TDocForm::RulerAutoScrollStep() {
  TRuler& ruler = *FAutoScrollRuler;
  if (!ruler.Dragging()) {
    StopAutoScroll();
    FAutoScrollRuler = nullptr;
    return;
  }
  const TPoint p = FAutoScrollPoint;
  const int32_t length = FAutoScrollRulerLength;
  int32_t x = FView->ScrollX, y = FView->ScrollY;
  if (!ruler.Vertical()) {
    if (p.X < 0) x -= AutoScrollStep(-p.X);
    else if (p.X >= length) x += AutoScrollStep(p.X - length);
  } else {
    // Up only while the page's top margin is at the ruler's top, down only while the bottom
    // margin is at its bottom: the view stops once the margin's edge has come into the ruler.
    int32_t top = 0, bottom = 0;
    ruler.CoreEdges(top, bottom);
    if (p.Y < 0 && top < kRulerMarginReach) y -= AutoScrollStep(-p.Y);
    else if (p.Y >= length && length - bottom < kRulerMarginReach) y += AutoScrollStep(p.Y - length);
  }
  FView->ClampScrollOrigin(x, y);
  if (x == FView->ScrollX && y == FView->ScrollY) return;
  // The guide line stands on the surface that scrolls: it goes first and comes back where the
  // drag puts it in the scrolled view.
  ruler.BeforeViewScroll();
  FView->ScrollTo(x, y);
  ruler.ViewScrolled(FView->ScrollX, FView->ScrollY);
  ruler.MouseMove(p, FAutoScrollAlt);
  RefreshRulers();
}

void TDocForm::CheckAutoScroll(TPoint point, uint16_t keyState) {
  StopAutoScroll();
  FAutoScrollRuler = nullptr;
  if (!FHost) return;
  const TRect inner = Deflated(FTextArea, kAutoScrollBorder);
  if (!inner.Contains(point.X, point.Y)) {
    FHost->StartTimer(kScrollAutoTimer, kAutoScrollInterval);
    FAutoScrollTimer = true;
  }
  FAutoScrollPoint = point;
  FAutoScrollTick = DocClock().TickCount();
  FAutoScrollKeys = static_cast<uint16_t>(mkLButton | (keyState & mkControl));
}

void TDocForm::Timer(int32_t id) {
  if (id != kScrollAutoTimer || !IsLive()) return;
  if (FAutoScrollRuler) {
    RulerAutoScrollStep();
    return;
  }
  int32_t x = FView->ScrollX, y = FView->ScrollY;
  const TPoint saved = FAutoScrollPoint;
  // While the selection is dragged the view waits until the mouse has rested. The step grows
  // with the distance beyond the border and stays while the mouse rests (the point is where the
  // mouse is, so a held mouse scrolls at an even pace).
  if (!FDraggingSelection || DocClock().TickCount() - FAutoScrollTick >= kSelectionDragRest) {
    const TRect inner = Deflated(FTextArea, kAutoScrollBorder);
    const TPoint p = FAutoScrollPoint;
    if (p.X <= inner.Left) x -= AutoScrollStep(inner.Left - p.X);
    if (p.Y <= inner.Top) y -= AutoScrollStep(inner.Top - p.Y);
    if (p.X >= inner.Right) x += AutoScrollStep(p.X - inner.Right);
    if (p.Y >= inner.Bottom) y += AutoScrollStep(p.Y - inner.Bottom);
  }
  // A dragged table part keeps its allowed range within reach of the view; a moved table and a
  // dragged column border move sideways only.
  if (FMouse.DraggingTablePart) {
    const TTablePartDrag& drag = FMouse.TablePart;
    const int32_t cx = FView->ScrollX, cy = FView->ScrollY;
    x = std::clamp(x, std::min(cx, drag.MinX - 20), std::max(cx, drag.MaxX - FTextArea.Width() + 20));
    if (drag.Kind == tdMoveTable || (drag.Kind == tdBorder && (drag.Part == hbLeft || drag.Part == hbRight)))
      y = cy;
    else
      y = std::clamp(y, std::min(cy, drag.MinY - 50), std::max(cy, drag.MaxY - FTextArea.Height() + 50));
  }
  FView->ClampScrollOrigin(x, y);
  if (x == FView->ScrollX && y == FView->ScrollY) return;
  // The marks drawn over the view go before it scrolls; the tracking code draws them again
  // where the mouse now stands in the scrolled view.
  HideTransientMarks();
  EraseDropCaret();
  FView->ScrollTo(x, y);
  if (!IsLive()) return;
  // The mouse stands where it stood: the selection, the drop caret, the resize frame or the
  // table guide follow the text that scrolled under it. The resting time of the mouse goes on.
  const uint32_t tick = FAutoScrollTick;
  MouseMove({saved, FAutoScrollKeys, false, 0});
  FAutoScrollTick = tick;
}

// ---- the page hint ------------------------------------------------------------------------------

void TDocForm::ThumbTracked(int32_t position) {
  if (!IsLive() || FDoc->PageCount() <= 1) return;
  if (!FThumbDragging) {
    FThumbDragging = true;
    FPageHintPage = kUndefined;
    FPageHintText.clear();
    FPageHintWidth = 0;
  }
  // The page whose centre, less half the text area, is nearest to the thumb.
  const int32_t half = FTextArea.Height() / 2;
  const int32_t perRow = std::max(FView->PagesPerRow, 1);
  int32_t page = 0;
  int64_t best = -1;
  for (int32_t i = 0; i < FDoc->PageCount(); i += perRow) {
    int32_t left, top, right, bottom;
    FView->GetPageRect(i, left, top, right, bottom);
    const int64_t distance = std::abs(static_cast<int64_t>((top + bottom) / 2 - half) - position);
    if (best >= 0 && distance > best) break;
    best = distance;
    page = i;
  }
  page = std::min(page, FDoc->PageCount() - 1);
  while (page > 0 && !FDoc->PageAt(page)->FirstLine(0)) --page;

  const bool pageLayout = FDoc->ViewMode() == vmPageLayout;
  if (page == FPageHintPage && pageLayout) return;
  FPageHintPage = page;

  // The heading at the view: on the page, else the nearest before it.
  TPage* shown = FDoc->PageAt(page);
  const std::vector<TLine*> lines = shown->CollectLines(1);
  // Page layout names the page's first heading; the draft views the last one above the middle
  // of the text area.
  int32_t heading = -1;
  if (!pageLayout) FView->PlacePage(*shown);
  for (TLine* line : lines) {
    if (!line->Par || HeadingLevel(*FDoc, line->Par->Index) < 0) continue;
    if (!pageLayout && line->Box) {
      int32_t x = 0, y = 0;
      line->Box->PointToDoc(x, y);
      y += FView->TwipsToDevY(line->Box->Insets.Top) + FView->TwipsToDevY(line->Top);
      if (y >= position + half) break;
    }
    heading = line->Par->Index;
    if (pageLayout) break;
  }
  const int32_t firstPar = lines.empty() || !lines.front()->Par ? 0 : lines.front()->Par->Index;
  if (heading < 0)
    for (int32_t i = firstPar - 1; i >= 0 && heading < 0; --i)
      if (HeadingLevel(*FDoc, i) >= 0) heading = i;

  // The outline: the heading in its level's slot, the headings above it, then deeper ones
  // that follow on the page.
  std::array<int32_t, 9> slots;
  slots.fill(-1);
  if (heading >= 0) {
    int32_t level = HeadingLevel(*FDoc, heading);
    slots[static_cast<size_t>(level)] = heading;
    for (int32_t i = heading - 1; i >= 0 && level > 0; --i) {
      const int32_t l = HeadingLevel(*FDoc, i);
      if (l >= 0 && l < level) {
        slots[static_cast<size_t>(l)] = i;
        level = l;
      }
    }
    level = HeadingLevel(*FDoc, heading);
    const int32_t lastPar = lines.empty() || !lines.back()->Par ? heading : lines.back()->Par->Index;
    for (int32_t i = heading + 1; i <= lastPar && level < 8; ++i) {
      const int32_t l = HeadingLevel(*FDoc, i);
      if (l < 0) continue;
      if (l <= level) break;
      slots[static_cast<size_t>(l)] = i;
      level = l;
    }
  }

  WideString text;
  int32_t width = 0;
  if (pageLayout) {
    char number[32];
    std::snprintf(number, sizeof number, "Page %d", page + 1);
    text = PageHintWiden(number);
    width = FHost->HintTextWidth(text);
    text += u'\r';
  }
  int32_t written = 0;
  for (int32_t par : slots) {
    if (par < 0) continue;
    WideString line(static_cast<size_t>(7 * written), u' ');
    line += HeadingHintText(*FDoc, par);
    // A line wider than two fifths of the screen is shortened and ends with an ellipsis.
    const int32_t widest = FHost->ScreenWidth() * 2 / 5 - 6;
    if (FHost->HintTextWidth(line) > widest) {
      while (line.size() > 1 && FHost->HintTextWidth(line + u'\u2026') > widest) line.pop_back();
      line += u'\u2026';
    }
    width = std::max(width, FHost->HintTextWidth(line));
    text += u'\r';
    text += line;
    ++written;
  }
  if (!text.empty() && text[0] == u'\r') text.erase(0, 1);
  FPageHintWidth = std::max(FPageHintWidth, width + 6);
  if (text == FPageHintText) return;
  FPageHintText = text;
  FHost->ShowPageHint(FPageHintText, FTextArea);
}

void TDocForm::ThumbReleased() {
  if (!FThumbDragging) return;
  FThumbDragging = false;
  FPageHintText.clear();
  FPageHintWidth = 0;
  if (FHost) FHost->ShowPageHint({}, FTextArea);
}
