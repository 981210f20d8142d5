#pragma once
// TRuler: the horizontal ruler above a document window's text and the vertical one at its left,
// without their widget. A ruler keeps a snapshot of what it shows (the caret paragraph's indents
// and tab stops, the page's margins, the section's columns, the gaps of the caret's table row, the
// zoom and scroll) and paints only when a fresh snapshot differs from the painted one. Geometry,
// scale and hit testing are computed from the snapshot alone, in ruler pixels.
#include <array>
#include <cstdint>
#include <string>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/ParFormat.h"
#include "document/Section.h"
#include "platform/Geometry.h"

class TCanvas;
class TDoc;
class TDocView;
class TField;
struct TDeviceMetrics;

inline constexpr int kRulerGapSlots = 64;
// Design pixels of a ruler's thickness; the tab selector is the square of this size.
inline constexpr int32_t kRulerSize = 24;

// The tab kind a click on a ruler adds (0 left .. 4 bar), shared by every ruler.
extern int32_t RulerTabKind;

// One gap between the cells of the caret's table row, in twips from the caret column's left
// edge; an undefined start ends the list.
struct TRulerGap {
  int32_t Start = kUndefined;
  int32_t End = kUndefined;
};

struct TRulerSnapshot {
  TParFormat Current{};         // the selection's common paragraph format (undefined: differs)
  TParFormat Caret{};           // the caret paragraph's format
  TPageParams Page{};           // of the caret's section; left and right exchanged on a mirrored odd page
  int32_t PageIndex = 0;        // the caret's page
  TRect PageRect;               // the caret page's view rectangle
  int32_t Zoom = 0;
  int32_t ScrollX = 0;
  int32_t ScrollY = 0;
  TRect TextArea;               // the text area in ruler coordinates
  int32_t Unit = 0;             // measurement unit
  int32_t DefaultTabWidth = 0;
  bool Preview = false;
  bool HideWhiteSpace = false;
  int32_t ViewMode = 0;         // 0 page layout, 1 draft, 2 draft wrapped to the window
  int32_t DraftOffset = 0;      // twips, the draft views' left offset
  int32_t DraftWidth = 0;       // twips, the draft line width
  TSectFormat Section{};
  int32_t Column = -1;          // the caret line's column; -1 while a header or footer is edited
  const TField* Edited = nullptr;  // the header or footer being edited
  bool EditingHeader = false;
  bool EditingFooter = false;
  int32_t ZoneHeight = 0;       // the edited header's or footer's content height
  bool MarkersHidden = false;   // the caret stands at a table row-end mark
  std::array<TRulerGap, kRulerGapSlots> Gaps{};
  int32_t CellLeft = 0;
  int32_t CellRight = 0;
};

// The fields each orientation shows: horizontal rulers compare formats, widths, columns and
// gaps, vertical ones heights, margins and the edited header or footer.
bool RulerSnapshotEquals(const TRulerSnapshot& a, const TRulerSnapshot& b, bool vertical);

// The snapshot of the document's caret as its window shows it; textArea is the window's text
// area in the ruler's coordinates.
TRulerSnapshot TakeRulerSnapshot(TDoc& doc, const TDocView& view, const TRect& textArea);

// Pixels along a ruler for the snapshot's zoom (96 dots an inch).
int32_t RulerPixels(const TRulerSnapshot& snapshot, int32_t twips);
int32_t RulerTwips(const TRulerSnapshot& snapshot, int32_t pixels);

struct TRulerScale {
  int32_t LabelStep = 0;        // hundredths of the unit
  int32_t LabelPixels = 0;
  int32_t Subdivisions = 0;
  int32_t SubdivisionPixels = 0;
};

// The label step doubles until labels stand at least the unit's distance apart; subdivisions are
// reduced (4 and 6 to 2, 8 to 4, others halved) while they would stand closer than allowed.
TRulerScale ComputeRulerScale(int32_t unit, const TRulerSnapshot& snapshot);

// In ruler pixels. For the vertical ruler FirstMargin is the top margin area and SecondMargin
// the bottom one.
struct TRulerGeometry {
  TRect Band;
  TRect FirstMargin;
  TRect SecondMargin;
  TRect Core;
  TRect CoreStrip;
  TRect TabDrop;
};

TRulerGeometry ComputeRulerGeometry(const TRulerSnapshot& snapshot, bool vertical, int32_t thickness);

// Hit kinds.
enum TRulerHitKind : int32_t {
  rhNone = 0, rhTabSelector = 1, rhLeftMargin = 2, rhLeftMarginGrip = 3, rhCore = 4, rhRightMarginGrip = 5,
  rhRightMargin = 6, rhFirstIndent = 7, rhLeftIndent = 8, rhLeftIndentBox = 9, rhRightIndent = 10, rhTab = 11,
  rhCoreStrip = 12, rhTopMargin = 13, rhTopMarginGrip = 14, rhBottomMargin = 15, rhBottomMarginGrip = 16,
  rhColumnGap = 17, rhColumnLeftEdge = 18, rhColumnGrip = 19, rhColumnRightEdge = 20, rhCellGap = 21,
};

struct TRulerHit {
  int32_t Kind = rhNone;
  int32_t Grab = 0;           // pointer less the element's anchor, pixels
  int32_t Column = -1;        // column gaps: the gap's left column
  int32_t Tab = kUndefined;   // tab marks: the stop's index
};

// What a ruler shows beyond its own area while a drag runs, and the sounds it plays; its widget
// answers for it.
class IRulerFeedback {
public:
  virtual ~IRulerFeedback() = default;
  // Inverts the guide line across the document window at a position along the ruler (ruler
  // pixels): a vertical line for the horizontal ruler, a horizontal one for the vertical ruler;
  // inverted twice it is gone. Dense lines invert three pixels of every eight, sparse ones one.
  virtual void InvertGuideLine(int32_t position, bool sparse) = 0;
  // The value hint window with its top-left corner at a point in ruler coordinates, showing the
  // text; HideValueHint takes it away.
  virtual void ShowValueHint(const std::string& text, TPoint at) = 0;
  virtual void HideValueHint() = 0;
  virtual void PlaySound(int32_t event) = 0;
};

// The ruler's event sounds.
inline constexpr int32_t kSoundRulerSelector = 11000;
inline constexpr int32_t kSoundRulerResize = 11020;
inline constexpr int32_t kSoundRulerIndent = 11040;
inline constexpr int32_t kSoundRulerPlaceTab = 11060;
inline constexpr int32_t kSoundRulerDragTab = 11080;
// The Tabs dialog's command, which takes the stop to select first.
inline constexpr int32_t kRulerTabsCommand = 209100;

class TRuler {
public:
  TRuler(bool vertical, IRulerFeedback& feedback) : FVertical(vertical), FFeedback(&feedback) {}

  bool Vertical() const { return FVertical; }
  const TRulerSnapshot& Snapshot() const { return FSnapshot; }
  bool Painted() const { return FPainted; }

  // Takes the fresh snapshot when it differs from the current one (or none was painted yet);
  // true when the ruler must be painted again.
  bool Update(const TRulerSnapshot& fresh);
  // Forgets the snapshot, so that the next update paints whatever it finds.
  void Clear();

  // Paints the current snapshot on a canvas of the ruler's size.
  void Paint(TCanvas& canvas, int32_t width, int32_t height);

  TRulerHit HitTest(TPoint point) const;
  // The caret column: its left offset in pixels, the pixels from its right edge to the text
  // zone's right edge, and its width in twips.
  void GetColumnExtent(int32_t& leftPx, int32_t& rightGapPx, int32_t& widthTwips) const;

  // A press of the left button: the selector switches the kind a click adds; a click on the
  // text zone adds a stop there (edit action 6). True when the ruler changed what it shows.
  bool LButtonDown(TDoc& doc, TPoint point);
  // The tooltip at the point (empty: none); mirror margins name the inside and outside margins.
  std::string HintText(TPoint point) const;
  // The command a double click at the point runs (0: none, the selector switches again); the
  // Tabs dialog's command takes the index of the stop under the point (HitTest).
  int32_t DoubleClickCommand(TPoint point) const;
  // The pointer's cursor over the point while no drag runs (window/DocFormCursors.h numbers).
  int32_t CursorAt(TPoint point) const;
  // The pointer over the ruler, no button down: over the text zone the new-tab preview shows
  // where a click would add a stop (none over a stop, at 0 or beyond the column). HoverEnd: the
  // pointer left. True when the preview changed.
  bool Hover(TPoint point);
  bool HoverEnd();
  bool PreviewShown() const { return FPreviewShown; }
  int32_t PreviewPosition() const { return FPreview; }

  // A margin grip, an indent marker, a tab stop or a column gap dragged: the press on it starts
  // the drag (LButtonDown true), each move places it (snapped to the unit's grid unless Alt is
  // held; a stop never onto another one, and off the ruler it is to be deleted; margins keep 180
  // twips of text, header and footer distances 40 % of the page at most; columns keep 720 twips
  // and a gap four fifths of its neighbour at most), the release applies it in one undoable edit.
  // While a drag runs the guide line and the value hint follow it.
  bool Dragging() const { return FDragKind != 0; }
  // 1 margin, 2 indent, 3 tab stop, 4 column spacing, 5 column width.
  int32_t DragKind() const { return FDragKind; }
  void MouseMove(TPoint point, bool altDown);
  void LButtonUp(TDoc& doc);
  // Ends a drag without applying it: the guide line and the value hint go.
  void CancelDrag();
  // The view under the ruler scrolls while a drag runs (the pointer beyond the ruler's end): the
  // guide lines leave the window's surface before it moves (BeforeViewScroll); afterwards the
  // scale follows the view and the guide line and the value show again, the drag going on.
  void BeforeViewScroll();
  void ViewScrolled(int32_t scrollX, int32_t scrollY);
  // Where the text zone begins and ends along the ruler (pixels); on the vertical ruler the edges
  // of the top and bottom margins.
  void CoreEdges(int32_t& first, int32_t& last) const;

private:
  TRulerGeometry Geometry() const { return ComputeRulerGeometry(FSnapshot, FVertical, FThickness); }
  // The indent values shown: the common ones, else the caret paragraph's.
  int32_t ShownIndent(int slot) const;
  bool IndentsMixed() const;
  void PaintHorizontal(TCanvas& canvas, const TRulerGeometry& g);
  void PaintVertical(TCanvas& canvas, const TRulerGeometry& g);
  void PaintScale(TCanvas& canvas, const TRulerGeometry& g);
  // The margin drag's slot of the ruler's page parameters, and its greatest value.
  int32_t& MarginSlot();
  int32_t MarginLimit() const;
  void StartMarginDrag(const TRulerHit& hit);
  void MarginStep(TPoint point, bool altDown);
  void ApplyMargin(TDoc& doc);
  void StartColumnDrag(const TRulerHit& hit);
  void ColumnStep(TPoint point, bool altDown);
  void ApplyColumns(TDoc& doc);
  // The guide line and value hint at a position along the ruler (pixels), and where the current
  // drag puts them.
  void ShowDragFeedback(int32_t position);
  void HideGuideLines();
  int32_t DragFeedbackPosition() const;
  std::string DragValueText() const;

  bool FVertical;
  IRulerFeedback* FFeedback;
  bool FPainted = false;
  // The drag: 1 a margin, 2 indents, 3 a tab stop, 4 a column gap's spacing, 5 column widths;
  // which marker, where it was grabbed, the format at the press and as dragged; the stop
  // dragged, where it is now and whether it is dragged off.
  int32_t FDragKind = 0;
  int32_t FIndentKind = 0;
  int32_t FGrab = 0;
  TParFormat FPressFormat{};
  TParFormat FDragged{};
  int32_t FMarginKind = 0;     // 0 left, 1 right, 2 top, 3 bottom
  int32_t FMarginStart = 0;    // twips at the press
  int32_t FMarginOffset = 0;   // the margin's pixels at the press
  // The column gap dragged: its left column, whether its right edge is dragged, the widths and
  // spacing at the press and as dragged.
  int32_t FGapColumn = 0;
  bool FGapRightEdge = false;
  int32_t FPressWidth = 0, FPressSpacing = 0, FPressNextWidth = 0;
  int32_t FSpacing = 0, FWidth = 0, FNextWidth = 0;
  // The guide line drawn (position along the ruler, and the column-width drag's two sparse
  // edges) and the value text shown.
  bool FGuideShown = false;
  int32_t FGuide = kUndefined;
  int32_t FGuideExtra[2] = {kUndefined, kUndefined};
  std::string FShownText;
  // The new-tab preview: shown, and its position (twips from the column's left edge).
  bool FPreviewShown = false;
  int32_t FPreview = 0;
  int32_t FTabIndex = -1;
  int32_t FTabCurrent = 0;
  bool FTabRemoved = false;
  int32_t FThickness = kRulerSize;
  TRulerSnapshot FSnapshot{};
  std::array<TRect, kRulerGapSlots> FGapRects{};
};

// The ruler fonts and marker pictures, made on first use and freed here at shut-down.
void ReleaseRulerResources();

// The shape of a tab mark of a kind: width, height and the offset of its position's pixel.
struct TTabMarkShape {
  int32_t Width, Height, Anchor;
};
TTabMarkShape TabMarkShape(int32_t kind);
// Draws a tab mark with its top-left corner at (x, y).
void DrawTabMark(TCanvas& canvas, int32_t kind, int32_t x, int32_t y, TColor color);
