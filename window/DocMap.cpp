/*
 * Keeps a pane with a document's heading outline in step with the caret, and turns mouse and
 * command input there into caret moves and edits of the document. Refresh picks the list held for
 * the document, rebuilds it if needed and passes the caret's heading to RecalcMetrics, which
 * settles visible rows, scroll bars and scroll position for the hit tests. A press ends in
 * ClickAt, or after a drag in ApplyLevelDrag or ApplyMoveDrag followed by a new Refresh. Two
 * numberings run through the code: a line indexes Visible, an entry indexes Items.
 */
#include "window/DocMap.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/CodePages.h"
#include "core/MessageServices.h"
#include "core/Options.h"
#include "core/TextRoutines.h"
#include "document/CompoundFragment.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/Field.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/StyleList.h"
#include "document/layout/Boxes.h"
#include "document/view/DocView.h"
#include "editing/AttributeQueries.h"
#include "editing/CaretMoves.h"
#include "editing/FieldRegistry.h"
#include "editing/Operation.h"
#include "editing/RecordedChanges.h"
#include "editing/StyleImporting.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"
#include "window/ClipboardManager.h"
#include "window/DocMapCommands.h"

namespace {

// Levels run from 0 to 8 here; the drag hint adds one and shows 1 to 9.
constexpr int32_t kMaxLevel = 8;
constexpr int kSoundCopySelection = 2320;

int32_t RoundHalfEven(int32_t numerator, int32_t denominator) {
  // numerator / denominator to the nearest whole number, a half to the even one (denominator > 0).
  const int32_t floor = numerator >= 0 ? numerator / denominator : -((-numerator + denominator - 1) / denominator);
  // The rest is doubled to compare it with a half in whole numbers. 5/2 has floor 2, which is
  // even, and gives 2; 7/2 has floor 3 and gives 4; -1/2 has floor -1 and gives 0.
  const int32_t rest2 = 2 * (numerator - floor * denominator);
  if (rest2 > denominator || (rest2 == denominator && floor % 2 != 0)) return floor + 1;
  return floor;
}

}  // namespace

TDocMap::TDocMap(IDocMapHost& host) : FHost(host) {}

TDocMap::~TDocMap() = default;

int32_t TDocMap::LevelFilter() const { return std::clamp(Options().View.DocMap_Lvls, 0, kMaxLevel); }

// At least one row, even in a pane too low to show it, so that paging and the scroll limits have a
// usable page size.
int32_t TDocMap::RowsPerPage() const { return std::max(1, FListHeight / std::max(FRowHeight, 1)); }

// During a level drag the pane shows the level a heading would get, while Level keeps the real one
// until the drop.
int32_t TDocMap::DrawnLevel(int32_t entry) const {
  const TDocMapItem& item = FItems->Items[static_cast<size_t>(entry)];
  return FDragging && FDragKind == kDragKindLevel ? item.NewLevel : item.Level;
}

int32_t TDocMap::TextWidth(int32_t entry) const { return FHost.TextWidth(FItems->Items[static_cast<size_t>(entry)].Text); }

// An invalid line gives an empty rectangle. A valid line that is scrolled out still gets one,
// above or below the list, so callers that need a visible row must check that themselves.
TRect TDocMap::TextRect(int32_t line) const {
  if (!FItems || line < 0 || line >= static_cast<int32_t>(FItems->Visible.size())) return TRect{};
  const int32_t entry = FItems->Visible[static_cast<size_t>(line)];
  const int32_t x = kIndent * DrawnLevel(entry) + kTextLeft - FItems->HorizontalScroll;
  const int32_t y = kTopMargin + (line - FItems->TopLine) * FRowHeight;
  return TRect{x, y, x + TextWidth(entry) + 4, y + FRowHeight};
}

// Gives -1 above and below the list and also in the blank space under the last heading.
int32_t TDocMap::LineAt(int32_t y) const {
  if (!FItems || y < kTopMargin || y >= kTopMargin + FListHeight) return -1;
  const int32_t line = FItems->TopLine + (y - kTopMargin) / std::max(FRowHeight, 1);
  return line < static_cast<int32_t>(FItems->Visible.size()) ? line : -1;
}

// Bounds are computed for hidden bars too, so Visible has to be tested before them.
bool TDocMap::OnScrollBar(int32_t x, int32_t y) const {
  const auto inside = [x, y](const TMapBar& bar) {
    return bar.Visible && x >= bar.Bounds.Left && x < bar.Bounds.Right && y >= bar.Bounds.Top && y < bar.Bounds.Bottom;
  };
  return inside(FHBar) || inside(FVBar);
}

// ---------------------------------------------------------------------------- the document

void TDocMap::SetSize(int32_t width, int32_t height) {
  // Before the first Refresh only the size is stored, as there is no list to measure yet.
  if (width == FWidth && height == FHeight) return;
  FWidth = width;
  FHeight = height;
  if (FLaidOut && FDoc && FItems) RecalcMetrics(FItems->Current);
}

// Drops the pointers but not the entry in FLists, so a later Refresh can take up the same list
// again. It also makes that Refresh bind the list and run RecalcMetrics even if no heading
// changed.
void TDocMap::Forget() {
  FDoc = nullptr;
  FItems = nullptr;
}

void TDocMap::Refresh(TDoc* doc) {
  FLaidOut = true;
  FRefreshing = true;
  if (!doc) {
    const bool had = FItems != nullptr;
    Forget();
    if (had) FHost.Repaint();
    FRefreshing = false;
    return;
  }
  // The paragraph the map follows: the caret's; in a header or footer the first main-text
  // paragraph of the caret's page; in a note the paragraph of its reference mark.
  int32_t par = doc->Edit.Caret.Par;
  const int32_t story = doc->StoryOfPar(par);
  if (doc->IsEditingHeaderFooter()) {
    // The first main-text paragraph of the page whose header or footer is edited.
    const TPage* page = doc->PageAt(doc->EditedHeaderFooterPage);
    // A page without a line of main text falls back to the start of the main text.
    const TLine* line = page ? page->FirstLine(static_cast<TStorySet>(1u << stMain)) : nullptr;
    par = line && line->Par ? line->Par->Index : doc->StoryStart(stMain);
  } else if (story == stFootnotes || story == stEndnotes) {
    TField* note = FindFieldAt(*doc, TDocPos{par, 0, 0, 0}, nullptr, nullptr, kAnyFieldKind, rtNoteText);
    // If the note or its reference is not found, par stays the caret's own paragraph.
    if (note && note->Reference) par = GetFieldRange(*doc, *note->Reference).Start.Par;
  }
  // The outline is read again only when the document says its headings may have changed (or
  // the map has no list of it yet): a keystroke in body text leaves every paragraph unvisited.
  const auto [found, first] = FLists.try_emplace(doc->SerialNumber());
  TDocMapItems& list = found->second;
  bool changed = false;
  if (first || doc->Flag(dfHeadingsChanged)) {
    // The flag is cleared even when NeedsBuild reports nothing to do, so the question is not asked
    // again until the flag is set anew.
    changed = list.NeedsBuild(*doc) && list.Build(*doc);
    doc->SetFlag(dfHeadingsChanged, false);
  }
  // Must follow the build, because the index refers to the rebuilt entries.
  const int32_t entry = list.HeadingIndexAt(par, LevelFilter());
  // When the list, the document and the caret's heading are all as before, nothing is measured or
  // repainted, which keeps plain typing cheap.
  if (changed || FItems != &list || FDoc != doc) {
    FDoc = doc;
    FItems = &list;
    RecalcMetrics(entry);
  } else if (entry != list.Current) {
    RecalcMetrics(entry);
  }
  FRefreshing = false;
}

// The order matters: Recalc settles which entries are visible, UpdateScrollBars derives the list
// height from them, and only then does RowsPerPage give the page size needed to place TopLine.
void TDocMap::RecalcMetrics(int32_t entry) {
  FRowHeight = std::max(kMinRowHeight, FHost.TextHeight());
  if (!FItems) {
    UpdateScrollBars();
    FHost.Repaint();
    return;
  }
  FItems->Recalc(entry, LevelFilter(), FRefreshing);
  UpdateScrollBars();
  const int32_t visible = static_cast<int32_t>(FItems->Visible.size());
  const int32_t rows = RowsPerPage();
  // A reference into the list, so each document keeps its own scroll position.
  int32_t& top = FItems->TopLine;
  top = std::clamp(top, 0, std::max(0, visible - 1));
  const auto current = std::find(FItems->Visible.begin(), FItems->Visible.end(), FItems->Current);
  if (current != FItems->Visible.end()) {
    const int32_t line = static_cast<int32_t>(current - FItems->Visible.begin());
    if (top > line) top = line;
    if (line >= top + rows) top = std::min(line - rows + 1, std::max(0, visible - rows));
  }
  // Pulls the list down again when it has become shorter, so no blank rows stay under the last
  // heading while others are hidden above.
  top = std::clamp(top, 0, std::max(0, visible - rows));
  FVBar.Position = top;
  FItems->HorizontalScroll = FHBar.Visible ? std::clamp(FItems->HorizontalScroll, 0, std::max(0, FContentWidth - FHBar.Page)) : 0;
  FHBar.Position = FItems->HorizontalScroll;
  FHost.Repaint();
}

// Each bar takes room from the other's direction, so whether one is needed can depend on the
// other. Width decides the horizontal bar first, then the height left decides the vertical one,
// then the width is tested once more.
void TDocMap::UpdateScrollBars() {
  const int32_t bar = FHost.BarSize();
  int32_t content = 0;
  if (FItems && !FItems->Visible.empty()) {
    for (const int32_t entry : FItems->Visible)
      content = std::max(content, TextWidth(entry) + kIndent * FItems->Items[static_cast<size_t>(entry)].Level + 15);
  } else {
    content = FHost.TextWidth(kNoHeadingText) + 4;
  }
  FContentWidth = content + 9;
  const int32_t visible = FItems ? static_cast<int32_t>(FItems->Visible.size()) : 0;
  const bool hadHorizontal = FHBar.Visible;
  bool horizontal = FWidth < FContentWidth;
  FListHeight = FHeight - 10 - (horizontal ? bar : 0);
  const bool vertical = FListHeight < visible * FRowHeight;
  // The vertical bar has narrowed the text area enough to call for a horizontal one. The vertical
  // test need not be repeated, as losing more height cannot make that bar unnecessary.
  if (vertical && !horizontal && FWidth - bar < FContentWidth) {
    horizontal = true;
    FListHeight -= bar;
  }
  FListHeight = std::max(FListHeight, 0);
  FHBar.Visible = horizontal;
  FVBar.Visible = vertical;
  const int32_t verticalRoom = vertical ? bar : 0;
  FHBar.Max = FContentWidth;
  FHBar.Bounds = TRect{2, FHeight - bar - 2, FWidth - 2 - verticalRoom, FHeight - 2};
  FHBar.Page = std::max(1, FWidth - verticalRoom);
  FHBar.SmallStep = kIndent;
  FHBar.LargeStep = std::max(1, FHBar.Page * 9 / 10);
  // A bar that has just appeared starts at the left edge and not at an offset from an earlier
  // layout.
  if (horizontal && !hadHorizontal && FItems) FItems->HorizontalScroll = 0;
  FVBar.Max = visible;
  FVBar.Bounds = TRect{FWidth - bar - 2, 2, FWidth - 2, FHeight - 2 - (horizontal ? bar : 0)};
  FVBar.Page = RowsPerPage();
  FVBar.SmallStep = 1;
  FVBar.LargeStep = std::max(1, FVBar.Page * 9 / 10);
}

// Also serves the wheel and the auto-scroll timer, which pass positions beyond the ends and rely
// on the clamping here.
void TDocMap::ScrollBarChange(bool vertical, int32_t position) {
  if (!FItems) return;
  if (vertical) {
    const int32_t last = std::max(0, static_cast<int32_t>(FItems->Visible.size()) - RowsPerPage());
    FItems->TopLine = FVBar.Position = std::clamp(position, 0, last);
  } else {
    FItems->HorizontalScroll = FHBar.Position = std::clamp(position, 0, std::max(0, FContentWidth - FHBar.Page));
  }
  FHost.Repaint();
}

// ---------------------------------------------------------------------------- the mouse

void TDocMap::ClickAt(int32_t x, int32_t y, uint32_t shift, bool isDouble) {
  // On a heading's text a double click folds it, while a single click changes the marks and moves
  // the caret there. The strip left of the text folds; anywhere else nothing happens.
  if (!FDoc || !FItems || OnScrollBar(x, y)) return;
  const int32_t line = LineAt(y);
  if (line < 0) return;
  const int32_t entry = FItems->Visible[static_cast<size_t>(line)];
  TDocMapItem& item = FItems->Items[static_cast<size_t>(entry)];
  const TRect text = TextRect(line);
  if (x >= text.Left && x <= text.Right) {
    if (isDouble) {
      item.Collapsed = !item.Collapsed;
      RecalcMetrics(entry);
      FHost.CommandStatesChanged();
      return;
    }
    if (shift & mssCtrl) {
      item.Selected = !item.Selected;
    } else if (shift & mssShift) {
      const auto from = std::find(FItems->Visible.begin(), FItems->Visible.end(), FItems->Current);
      // When the current heading is not visible there is no line to start from, and the range is
      // just the clicked line.
      const int32_t fromLine = from == FItems->Visible.end() ? line : static_cast<int32_t>(from - FItems->Visible.begin());
      for (int32_t each = std::min(line, fromLine); each <= std::max(line, fromLine); ++each)
        FItems->Items[static_cast<size_t>(FItems->Visible[static_cast<size_t>(each)])].Selected = true;
    } else {
      // A plain click clears the marks of hidden headings as well, since it walks Items and not
      // Visible.
      for (TDocMapItem& each : FItems->Items) each.Selected = false;
    }
    const int32_t par = item.Par;
    RecalcMetrics(entry);
    // Header or footer editing is left before the caret is set, because the heading lies in the
    // main text.
    if (FDoc->IsEditingHeaderFooter()) FHost.LeaveHeaderFooter(*FDoc);
    // The caret at the heading's start, near the top of the window.
    SetCaretPos(*FDoc, TDocPos{par, 0, 0, 0}, cmDeselect);
    if (TDocView* view = FirstView(*FDoc)) view->ScrollCaretIntoView(2);
  } else if (!isDouble && x >= text.Left - 11 && x <= text.Left - 3 && FItems->HasShownChildren(entry, LevelFilter())) {
    // The strip from 11 to 3 pixels left of the text acts as the fold mark, and only for a heading
    // with children the filter shows. Current is passed on unchanged, so folding does not move to
    // the clicked heading.
    item.Collapsed = !item.Collapsed;
    RecalcMetrics(FItems->Current);
    // The one selected entry folded away: the collapsed entry that hides it takes its place.
    const auto selected = std::count_if(FItems->Items.begin(), FItems->Items.end(),
                                        [](const TDocMapItem& each) { return each.Selected; });
    const bool visibleSelected = std::any_of(FItems->Visible.begin(), FItems->Visible.end(),
                                             [this](int32_t each) { return FItems->Items[static_cast<size_t>(each)].Selected; });
    if (item.Collapsed && selected == 1 && !visibleSelected) {
      for (TDocMapItem& each : FItems->Items) each.Selected = false;
      RecalcMetrics(FItems->Current);
    }
  } else {
    return;
  }
  FHost.CommandStatesChanged();
}

// Records a press on a heading's text as the possible start of a drag. A press on the fold strip
// is not recorded, yet it still works, because MouseUp passes its own coordinates to ClickAt.
void TDocMap::MouseDown(const TMapMouse& mouse) {
  FClickSuppressed = false;
  if (!FItems || OnScrollBar(mouse.X, mouse.Y)) return;
  const int32_t line = LineAt(mouse.Y);
  if (line < 0) return;
  const TRect text = TextRect(line);
  if (mouse.X < text.Left || mouse.X > text.Right) return;
  FPressed = true;
  FPressX = mouse.X;
  FPressY = mouse.Y;
  FPressLine = line;
  FHost.CaptureMouse(true);
}

// Without a press this sets the cursor only. With one it waits until the pointer has gone far
// enough, fixes the kind of drag from the direction, and from then on follows that kind until the
// button is released.
void TDocMap::MouseMove(const TMapMouse& mouse) {
  if (!FItems) return;
  if (!FPressed) {
    const int32_t line = LineAt(mouse.Y);
    const TRect text = TextRect(line);
    const bool overText = line >= 0 && !OnScrollBar(mouse.X, mouse.Y) && mouse.X >= text.Left && mouse.X <= text.Right;
    FHost.SetCursor(overText ? TMapCursor::Finger : TMapCursor::Arrow);
    return;
  }
  const int32_t visible = static_cast<int32_t>(FItems->Visible.size());
  if (!FDragging) {
    // The pressed line is checked against the present count, since the list may have been rebuilt
    // since the press.
    if (!(mouse.Shift & mssLeft) || FPressLine < 0 || FPressLine >= visible) return;
    const int32_t dx = mouse.X - FPressX;
    const int32_t dy = mouse.Y - FPressY;
    TDocMapItem& pressed = FItems->Items[static_cast<size_t>(FItems->Visible[static_cast<size_t>(FPressLine)])];
    // Dragging an unmarked heading first clicks it, so that the drag carries this heading and not
    // the ones marked before.
    if ((std::abs(dx) > 1 || std::abs(dy) > 1) && !pressed.Selected) {
      const TRect text = TextRect(FPressLine);
      ClickAt(FPressX, text.Top, 0, false);
    }
    // Five pixels up or down start a move, and otherwise more than four sideways start a level
    // change. With fewer than two visible headings there is nowhere to move to, so vertical
    // distance is ignored.
    if (std::abs(dy) < 5 || visible < 2) {
      if (std::abs(dx) <= 4 || LevelFilter() <= 0) return;
      const std::vector<int32_t> dragged = FItems->DraggedEntries();
      if (dragged.empty()) return;
      const int32_t filter = LevelFilter();
      int32_t smallest = kMaxLevel, room = kMaxLevel;
      int32_t firstLevel = -1;
      FSameLevel = true;
      for (const int32_t entry : dragged) {
        const TDocMapItem& item = FItems->Items[static_cast<size_t>(entry)];
        smallest = std::min(smallest, item.Level);
        // A shown heading may sink to the filter level and no further, or it would vanish from the
        // map; one already below the filter may go down to kMaxLevel. With filter 3 and levels 1
        // and 2 the room is 1.
        room = std::min(room, item.Level > filter ? kMaxLevel - item.Level : filter - item.Level);
        if (item.Level > filter) continue;
        if (firstLevel < 0) firstLevel = item.Level;
        if (item.Level != firstLevel) FSameLevel = false;
      }
      for (TDocMapItem& item : FItems->Items) item.NewLevel = item.Level;
      // The left end of the band lets the highest dragged heading reach level 0 and stops there,
      // so no other heading is squeezed against it.
      FBandLeft = FPressX - kIndent * smallest;
      FBandRight = std::max(FBandLeft, FPressX + kIndent * room + 1);
      FDragging = true;
      FDragKind = kDragKindLevel;
      FDelta = 0;
      FHost.SetCursor(TMapCursor::ShiftHor);
    } else {
      FDragging = true;
      FDragKind = kDragKindMove;
      FDropLine = -1;
      FHost.SetCursor(TMapCursor::DragText);
    }
  }
  if (FDragKind == kDragKindLevel) {
    // The pointer is held in the band of the levels the dragged headings may take.
    const int32_t x = std::clamp(mouse.X, FBandLeft, FBandRight);
    const int32_t distance = x - FPressX;
    // Division truncates toward zero and the remainder keeps its sign, so both directions behave
    // alike: a rest of 11 pixels counts as another step, one of 10 does not.
    int32_t steps = distance / kIndent;
    const int32_t rest = distance % kIndent;
    if (rest > 10) ++steps;
    if (rest < -10) --steps;
    if (steps * kIndent == FDelta) return;
    FDelta = steps * kIndent;
    // New levels are always counted from the real ones, so steps do not add up from one move to
    // the next.
    for (TDocMapItem& item : FItems->Items) item.NewLevel = item.Level;
    const std::vector<int32_t> dragged = FItems->DraggedEntries();
    for (const int32_t entry : dragged) {
      TDocMapItem& item = FItems->Items[static_cast<size_t>(entry)];
      item.NewLevel = std::clamp(item.Level + steps, 0, kMaxLevel);
    }
    // A single level number would be wrong for headings of different levels, so the hint is shown
    // only when the shown ones share a level.
    if (FSameLevel && !dragged.empty()) {
      const int32_t level = FItems->Items[static_cast<size_t>(dragged.front())].NewLevel;
      const TRect pressed = TextRect(FPressLine);
      FHost.ShowValueHint(UserAnsiToWide(FillIn("Level %s", std::to_string(level + 1))), std::max(0, kIndent * level + kTextLeft - FItems->HorizontalScroll),
                          pressed.Bottom);
    }
    FHost.Repaint();
    return;
  }
  // A move drag.
  if (mouse.Y >= 0 && mouse.Y <= FHeight - FHost.BarSize()) {
    // The drop line is a gap between rows: 0 lies before the first heading, and the visible count
    // lies after the last. With rows of 20 pixels, 30 pixels below the margin is 1.5 and gives gap
    // 2, while 10 pixels is 0.5 and gives gap 0.
    const int32_t drop =
        std::clamp(RoundHalfEven(mouse.Y - kTopMargin, std::max(FRowHeight, 1)) + FItems->TopLine, 0, visible);
    if (FAutoScroll != 0) {
      FAutoScroll = 0;
      FHost.SetAutoScroll(false);
    }
    if (drop != FDropLine) {
      FDropLine = drop;
      FHost.Repaint();
    }
  } else if (FVBar.Visible) {
    // Outside the pane the drop line stays as it was and the timer scrolls. The host is told again
    // only when the direction changes.
    const int32_t direction = mouse.Y < 0 ? -1 : 1;
    if (direction != FAutoScroll) {
      FAutoScroll = direction;
      FHost.SetAutoScroll(true);
    }
  }
}

void TDocMap::Timer() {
  if (!FItems || FAutoScroll == 0) return;
  ScrollBarChange(true, FItems->TopLine + FAutoScroll);
}

// Puts back everything a press or drag has set, with or without a drag. It also resets NewLevel,
// so a level drag must be applied before this runs.
void TDocMap::EndDrag() {
  const bool captured = FPressed;
  FPressed = false;
  FDragging = false;
  FDropLine = -1;
  FDelta = 0;
  FPressLine = -1;
  if (FItems)
    for (TDocMapItem& item : FItems->Items) item.NewLevel = item.Level;
  if (FAutoScroll != 0) FHost.SetAutoScroll(false);
  FAutoScroll = 0;
  FHost.HideValueHint();
  // Capture is released only if MouseDown took it.
  if (captured) FHost.CaptureMouse(false);
  FHost.SetCursor(TMapCursor::Arrow);
}

void TDocMap::CancelMode() {
  // Read before EndDrag, which resets both values.
  const bool shown = FDropLine >= 0 || FDelta != 0;
  EndDrag();
  if (shown) FHost.Repaint();
  // The button is still to be released after a cancel, and that release must not count as a click.
  FClickSuppressed = true;
}

void TDocMap::MouseUp(const TMapMouse& mouse) {
  if (FClickSuppressed) {
    FClickSuppressed = false;
    return;
  }
  if (FDragging) {
    bool applied = false;
    // A level drag brought back to its start has FDelta 0 and changes nothing.
    if (FDragKind == kDragKindLevel && FDelta != 0) {
      // The new levels are read before the drag's marks are cleared.
      applied = true;
      ApplyLevelDrag();
    } else if (FDragKind == kDragKindMove && FDropLine >= 0) {
      applied = ApplyMoveDrag();
    }
    EndDrag();
    if (applied && FDoc) {
      // A copy is needed because Forget clears FDoc before Refresh is given the document.
      TDoc* doc = FDoc;
      Forget();
      Refresh(doc);
      FHost.CommandStatesChanged();
    } else {
      FHost.Repaint();
    }
    return;
  }
  // Capture is given up before the click is carried out, since ClickAt moves the caret and scrolls
  // the document.
  EndDrag();
  ClickAt(mouse.X, mouse.Y, mouse.Shift, false);
}

void TDocMap::DoubleClick(const TMapMouse& mouse) {
  ClickAt(mouse.X, mouse.Y, mouse.Shift, true);
  FClickSuppressed = false;
}

// Collects the changes first and then applies them in a single operation. Headings held at the end
// of the level range have no new level and are left out; if none remains, no operation is started.
void TDocMap::ApplyLevelDrag() {
  if (!FDoc || !FItems) return;
  std::vector<std::pair<int32_t, int32_t>> changes;  // paragraph, new level
  for (const int32_t entry : FItems->DraggedEntries()) {
    const TDocMapItem& item = FItems->Items[static_cast<size_t>(entry)];
    if (item.NewLevel != item.Level) changes.emplace_back(item.Par, item.NewLevel);
  }
  if (changes.empty()) return;
  TDoc& doc = *FDoc;
  RunSelectionKeepingOperation(doc, okDragDrop, [&] {
    for (const auto& [par, level] : changes) SetHeadingLevel(doc, par, par, level);
  });
}

// Moves the dragged blocks one after another to the paragraph index target, correcting that index
// and the waiting blocks as paragraphs shift. Returns whether the operation recorded anything.
bool TDocMap::ApplyMoveDrag() {
  if (!FDoc || !FItems) return false;
  TDoc& doc = *FDoc;
  const int32_t filter = LevelFilter();
  const int32_t lastPar = doc.StoryEnd(stMain);
  // A heading's block: its paragraph and the body below it, up to the next paragraph with a
  // heading style or a heading the filter shows, or the end of the main text.
  const auto endsBlock = [&doc, filter](int32_t par) {
    const TParFormat& format = doc.ParAt(par)->Format;
    const int32_t styleIndex = format[psStyle];
    // An index outside the style list counts as no style, which leaves the outline level to
    // decide.
    const TStyle* style = styleIndex >= 0 && styleIndex < doc.Styles().Count() ? doc.Styles()[styleIndex] : nullptr;
    if (style && style->IsHeading()) return true;
    return format[psOutlineLevel] <= filter;
  };
  struct TBlock {
    int32_t Start;
    int32_t Count;
  };
  std::vector<TBlock> blocks;
  for (const int32_t entry : FItems->DraggedEntries()) {
    // The blocks are measured before any move, while the paragraph numbers in the list still match
    // the document.
    const int32_t start = FItems->Items[static_cast<size_t>(entry)].Par;
    int32_t end = start;
    while (end < lastPar && !endsBlock(end + 1)) ++end;
    blocks.push_back(TBlock{start, end - start + 1});
  }
  if (blocks.empty()) return false;
  const int32_t visible = static_cast<int32_t>(FItems->Visible.size());
  // The blocks land before this paragraph; a drop below the last heading gives the index just past
  // the main text.
  int32_t target = FDropLine < visible ? FItems->Items[static_cast<size_t>(FItems->Visible[static_cast<size_t>(FDropLine)])].Par
                                       : lastPar + 1;
  const TPar* firstMoved = nullptr;
  doc.BeginSensitiveOperation();
  auto operation = std::make_unique<TOperation>(doc, okDragDrop);
  BeginOperation(doc, operation.get());
  try {
    for (size_t i = 0; i < blocks.size(); ++i) {
      const TBlock block = blocks[i];
      const int32_t end = block.Start + block.Count;  // the paragraph after the block
      if (target >= block.Start && target <= end) {
        // Onto its own block: the next blocks go after it.
        target = end;
        continue;
      }
      // The paragraph is remembered by pointer, because its index changes with the moves that
      // follow.
      if (!firstMoved) firstMoved = doc.ParAt(block.Start);
      MoveParagraphBlock(doc, block.Start, end - 1, true, target);
      // Upward, three paragraphs moved from 10 to 4 end up at 4 to 6, and target becomes 7.
      // Downward, three moved from 2 to target 10 leave target at 10, and a waiting block that
      // began at 7 now begins at 4.
      if (target < block.Start) {
        target += block.Count;
      } else {
        // The blocks between this one and the target move up by its length; the target keeps
        // its index (the block left from before it and came back before it), so the next block
        // goes after this one.
        for (size_t j = i + 1; j < blocks.size(); ++j)
          if (blocks[j].Start >= end && blocks[j].Start < target) blocks[j].Start -= block.Count;
      }
    }
    // The main text never ends on a section break: when the moves left the paragraph that
    // carries one last, a paragraph mark (with the typing attributes there) opens an empty
    // paragraph before it and that paragraph's neighbour moves in front of it, so the empty one
    // closes the text.
    const int32_t last = doc.StoryEnd(stMain);
    if (firstMoved && doc.ParAt(last)->GetSectionBreak()) {
      const TDocPos start{last, 0, 0, 0};
      UpdateTypingAttrs(doc, start, true);
      InsertText(doc, TEditText("\r"), start, 0);
      MoveParagraphBlock(doc, last + 1, last + 1, true, last);
    }
  } catch (...) {
    // The document was handed the bare pointer to the operation, so the operation has to be ended
    // before unwinding destroys it.
    EndOperation(doc);
    doc.EndSensitiveOperation();
    throw;
  }
  EndOperation(doc);
  // Must be read here, as the operation is given away in CommitOperation.
  const bool moved = !operation->IsEmpty();
  if (moved && firstMoved) {
    doc.Edit.Selection.Clear();
    int32_t at = doc.StoryStart(stMain);
    while (at < doc.StoryEnd(stMain) && doc.ParAt(at) != firstMoved) ++at;
    doc.Edit.Caret = TDocPos{at, 0, 0, 0};
    TPostActions& post = GetPostActions(doc);
    // The post actions get the same caret and an empty selection before they run, so that they
    // agree with the caret set above.
    post.Selection.Clear();
    post.Caret = doc.Edit.Caret;
    RunPostActions(doc);
    CommitOperation(doc, std::move(operation));
  } else {
    // Nothing was moved: the pending post actions are dropped, and the operation is destroyed
    // without being committed.
    doc.Edit.PostActions.Reset();
  }
  doc.EndSensitiveOperation();
  return moved;
}

// ---------------------------------------------------------------------------- wheel and tooltips

bool TDocMap::Wheel(int32_t delta, bool shift) {
  // Parts of a notch add up until they make a whole one: two reports of 80 come to 160, which
  // scrolls one notch and leaves 40. The result is true even when nothing scrolled yet, and false
  // when the map has no use for the wheel.
  constexpr int32_t kNotch = 120;
  if (!FItems || !FVBar.Visible || delta == 0) return false;
  if ((FWheelRest > 0) != (delta > 0)) FWheelRest = 0;
  FWheelRest += delta;
  const int32_t notches = FWheelRest / kNotch;
  FWheelRest -= notches * kNotch;
  if (notches == 0) return true;
  const int32_t lines = FHost.WheelLines();
  // Shift, a line count of -1 or a count that reaches the large step all scroll by that step.
  const int32_t step = shift || lines == -1 || lines * FVBar.SmallStep >= FVBar.LargeStep ? FVBar.LargeStep : lines;
  ScrollBarChange(true, FItems->TopLine - notches * step);
  return true;
}

// Offers the full text only where the pane cuts it off and the pointer is on it; text and rect are
// set only when the result is true.
bool TDocMap::TooltipAt(int32_t x, int32_t y, bool farFromScreenEdge, WideString& text, TRect& rect) const {
  if (x <= 2 || x >= FWidth - 2 || y <= kTopMargin || y >= FHeight - 2 || OnScrollBar(x, y)) return false;
  const int32_t rowHeight = std::max(FRowHeight, 1);
  const int32_t textHeight = FHost.TextHeight();
  const int32_t listRight = FWidth - 2 - (FVBar.Visible ? FHost.BarSize() : 0);
  if (!FItems || FItems->Visible.empty()) {
    if (y >= kTopMargin + rowHeight) return false;
    text = kNoHeadingText;
    const int32_t left = 7 - HorizontalScroll();
    const int32_t width = FHost.TextWidth(text);
    if (left + width <= listRight - 2 && (left >= 2 || !farFromScreenEdge)) return false;
    if (x < left || x > left + width) return false;
    rect = TRect{6 - HorizontalScroll(), kTopMargin - 1, 6 - HorizontalScroll() + width + 6, kTopMargin + rowHeight + 1};
    return true;
  }
  // The row is computed here and not by LineAt, which stops at the list height, so a partly shown
  // row below that can have a tooltip too.
  const int32_t line = FItems->TopLine + (y - kTopMargin) / rowHeight;
  if (line >= static_cast<int32_t>(FItems->Visible.size())) return false;
  const int32_t entry = FItems->Visible[static_cast<size_t>(line)];
  const TDocMapItem& item = FItems->Items[static_cast<size_t>(entry)];
  const int32_t left = kIndent * item.Level + kTextLeft - FItems->HorizontalScroll;
  const int32_t width = FHost.TextWidth(item.Text);
  const int32_t top = kTopMargin + (line - FItems->TopLine) * rowHeight;
  // A row counts as cut off at the bottom only when more than a third of the text height is lost:
  // with a height of 15, up to 5 pixels may be missing. Text cut at the left counts only far from
  // the screen edge.
  const bool clipped = left + width + 2 > listRight - 2 || (left < 2 && farFromScreenEdge) ||
                       top + rowHeight > kTopMargin + FListHeight + textHeight / 3;
  if (!clipped || x < left || x > left + width + 4) return false;
  text = item.Text;
  rect = TRect{left - 1, top - 1, left - 1 + width + 6, top + rowHeight + 1};
  return true;
}

// ---------------------------------------------------------------------------- commands

bool TDocMap::ShiftLevels(int32_t delta) { return FItems && FItems->ShiftLevels(delta, LevelFilter()); }

// More than a question: its last test carries out ShiftLevels on the list. RunCommand applies the
// levels right after it without a shift of its own, so the cheaper tests must stay in front.
bool TDocMap::CanShiftLevels(int32_t delta) {
  return FDoc && FItems && !FItems->Visible.empty() && !FItems->DraggedEntries().empty() && ShiftLevels(delta);
}

// The result is never null; without a document or list it is a newly made fragment.
std::unique_ptr<TCompoundFragment> TDocMap::EntriesFragment(bool withBody) const {
  auto fragment = std::make_unique<TCompoundFragment>();
  if (FDoc && FItems) FItems->EntriesFragment(*FDoc, withBody, LevelFilter(), *fragment);
  return fragment;
}

WideString TDocMap::HeadingsAsText() const { return FItems ? FItems->HeadingsAsText() : WideString(kNoHeadingText); }

void TDocMap::CopyHeadingsAsText() {
  const WideString text = HeadingsAsText();
  TClipboardManager& clipboard = ClipboardManager();
  // The text is ready before the clipboard is opened, so it is held only briefly. If it cannot be
  // opened, nothing is copied and no sound is played.
  if (!clipboard.Open(TClipboardManager::kCopyTimeout)) return;
  clipboard.SetUnicodeText(text);
  clipboard.Close();
  MessageShell().PlayEventSound(kSoundCopySelection);
}

void TDocMap::RunCommand(int32_t command) {
  // Handled before the check for a document, since the copy also works without one and then yields
  // the text for no headings.
  if (command == 6585) {
    CopyHeadingsAsText();
    return;
  }
  if (!FDoc || !FItems) return;
  TDoc& doc = *FDoc;
  const int32_t filter = LevelFilter();
  switch (command) {
    case 6550:
    case 6551:
      for (TDocMapItem& item : FItems->Items) {
        item.Collapsed = command == 6551;
        // Folding everything clears the marks too, so no hidden heading stays selected.
        if (command == 6551) item.Selected = false;
      }
      RecalcMetrics(FItems->Current);
      // Folding does not touch the document, so these two commands skip the Refresh and the view's
      // repaint below.
      return;
    case 6570:
    case 6571: DeleteDocMapEntries(doc, *FItems, command == 6571, filter); break;
    case 6575: ApplyDocMapLevels(doc, *FItems, true); break;
    case 6580:
    case 6581: SelectDocMapEntries(doc, *FItems, command == 6581, filter); break;
    case 6582:
    case 6583:
      if (CanShiftLevels(command == 6582 ? -1 : 1)) ApplyDocMapLevels(doc, *FItems, false);
      break;
    default: return;
  }
  // The commands above may have changed paragraphs, so the list is brought up to date before the
  // view and the command states are.
  Refresh(&doc);
  if (TDocView* view = FirstView(doc)) view->Repaint();
  FHost.CommandStatesChanged();
}
