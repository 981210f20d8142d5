/*
 * Supplies the answers a paint pass falls back on when its context has no host, and fills that
 * context from the palette and the option store. TPaintContext::LineHost hands out the shared
 * default host, whose empty answers let line painting run without a document behind it. Selected
 * rectangles are not drawn here: HighlightRect gathers them in the pass's region for a later tint.
 * Colours and options are copied once, so a change made after loading does not reach a pass
 * already under way.
 */
#include "document/paint/PaintContext.h"

#include "core/Colors.h"
#include "core/Options.h"
#include "platform/Canvas.h"
#include "platform/Region.h"
#include "platform/ServiceBitmap.h"

TLinePaintHost::~TLinePaintHost() = default;
bool TLinePaintHost::IsParInactive(const TPar&) const { return false; }
void TLinePaintHost::SelectionSpans(const TLine&, std::vector<TCharSpan>&) const {}
void TLinePaintHost::FieldSpans(const TPar&, std::vector<TCharSpan>&) const {}
void TLinePaintHost::SpellingMarks(const TLine&, std::vector<TSpellMark>&) const {}
bool TLinePaintHost::NoteUsesSymbols(uint32_t) const { return false; }
bool TLinePaintHost::ListLabelHighlighted(const TPar&) const { return false; }
bool TLinePaintHost::ShadeFieldsWhilePrinting() const { return false; }
int32_t TLinePaintHost::FirstStyleFont() const { return -1; }

void TLinePaintHost::PaintObject(TCanvas& canvas, uint8_t, uint32_t, const TRect& rect, int flags) {
  // Without the picture services an object shows as its frame.
  const TColor color = (flags & 2) ? 0xC0C0C0 : 0x808080;
  // Right and Bottom are exclusive, so the four one-pixel strips lie inside the rectangle: with
  // Right = 20 the right strip covers x = 19.
  canvas.FillRect({rect.Left, rect.Top, rect.Right, rect.Top + 1}, color);
  canvas.FillRect({rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, color);
  canvas.FillRect({rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, color);
  canvas.FillRect({rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, color);
}

// Built on the first call and shared by every context without a host, which works because the
// class holds no data.
TLinePaintHost& DefaultLinePaintHost() {
  static TLinePaintHost host;
  return host;
}

void TPaintContext::HighlightRect(const TRect& rect) const {
  if (!SelectionRegion || rect.IsEmpty()) return;
  TRect r = rect;
  // Parts outside the bitmap must not reach the tint: Left = -5 becomes 0. Without a bitmap the
  // rectangle is collected whole.
  if (Bitmap) r = IntersectRects(r, IntersectRects(Bitmap->Clip, {0, 0, Bitmap->Width(), Bitmap->Height()}));
  if (!r.IsEmpty()) SelectionRegion->Unite(r);
}

// PrintPreview must be set before this call, since SpecialSymbols is derived from it. Without a
// colour manager the colours keep the values they had.
void TPaintContext::LoadActiveColorsAndOptions() {
  if (ColorManager) {
    const TColorPalette& palette = ColorManager->ActivePalette();
    // The mask drops the top byte, so an automatic entry, 0xFF000000, arrives as plain black.
    AutoText = static_cast<TColor>(palette[ceAutoText]) & 0xFFFFFF;
    Selection = static_cast<TColor>(palette[ceSelection]) & 0xFFFFFF;
    SpecialSymbol = static_cast<TColor>(palette[ceSpecialSymbol]) & 0xFFFFFF;
    PageBackground = static_cast<TColor>(palette[cePageBackground]) & 0xFFFFFF;
    PageMarginBorder = static_cast<TColor>(palette[cePageMarginBorder]) & 0xFFFFFF;
    InterpageSpace = static_cast<TColor>(palette[ceInterpageSpace]) & 0xFFFFFF;
    PageBorderAndShadow = static_cast<TColor>(palette[cePageBorderAndShadow]) & 0xFFFFFF;
    SchemeSpecialSymbol = ColorManager->ActiveSchemeDefines(ceSpecialSymbol);
  }
  const TOptions& options = Options();
  SpecialSymbols = options.View.SpecSymbols && !PrintPreview;
  SpecialSymbolTypes = options.View.SpecSymbTypesEx;
  FieldShading = options.View.FldShading;
  SmartColors = options.Colors.SmrtClrs;
  TableGridLines = options.View.TableGridLines;
  MarginBorders = options.View.MarginBorders;
  HideWhiteSpace = options.View.HideWhiteSpace;
}
