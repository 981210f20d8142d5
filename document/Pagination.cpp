// TDoc: pagination and page arrangement.
#include <algorithm>

#include "document/Boxes.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/DocObject.h"
#include "document/Section.h"
#include "document/TableRow.h"

TPage* TDoc::PageAt(int32_t index) const {
  return index >= 0 && index < PageCount() ? Pages[static_cast<size_t>(index)].get() : nullptr;
}

void TDoc::FreePagesFrom(int32_t index) {
  // A negative index clamps to 0 and frees every page; one past the end frees nothing, yet the
  // layout still counts as incomplete afterwards.
  index = std::clamp(index, 0, PageCount());
  // Later pages go first: nothing on an earlier page refers to a later one.
  while (PageCount() > index) Pages.pop_back();
  SetFlag(dfLayoutComplete, false);
}

void TDoc::GetDraftLineArea(int32_t& offset, int32_t& width) {
  // The area is worked out once and then served from the cache, so a new zoom, window width or
  // page setup shows only after dfDraftAreaCached is cleared.
  if (!Flag(dfDraftAreaCached)) {
    const int32_t newOffset = DevToTwips(MulDiv(28, Metrics.Resolution, 96));
    int32_t newWidth = 0;
    if (ViewMode() == vmDraft2 && Window()) {
      const int32_t zoom = std::max(ZoomPercent, 1);
      // A client width of 800 at 200 percent zoom counts as 400 device units, from which the
      // offset is taken on both sides.
      newWidth = DevToTwips(MulDiv(Window()->ClientWidth(), 100, zoom)) - 2 * newOffset;
    } else {
      // Without a window to fit, the widest section text area, table row or object not fitted to
      // the page decides.
      for (int32_t i = 0; i < SectionCount(); ++i) {
        const TPageParams& page = SectionAt(i)->Page;
        newWidth = std::max(newWidth, page.Width - page.Left - page.Right);
      }
      for (const auto& row : FTableRows) {
        const int32_t cells = row->UsedCells();
        if (cells > 0 && row->Cells[cells - 1].RightBoundary != kUndefined)
          newWidth = std::max(newWidth, row->Cells[cells - 1].RightBoundary - row->LeftEdge);
      }
      for (int32_t i = 0; i < ObjectCount(); ++i) {
        const TDocObject* object = ObjectAt(i);
        if (object && !object->FitToPage) newWidth = std::max(newWidth, MulDiv(object->Width, object->HScale, 100));
      }
    }
    newWidth = std::max(newWidth, 180);
    // Compared before the old values are overwritten, so the flag reports a real change only.
    if (newOffset != DraftOffset || newWidth != DraftWidth) SetFlag(dfDraftAreaChanged, true);
    DraftOffset = newOffset;
    DraftWidth = newWidth;
    SetFlag(dfDraftAreaCached, true);
  }
  offset = DraftOffset;
  width = DraftWidth;
}
