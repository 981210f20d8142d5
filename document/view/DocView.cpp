// TDocView: the view's zoom and device metrics, scrolling (the window's pixels moved or
// repainted, synchronised scrolling), print preview, the table handles and what the document
// tells its views.
#include "document/view/DocView.h"

#include <algorithm>
#include <cstdlib>

#include "core/Options.h"
#include "core/SystemRoutines.h"
#include "document/Doc.h"
#include "document/DeviceUnits.h"
#include "document/DocHost.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "document/layout/Boxes.h"

namespace {

// A partner scrolled along does not scroll its own partner back.
bool gSyncScrolling = false;

}  // namespace

TDocView::TDocView(TDoc& doc) : TDocView(doc, doc.Metrics.Resolution) {}

TDocView::TDocView(TDoc& doc, int32_t resolution) : FDoc(&doc), FWindow(nullptr) {
  ZoomPercent = std::clamp(doc.SavedView.Scale, 10, 500);
  ZoomMode = doc.SavedView.Fit;
  Metrics.Prepare(100, resolution > 0 ? resolution : doc.Metrics.Resolution);
  UpdateDeviceMetrics();
  doc.AttachView(*this);
}

TDocView::~TDocView() {
  if (FDoc) FDoc->DetachView(*this);
}

TDocView* FirstView(const TDoc& doc) {
  for (TDocViewLink* link : doc.Views())
    if (auto* view = dynamic_cast<TDocView*>(link)) return view;
  return nullptr;
}

std::vector<TDocView*> DocViews(const TDoc& doc) {
  std::vector<TDocView*> views;
  for (TDocViewLink* link : doc.Views())
    if (auto* view = dynamic_cast<TDocView*>(link)) views.push_back(view);
  return views;
}

void TDocView::ActivateWindow() {
  if (FWindow) FWindow->Activate();
}

// ---- device metrics and zoom ------------------------------------------------------------------

void TDocView::UpdateDeviceMetrics() {
  FDoc->UpdatePageTextWidths();
  const TPageExtent pages = FDoc->GetPageExtent();
  Extent.PageWidth = pages.PageWidth;
  Extent.PageHeight = pages.PageHeight;
  Extent.TextWidth = pages.TextWidth;
  Extent.DevPageWidth = TwipsToDev(Extent.PageWidth);
  Extent.DevPageHeight = TwipsToDev(Extent.PageHeight);
  Extent.DevTextWidth = TwipsToDev(Extent.TextWidth);
}

int32_t TDocView::CalcZoom(const TViewFollow& follow) {
  int32_t zoom = ZoomPercent;
  if (FWindow) {
    if (FDoc->ViewMode() == vmPageLayout && (ZoomMode == zmWholePage || ZoomMode == zmTwoPages) && follow.Bars)
      FWindow->ArrangeBars();
    // Pages are fitted to the part of the window that shows them: the rulers and the scroll
    // bars take the rest.
    const TRect area = FWindow->TextArea();
    const int32_t w = area.Width();
    const int32_t h = area.Height();
    const int32_t pageWidth = Extent.DevPageWidth;
    const int32_t pageHeight = Extent.DevPageHeight;
    const int32_t textWidth = Extent.DevTextWidth;
    auto fitHeight = [&](int32_t z) {
      if (pageHeight > 0 && static_cast<int64_t>(pageHeight) * z / 100 > h - 20) z = (h - 20) * 100 / pageHeight;
      FDoc->SetFlag(dfScrollToPageTop, true);
      return z;
    };
    if (FDoc->ViewMode() == vmPageLayout) {
      switch (ZoomMode) {
        case zmPageWidth:
          if (pageWidth > 0) zoom = (w - 20) * 100 / pageWidth;
          break;
        case zmTextWidth:
          if (textWidth > 0) zoom = MulDiv(w - 40, 100, textWidth);
          break;
        case zmWholePage:
          if (pageWidth > 0) zoom = fitHeight((w - 20) * 100 / pageWidth);
          break;
        case zmTwoPages:
          if (pageWidth > 0) zoom = fitHeight((w - 33) * 100 / (2 * pageWidth));
          break;
        default: break;
      }
    } else if (FDoc->ViewMode() == vmDraft1 && ZoomMode == zmTextWidth && textWidth > 0) {
      zoom = MulDiv(w - MulDiv(57, Metrics.Resolution, 96), 100, textWidth);
    }
  }
  return std::clamp(zoom, 10, 500);
}

void TDocView::ClampScrollOrigin(int32_t& x, int32_t& y) const {
  if (FDoc->Flag(dfNoScrollClamp)) return;
  const int32_t w = FWindow ? FWindow->TextArea().Width() : 0;
  const int32_t h = FWindow ? FWindow->TextArea().Height() : 0;
  // Fitting the text width keeps the caret page's text at the window's left edge.
  int32_t pageLeft = 0;
  const TSection* section = nullptr;
  if (FDoc->ViewMode() == vmPageLayout && ZoomMode == zmTextWidth && FDoc->Edit.CaretPage >= 0 &&
      FDoc->Edit.CaretPage < FDoc->Layout().PageCount() && FDoc->Layout().PageLeft(FDoc->Edit.CaretPage, pageLeft) &&
      (section = FDoc->SectionOfPage(FDoc->Edit.CaretPage)) != nullptr)
    x = pageLeft + ApplyDeviceZoom(TwipsToDev(section->Page.Left)) - 20;
  else
    x = std::clamp(x, 0, std::max(0, Extent.Width - w));
  y = std::clamp(y, 0, std::max(0, Extent.Height - h));
}

void TDocView::SetZoom(int32_t percent, const TZoomAnchor* anchor, const TViewFollow& follow) {
  // The view position is noted at zoom 100: the anchor's page point, or the visible part's
  // origin relative to the caret's page.
  const bool live = FWindow && !FDoc->IsWindowless();
  const int32_t oldZoom = std::max(ZoomPercent, 1);
  const bool firstDisplay = PagePlaces.empty() || FDoc->PageCount() == 0;
  int32_t notedPage = std::clamp(FDoc->Edit.CaretPage, 0, std::max(FDoc->PageCount() - 1, 0));
  TPoint noted;
  if (live && anchor) {
    notedPage = std::max(anchor->Page, 0);
    noted = {MulDiv(anchor->PagePoint.X, 100, oldZoom), MulDiv(anchor->PagePoint.Y, 100, oldZoom)};
  } else if (live && !firstDisplay) {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    GetPageRect(notedPage, left, top, right, bottom);
    noted = {MulDiv(ScrollX - left, 100, oldZoom), MulDiv(ScrollY - top, 100, oldZoom)};
  }

  ZoomPercent = std::clamp(percent, 10, 500);
  if (!FDoc->IsWindowless()) ZoomPercent = CalcZoom(follow);
  Metrics.Prepare(ZoomPercent, Metrics.Resolution);
  UpdateDeviceMetrics();
  // Saving records the zoom the document was last shown at outside print preview.
  if (!FDoc->PrintPreview) FDoc->SavedView = {ZoomPercent, ZoomMode};
  if (FDoc->IsWindowless()) return;
  // Lines that wrap to the window hold as many characters as the window shows at the new zoom.
  if (FWindow && FDoc->ViewMode() == vmDraft2 && ZoomPercent != oldZoom) RewrapToWindow(follow);
  ArrangePages(0, follow);
  const bool pageTop = FDoc->Flag(dfScrollToPageTop);
  if (pageTop) FDoc->SetFlag(dfScrollToPageTop, false);
  if (live && !FDoc->Flag(dfKeepScrollPosition)) RestoreViewPosition(anchor, notedPage, noted, pageTop, firstDisplay);
  ClampScrollOrigin(ScrollX, ScrollY);
  if (FWindow) FWindow->SetScrollPositions(ScrollX, ScrollY);
  if (FDoc->PrintPreview) DocPreferences().SetPrintPreviewZoom(ZoomPercent, ZoomMode);
  if (FWindow) FWindow->Repaint();
}

void TDocView::RestoreViewPosition(const TZoomAnchor* anchor, int32_t page, TPoint noted, bool pageTop,
                                   bool firstDisplay) {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  GetPageRect(page, left, top, right, bottom);
  const TPoint scaled{MulDiv(noted.X, ZoomPercent, 100), MulDiv(noted.Y, ZoomPercent, 100)};
  if (anchor) {
    // The anchor keeps its window position.
    ScrollX = left + scaled.X - anchor->TextAreaPoint.X;
    ScrollY = top + scaled.Y - anchor->TextAreaPoint.Y;
    return;
  }
  if (pageTop) {
    ScrollY = top - 10;
    return;
  }
  if (!firstDisplay) {
    ScrollX = left + scaled.X;
    ScrollY = top + scaled.Y;
    return;
  }
  // Shown the first time: the text area of the caret's page in the middle of the window.
  const TSection* section = FDoc->SectionOfPage(page);
  if (!section) return;
  const int32_t textLeft = left + ApplyDeviceZoom(TwipsToDev(section->Page.Left));
  const int32_t textRight = right - ApplyDeviceZoom(TwipsToDev(section->Page.Right));
  ScrollX = (textLeft + textRight - FWindow->TextArea().Width()) / 2;
}

void TDocView::RewrapToWindow(const TViewFollow& follow) {
  if (FDoc->ViewMode() != vmDraft2) return;
  int32_t offset = 0, width = 0;
  FDoc->GetDraftLineArea(offset, width);
  if (!FDoc->Flag(dfDraftAreaChanged)) return;
  FDoc->SetFlag(dfDraftAreaChanged, false);
  FDoc->ReformatAllParagraphs();
  FDoc->FreePagesFrom(0);
  TDocPos caret = FDoc->Edit.Caret;
  FDoc->LocatePosition(caret, false, follow);
  FDoc->Edit.Caret = caret;
}

void TDocView::SetViewMode(int32_t mode) {
  if (mode == FDoc->ViewMode()) return;
  FDoc->StoreViewMode(mode);
  DocPreferences().SetNewDocViewMode(mode);
  if (FWindow) FWindow->ArrangeBars();
  // The bars were arranged for the new mode just now; the window repaints when it is told next.
  TViewFollow quiet;
  quiet.Repaint = false;
  quiet.Bars = false;
  FDoc->Layout().LayOut(quiet);
  ViewNotifications().InvalidateCommandStates();
}

void TDocView::SaveZoom(const TViewFollow& follow) {
  SavedZoomPercent = ZoomPercent;
  SavedZoomMode = ZoomMode;
  int32_t percent = 100, mode = zmFixed;
  DocPreferences().PrintPreviewZoom(percent, mode);
  ZoomMode = mode;
  SetZoom(percent, nullptr, follow);
}

void TDocView::RestoreZoom(const TViewFollow& follow) {
  ZoomMode = SavedZoomMode;
  SetZoom(SavedZoomPercent, nullptr, follow);
}

// ---- scrolling ----------------------------------------------------------------------------------

void TDocView::ScrollTo(int32_t x, int32_t y, const TViewFollow& follow) {
  ClampScrollOrigin(x, y);
  if (x != ScrollX || y != ScrollY) {
    if (!follow.Repaint || !FWindow) {
      ScrollX = x;
      ScrollY = y;
    } else if (y == ScrollY) {
      ScrollToX(x, follow);
    } else if (x == ScrollX) {
      ScrollToY(y, follow);
    } else {
      ScrollX = x;
      ScrollY = y;
      FWindow->Repaint();
    }
    ViewNotifications().InvalidateCommandStates();
  }
  if (FWindow) {
    FWindow->SetScrollPositions(ScrollX, ScrollY);
    if (follow.Caret && FDoc->Flag(dfWindowReady)) PlaceCaret();
  }
  // Synchronised scrolling of two documents side by side: the partner's first view follows.
  TOpenDocList& documents = OpenDocList();
  TDoc* partnerDoc = documents.SyncScrollPartner(*FDoc);
  TDocView* partner = partnerDoc ? FirstView(*partnerDoc) : nullptr;
  const bool wheel = WheelScrolling;
  WheelScrolling = false;
  if (partner && partner != this && !gSyncScrolling && Options().Internal.SideBySide_SyncScroll &&
      (documents.IsActiveDoc(*FDoc) || wheel)) {
    gSyncScrolling = true;
    partner->ScrollTo(partner->ScrollX, ScrollY + SyncScrollOffset);
    gSyncScrolling = false;
  }
}

void TDocView::ScrollToY(int32_t y, const TViewFollow& follow) {
  if (!FWindow) {
    ScrollY = y;
    return;
  }
  const int32_t height = FWindow->TextArea().Height();
  // A jump of 85 % of the window or more repaints; a smaller one moves the pixels and paints
  // the uncovered strip at once.
  if (static_cast<int64_t>(std::abs(y - ScrollY)) * 20 >= static_cast<int64_t>(height) * 17) {
    ScrollY = y;
    if (follow.Repaint) Repaint();
    return;
  }
  FWindow->ScrollSurface(0, ScrollY - y);
  ScrollY = y;
  if (follow.Repaint) FWindow->RefreshRulers();
  FWindow->UpdateNow();
}

void TDocView::ScrollToX(int32_t x, const TViewFollow& follow) {
  if (!FWindow) {
    ScrollX = x;
    return;
  }
  const int32_t width = FWindow->TextArea().Width();
  if (static_cast<int64_t>(std::abs(x - ScrollX)) * 20 >= static_cast<int64_t>(width) * 17) {
    ScrollX = x;
    if (follow.Repaint) Repaint();
    return;
  }
  FWindow->ScrollSurface(ScrollX - x, 0);
  ScrollX = x;
  if (follow.Repaint) FWindow->RefreshRulers();
  FWindow->UpdateNow();
}

void TDocView::ScrollOriginForRect(const TRect& rect, int32_t mode, int32_t& x, int32_t& y) const {
  const TRect area = FWindow ? FWindow->TextArea() : TRect{0, 0, 800, 600};
  const int32_t w = area.Width(), h = area.Height();
  x = ScrollX;
  y = ScrollY;
  const bool sideways = mode == 3 && ZoomMode != zmTextWidth;
  if (rect.Left < x) {
    x = rect.Left;
    if (sideways) x -= w / 5;
  } else if (rect.Right > x + w) {
    if (rect.Width() < w) {
      x += rect.Right - (x + w);
      if (sideways) x += w / 5;
    } else {
      x = rect.Left;
    }
  }
  if (rect.Top < y) {
    y = rect.Top;
  } else if (mode == 1 || mode == 2) {
    const int32_t below = mode == 1 ? h * 50 / 100 : std::max(h * 5 / 100, rect.Height());
    if (rect.Bottom > y + below) y = std::max(y, rect.Bottom - below);
  } else if (rect.Bottom > y + h) {
    if (rect.Height() < h)
      y += rect.Bottom - (y + h);
    else
      y = rect.Top;
  }
  // Keep a third of the free height between the rectangle and the edge it crossed.
  if (FDoc->Flag(dfThirdScroll) && rect.Height() < h) {
    if (y < ScrollY)
      y -= (h - rect.Height()) / 3;
    else if (rect.Bottom >= y + h)
      y += (h - rect.Height()) / 3;
  }
  x = std::max(0, std::min(x, Extent.Width - w));
  y = std::max(0, std::min(y, Extent.Height - h));
}

// ---- zoom, preview, modified --------------------------------------------------------------------

void TDocView::ChangeZoom(int32_t percent, const TViewFollow& follow) { SetZoom(percent, nullptr, follow); }

void TDocView::SetZoomRecord(int32_t percent, int32_t mode) {
  ZoomPercent = percent;
  ZoomMode = mode;
}

void TDocView::SetZoomMode(int32_t mode) {
  const bool modeChanged = mode != ZoomMode;
  ZoomMode = mode;
  const int32_t zoom = CalcZoom();
  if (modeChanged || zoom != ZoomPercent) SetZoom(zoom);
}

void TDocView::SetPreviewMode(bool on) {
  if ((FDoc->PrintPreview != 0) == on) return;
  // The window is repainted once, when the switch is done.
  TViewFollow quiet;
  quiet.Repaint = false;
  const bool hideWhiteSpace = Options().View.HideWhiteSpace;
  if (on) {
    PreviewSavedViewMode = FDoc->ViewMode();
    PreviewSavedScrollX = ScrollX;
    PreviewSavedScrollY = ScrollY;
    FDoc->PrintPreview = 1;
    SaveZoom(quiet);
    if (FDoc->ViewMode() != vmPageLayout || hideWhiteSpace) {
      FDoc->StoreViewMode(vmPageLayout);
      RelayoutAll(quiet);
    }
  } else {
    FDoc->PrintPreview = 0;
    RestoreZoom(quiet);
    if (PreviewSavedViewMode != FDoc->ViewMode() || hideWhiteSpace) {
      FDoc->StoreViewMode(PreviewSavedViewMode);
      RelayoutAll(quiet);
    }
  }
  if (FWindow) FWindow->ArrangeBars();
  ArrangePages(0, quiet);
  // Entering preview, the fields that depend on pagination are refreshed by the field
  // subsystem when it handles the preview command; leaving it goes back to the old origin.
  if (!on) ScrollTo(PreviewSavedScrollX, PreviewSavedScrollY, quiet);
  ViewNotifications().UpdateCommandStates();
  Repaint();
}

void TDocView::RelayoutAll(const TViewFollow& follow) {
  // Whatever the mouse was doing worked on the old layout.
  if (FWindow) FWindow->CancelMouseMode();
  FDoc->EditedHeaderFooter = nullptr;
  FDoc->EditedHeaderFooterPage = -1;
  FDoc->ReformatAllParagraphs();
  FDoc->SetFlag(dfFullPagination, true);
  FDoc->Layout().LayOut(follow);
  // The caret's line and page went with the old layout. It is placed again without a repaint
  // of its own: the whole window is repainted next.
  TDocPos caret = FDoc->Edit.Caret;
  FDoc->LocatePosition(caret, false, follow);
  TViewFollow placing = follow;
  placing.Repaint = false;
  if (const TCaretMoves* moves = CaretMoves()) {
    moves->SetCaretPos(*FDoc, caret, placing);
  } else {
    FDoc->Edit.Caret = caret;
    if (CalcCaretPoint() && placing.Caret && FDoc->Flag(dfWindowReady)) PlaceCaret();
  }
  if (follow.Repaint) Repaint();
}

void TDocView::Repaint() {
  if (!FWindow) return;
  FWindow->Repaint();
  FWindow->RefreshRulers();
}


// ---- table handles ------------------------------------------------------------------------------

void TDocView::SetCurrentTableBox(TTableBox* box) {
  FCurrentTableBox = box;
  if (!box) return;
  box->ShownAsCurrent = true;
  if (box->Page) box->Page->ShowsCurrentTable = true;
}

void TDocView::TableBoxFreed(const TTableBox* box) {
  if (FCurrentTableBox == box) FCurrentTableBox = nullptr;
}

void TDocView::TableRowDeleted(const TTableRow* row) {
  if (FInsertionHandle.Row == row || FInsertionHandle.TemplateRow == row) FInsertionHandle = {};
}

// ---- what the document asks of its views ------------------------------------------------------

bool TDocView::WindowWrapWidth(int32_t& width) const {
  if (!FWindow) return false;
  width = Metrics.DevToTwips(MulDiv(FWindow->ClientWidth(), 100, std::max(ZoomPercent, 1)));
  return true;
}
