// TDocView: painting the window. Every visible page is composed in the off-screen bitmap (page
// background, box tree, frame and shadow), the selected rectangles collected while the lines
// were painted are tinted with the selection colour, and only the update area is copied to the
// window.
#include "document/view/ViewPainting.h"

#include <memory>

#include "core/GlobalObjects.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/layout/Boxes.h"
#include "document/paint/BoxPainter.h"
#include "document/paint/DocPainter.h"
#include "document/paint/PaintContext.h"
#include "document/view/DocView.h"
#include "platform/Canvas.h"
#include "platform/Region.h"
#include "platform/ServiceBitmap.h"

void PaintDocumentView(TDocView& view, TPaintContext& context, const TRect& textArea) {
  TDoc& doc = view.Doc();
  if (!context.Canvas) return;
  TCanvas& canvas = *context.Canvas;
  const bool pageLayout = doc.ViewMode() == vmPageLayout;
  // A partial paint copies bands within pages only: the space between pages stays as it is.
  const bool partial = context.Fragment != nullptr;
  // Without pages on show the whole window is page background and pages get no fill of their own.
  const bool pageless = ViewNotifications().PagelessDisplay();
  if (!pageLayout || (pageless && !partial))
    canvas.FillRect(textArea, context.PageBackground);
  else if (!partial)
    canvas.FillRect(textArea, context.InterpageSpace);
  const int32_t dx = textArea.Left - view.ScrollX, dy = textArea.Top - view.ScrollY;
  int32_t last = view.LastVisiblePage();
  for (int32_t i = view.FirstVisiblePage(); i <= last; ++i) {
    if (i >= doc.PageCount()) {
      if (doc.Flag(dfLayoutComplete)) break;
      const int32_t before = doc.PageCount();
      TPaginateOptions options;
      options.View.Caret = false;
      doc.Paginate(doc.PageCount(), last, options);
      if (doc.PageCount() == before) break;
      last = view.LastVisiblePage();
      if (i >= doc.PageCount()) break;
    }
    TPage* page = doc.PageAt(i);
    if (!page) break;
    view.PlacePage(*page);
    if (page->ViewRect.Height() < 0) continue;  // an empty page the arrangement hides
    const TRect rect{page->ViewRect.Left + dx, page->ViewRect.Top + dy, page->ViewRect.Right + dx,
                     page->ViewRect.Bottom + dy};
    if (context.UpdateRegion && !context.UpdateRegion->Intersects({rect.Left - 1, rect.Top - 1, rect.Right + 5,
                                                                   rect.Bottom + 5}))
      continue;
    if (pageLayout && !pageless) canvas.FillRect(rect, context.PageBackground);
    PaintBox(*page, context, rect.Left, rect.Top);
    if (pageLayout && !partial && !pageless)
      PaintPageFrame(canvas, rect, context.PageBorderAndShadow, !context.HideWhiteSpace && !context.PrintPreview);
    if (doc.Flag(dfFirstPageOnly)) break;
  }
}

namespace {

// What a paint changes for its run: the palette, the canvas clip and a caret hidden meanwhile.
// The end of the run puts them all back, also when the paint is left through an error (a failing
// formatter or host while laying out a header), with any flag the work it called left pushed:
// each of these restores cannot fail, so the view never stays in print-preview colours or
// without its caret. The caret shows again when the caller lets it follow and the window is
// ready for it.
class TPaintRun {
public:
  TPaintRun(TDoc& doc, TViewNotifications& host, bool caretFollows)
      : FDoc(doc), FHost(host), FFlagDepth(doc.FlagStackDepth()), FCaretFollows(caretFollows) {
    host.SelectPalette(&doc);
  }
  ~TPaintRun() {
    Unclip();
    EndPaint();
    FHost.SelectActiveDocPalette();
  }
  TPaintRun(const TPaintRun&) = delete;
  TPaintRun& operator=(const TPaintRun&) = delete;

  void HideCaret(TDocWindow& window) {
    window.ShowCaret(false);
    FCaretHidden = &window;
  }
  void Clip(TCanvas& canvas, const TRegion* region) {
    FClipped = &canvas;
    canvas.SetClipRegion(region);
  }
  void Unclip() noexcept {
    if (FClipped) FClipped->ClearClipRegion();
    FClipped = nullptr;
  }
  void EndPaint() noexcept {
    FDoc.PopFlagsTo(FFlagDepth);
    if (FCaretHidden && FCaretFollows && FDoc.Flag(dfWindowReady)) FCaretHidden->ShowCaret(true);
    FCaretHidden = nullptr;
  }

private:
  TDoc& FDoc;
  TViewNotifications& FHost;
  int32_t FFlagDepth;
  bool FCaretFollows;
  TDocWindow* FCaretHidden = nullptr;
  TCanvas* FClipped = nullptr;
};

}  // namespace

void TDocView::Paint(const TCompoundFragment* fragment, const TViewFollow& follow) {
  if (!FDoc) return;
  TDoc& doc = *FDoc;
  if (ViewNotifications().PaintSuspended() || !FWindow || !ServiceBitmap) return;
  const TRect area = FWindow->TextArea();
  TRegion update = UpdateRegion ? *UpdateRegion : TRegion(area);
  update.Intersect(area);
  ServiceBitmap->SetSize(FWindow->ClientWidth(), FWindow->ClientHeight(), FWindow->PixelRatio());
  ServiceBitmap->Clip = {0, 0, ServiceBitmap->Width(), ServiceBitmap->Height()};
  ServiceBitmap->PhaseX = ScrollX;
  ServiceBitmap->PhaseY = ScrollY;
  TCanvas* canvas = ServiceBitmap->Canvas();
  TViewNotifications& docHost = ViewNotifications();
  // Print preview shows the paper's colours, not the screen scheme.
  TPaintRun run(doc, docHost, follow.Caret);
  if (canvas) {
    TRegion selection;
    TRegion bands;  // what a partial paint copies to the window
    const std::unique_ptr<TLinePaintHost> host = MakeDocLinePaintHost(doc, Metrics);
    TPaintContext context;
    context.Canvas = canvas;
    context.Bitmap = ServiceBitmap;
    context.PrintPreview = doc.PrintPreview != 0;
    context.UpdateRegion = &update;
    context.SelectionRegion = &selection;
    context.Host = host.get();
    context.Fragment = fragment;
    context.FragmentRegion = fragment ? &bands : nullptr;
    context.Zoom = ZoomPercent;
    context.Metrics = Metrics;
    context.CurrentTableBox = FCurrentTableBox;
    context.InsertionHandle = FInsertionHandle;
    context.ScrollX = ScrollX;
    context.ScrollY = ScrollY;
    context.LoadActiveColorsAndOptions();
    if (FWindow->HasFocus()) run.HideCaret(*FWindow);
    run.Clip(*canvas, &update);
    const int32_t pagesBefore = doc.PageCount();
    PaintDocumentView(*this, context, area);
    run.Unclip();
    ApplySelectionTint(*ServiceBitmap, selection, context.Selection);
    if (fragment) bands.Intersect(update);
    for (const TRect& rect : (fragment ? bands : update).Rects()) FWindow->CopyToSurface(*ServiceBitmap, rect);
    run.EndPaint();
    if (doc.PageCount() != pagesBefore) docHost.UpdateCommandStates();
  }
  doc.SetFlag(dfPainted, true);
  UpdateRegion.reset();
}
