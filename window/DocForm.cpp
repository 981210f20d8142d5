#include "window/DocForm.h"

#include <algorithm>
#include <stdexcept>

#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/DocHost.h"
#include "platform/Region.h"
#include "editing/Selection.h"
#include "window/DocFormServices.h"

namespace {

// The timer of auto-scrolling.
constexpr int32_t kAutoScrollTimer = 3;
// The sound of the hand letting go of the page after a hand-scroll drag.
constexpr int32_t kHandReleaseSound = 10060;

std::function<TBarOptions(const TDoc&)>& BarOptionsSource() {
  static std::function<TBarOptions(const TDoc&)> source;
  return source;
}

}  // namespace

void SetBarOptionsSource(std::function<TBarOptions(const TDoc&)> source) { BarOptionsSource() = std::move(source); }

TDocForm::TDocForm(std::unique_ptr<TDocView> view, IDocFormHost& host)
    : FDoc(view ? &view->Doc() : nullptr), FView(std::move(view)), FHost(&host) {
  if (!FView) throw std::invalid_argument("a document window needs the view it shows");
  TDoc& doc = *FDoc;
  // The bars and the text area stand before the document asks anything of the window.
  const TRect client = host.ClientRect();
  FBars = ComputeBarLayout({client, FBarOptions, doc.ViewMode(), doc.SavedView.Fit, doc.PrintPreview != 0, FBare, 0});
  host.PlaceBars(FBars);
  SetTextArea(client);
  FGoalColumn = kUndefined;
  FView->SetWindow(this);
}

TDocForm::~TDocForm() {
  FDestroying = true;
  if (FAutoScrollTimer && FHost) FHost->StopTimer(kAutoScrollTimer);
  if (FHost) FHost->FormDestroyed();
  FHost = nullptr;
}

bool TDocForm::IsLive() const {
  return !FDestroying && FDoc && FHost && FDoc->Window() == this && !OpenDocList().ApplicationEnding();
}

// ---- the document's window ----------------------------------------------------------------------

int32_t TDocForm::ClientWidth() const { return FHost ? FHost->ClientRect().Width() : 0; }
int32_t TDocForm::ClientHeight() const { return FHost ? FHost->ClientRect().Height() : 0; }
int32_t TDocForm::ScreenResolution() const { return FHost ? FHost->ScreenResolution() : 96; }
int32_t TDocForm::PixelRatio() const { return FHost ? std::max(FHost->PixelRatio(), 1) : 1; }

void TDocForm::ArrangeBars() {
  if (!FHost || !FDoc) return;
  if (BarOptionsSource()) FBarOptions = BarOptionsSource()(*FDoc);
  TBarInput input;
  input.Client = FHost->ClientRect();
  input.Options = FBarOptions;
  input.ViewMode = FDoc->ViewMode();
  input.ZoomMode = FView->ZoomMode;
  input.PrintPreview = FDoc->PrintPreview != 0;
  input.Bare = FBare;
  if (input.ViewMode == vmPageLayout) {
    FDoc->UpdateSectionBounds();
    const TDocExtent& extent = FView->Extent;
    input.ContentWidth = FView->ApplyZoom(extent.DevPageWidth) + 20;
  } else {
    int32_t offset = 0, width = 0;
    FDoc->GetDraftLineArea(offset, width);
    input.ContentWidth = FView->TwipsToDevX(offset * 18 / 10 + width);
  }
  FBars = ComputeBarLayout(input);
  FHost->PlaceBars(FBars);
  SetTextArea(input.Client);
}

void TDocForm::SetScrollBars(int32_t extentWidth, int32_t extentHeight, int32_t pageStepX, int32_t pageStepY) {
  if (!FHost) return;
  FHost->SetScrollRanges(std::max(0, extentWidth - FTextArea.Width()), std::max(0, extentHeight - FTextArea.Height()),
                         FTextArea.Width(), FTextArea.Height(), pageStepX, pageStepY);
}

void TDocForm::Repaint() {
  if (FHost) FHost->Invalidate(FTextArea);
}

void TDocForm::Activate() {
  if (FHost) FHost->Activate();
}

void TDocForm::DetachAndClose() {
  FDoc = nullptr;
  delete this;
}

void TDocForm::CopyToSurface(const TServiceBitmap& bitmap, const TRect& rect) {
  if (FHost) FHost->CopyToSurface(bitmap, rect);
}

void TDocForm::ScrollSurface(int32_t dx, int32_t dy) {
  if (FHost) FHost->ScrollSurface(FTextArea, dx, dy);
}

void TDocForm::UpdateNow() {
  if (FHost) FHost->UpdateNow();
}

void TDocForm::SetScrollPositions(int32_t x, int32_t y) {
  if (!FHost) return;
  FBarsBeingUpdated = true;
  FHost->SetScrollPositions(x, y);
  FBarsBeingUpdated = false;
}

void TDocForm::RefreshRulers() {
  if (FHost) FHost->RefreshRulers();
}

bool TDocForm::HasFocus() const { return FHost && FHost->HasFocus(); }

void TDocForm::CreateCaret(const TCaretShape& shape) {
  if (!FHost) return;
  FHost->CreateCaret(shape);
  FCaretCreated = true;
  FCaretShown = false;
}

void TDocForm::DestroyCaret() {
  if (!FHost) return;
  FHost->DestroyCaret();
  FCaretCreated = false;
  FCaretShown = false;
}

void TDocForm::PlaceCaret(int32_t x, int32_t y) {
  if (FHost) FHost->PlaceCaret(x, y);
}

void TDocForm::ShowCaret(bool visible) noexcept {
  if (!FHost) return;
  // A paint hides the caret while it composes and shows it again; a caret that the window
  // does not show (something selected, no focus) stays hidden.
  if (visible && !FCaretShown) return;
  FHost->ShowCaret(visible);
}

void TDocForm::InvertCaret(const TRect& rect, const TCaretShape& shape) {
  if (!FHost) return;
  if (!shape.Slanted || shape.Bits.size() < static_cast<size_t>(shape.Width) * static_cast<size_t>(shape.Height)) {
    FHost->InvertSurface(rect);
    return;
  }
  // The slanted caret's bitmap: each row's run of set bits.
  for (int32_t y = 0; y < shape.Height; ++y)
    for (int32_t x = 0; x < shape.Width;) {
      if (!shape.Bits[static_cast<size_t>(y * shape.Width + x)]) {
        ++x;
        continue;
      }
      int32_t end = x;
      while (end < shape.Width && shape.Bits[static_cast<size_t>(y * shape.Width + end)]) ++end;
      FHost->InvertSurface({rect.Left + x, rect.Top + y, rect.Left + end, rect.Top + y + 1});
      x = end;
    }
}

// ---- geometry -----------------------------------------------------------------------------------

TRect TDocForm::GetTextAreaRect(const TRect& client) const {
  const int32_t b = FBare ? 0 : 1;
  const int32_t left = b * (FBars.VerRulerVisible ? FBars.VerRuler.Width() : 0);
  const int32_t top = b * (FBars.RulerVisible ? FBars.Ruler.Height() : 0);
  const int32_t right = client.Right - b * (FBars.VerBarVisible ? FBars.VerBar.Width() : 0);
  const int32_t bottom = client.Bottom - b * (FBars.HorBarVisible ? FBars.HorBar.Height() : 0);
  return {left, top, std::max(left, right), std::max(top, bottom)};
}

void TDocForm::SetTextArea(const TRect& client) { FTextArea = GetTextAreaRect(client); }

TPoint TDocForm::DocToWindowPoint(TPoint point) const {
  if (!FDoc) return point;
  return {point.X + FTextArea.Left - FView->ScrollX, point.Y + FTextArea.Top - FView->ScrollY};
}

TPoint TDocForm::WindowToDocPoint(TPoint point) const {
  if (!FDoc) return point;
  return {point.X + FView->ScrollX - FTextArea.Left, point.Y + FView->ScrollY - FTextArea.Top};
}

void TDocForm::UpdateLayout() {
  if (!IsLive()) return;
  ArrangeBars();
  // The caret is placed by UpdateCaret below.
  TViewFollow follow;
  follow.Caret = false;
  FView->ChangeZoom(FView->ZoomPercent, follow);
  UpdateCaret();
}

// ---- painting -----------------------------------------------------------------------------------

void TDocForm::Paint(const TRect& update) {
  if (!IsLive()) return;
  FView->UpdateRegion = TRegion(update);
  FView->Paint();
}

// ---- window events ------------------------------------------------------------------------------

void TDocForm::Resized() {
  if (!IsLive()) return;
  ArrangeBars();
  FView->CalcCaretPoint();
  // The bars were arranged for the new size just now; the window is repainted below.
  TViewFollow follow;
  follow.Bars = false;
  if (FDoc->ViewMode() == vmDraft2) {
    // The paragraphs wrap to the new width.
    follow.Repaint = false;
    FView->RewrapToWindow(follow);
  } else {
    FView->ChangeZoom(FView->ZoomPercent, follow);
  }
  FView->ArrangePages();
  if (FView->CalcCaretPoint() && FDoc->Flag(dfWindowReady)) FView->PlaceCaret();
  Repaint();
  ViewNotifications().InvalidateCommandStates();
}

void TDocForm::FocusIn() {
  if (!IsLive()) return;
  if (CanShowCaret()) UpdateCaret();
  ViewNotifications().InvalidateCommandStates();
}

void TDocForm::FocusOut() {
  HideCaret();
  if (FHost && FCaretCreated) DestroyCaret();
  FCaretPending = false;
  if (!IsLive()) return;
  // Mouse modes end when the focus goes elsewhere, except this window's own drag of the
  // selection out of it, which the toolkit's drag loop carries on.
  if (FOleDragRunning) {
    if (FHost && FHost->HasCapture()) FHost->ReleaseCapture();
    HideTransientMarks();
  } else {
    CancelMode();
  }
  if (FDoc) TypingHelpers().ClosePopups(*FDoc);
}

void TDocForm::MdiActivated() {
  if (!IsLive()) return;
  // The document map reads the activated document's outline again.
  FDoc->SetFlag(dfHeadingsChanged, true);
  // New documents open in the view mode of the document last activated; a document in print
  // preview gives its mode from before the preview, and its preview zoom to the next preview.
  TDocPreferences& preferences = DocPreferences();
  if (FDoc->PrintPreview) {
    preferences.SetNewDocViewMode(FView->PreviewSavedViewMode);
    preferences.SetPrintPreviewZoom(FView->ZoomPercent, FView->ZoomMode);
  } else {
    preferences.SetNewDocViewMode(FDoc->ViewMode());
  }
  ViewNotifications().InvalidateCommandStates();
  WindowShell().DocWindowActivated(*FDoc);
}

void TDocForm::CancelMode() {
  const bool tracked = FMouse.Tracking() || FDraggingSelection;
  const bool panned = FMouse.Panning;
  const bool selected = FMouse.Selecting || FMouse.BlockSelecting;
  StopAutoScroll();
  FAutoScrollRuler = nullptr;
  EraseDropCaret();
  FOleDragOver = false;
  FDragPromptShown = false;
  HideTransientMarks();
  FDraggingSelection = false;
  FMouse.EndTracking();
  if (FThumbDragging) ThumbReleased();
  if (FHost && FHost->HasCapture()) FHost->ReleaseCapture();
  if (FHost) FHost->CancelRulerDrags();
  if (!IsLive()) return;
  if (panned) TypingHelpers().PlayEvent(kHandReleaseSound, false);
  // A selection made by words or lines may have left the anchor inside its range: keys that
  // extend it go on from the range's nearer end.
  if (selected) SnapAnchorToSelection(*FDoc);
  // A Ctrl selection starts its next range from the selection as it now stands.
  FDoc->Edit.SelectionBase.Clear();
  if (tracked) UpdateCaret();
  TypingHelpers().ClosePopups(*FDoc);
}

void TDocForm::HorizontalBarChanged(int32_t position) {
  if (FBarsBeingUpdated || !IsLive()) return;
  FView->ScrollTo(position, FView->ScrollY);
  // A list at the caret does not follow the scrolled text.
  TypingHelpers().ClosePopups(*FDoc);
  WindowShell().StampUserAction();
}

void TDocForm::VerticalBarChanged(int32_t position) {
  if (FBarsBeingUpdated || !IsLive()) return;
  // Near the end of what is paginated, more pages are made so that the bar can reach further.
  const int32_t maximum = std::max(0, FView->Extent.Height - FTextArea.Height());
  if (static_cast<int64_t>(maximum) * 9 / 10 < position && !FDoc->Flag(dfLayoutComplete)) {
    const int32_t count = FDoc->PageCount();
    FDoc->Paginate(count, count + count / 4);
  }
  FView->ScrollTo(FView->ScrollX, position);
  TypingHelpers().ClosePopups(*FDoc);
  WindowShell().StampUserAction();
}

// ---- the caret ----------------------------------------------------------------------------------

void TDocForm::HideCaret() {
  if (!FCaretShown) return;
  if (FHost) FHost->ShowCaret(false);
  FCaretShown = false;
}

bool TDocForm::CanShowCaret() const {
  return FDoc && HasFocus() && !FDoc->Edit.HasSelection() && !FDraggingSelection;
}

bool TDocForm::ScheduleShowCaret() {
  FCaretPending = CanShowCaret();
  if (FCaretPending && FHost) FHost->QueueShowCaret();
  return FCaretPending;
}

void TDocForm::ShowCaretNow() {
  if (!FCaretPending || !FHost) return;
  FCaretPending = false;
  if (!CanShowCaret()) return;
  FCaretShown = true;
  FHost->ShowCaret(true);
}

void TDocForm::UpdateCaret() {
  if (!IsLive() || ViewNotifications().PaintSuspended()) return;
  const bool focused = HasFocus();
  if (focused) {
    HideCaret();
    DestroyCaret();
  }
  FView->UpdateCaretShape();
  if (focused) FView->CreateCaret();
  FView->CalcCaretPoint();
  if (focused) {
    FView->PlaceCaret();
    ScheduleShowCaret();
  }
}

// ---- placement ----------------------------------------------------------------------------------

TPoint NextCascadePoint(TPoint current, int32_t childCount, int32_t step, int32_t areaWidth, int32_t areaHeight) {
  if (childCount <= 1) return {0, 0};
  TPoint next{current.X + step, current.Y + step};
  if (next.X + 200 >= areaWidth || next.Y + 200 >= areaHeight) return {0, 0};
  return next;
}
