#pragma once
// TDocView: one view of a document. It keeps what the view shows and how: the zoom and its zoom
// mode, device metrics at that zoom, the scroll origin, the arrangement of the pages in the
// window, the caret's geometry, the region to repaint, the table handles and the print-preview
// hand-over; and it shows them in its window, which it does not own. The document's layout (its
// pages, in twips) is the same for every view of one device; each view arranges, places and
// paints it at its own zoom, so two views of one document do not disturb each other.
//
// Whoever opens a document makes the view after the document, then the window that shows it
// (document/view/DocWindowFactory.h), and frees the view before the document; the view attaches
// itself to the document so that pagination and repaints reach it.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "document/Caret.h"
#include "document/CharFormat.h"
#include "document/DeviceUnits.h"
#include "document/DocViewLink.h"
#include "document/paint/TableHandles.h"
#include "platform/Geometry.h"
#include "platform/Region.h"

class TCompoundFragment;
class TDoc;
class TDocWindow;
class TLine;
class TPage;
class TTableBox;
struct TDocRange;

// The document's size as the view arranges it: the widest page and text area at the view's
// device (unzoomed units) and the arranged extent (zoomed units).
struct TDocExtent {
  int32_t PageWidth = 0;       // twips, the widest page
  int32_t PageHeight = 0;      // twips, the tallest page
  int32_t TextWidth = 0;       // twips, the widest text area
  int32_t DevPageWidth = 0;    // unzoomed device units
  int32_t DevPageHeight = 0;
  int32_t DevTextWidth = 0;
  int32_t Width = 0;           // zoomed device units, set by page arrangement
  int32_t Height = 0;
};

// A point of the document that keeps its place in the window while the zoom changes: the point
// of the text area (relative to its top left) and the page point under it (a page index and a
// point relative to that page's top left, view units at the zoom before the change).
struct TZoomAnchor {
  TPoint TextAreaPoint;
  int32_t Page = 0;
  TPoint PagePoint;
};

class TDocView final : public TDocViewLink {
public:
  // A view of the document at its device metrics' resolution, or at the resolution of the screen
  // of the window that will show it. Its zoom starts from the view the document's file recorded.
  // Until it is shown in a window it arranges and places nothing.
  explicit TDocView(TDoc& doc);
  TDocView(TDoc& doc, int32_t resolution);
  ~TDocView() override;
  TDocView(const TDocView&) = delete;
  TDocView& operator=(const TDocView&) = delete;

  TDoc& Doc() const { return *FDoc; }
  TDocWindow* Window() const { return FWindow; }
  // The window that shows the view from now on (the window is handed the view after it was
  // made); the view does not own it.
  void SetWindow(TDocWindow* window) { FWindow = window; }
  void ActivateWindow();

  // ---- zoom and device metrics

  int32_t ZoomPercent = 100;
  int32_t ZoomMode = 0;
  int32_t SavedZoomPercent = 100;  // kept while print preview shows the document
  int32_t SavedZoomMode = 0;
  TDeviceMetrics Metrics;
  TDocExtent Extent;

  int32_t TwipsToDevX(int32_t twips) const { return Metrics.TwipsToDevX(twips); }
  int32_t TwipsToDevY(int32_t twips) const { return Metrics.TwipsToDevY(twips); }
  int32_t TwipsToDev(int32_t twips) const { return Metrics.TwipsToDev(twips); }
  int32_t DevToTwips(int32_t units) const { return Metrics.DevToTwips(units); }
  int32_t DevXToTwips(int32_t units) const { return Metrics.DevXToTwips(units); }
  int32_t ApplyZoom(int32_t value) const { return ApplyZoomPercent(value, ZoomPercent); }
  int32_t ApplyDeviceZoom(int32_t value) const { return Metrics.ApplyDeviceZoom(value); }
  int32_t ZoomedFontHeight(int32_t halfPoints) const { return Metrics.ZoomedFontHeight(halfPoints); }

  // The extent's page figures from the document's sections at the view's metrics.
  void UpdateDeviceMetrics();
  // The zoom for the zoom mode from the window and the extent, 10 to 500. A fitting zoom has the
  // window arrange its bars first when the caller lets it.
  int32_t CalcZoom(const TViewFollow& follow = TViewFollow{});
  // Changes the zoom and recomputes the device metrics; with a window the pages are arranged
  // again, the view position kept and the window repainted. With an anchor the anchor's document
  // point stays under its window point; without one the visible part keeps its place relative to
  // the caret's page (scaled to the new zoom). The arrangement and scrolling follow as the caller
  // asks.
  void SetZoom(int32_t percent, const TZoomAnchor* anchor = nullptr, const TViewFollow& follow = TViewFollow{});
  void ChangeZoom(int32_t percent, const TViewFollow& follow = TViewFollow{});
  void SetZoomRecord(int32_t percent, int32_t mode);
  // Stores the zoom mode and applies the zoom it gives when the mode or the zoom changed.
  void SetZoomMode(int32_t mode);
  // Print preview's zoom hand-over.
  void SaveZoom(const TViewFollow& follow = TViewFollow{});
  void RestoreZoom(const TViewFollow& follow = TViewFollow{});

  // ---- view mode and print preview

  void SetViewMode(int32_t mode);
  void SetPreviewMode(bool on);
  // The view before print preview began.
  int32_t PreviewSavedViewMode = 0;
  int32_t PreviewSavedScrollX = 0;
  int32_t PreviewSavedScrollY = 0;

  // ---- scrolling

  int32_t ScrollX = 0;
  int32_t ScrollY = 0;
  // The vertical distance the partner of a side-by-side pair keeps from this view.
  int32_t SyncScrollOffset = 0;
  // The window marks the view for each mouse-wheel step (synchronised scrolling follows it).
  bool WheelScrolling = false;

  void ClampScrollOrigin(int32_t& x, int32_t& y) const;
  // Scrolls to an origin (clamped); small moves scroll the window's pixels. A caller that repaints
  // afterwards asks for no repaint: the origin is only noted. The window's caret is placed when
  // the caller lets it follow and the window is ready.
  void ScrollTo(int32_t x, int32_t y, const TViewFollow& follow = TViewFollow{});
  void ScrollToX(int32_t x, const TViewFollow& follow = TViewFollow{});
  void ScrollToY(int32_t y, const TViewFollow& follow = TViewFollow{});
  // The origin that brings a rectangle (view units) into the window; mode 1 and 2 keep it at
  // half or a twentieth of the window's height, mode 3 moves a fifth further sideways.
  void ScrollOriginForRect(const TRect& rect, int32_t mode, int32_t& x, int32_t& y) const;

  // ---- page arrangement

  // Pages per row, row tops, page view rects, extent and scroll bars. Nothing without a window.
  // With the index of the first page that changed, the places of the rows before its row stay
  // when nothing else of the arrangement changed (the window, the zoom, the page sizes). The bars,
  // the scrolling and the caret follow as the caller asks.
  void ArrangePages(int32_t firstChangedPage = 0, const TViewFollow& follow = TViewFollow{});
  // In the view that wraps lines to the window: when the window's width in twips changed (a new
  // window size or zoom), every paragraph wraps again and the pages are rebuilt up to the caret.
  void RewrapToWindow(const TViewFollow& follow = TViewFollow{});
  int32_t FirstVisiblePage() const;
  int32_t LastVisiblePage() const override;
  int32_t MostVisiblePage() const;
  // The view rectangle of a page: of the page when it exists, else from the arrangement.
  void GetPageRect(int32_t index, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const;
  int32_t PagesPerRow = 1;
  std::vector<int32_t> RowTops;  // view units, one per row
  // Estimated view rectangles (left, top, right, bottom) of slots beyond the existing pages.
  std::vector<std::array<int32_t, 4>> EstimatedPageRects;
  // Where this view's arrangement put each existing page (view units) and the part of it shown.
  struct TPagePlace {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Trimmed = false;
    int32_t TrimmedHeight = 0;
    int32_t TrimmedTop = 0;
  };
  std::vector<TPagePlace> PagePlaces;
  // What the last arrangement went by; an arrangement by the same figures keeps the earlier rows.
  struct TArrangementBasis {
    int32_t Width = -1, Height = -1, PageWidth = 0, PageHeight = 0, EstimatedHeight = 0, PagesPerRow = 0;
    int32_t ExtentWidth = 0, FirstSlot = 0, Gap = 0, Margin = 0, ViewMode = -1;
    bool HideWhiteSpace = false;
    bool operator==(const TArrangementBasis&) const = default;
  };
  TArrangementBasis ArrangedBy;
  // The pages are shared by every view of the document: each use of a page's view geometry
  // first puts this view's place on it and computes its box tree's view rectangles at this
  // view's metrics, so that views at other zooms or arrangements do not see each other's.
  void PlacePage(TPage& page) const;

  // ---- painting

  // The window's region to repaint (view coordinates of the window); none: the text area.
  std::optional<TRegion> UpdateRegion;
  // Lays every paragraph and page out again, places the caret again and repaints, as far as the
  // caller asks.
  void RelayoutAll(const TViewFollow& follow = TViewFollow{});
  void Repaint() override;
  // Composes the visible pages in the off-screen bitmap and copies the update region (the whole
  // text area when there is none) to the window. With a fragment (the ranges whose display
  // changed) only the lines near them are painted and only their bands are copied; the editing
  // side passes one after an edit or a change of the selection. A caret hidden for the paint shows
  // again afterwards when the caller lets the caret follow and the window is ready.
  void Paint(const TCompoundFragment* fragment = nullptr, const TViewFollow& follow = TViewFollow{});

  // ---- the caret

  // Its geometry in view units, its shape and the metrics and attributes of its font.
  int32_t CaretX = 0;
  int32_t CaretY = 0;
  TCaretShape CaretShape;
  TCaretMetrics CaretMetrics;
  TCharFormat CaretAttrs{};

  // Makes the caret's shape from the caret attributes' font at the zoom.
  void UpdateCaretShape();
  // The caret's place (view units of the arranged document) from its line and box; false while
  // the caret's line is not placed.
  bool CalcCaretPoint();
  // Some line of the range on the visible pages lies (shrunk a little at every side) in the
  // window. The visible pages not laid out yet are paginated, the views following as asked.
  bool IsRangeVisible(const TDocRange& range, const TViewFollow& follow = TViewFollow{});
  // The window's caret takes the caret's shape.
  void CreateCaret();
  void GetCaretArea(TRect& rect) const;
  bool IsCaretVisible() const;
  // Places the window's caret at the caret point.
  void PlaceCaret();
  void ScrollCaretIntoView(int32_t mode, const TViewFollow& follow = TViewFollow{});
  // Brings into view the 50-unit square whose lower-right corner lies the given twips from the
  // origin of the box holding the line of the position. False when that line is not laid out.
  bool ScrollPointIntoView(const TDocPos& line, int32_t twipsX, int32_t twipsY,
                           const TViewFollow& follow = TViewFollow{});
  // The caret position's line of the caret paragraph; nullptr without lines.
  TLine* CaretLine() const;
  // The width (view units) of the list label shown before the caret when the caret stands at the
  // first character of a paragraph whose first line shows one; 0 otherwise.
  int32_t ListLabelWidthAtCaret() const;

  // ---- table handles

  // The table box whose handles are shown (the one the mouse last pointed at); the box clears it
  // when it is freed, so it never dangles across a repagination.
  TTableBox* CurrentTableBox() const { return FCurrentTableBox; }
  void SetCurrentTableBox(TTableBox* box);
  // The insertion handle shown with the current table box. A row record it names stays alive
  // while it is set: deleting that row clears the handle.
  const TInsertionHandle& InsertionHandle() const { return FInsertionHandle; }
  void SetInsertionHandle(const TInsertionHandle& handle) { FInsertionHandle = handle; }

  // ---- what the document tells its views

  void PagesChanged(int32_t firstPage, const TViewFollow& follow) override { ArrangePages(firstPage, follow); }
  void TableBoxFreed(const TTableBox* box) override;
  void TableRowDeleted(const TTableRow* row) override;
  int32_t ViewZoomPercent() const override { return ZoomPercent; }
  int32_t DeviceScalePercent() const override { return Metrics.Zoom; }
  bool WindowWrapWidth(int32_t& width) const override;
  void DocumentFreed() override { FDoc = nullptr; }

private:
  // The view position after a zoom change: the anchor's place, the caret page's top, the noted
  // origin scaled, or on the first display the caret page's text area centred.
  void RestoreViewPosition(const TZoomAnchor* anchor, int32_t page, TPoint noted, bool pageTop, bool firstDisplay);

  TDoc* FDoc;
  TDocWindow* FWindow;
  TTableBox* FCurrentTableBox = nullptr;
  TInsertionHandle FInsertionHandle;
};

// The first view of the document, the one its window shows and the caret and edits act in;
// nullptr for a document no view shows.
TDocView* FirstView(const TDoc& doc);
// Every view of the document, in the order they attached.
std::vector<TDocView*> DocViews(const TDoc& doc);
