/*
 * Turns a document bar's size and tab count into a rectangle for each visible tab, and answers
 * scrolling and dropping from the result. LayoutDocBar starts with an empty rectangle per tab,
 * then LayoutColumn or LayoutRows fills in those on view; one left empty marks a hidden tab, which
 * IsShown tests. ScrollDocBar and DropPositionAt read the finished layout, so they need the one on
 * screen. DocBarMoveTarget turns a gap between tabs, as DropPositionAt numbers them, into the
 * moved tab's new index.
 */
#include "shell/toolbars/DocBarLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kScrollButtonWidth = 14;

// Moves the first visible tab so that the selected one is shown.
int32_t BringIntoView(int32_t first, int32_t selected, int32_t visible) {
  if (selected < 0) return first;
  if (selected < first) return selected;
  if (selected >= first + visible) return selected - visible + 1;
  return first;
}

// Docked at the top or bottom: rows of equal tabs, or a scrolled window of them between two
// buttons.
void LayoutRows(const TDocBarInput& in, int32_t count, TDocBarLayout& out) {
  const int32_t rows = std::clamp(in.Rows, 1, kDocBarMaxRows);
  const int32_t rowHeight = out.RowHeight;
  const int32_t top = DocBarTop(in.Align);
  const int32_t width = in.Width;
  out.Rows = rows;
  out.Height = rows * rowHeight + top + 3;
  // The count rounded up to full rows, with at least one slot a row so that slots / rows is never
  // 0: 7 tabs in 2 rows make 8.
  const int32_t slots = std::max(rows, (count + rows - 1) / rows * rows);
  const int32_t room = width - 6;
  int32_t first = in.FirstVisible;
  int32_t perRow = 1;
  int32_t tabWidth = 0;
  if (slots * kDocBarMinTabWidth < rows * room) {
    // Every tab fits.
    tabWidth = std::min(kDocBarMaxTabWidth, room / (slots / rows));
    perRow = std::max(1, std::min(count, room / tabWidth));
    if (perRow < count) tabWidth = room / perRow;
    first = 0;
    out.Visible = count;
  } else {
    const int32_t scrollRoom = width - 2 * kScrollButtonWidth - 6;
    // True while a row of tabs at the smallest width is shorter than three bar widths; longer rows
    // count 60 pixels a tab. The width > 0 test guards the division.
    const bool wide = width > 0 && (slots / rows * kDocBarMinTabWidth + 6) / width < 3;
    perRow = std::max(1, scrollRoom / (wide ? kDocBarMinTabWidth : 60));
    const int32_t visible = std::min(count, rows * perRow);
    perRow = std::max(1, visible / rows);
    tabWidth = std::max(0, scrollRoom) / perRow;
    out.Visible = std::min(count, rows * perRow);
    first = std::clamp(first, 0, count - out.Visible);
    if (in.EnsureVisible) first = BringIntoView(first, in.Selected, out.Visible);
    const TRect buttonBand{0, top, 0, top + rows * rowHeight};
    out.Back = {{3, buttonBand.Top, 3 + kScrollButtonWidth, buttonBand.Bottom}, true, first > 0};
    out.Forward = {{width - 17, buttonBand.Top, width - 17 + kScrollButtonWidth, buttonBand.Bottom}, true,
                   first + out.Visible < count};
  }
  out.FirstVisible = first;
  out.PerRow = perRow;
  out.TabWidth = tabWidth;
  // Rows left wholly unused stay at the top: 5 tabs in 3 rows of 4 leave (12 - 5) / 4 = 1 row
  // empty.
  out.EmptyRows = std::max(0, rows * perRow - count) / perRow;
  const int32_t left = out.Back.Shown ? kScrollButtonWidth : 0;
  for (int32_t i = first; i < count && i < first + rows * perRow; ++i) {
    const int32_t column = (i - first) % perRow;
    const int32_t row = (i - first) / perRow + out.EmptyRows;
    const int32_t x = left + column * tabWidth + 3;
    const int32_t y = row * rowHeight + top;
    out.Tabs[static_cast<size_t>(i)] = {x, y, x + tabWidth, y + rowHeight};
  }
}

// Docked at a side: one column, scrolled between an up and a down button when it is too long.
void LayoutColumn(const TDocBarInput& in, int32_t count, TDocBarLayout& out) {
  const int32_t rowHeight = out.RowHeight;
  const int32_t top = DocBarTop(in.Align);
  const int32_t width = in.Width;
  const int32_t height = in.Height;
  out.Height = height;
  out.Rows = 1;
  int32_t first = in.FirstVisible;
  int32_t upHeight = 0;
  if (count * rowHeight + top + 3 < height) {
    out.Visible = std::max(1, (height - top - 3) / rowHeight);
    first = 0;
  } else {
    const int32_t room = height - top - 31;
    out.Visible = std::max(1, room / rowHeight);
    // Visible is at least 1 and may exceed the count, so the inner max keeps the bounds in order
    // for std::clamp.
    first = std::clamp(first, 0, std::max(0, count - out.Visible));
    if (in.EnsureVisible) first = BringIntoView(first, in.Selected, out.Visible);
    // A bar shorter than its buttons leaves no remainder to share (never a negative height).
    const int32_t remainder = std::max(0, room % rowHeight);
    // The pixels that hold no whole row go to the two buttons: height 300, top 5 and row height 20
    // leave room 264, so 13 rows, remainder 4 and both buttons 16 high.
    upHeight = remainder / 2 + kScrollButtonWidth;
    out.Back = {{3, top, width - 3, top + upHeight}, true, first > 0};
    const int32_t downTop = top + upHeight + out.Visible * rowHeight;
    out.Forward = {{3, downTop, width - 3, std::max(downTop, height - 3)}, true, first + out.Visible < count};
  }
  out.FirstVisible = first;
  out.PerRow = out.Visible;
  out.TabWidth = width - 6;
  for (int32_t i = first; i < count && i < first + out.Visible; ++i) {
    const int32_t y = upHeight + (i - first) * rowHeight + 3;
    out.Tabs[static_cast<size_t>(i)] = {3, y, width - 3, y + rowHeight};
  }
}

}  // namespace

bool TDocBarLayout::IsShown(int32_t tab) const {
  return tab >= 0 && tab < static_cast<int32_t>(Tabs.size()) && !Tabs[static_cast<size_t>(tab)].IsEmpty();
}

int32_t DocBarTop(int32_t align) { return align == dbaBottom ? 3 : 5; }

TDocBarLayout LayoutDocBar(const TDocBarInput& input) {
  TDocBarLayout out;
  out.Align = input.Align;
  // At least 1, as later steps divide by it.
  out.RowHeight = std::max(1, input.RowHeight);
  const int32_t count = std::max(0, input.Count);
  out.Tabs.assign(static_cast<size_t>(count), TRect{});
  if (out.Vertical())
    LayoutColumn(input, count, out);
  else
    LayoutRows(input, count, out);
  return out;
}

int32_t ScrollDocBar(const TDocBarLayout& layout, int32_t count, int32_t direction) {
  // One less than a full view, so a tab stays in sight: from 4 with 6 of 12 visible, a step of 5
  // is held at 6.
  const int32_t step = std::max(1, layout.Visible - 1);
  return std::clamp(layout.FirstVisible + direction * step, 0, std::max(0, count - layout.Visible));
}

TDocBarDrop DropPositionAt(const TDocBarLayout& layout, int32_t barWidth, int32_t barHeight, int32_t x, int32_t y) {
  TDocBarDrop drop;
  if (x < 0 || y < 0 || x >= barWidth || y >= barHeight) return drop;
  const int32_t count = static_cast<int32_t>(layout.Tabs.size());
  int32_t start = layout.FirstVisible;
  int32_t end = std::min(count, layout.FirstVisible + layout.Visible);
  if (!layout.Vertical()) {
    // The row under the point, counted from the first row that holds tabs.
    const int32_t top = DocBarTop(layout.Align);
    int32_t row = std::clamp((y - top) / layout.RowHeight, 0, layout.Rows - 1);
    // PerRow counts from the first row with tabs, so the empty rows above come off; a point over
    // them counts as that first row.
    row = std::max(0, row - layout.EmptyRows);
    start = std::min(end, row * layout.PerRow + layout.FirstVisible);
    end = std::min(end, start + layout.PerRow);
  }
  if (start >= end) {
    // Below the last row of tabs: after the last visible tab.
    start = end = std::min(count, layout.FirstVisible + layout.Visible);
    if (end == 0) {
      drop.Index = 0;
      return drop;
    }
  }
  for (int32_t i = start; i < end; ++i) {
    const TRect& tab = layout.Tabs[static_cast<size_t>(i)];
    // The middle of a tab decides: with tabs at 3 to 103 and 103 to 203, x 60 is past the middle
    // 53 and gives index 1.
    const bool before = layout.Vertical() ? (tab.Top + tab.Bottom) / 2 > y : (tab.Left + tab.Right) / 2 > x;
    if (before) {
      drop.Index = i;
      drop.Marker = {tab.Left, tab.Top};
      return drop;
    }
  }
  const TRect& last = layout.Tabs[static_cast<size_t>(end - 1)];
  // Past the last middle the marker stays at this row's end, although the same index may start the
  // next row.
  drop.Index = end;
  drop.Marker = layout.Vertical() ? TPoint{last.Left, last.Bottom} : TPoint{last.Right, last.Top};
  return drop;
}

int32_t DocBarMoveTarget(int32_t from, int32_t slot) {
  if (slot < 0 || slot == from || slot == from + 1) return -1;
  // Slots count the tabs before the move, so one beyond the tab loses 1: tab 1 dropped at slot 4
  // becomes index 3.
  return slot > from ? slot - 1 : slot;
}

std::string FitTabCaption(const std::string& text, int32_t width,
                          const std::function<int32_t(const std::string&)>& measure) {
  // At width 200 a text up to 165 stays whole; a longer one is cut to at most 155, measured
  // without the dots.
  if (measure(text) <= width - 35) return text;
  std::string cut = text;
  while (!cut.empty() && measure(cut) > width - 45) {
    // Whole characters: drop continuation bytes with their lead byte.
    do cut.pop_back();
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80);
    if (!cut.empty() && static_cast<unsigned char>(cut.back()) >= 0xC0) cut.pop_back();
  }
  return cut + "...";
}

int32_t DocBarRowsAtDistance(int32_t distance, int32_t rowHeight) {
  // Distance 50 with row height 20 gives 44 / 20 = 2.2, so 2 rows.
  const double rows = std::nearbyint(static_cast<double>(distance - 6) / std::max(1, rowHeight));
  return static_cast<int32_t>(std::clamp(rows, 1.0, static_cast<double>(kDocBarMaxRows)));
}
