// TDocView: the arrangement of the pages in the window (pages per row, row tops, the pages'
// view rectangles and estimated places of pages not yet made, the extent and the scroll bars) and
// the pages it shows.
#include <algorithm>
#include <cstdlib>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Section.h"
#include "document/layout/Boxes.h"
#include "document/layout/ViewGeometry.h"
#include "document/view/DocView.h"

namespace {

constexpr int32_t kPageGap = 10;
// With white space hidden, pages stand closer and show only a margin around what they hold.
constexpr int32_t kHiddenWhiteSpaceGap = 2;
constexpr int32_t kHiddenWhiteSpaceMargin = 5;
constexpr int32_t kShownMargin = 100;

// The part of a page that the arrangement shows, in view units. A draft view's strip is as tall
// as the text it holds, so that the strips join without gaps. With white space hidden a page
// loses its header and footer and shows a margin around its text (the last page of a complete
// document down to its bottom edge); a page left empty takes no room at all.
int32_t ShownPageHeight(const TDeviceMetrics& metrics, TPage& page, bool draft, bool hideWhiteSpace, bool lastOfComplete) {
  page.ViewTrimmed = draft || hideWhiteSpace;
  page.TrimmedTop = 0;
  if (!page.ViewTrimmed) return metrics.TwipsToDevY(page.Height());
  if (hideWhiteSpace) {
    for (TBox** box : {&page.HeaderBox, &page.FooterBox})
      if (*box) {
        page.RemoveChild(*box);
        *box = nullptr;
      }
  }
  if (page.Children.empty()) {
    page.TrimmedHeight = draft ? 0 : -kHiddenWhiteSpaceGap;
    return page.TrimmedHeight;
  }
  const TBox& first = *page.Children.front();
  const TBox& last = *page.Children.back();
  if (draft) {
    page.TrimmedTop = metrics.TwipsToDevY(first.Rect.Top + first.Insets.Top);
    page.TrimmedHeight = metrics.TwipsToDevY(last.Rect.Bottom - last.Insets.Bottom) - page.TrimmedTop - 1;
  } else {
    const int32_t cut = std::max(0, first.Rect.Top - kShownMargin);
    int32_t bottom = std::min(page.Height(), last.Rect.Bottom + kShownMargin);
    if (lastOfComplete) bottom = page.Height();
    page.TrimmedTop = metrics.TwipsToDevY(cut);
    page.TrimmedHeight = metrics.TwipsToDevY(bottom) - page.TrimmedTop;
  }
  return page.TrimmedHeight;
}

}  // namespace

void TDocView::ArrangePages(int32_t firstChangedPage, const TViewFollow& follow) {
  if (!FDoc || !FWindow) return;
  TDoc& doc = *FDoc;
  TDocWindow& window = *FWindow;
  // The sections' pages may have changed size since the last arrangement.
  UpdateDeviceMetrics();
  if (follow.Bars) window.ArrangeBars();
  // The pages are arranged in the part of the window that shows them (without rulers and bars).
  const TRect area = window.TextArea();
  const int32_t w = area.Width();
  const int32_t h = area.Height();
  const bool draft = doc.ViewMode() != vmPageLayout;
  const int32_t pw = TwipsToDevX(Extent.PageWidth);
  const int32_t ph = TwipsToDevY(Extent.PageHeight);
  const int32_t count = doc.PageCount();
  if (draft || ZoomMode == zmPageWidth || ZoomMode == zmTextWidth || ZoomMode == zmWholePage)
    PagesPerRow = 1;
  else if (ZoomMode == zmTwoPages)
    PagesPerRow = 2;
  else
    PagesPerRow = std::max(1, std::min(count, (w - kPageGap) / std::max(1, pw + kPageGap)));
  int32_t draftWidth = 0;
  if (draft) {
    int32_t offset = 0, width = 0;
    doc.GetDraftLineArea(offset, width);
    draftWidth = TwipsToDevX(2 * offset + width);
  }
  const int32_t previousHeight = Extent.Height;
  Extent.Width = std::max(w, draft ? draftWidth : (pw + kPageGap) * PagesPerRow + kPageGap);

  const bool hideWhiteSpace = !draft && Options().View.HideWhiteSpace && !doc.PrintPreview;
  const int32_t firstSlot = !draft && ZoomMode == zmTwoPages ? 1 : 0;
  const int32_t gap = draft ? 0 : hideWhiteSpace ? kHiddenWhiteSpaceGap : kPageGap;
  const int32_t margin = hideWhiteSpace ? kHiddenWhiteSpaceMargin : kPageGap;
  const int32_t rowStart = draft ? (Extent.Width - draftWidth) / 2
                                 : (Extent.Width - PagesPerRow * (pw + kPageGap) + kPageGap) / 2;
  const TSection* firstSection = doc.SectionAt(0);
  const int32_t estimatedHeight = firstSection ? TwipsToDevY(firstSection->Page.Height) : ph;
  // The rows before the first changed page's row stay when the arrangement goes by the same
  // figures: the pages are laid out again from that row on.
  const TArrangementBasis basis{w, h, pw, ph, estimatedHeight, PagesPerRow, Extent.Width, firstSlot, gap, margin,
                                doc.ViewMode(), hideWhiteSpace};
  const int32_t changedPage = std::min(firstChangedPage, static_cast<int32_t>(PagePlaces.size()));
  const int32_t keptRows = basis == ArrangedBy && changedPage > 0 ? (firstSlot + changedPage) / PagesPerRow : 0;
  const int32_t startIndex = std::max(0, keptRows * PagesPerRow - firstSlot);
  int32_t top = margin;
  if (keptRows > 0 && keptRows < static_cast<int32_t>(RowTops.size()) && startIndex <= changedPage) {
    top = RowTops[static_cast<size_t>(keptRows)];
    RowTops.resize(static_cast<size_t>(keptRows));
    PagePlaces.resize(static_cast<size_t>(startIndex));
  } else {
    RowTops.clear();
    PagePlaces.clear();
  }
  const int32_t firstIndex = static_cast<int32_t>(PagePlaces.size());
  ArrangedBy = basis;
  EstimatedPageRects.clear();
  // The tallest slot of the row; a row whose only page is empty (height -2 with hidden white
  // space) takes up its gap to the next row.
  int32_t rowHeight = 0;
  bool rowHasSlot = false;
  const bool complete = doc.Flag(dfLayoutComplete);
  for (int32_t slot = firstSlot + firstIndex, index = firstIndex;; ++slot, ++index) {
    const bool exists = index < count;
    if (!exists && complete) break;
    const int32_t column = slot % PagesPerRow;
    const bool newRow = column == 0 && slot != firstSlot && index != firstIndex;
    const int32_t slotTop = newRow ? top + rowHeight + gap : top;
    // An estimated page that would pass the earlier extent begins no row of its own.
    if (!exists && slotTop + estimatedHeight + kPageGap > previousHeight) break;
    if (newRow) {
      top = slotTop;
      rowHeight = 0;
      rowHasSlot = false;
    }
    if (column == 0 || slot == firstSlot || index == firstIndex) RowTops.push_back(top);
    TPage* page = doc.PageAt(index);
    const int32_t width = page ? TwipsToDevX(page->Width()) : pw;
    const int32_t height =
        page ? ShownPageHeight(Metrics, *page, draft, hideWhiteSpace, complete && index == count - 1) : estimatedHeight;
    int32_t left = rowStart + column * (pw + kPageGap);
    if (!draft && PagesPerRow == 1 && width < pw && width < w - 20) left = (w - 20 - width) / 2 + kPageGap;
    if (page) {
      page->ViewRect = {left, top, left + width, top + height};
      PagePlaces.push_back({left, top, left + width, top + height, page->ViewTrimmed, page->TrimmedHeight,
                            page->TrimmedTop});
    } else
      EstimatedPageRects.push_back({left, top, left + width, top + height});
    rowHeight = rowHasSlot ? std::max(rowHeight, height) : height;
    rowHasSlot = true;
    if (index > 100000) break;
  }
  Extent.Height = std::max(h, top + rowHeight + margin);
  if (!complete) Extent.Height = std::max(Extent.Height, previousHeight);
  if (!doc.Flag(dfNoArrange)) {
    const int32_t stepY = !draft && (ZoomMode == zmWholePage || ZoomMode == zmTwoPages) ? ph + kPageGap : h * 9 / 10;
    window.SetScrollBars(Extent.Width, Extent.Height, w * 9 / 10, stepY);
    int32_t x = ScrollX, y = ScrollY;
    ClampScrollOrigin(x, y);
    if (x != ScrollX || y != ScrollY) ScrollTo(x, y, follow);
  }
  // The caret's page may have moved: the caret follows it.
  if (follow.Caret && doc.Flag(dfWindowReady)) {
    CalcCaretPoint();
    if (window.HasFocus()) PlaceCaret();
  }
}

void TDocView::PlacePage(TPage& page) const {
  const size_t index = static_cast<size_t>(std::max(page.Index, 0));
  if (index < PagePlaces.size() && FDoc && FDoc->PageAt(page.Index) == &page) {
    const TPagePlace& place = PagePlaces[index];
    page.ViewRect = {place.Left, place.Top, place.Right, place.Bottom};
    page.ViewTrimmed = place.Trimmed;
    page.TrimmedHeight = place.TrimmedHeight;
    page.TrimmedTop = place.TrimmedTop;
  }
  CalcViewRects(page, Metrics);
}

int32_t TDocView::FirstVisiblePage() const {
  if (RowTops.empty()) return 0;
  const auto it = std::upper_bound(RowTops.begin(), RowTops.end(), ScrollY);
  const int32_t row = std::max<int32_t>(0, static_cast<int32_t>(it - RowTops.begin()) - 1);
  int32_t page = row * PagesPerRow;
  if (FDoc->ViewMode() == vmPageLayout && ZoomMode == zmTwoPages) --page;
  return std::max(0, page);
}

int32_t TDocView::LastVisiblePage() const {
  if (RowTops.empty()) return 0;
  const int32_t bottom = ScrollY + (FWindow ? FWindow->ClientHeight() : 0);
  const auto it = std::upper_bound(RowTops.begin(), RowTops.end(), ScrollY);
  int32_t row = std::max<int32_t>(0, static_cast<int32_t>(it - RowTops.begin()) - 1);
  while (row + 1 < static_cast<int32_t>(RowTops.size()) && RowTops[static_cast<size_t>(row + 1)] < bottom) ++row;
  int32_t page = (row + 1) * PagesPerRow - 1;
  if (FDoc->ViewMode() == vmPageLayout && ZoomMode == zmTwoPages) --page;
  return std::max(0, page);
}

int32_t TDocView::MostVisiblePage() const {
  const TDoc& doc = *FDoc;
  const int32_t first = FirstVisiblePage();
  const int32_t last = std::min(LastVisiblePage(), std::max(0, doc.PageCount() - 1));
  const int32_t windowTop = ScrollY;
  const int32_t windowBottom = ScrollY + (FWindow ? FWindow->ClientHeight() : 0);
  int32_t best = first;
  int64_t bestScore = -1;
  for (int32_t i = first; i <= last; ++i) {
    const TPage* page = doc.PageAt(i);
    if (!page) break;
    if (i >= static_cast<int32_t>(PagePlaces.size())) break;
    const TPagePlace& place = PagePlaces[static_cast<size_t>(i)];
    if (place.Bottom - place.Top < 0) continue;  // an empty page the arrangement hides shows nothing
    if (place.Top >= windowTop && place.Bottom <= windowBottom) return i;
    const int64_t score = std::abs(place.Top - windowTop) + std::abs(place.Bottom - windowBottom);
    if (bestScore < 0 || score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

void TDocView::GetPageRect(int32_t index, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const {
  const TDoc& doc = *FDoc;
  if (doc.PageAt(index)) {
    if (index < static_cast<int32_t>(PagePlaces.size())) {
      const TPagePlace& place = PagePlaces[static_cast<size_t>(index)];
      left = place.Left;
      top = place.Top;
      right = place.Right;
      bottom = place.Bottom;
    } else {
      left = top = right = bottom = 0;  // made since the last arrangement
    }
    return;
  }
  left = top = right = bottom = 0;
  if (EstimatedPageRects.empty()) return;
  const size_t k = std::min(EstimatedPageRects.size() - 1, static_cast<size_t>(std::max(0, index - doc.PageCount())));
  left = EstimatedPageRects[k][0];
  top = EstimatedPageRects[k][1];
  right = EstimatedPageRects[k][2];
  bottom = EstimatedPageRects[k][3];
}
