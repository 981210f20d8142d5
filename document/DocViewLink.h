#pragma once
// What a document and its layout tell the views that show it. A view (document/view/DocView.h)
// attaches itself to its document when it is made and detaches when it goes; the document holds
// no view state of its own, it only knows whom to tell. A windowless document has no views.
#include <cstdint>

class TTableBox;
class TTableRow;

// How far the views follow one layout run. A run whose caret is placed again when it ends (an
// edit's after-work, a position being located), or that sets a document or a view mode up, asks
// for less; the view operations it reaches (arranging the pages, scrolling, placing the caret)
// take the same answer.
struct TViewFollow {
  // The window's caret follows its line, and the commands learn that their state may have changed.
  bool Caret = true;
  // The window is repainted, scrolled by its pixels and its rulers refreshed.
  bool Repaint = true;
  // The window arranges its scroll bars, and a fitting zoom (whole page, two pages) is computed
  // again.
  bool Bars = true;
  // A caret placed by the work is scrolled into view (a caller that scrolls the view itself, or
  // places the caret where the mouse points, keeps the view still).
  bool ScrollCaret = true;
};

class TDocViewLink {
public:
  virtual ~TDocViewLink();

  // Pagination made or dropped the pages from firstPage on (the earlier ones are as they were):
  // the view arranges them again, as far as the run asks it to follow.
  virtual void PagesChanged(int32_t firstPage, const TViewFollow& follow) = 0;
  // The last page the view shows; pagination runs a few pages beyond the furthest of them.
  virtual int32_t LastVisiblePage() const = 0;
  // The document's look changed (spelling marks, say): the view repaints.
  virtual void Repaint() = 0;
  // A table box of the layout goes away: a view that shows its handles forgets it.
  virtual void TableBoxFreed(const TTableBox* box) = 0;
  // A table row record is freed: a view whose insertion handle names it drops the handle.
  virtual void TableRowDeleted(const TTableRow* row) = 0;
  // The zoom the view shows the document at, and the zoom of the device metrics it paints with;
  // line formatting measures the lines' screen positions at them.
  virtual int32_t ViewZoomPercent() const = 0;
  virtual int32_t DeviceScalePercent() const = 0;
  // The draft view that wraps to the window: the line width (twips) the window gives; false
  // when the view has no window.
  virtual bool WindowWrapWidth(int32_t& width) const = 0;
  // The document is freed while the view still shows it: the view lets go of it.
  virtual void DocumentFreed() = 0;
};
