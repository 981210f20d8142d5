#pragma once
// Where the document bar puts its tabs and scroll buttons, where a dragged tab would be dropped,
// and how a caption is cut to fit its tab. The bar wraps its tabs over one to five rows when
// docked at the top or bottom, stacks them when docked at a side, and scrolls them when they do
// not fit.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Geometry.h"

// "DocBarAlign".
enum TDocBarAlign : int32_t { dbaTop = 1, dbaBottom = 2, dbaLeft = 3, dbaRight = 4 };

inline constexpr int32_t kDocBarMinTabWidth = 80;
inline constexpr int32_t kDocBarMaxTabWidth = 160;
inline constexpr int32_t kDocBarMaxRows = 5;

struct TDocBarInput {
  int32_t Align = dbaBottom;
  int32_t Width = 0;
  int32_t Height = 0;      // docked at a side; at the top or bottom the layout sets it
  int32_t Rows = 1;        // "DocBarRows", docked at the top or bottom
  int32_t RowHeight = 23;
  int32_t Count = 0;       // tabs
  int32_t Selected = -1;
  int32_t FirstVisible = 0;
  bool EnsureVisible = false;  // scroll the selected tab into view
};

struct TDocBarScrollButton {
  TRect Rect;
  bool Shown = false;
  bool Enabled = false;
};

struct TDocBarLayout {
  int32_t Align = dbaBottom;
  int32_t Height = 0;
  int32_t RowHeight = 23;
  int32_t Rows = 1;          // 1 when docked at a side
  int32_t FirstVisible = 0;
  int32_t PerRow = 1;        // tabs in a row; docked at a side, tabs shown at once
  int32_t Visible = 0;       // tabs shown at once
  int32_t EmptyRows = 0;     // rows left empty above the tabs
  int32_t TabWidth = 0;
  TDocBarScrollButton Back;     // left, or up
  TDocBarScrollButton Forward;  // right, or down
  std::vector<TRect> Tabs;      // one a tab; hidden tabs have an empty rectangle
  bool Vertical() const { return Align == dbaLeft || Align == dbaRight; }
  bool IsShown(int32_t tab) const;
};

// The top margin above the first row.
int32_t DocBarTop(int32_t align);
TDocBarLayout LayoutDocBar(const TDocBarInput& input);

// The first visible tab after a click on a scroll button (direction -1 back, +1 forward).
int32_t ScrollDocBar(const TDocBarLayout& layout, int32_t count, int32_t direction);

// Where a tab dragged to (x, y) would go: the index it would stand before and the corner the
// insertion marker starts at; Index -1 outside the bar (width x layout.Height, or height for a
// side bar).
struct TDocBarDrop {
  int32_t Index = -1;
  TPoint Marker;
};
TDocBarDrop DropPositionAt(const TDocBarLayout& layout, int32_t barWidth, int32_t barHeight, int32_t x, int32_t y);

// The index a tab dropped at slot ends at; -1 when the drop changes nothing (its own slot or
// the one right after it).
int32_t DocBarMoveTarget(int32_t from, int32_t slot);

// The caption shown on a tab width pixels wide: text wider than width - 35 loses characters at
// its end until it fits width - 45 and gets "..."; measure gives a text's width in pixels.
std::string FitTabCaption(const std::string& text, int32_t width, const std::function<int32_t(const std::string&)>& measure);

// The rows the user asks for by dragging the bar's edge to distance pixels from its far edge.
int32_t DocBarRowsAtDistance(int32_t distance, int32_t rowHeight);
