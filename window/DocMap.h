#pragma once
// The document map of the side panel without its widget: the active document's outline
// (TDocMapItems, one list per document) laid out in rows, its scroll bars' ranges, what a click,
// a double click, the wheel and the scroll bars do, the drags that move headings with their body
// text (vertically) or promote and demote them (horizontally), the tooltips of entries the map
// cuts off, and the page's commands. The widget hands it mouse records and draws what it says.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "platform/Geometry.h"
#include "window/DocMapItems.h"

class TCompoundFragment;
class TDoc;

// Keys and buttons held with a mouse event.
enum TMapShiftState : uint32_t { mssShift = 1, mssCtrl = 2, mssLeft = 4 };

struct TMapMouse {
  int32_t X = 0;
  int32_t Y = 0;
  uint32_t Shift = 0;
};

enum class TMapCursor { Arrow, Finger, ShiftHor, DragText };

// A scroll bar: shown or not, its range 0 .. Max, page and steps, position and place.
struct TMapBar {
  bool Visible = false;
  int32_t Max = 0;
  int32_t Page = 1;
  int32_t SmallStep = 1;
  int32_t LargeStep = 1;
  int32_t Position = 0;
  TRect Bounds{};
};

// What the map needs of its widget and of the program.
class IDocMapHost {
public:
  virtual ~IDocMapHost() = default;
  // Measures in the map's font at its current size.
  virtual int32_t TextWidth(const WideString& text) = 0;
  virtual int32_t TextHeight() = 0;
  // The width of a vertical scroll bar (the height of a horizontal one).
  virtual int32_t BarSize() = 0;
  virtual void Repaint() = 0;
  virtual void SetCursor(TMapCursor cursor) = 0;
  virtual void CaptureMouse(bool on) = 0;
  // The auto-scroll timer (a tick every 200 ms calls Timer).
  virtual void SetAutoScroll(bool on) = 0;
  // The value hint "Level %d" at a point of the map (client pixels); hidden.
  virtual void ShowValueHint(const WideString& text, int32_t x, int32_t y) = 0;
  virtual void HideValueHint() = 0;
  // The main window refreshes its command states.
  virtual void CommandStatesChanged() = 0;
  // Header and footer editing ends (command 7200).
  virtual void LeaveHeaderFooter(TDoc& doc) = 0;
  // The system's wheel lines (-1: a page a notch).
  virtual int32_t WheelLines() = 0;
};

class TDocMap {
public:
  static constexpr int32_t kIndent = 22;     // pixels per level
  static constexpr int32_t kTextLeft = 18;   // the text of a level-0 entry
  static constexpr int32_t kTopMargin = 5;
  static constexpr int32_t kMinRowHeight = 11;
  static constexpr int32_t kDragKindMove = 0;
  static constexpr int32_t kDragKindLevel = 1;

  explicit TDocMap(IDocMapHost& host);
  ~TDocMap();

  // ---- the document and the layout
  // The client size; the map lays itself out again when it shows a list.
  void SetSize(int32_t width, int32_t height);
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  // Follows the document (nullptr: none): the outline is read again when the headings changed,
  // and the caret's heading becomes the current entry.
  void Refresh(TDoc* doc);
  // The side panel was hidden or the filter changed: the list is taken again at the next refresh.
  void Forget();
  // Row height, current entry, visible list, scroll bars and top line, then a repaint.
  void RecalcMetrics(int32_t entry);

  TDoc* Doc() const { return FDoc; }
  TDocMapItems* Items() const { return FItems; }
  bool HasEntries() const { return FItems && !FItems->Visible.empty(); }
  int32_t RowHeight() const { return FRowHeight; }
  int32_t TopLine() const { return FItems ? FItems->TopLine : 0; }
  int32_t HorizontalScroll() const { return FItems ? FItems->HorizontalScroll : 0; }
  int32_t ContentWidth() const { return FContentWidth; }
  int32_t ListHeight() const { return FListHeight; }
  int32_t RowsPerPage() const;
  const TMapBar& HorizontalBar() const { return FHBar; }
  const TMapBar& VerticalBar() const { return FVBar; }
  // The level an entry is drawn at (its new level during a level drag).
  int32_t DrawnLevel(int32_t entry) const;
  // Where a visible line's text is drawn (client pixels), and the visible line at a point (-1:
  // none).
  TRect TextRect(int32_t line) const;
  int32_t LineAt(int32_t y) const;
  bool OnScrollBar(int32_t x, int32_t y) const;
  // The drop line of a move drag (-1: none) and the drag under way.
  int32_t DropLine() const { return FDropLine; }
  bool Dragging() const { return FDragging; }
  int32_t DragKind() const { return FDragKind; }
  // The band the pointer is held in during a level drag (client x, both included).
  int32_t BandLeft() const { return FBandLeft; }
  int32_t BandRight() const { return FBandRight; }

  // ---- input
  void ScrollBarChange(bool vertical, int32_t position);
  void MouseDown(const TMapMouse& mouse);
  void MouseMove(const TMapMouse& mouse);
  void MouseUp(const TMapMouse& mouse);
  void DoubleClick(const TMapMouse& mouse);
  void CancelMode();
  // The auto-scroll timer's tick.
  void Timer();
  // A wheel turn (120 units a notch, positive upwards); false when the map cannot scroll.
  bool Wheel(int32_t delta, bool shift);
  // The in-place tooltip at a point: the entry's text and where it covers the entry (client
  // pixels) when the map cuts the text off. farFromScreenEdge: the map's left edge lies more than
  // 10 pixels from the screen's.
  bool TooltipAt(int32_t x, int32_t y, bool farFromScreenEdge, WideString& text, TRect& rect) const;

  // ---- commands
  void RunCommand(int32_t command);
  // New levels of the acted-on entries moved by delta; false as soon as one leaves 0 .. filter.
  bool ShiftLevels(int32_t delta);
  bool CanShiftLevels(int32_t delta);
  std::unique_ptr<TCompoundFragment> EntriesFragment(bool withBody) const;
  // The visible entries as text (a tab per level, CR LF between lines) on the clipboard.
  void CopyHeadingsAsText();
  WideString HeadingsAsText() const;

private:
  void UpdateScrollBars();
  void ClickAt(int32_t x, int32_t y, uint32_t shift, bool isDouble);
  void ApplyLevelDrag();
  bool ApplyMoveDrag();
  void EndDrag();
  int32_t TextWidth(int32_t entry) const;
  int32_t LevelFilter() const;

  IDocMapHost& FHost;
  TDoc* FDoc = nullptr;
  TDocMapItems* FItems = nullptr;
  std::map<int32_t, TDocMapItems> FLists;  // by document serial number
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FRowHeight = kMinRowHeight;
  int32_t FContentWidth = 0;
  int32_t FListHeight = 0;
  TMapBar FHBar;
  TMapBar FVBar;
  bool FRefreshing = false;
  bool FLaidOut = false;
  // The press and the drag.
  bool FPressed = false;
  int32_t FPressX = 0;
  int32_t FPressY = 0;
  int32_t FPressLine = -1;
  bool FDragging = false;
  int32_t FDragKind = kDragKindMove;
  int32_t FDropLine = -1;
  int32_t FDelta = 0;
  bool FSameLevel = false;
  int32_t FBandLeft = 0;
  int32_t FBandRight = 0;
  int32_t FAutoScroll = 0;  // -1 up, +1 down, 0 off
  bool FClickSuppressed = false;
  int32_t FWheelRest = 0;
};
