#include "document/paint/DocPainter.h"

#include <algorithm>
#include <vector>

#include "core/GlobalObjects.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Positions.h"
#include "document/Section.h"
#include "document/Services.h"
#include "document/StyleList.h"
#include "document/layout/Boxes.h"
#include "document/paint/BoxPainter.h"
#include "document/paint/PaintContext.h"
#include "platform/Canvas.h"
#include "platform/Region.h"
#include "platform/ServiceBitmap.h"

namespace {

// Spellcheck flags that govern the marks.
constexpr int32_t kSpellAsYouType = 0x80;
constexpr int32_t kUnderlineMisspellings = 0x100;

class TDocLinePaintHost final : public TLinePaintHost {
public:
  explicit TDocLinePaintHost(TDoc& doc) : FDoc(doc) {}

  bool IsParInactive(const TPar& par) const override { return FDoc.IsParInactive(par.Index); }

  void SelectionSpans(const TLine& line, std::vector<TCharSpan>& spans) const override {
    if (!line.Par) return;
    const TPar& par = *line.Par;
    if (!FDoc.Edit.HasSelection() || !FDoc.ParAt(par.Index) || FDoc.ParAt(par.Index) != &par) return;
    if (!SelectionShowsIn(FDoc, line.Box, par.Index)) return;
    int32_t firstRange = 0, lastRange = -1;
    if (!line.GetSelectionRanges(firstRange, lastRange)) return;
    for (int32_t i = firstRange; i <= lastRange; ++i) {
      const TDocRange* range = FDoc.Edit.Selection.GetRange(i);
      if (!range || range->Start.Par > par.Index || range->End.Par < par.Index) continue;
      const int32_t first = range->Start.Par == par.Index ? range->Start.Char : 0;
      const int32_t last = range->End.Par == par.Index ? range->End.Char : par.CharCount();
      if (first < last) spans.push_back({first, last});
    }
  }

  void FieldSpans(const TPar& par, std::vector<TCharSpan>& spans) const override {
    for (int32_t i = 0; i < FDoc.FieldCount(); ++i) {
      const TField* field = FDoc.FieldAt(i);
      if (!field || field->Type != rtField || field->Kind == fkSymbol || field->Kind == fkHyperlink) continue;
      if (field->Start.Par > par.Index || field->End.Par < par.Index) continue;
      const int32_t first = field->Start.Par == par.Index ? field->Start.Char : 0;
      const int32_t last = field->End.Par == par.Index ? field->End.Char : par.CharCount();
      if (first < last) spans.push_back({first, last});
    }
  }

  void SpellingMarks(const TLine& line, std::vector<TSpellMark>& marks) const override {
    // Nothing shows before the document's first background check has started.
    if (!line.Par || FDoc.BackgroundSpelling == 1) return;
    const int32_t flags = Options().SpellFlags2;
    const TLanguageTools& tools = LanguageTools();
    if (!(flags & kUnderlineMisspellings) || !((flags & kSpellAsYouType) || tools.MarkingState())) return;
    TPar& par = *line.Par;
    const int32_t first = line.FirstChar, last = line.FirstChar + line.CharCount;
    if (!par.IsSpellChecked(first, last)) tools.CheckSpelling(FDoc, par, first, last);
    tools.Misspellings(par, marks);
  }

  bool NoteUsesSymbols(uint32_t referenceHandle) const override {
    const TField* reference = FieldFromHandle(referenceHandle);
    if (!reference || reference->Type != rtNoteRef) return false;
    const TSection* section = FDoc.SectionOfPar(reference->Start.Par);
    if (!section) return false;
    const bool endnote = reference->NoteText && reference->NoteText->Endnote;
    return (endnote ? section->Endnotes.NumberFormat : section->Footnotes.NumberFormat) == 9;
  }

  int32_t FirstStyleFont() const override {
    if (FDoc.Styles().Count() == 0) return TLinePaintHost::FirstStyleFont();
    TCharFormat format;
    FDoc.Styles()[0]->GetFormats(&format, nullptr);
    return format[csFont];
  }

  void PaintObject(TCanvas& canvas, uint8_t code, uint32_t handle, const TRect& rect, int flags) override {
    TDocObject* object = code == 28 ? static_cast<TDocObject*>(PictureFromHandle(handle))
                                    : static_cast<TDocObject*>(OleObjectFromHandle(handle));
    if (!object || !object->Image) {
      TLinePaintHost::PaintObject(canvas, code, handle, rect, flags);
      return;
    }
    object->Image->Paint({&canvas, rect, static_cast<uint32_t>(flags)});
  }

private:
  TDoc& FDoc;
};

}  // namespace

void ApplySelectionTint(TServiceBitmap& bitmap, const TRegion& region, TColor selection) {
  const int32_t s[3] = {BlueOf(selection), GreenOf(selection), RedOf(selection)};  // DIB byte order
  const bool light = (s[0] + s[1] + s[2]) / 3 >= 128;
  const TRect whole{0, 0, bitmap.Width(), bitmap.Height()};
  const TRect clip = IntersectRects(bitmap.Clip, whole);
  const int32_t scale = bitmap.Scale();
  for (const TRect& r : region.Rects()) {
    TRect area = IntersectRects(r, clip);
    if (area.IsEmpty()) continue;
    area = {area.Left * scale, area.Top * scale, area.Right * scale, area.Bottom * scale};
    // Runs of equal pixels cost one comparison each.
    uint32_t lastSource = 0, lastResult = 0;
    bool haveLast = false;
    for (int32_t y = area.Top; y < area.Bottom; ++y) {
      uint8_t* row = bitmap.Pixels() + static_cast<size_t>(y) * static_cast<size_t>(bitmap.Stride());
      for (int32_t x = area.Left; x < area.Right; ++x) {
        uint8_t* p = row + static_cast<size_t>(x) * 4;
        const uint32_t source = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        if (!haveLast || source != lastSource) {
          uint8_t out[4] = {p[0], p[1], p[2], p[3]};
          for (int c = 0; c < 3; ++c) {
            const int32_t inverse = 255 - p[c];
            out[c] = static_cast<uint8_t>(light ? std::max(0, s[c] - inverse * 2 / 3) : std::min(255, s[c] + inverse));
          }
          lastSource = source;
          lastResult = static_cast<uint32_t>(out[0]) | (static_cast<uint32_t>(out[1]) << 8) |
                       (static_cast<uint32_t>(out[2]) << 16) | (static_cast<uint32_t>(out[3]) << 24);
          haveLast = true;
        }
        p[0] = static_cast<uint8_t>(lastResult);
        p[1] = static_cast<uint8_t>(lastResult >> 8);
        p[2] = static_cast<uint8_t>(lastResult >> 16);
        p[3] = static_cast<uint8_t>(lastResult >> 24);
      }
    }
  }
}

void PaintPageFrame(TCanvas& canvas, const TRect& page, TColor color, bool shadow) {
  const TRect outer{page.Left - 1, page.Top - 1, page.Right + 1, page.Bottom + 1};
  canvas.FillRect({outer.Left, outer.Top, outer.Right, outer.Top + 1}, color);
  canvas.FillRect({outer.Left, outer.Bottom - 1, outer.Right, outer.Bottom}, color);
  canvas.FillRect({outer.Left, outer.Top + 1, outer.Left + 1, outer.Bottom - 1}, color);
  canvas.FillRect({outer.Right - 1, outer.Top + 1, outer.Right, outer.Bottom - 1}, color);
  if (!shadow) return;
  canvas.FillRect({page.Left + 4, outer.Bottom, page.Right + 4 + 1, outer.Bottom + 4}, color);
  canvas.FillRect({outer.Right, page.Top + 4, outer.Right + 4, outer.Bottom}, color);
}

void PaintDocumentView(TDoc& doc, TPaintContext& context, const TRect& textArea) {
  if (!context.Canvas) return;
  TCanvas& canvas = *context.Canvas;
  const bool pageLayout = doc.ViewMode() == vmPageLayout;
  // A partial paint copies bands within pages only: the space between pages stays as it is.
  const bool partial = context.Fragment != nullptr;
  // Without pages on show the whole window is page background and pages get no fill of their own.
  const bool pageless = DocHost().PagelessDisplay();
  if (!pageLayout || (pageless && !partial))
    canvas.FillRect(textArea, context.PageBackground);
  else if (!partial)
    canvas.FillRect(textArea, context.InterpageSpace);
  const int32_t dx = textArea.Left - doc.ScrollX, dy = textArea.Top - doc.ScrollY;
  int32_t last = doc.LastVisiblePage();
  for (int32_t i = doc.FirstVisiblePage(); i <= last; ++i) {
    if (i >= doc.PageCount()) {
      if (doc.Flag(dfLayoutComplete)) break;
      const int32_t before = doc.PageCount();
      doc.Paginate(doc.PageCount(), last);
      if (doc.PageCount() == before) break;
      last = doc.LastVisiblePage();
      if (i >= doc.PageCount()) break;
    }
    TPage* page = doc.PageAt(i);
    if (!page) break;
    CalcViewRects(*page);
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

std::unique_ptr<TLinePaintHost> MakeDocLinePaintHost(TDoc& doc) { return std::make_unique<TDocLinePaintHost>(doc); }

namespace {

// What a paint changes for its run: the palette, the scoped flags, the canvas clip and a caret
// hidden while the bitmap is composed. A paint left through an error (a failing formatter or
// host while laying out a header) still puts all of it back, so that the view does not stay in
// print-preview colours, unready or without its caret.
class TPaintRun {
public:
  TPaintRun(TDoc& doc, TDocHost& host) : FDoc(doc), FHost(host), FFlagDepth(doc.FlagStackDepth()) {
    host.SelectPalette(&doc);
  }
  ~TPaintRun() {
    try {
      Unclip();
      EndPaint();
      FHost.SelectActiveDocPalette();
    } catch (...) {
    }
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
  void Unclip() {
    if (FClipped) FClipped->SetClipRegion(nullptr);
    FClipped = nullptr;
  }
  // The flags come back, and the caret shows again when the window is ready for it.
  void EndPaint() {
    FDoc.PopFlagsTo(FFlagDepth);
    if (FCaretHidden && FDoc.Flag(dfWindowReady)) FCaretHidden->ShowCaret(true);
    FCaretHidden = nullptr;
  }

private:
  TDoc& FDoc;
  TDocHost& FHost;
  int32_t FFlagDepth;
  TDocWindow* FCaretHidden = nullptr;
  TCanvas* FClipped = nullptr;
};

}  // namespace

void TDoc::Paint(const TCompoundFragment* fragment) {
  if (DocHost().PaintSuspended() || !FWindow || !ServiceBitmap) return;
  const TRect area = FWindow->TextArea();
  TRegion update = UpdateRegion ? *UpdateRegion : TRegion(area);
  update.Intersect(area);
  ServiceBitmap->SetSize(FWindow->ClientWidth(), FWindow->ClientHeight(), FWindow->PixelRatio());
  ServiceBitmap->Clip = {0, 0, ServiceBitmap->Width(), ServiceBitmap->Height()};
  ServiceBitmap->PhaseX = ScrollX;
  ServiceBitmap->PhaseY = ScrollY;
  TCanvas* canvas = ServiceBitmap->Canvas();
  TDocHost& docHost = DocHost();
  // Print preview shows the paper's colours, not the screen scheme.
  TPaintRun run(*this, docHost);
  if (canvas) {
    TRegion selection;
    TRegion bands;  // what a partial paint copies to the window
    const std::unique_ptr<TLinePaintHost> host = MakeDocLinePaintHost(*this);
    TPaintContext context;
    context.Canvas = canvas;
    context.Bitmap = ServiceBitmap;
    context.PrintPreview = PrintPreview != 0;
    context.UpdateRegion = &update;
    context.SelectionRegion = &selection;
    context.Host = host.get();
    context.Fragment = fragment;
    context.FragmentRegion = fragment ? &bands : nullptr;
    context.Zoom = ZoomPercent;
    context.ScrollX = ScrollX;
    context.ScrollY = ScrollY;
    context.LoadActiveColorsAndOptions();
    if (FWindow->HasFocus()) run.HideCaret(*FWindow);
    PushFlagOff(dfWindowReady);
    run.Clip(*canvas, &update);
    const int32_t pagesBefore = PageCount();
    PaintDocumentView(*this, context, area);
    run.Unclip();
    ApplySelectionTint(*ServiceBitmap, selection, context.Selection);
    if (fragment) bands.Intersect(update);
    for (const TRect& rect : (fragment ? bands : update).Rects()) FWindow->CopyToSurface(*ServiceBitmap, rect);
    run.EndPaint();
    if (PageCount() != pagesBefore) docHost.UpdateCommandStates();
  }
  SetFlag(dfPainted, true);
  UpdateRegion.reset();
}
