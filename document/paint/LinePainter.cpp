/*
 * Draws one laid-out line of a paragraph in layers: list label, field shading and highlights,
 * selection, glyph runs, bar tabs, underlines and spelling waves. The painter walks the line's
 * stream of text, attribute and special records, keeps the format in force in FCur and gathers
 * neighbouring characters into a pending run. Drawing reads FCur, so a pending run is flushed
 * before the format changes. Underlines are recorded as runs are drawn and painted together after
 * the walk, and the highlight colours found by the background pass are kept for the spelling
 * waves. A painter object serves one Paint call, and a list label gets a painter of its own.
 */
#include "document/paint/LinePainter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CodePages.h"
#include "core/Drawing.h"
#include "core/FontManager.h"
#include "core/TabTables.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/DeviceUnits.h"
#include "document/Field.h"
#include "document/FormatTable.h"
#include "document/Handles.h"
#include "document/LayoutHost.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/PictureServices.h"
#include "document/Section.h"
#include "document/layout/ParLines.h"
#include "document/layout/ViewGeometry.h"
#include "document/paint/PaintContext.h"
#include "document/paint/PaintGeometry.h"
#include "platform/Canvas.h"
#include "platform/CaseMap.h"
#include "platform/CodePage.h"
#include "platform/Region.h"

namespace {

constexpr TColor kSilver = RgbColor(192, 192, 192);
constexpr TColor kGrey = RgbColor(128, 128, 128);
constexpr uint8_t kParMarkGlyph = 0xB6;
constexpr uint8_t kCellMarkGlyph = 0xA4;
constexpr uint8_t kMiddleDot = 0xB7;
constexpr uint8_t kBullet = 0x95;

// Works in 64 bits so that large values do not overflow, and cuts the fraction off: 7 percent of
// 13 is 0. That is why line thicknesses and offsets built on it are mostly wrapped in a minimum of
// 1 or 2.
int32_t Pct(int32_t value, int32_t percent) {
  return static_cast<int32_t>(static_cast<int64_t>(value) * percent / 100);
}
// value x permille / 1000, for the fractional percentages of the underline table.
int32_t Permille(int32_t value, int32_t permille) {
  return static_cast<int32_t>(static_cast<int64_t>(value) * permille / 1000);
}

bool Defined(int32_t v) { return v != kUndefined; }

// The pattern position of x anchored to the document.
int32_t PhaseOf(int32_t x, int32_t anchor, int32_t period) {
  // The remainder of a negative number is negative in C++: x = -3 with anchor 0 and period 4 gives
  // -3, which is moved to 1. The period must be positive.
  const int32_t p = (x + anchor) % period;
  return p < 0 ? p + period : p;
}

// The display form of a special character outside the special-symbols mode: the byte drawn for
// it, or 0 for nothing.
uint8_t PlainFormOf(uint8_t kind) {
  switch (kind) {
    case ccNonBreakingSpace:
    case ccEnSpace:
    case ccEmSpace:
    case ccQuarterEmSpace: return ' ';
    case ccNonBreakingHyphen: return '-';
    case ccEmDash: return 0x97;
    case ccEnDash: return 0x96;
    default: return 0;
  }
}

// A font made for painting and what is kept of it (the cache may replace the object later).
struct TRunFont {
  // Null when there are no fonts to choose from. The measurements are then zero and drawing leaves
  // the glyphs out, so test it before asking for a glyph.
  const TPlatformFont* Font = nullptr;
  int32_t Ascent = 0;
  int32_t Descent = 0;
  int32_t Height = 0;
  int32_t HyphenWidth = 0;
  int32_t Widths[256] = {};
  bool Symbol = false;
};

// A snapshot taken when a run is drawn. FCur has moved on by the time underlines are painted, so
// the format, the text colour and the run's geometry have to be stored here.
struct TUnderlineRecord {
  int32_t First = 0;  // characters of the line, inclusive
  int32_t Last = 0;
  int32_t TextTop = 0;
  int32_t Ascent = 0;
  int32_t Descent = 0;
  TCharFormat Format{};
  TColor TextColor = 0;
};

class TLinePainter {
public:
  // Paints the line where placeLine stands: the line itself, or for a list label the line it
  // labels, whose place, height and spacing the label takes.
  TLinePainter(TLine& line, const TLine& placeLine, TPaintContext& context, const TLinePlacement& placement)
      : FLine(line), FPlaceLine(placeLine), FPar(*line.Par), FContext(context), FHost(LayoutHostOf(*line.Par)),
        FPlace(placement) {}

  void Paint();

private:
  // Geometry.
  int32_t CharViewX(int32_t n) { return FX + LineCharViewX(FLine, n, FContext.Zoom); }
  int32_t ZoomTwips(int32_t twips) const {
    return ApplyZoomPercent(FHost.TwipsToDev(twips), FContext.Zoom);
  }
  bool ShowsMarks() const { return FContext.SpecialSymbols && !FContext.Printing; }
  bool MarkBit(int32_t bit) const { return ShowsMarks() && (FContext.SpecialSymbolTypes & bit); }

  // Attribute state.
  void StartState();
  void ApplyAttr(uint8_t code, int32_t value);
  TColor TextColor() const;
  TColor AdjustToPage(TColor color) const { return AdjustColorToBackgroundIn(FContext, color, kAutoColor); }
  TRunFont MakeFont(int32_t percent, bool keepCharset) const;
  // The font table entry in force (an unknown one stands for the default font).
  int32_t FontIndex() const;
  // The font (of the entry in force) has a glyph for the byte, by the entry's covered characters.
  bool Covers(const TRunFont& font, uint8_t byte) const;

  // Passes.
  void PaintBackgrounds();
  void PaintSelection();
  void PaintParagraphMarkSquare();
  void Walk();
  // Draws the pending run; a drawn run ends a SYMBOL field's font.
  void Flush();
  void EndSymbolOverride();
  void AddToRun(int32_t index, uint8_t byte);
  void AddWideToRun(int32_t index, char16_t ch);
  void DrawSingle(int32_t index, uint8_t byte, bool markColor);
  void DrawSingleMark(int32_t index, uint8_t glyph, TColor color);
  void DrawRunWithEffects(int32_t first, int32_t count, const std::string& bytes, const std::u16string& wide);
  void DrawRunAt(int32_t first, int32_t count, const std::string& bytes, const std::u16string& wide, int32_t dx,
                 int32_t dy, TColor color);
  void DrawStrike(int32_t first, int32_t count);
  void DrawGlyphs(const TRunFont& font, int32_t x, int32_t baseline, const std::string& bytes,
                  const std::u16string& wide, int32_t firstAdvance, TColor color);
  void DrawTab(int32_t index, int32_t tabCode);
  void DrawSpecial(int32_t index, uint8_t kind, uint32_t value);
  void DrawBreakLabel(int32_t index, uint8_t kind, uint32_t value);
  void DrawObject(int32_t index, uint8_t code, uint32_t handle);
  void DrawNoteReference(int32_t index);
  void DrawBookmarkBracket(int32_t x, bool opening);
  void PaintBarTabs();
  void PaintUnderlines();
  void DrawUnderline(const TUnderlineRecord& record, int32_t x1, int32_t x2, int32_t dy, TColor color);
  void PaintSpelling();
  void PaintListLabel();

  // The run's font geometry: text top and glyph baseline for the current state.
  void RunGeometry(const TRunFont& font, int32_t& textTop, int32_t& baseline) const;

  TLine& FLine;
  // Where the line stands and how high it is (its top, heights, ascents and the spacing of its
  // paragraph): FLine itself, or the line a list label is painted on.
  const TLine& FPlaceLine;
  // The paragraph of FLine. For a list label this is the label's own paragraph, while spacing and
  // shading are taken from the paragraph of FPlaceLine.
  TPar& FPar;
  TPaintContext& FContext;
  TLayoutHost& FHost;
  TLinePlacement FPlace;
  int32_t FX = 0;  // the box content's left edge
  int32_t FY = 0;
  bool FInactive = false;
  bool FLabelPar = false;
  TColor FParShading = kAutoColor;  // the paragraph's shading behind the line

  TCharFormat FCur{};
  int32_t FSymbolRestoreFont = -1;  // a SYMBOL field's font is in force for one character
  // While set, FCur holds the field's font, and a font record met in the stream goes to
  // FSymbolRestoreFont instead of taking effect.
  bool FSymbolPending = false;
  const TField* FSymbolField = nullptr;
  // The note reference whose range start the walk met last; DrawNoteReference takes its mark from
  // here.
  TField* FLastReference = nullptr;

  // The pending run: FRunFirst is an index within the line, -1 when no run is pending. A run holds
  // either bytes or wide characters, as FRunIsWide tells, and covers consecutive characters.
  int32_t FRunFirst = -1;
  int32_t FRunCount = 0;
  std::string FRunBytes;
  std::u16string FRunWide;
  bool FRunIsWide = false;
  bool FDrawingObject = false;
  // A run drawn in a mark colour: its glyphs only, not its underline or strike.
  bool FGlyphColorSet = false;
  TColor FGlyphColor = 0;

  std::vector<TUnderlineRecord> FUnderlines;
  // The highlight colour behind each character of the line (kAutoColor: none).
  std::vector<TColor> FHighlight;
};

// ---- attribute state ----------------------------------------------------------------------------

void TLinePainter::StartState() {
  // The format at the line's start normally comes from the shared format table; when the lookup
  // fails it is worked out from the paragraph. Both the background pass and the text walk change
  // FCur, so each needs this call first.
  if (!FHost.FormatTable().GetInternedFormat(FLine.StartFormat, FCur)) FPar.CharAttrsAt(FLine.FirstChar, FCur);
}

void TLinePainter::ApplyAttr(uint8_t code, int32_t value) {
  // Between a SYMBOL field's start and its character, a font record must not replace the field's
  // font. It is remembered and comes into force when the override ends; other attributes apply at
  // once.
  if (code == csFont && FSymbolPending) {
    FSymbolRestoreFont = value;  // the field's font stays for its character
    return;
  }
  if (code < kCharSlotCount) FCur[code] = value;
}

// The order of the tests is the rule: an inactive story overrides the text's own colours, then
// paragraph shading counts where there is no highlight, then automatic colour is resolved, and
// last an explicit colour is adapted to the page unless a highlight lies behind it.
TColor TLinePainter::TextColor() const {
  const int32_t highlight = FCur[csHighlight];
  const bool hasHighlight = Defined(highlight) && static_cast<uint32_t>(highlight) != kAutoColor;
  // Inactive text is silver, and grey where the highlight itself is silver, since it would vanish
  // otherwise.
  if (FInactive) return static_cast<TColor>(highlight) == kSilver ? kGrey : kSilver;
  const uint32_t color = static_cast<uint32_t>(FCur[csColor]);
  // On a shaded paragraph, text of the automatic colour is black on light shading and white on
  // dark; a colour of its own is drawn as it is, the shading being the page it stands on.
  if (!hasHighlight && FParShading != kAutoColor) {
    if (Defined(FCur[csColor]) && color != kAutoColor) return color & 0xFFFFFF;
    // The three channels are added and compared with 3 x 128: shading 0x808080 sums to 384 and
    // gets black text, 0x7F7F7F sums to 381 and gets white.
    const uint32_t sum = (FParShading & 0xFF) + (FParShading >> 8 & 0xFF) + (FParShading >> 16 & 0xFF);
    return sum < 384 ? 0xFFFFFF : 0x000000;
  }
  if (!Defined(FCur[csColor]) || color == kAutoColor) {
    if (hasHighlight) return AdaptColorToBackground(0x000000, static_cast<TColor>(highlight) & 0xFFFFFF);
    return FContext.AutoText;
  }
  if (hasHighlight) return color & 0xFFFFFF;
  return AdjustToPage(color & 0xFFFFFF);
}

// Builds a font from FCur after replacing unusable slot values, so undefined attributes can be
// passed in. The percentage is the reduction for small capitals, superscript and subscript. The
// result has a null Font when no fonts exist.
TRunFont TLinePainter::MakeFont(int32_t percent, bool keepCharset) const {
  TRunFont result;
  if (!FontManager || FontManager->FontCount() == 0) return result;
  int32_t slots[kCharSlotCount];
  std::copy(std::begin(FCur.Slots), std::end(FCur.Slots), slots);
  int32_t& font = slots[csFont];
  if (font < 0 || font >= FontManager->FontCount()) font = std::max(FontManager->DefaultFont(), 0);
  // Just the value 1 switches these on; undefined or other values count as off.
  for (int slot : {csBold, csItalic, csStrike, csDoubleStrike}) slots[slot] = slots[slot] == 1 ? 1 : 0;
  if (slots[csUnderline] < 0 || slots[csUnderline] > 255) slots[csUnderline] = 0;
  if (slots[csScale] < 1 || slots[csScale] > 600) slots[csScale] = 100;
  int32_t size = slots[csSize];
  if (!Defined(size) || size <= 0) size = 20;
  // The zoomed font height of the scaled size: a negative character height, at least 3.
  const int64_t num = static_cast<int64_t>(size) * percent * FHost.ScreenResolution() * FContext.Zoom;
  // Sizes are in half points, so 144 stands for 2 x 72, and the two hundreds undo the percentage
  // and the zoom. Size 24 at 100 percent, 96 dots per inch and zoom 100 gives 23,040,000 /
  // 1,440,000 = 16, hence a height of -16. Half the divisor is added to round.
  const int64_t den = 144LL * 100 * 100;
  const int32_t em = static_cast<int32_t>(std::min<int64_t>((num + den / 2) / den, 1 << 20));
  const int32_t height = -std::max(em, 3);
  TSharedFont& shared = FontManager->SelectFont(TFontFormat::FromSlots(slots, height), height, keepCharset);
  result.Font = &shared.Font();
  result.Ascent = shared.Ascent();
  result.Descent = shared.Descent();
  result.Height = height;
  std::copy(shared.Widths(), shared.Widths() + 256, result.Widths);
  result.HyphenWidth = shared.Widths()['-'];
  result.Symbol = shared.Metrics().Charset == kSymbolCharset;
  return result;
}

// The fallback has to match the one in MakeFont, because Covers stores the covered characters of
// the font made there under this index.
int32_t TLinePainter::FontIndex() const {
  if (!FontManager || FontManager->FontCount() == 0) return -1;
  const int32_t font = FCur[csFont];
  return font >= 0 && font < FontManager->FontCount() ? font : std::max(FontManager->DefaultFont(), 0);
}

bool TLinePainter::Covers(const TRunFont& font, uint8_t byte) const {
  const int32_t index = FontIndex();
  // With no font to ask, the answer is yes, so that callers do not swap fonts for nothing.
  if (index < 0 || !font.Font) return true;
  TRegFont& entry = FontManager->Font(index);
  // The list is fetched at the first question about a font entry and kept there for later lines.
  // It is sorted because the lookup below is a binary search.
  if (!entry.CoveredChars) {
    auto list = std::make_unique<std::vector<char16_t>>();
    bool found = false;
    GetFontCoveredChars(*font.Font, *list, found);
    std::sort(list->begin(), list->end());
    entry.CoveredChars = std::move(list);
  }
  // The byte is read in the font's own code page. One that does not convert to exactly one UTF-16
  // unit counts as not covered.
  const std::u16string wide = CodePageToWide(font.Font->CodePage(), std::string(1, static_cast<char>(byte)));
  return wide.size() == 1 && std::binary_search(entry.CoveredChars->begin(), entry.CoveredChars->end(), wide[0]);
}

// Expects the font already reduced for small capitals, superscript or subscript, and works back to
// the full size to place it. Callers therefore have to make the font with the matching percentage
// first.
void TLinePainter::RunGeometry(const TRunFont& font, int32_t& textTop, int32_t& baseline) const {
  const int32_t raise = Defined(FCur[csRaise]) ? FCur[csRaise] : 0;
  const int32_t lineBaseline = FY + LineBaselineOffset(FPlaceLine, FContext.Zoom, raise);
  const bool smallCaps = FCur[csSmallCaps] == 1;
  const int32_t a = font.Ascent, d = font.Descent;
  if (FCur[csVertPos] == 1) {
    // Raised text starts where full-size text would start: a reduced ascent of 13 gives 13 x 100 /
    // 65 = 20, so the top lies 20 above the line's baseline and the glyphs stand 7 above it. With
    // small capitals the 80 percent is undone first.
    int32_t full = a * 100 / 65;
    if (smallCaps) full = a * 100 / 80 * 100 / 65;
    textTop = lineBaseline - full;
  } else if (FCur[csVertPos] == 2) {
    // Lowered text ends where the full-size descent would end: a reduced descent of 3 gives 4, so
    // the bottom of the small text lies 4 below the line's baseline.
    int32_t fullDescent = d * 100 / 65;
    if (smallCaps) fullDescent = d * 100 / 80 * 100 / 65;
    textTop = lineBaseline + fullDescent - (a + d);
  } else {
    textTop = lineBaseline - a;
  }
  baseline = textTop + a;
}

// ---- the pass -------------------------------------------------------------------------------------

void TLinePainter::Paint() {
  FX = FPlace.BoxX + FPlace.Inset;
  FY = FPlace.Top;
  if (!FContext.Printing && FContext.UpdateRegion) {
    // The margin of 5 pixels is there because parts of a line can reach past its box, such as a
    // bookmark bracket that starts up to 4 pixels left of its character.
    const TRect area{FPlace.BoxX - 5, FY - 5, FPlace.BoxX + FPlace.BoxWidth + 5, FY + FPlaceLine.ViewHeight() + 5};
    if (!FContext.UpdateRegion->Intersects(area)) return;
  }
  ComputeScreenWidths(FLine);
  // Without a canvas the call still computes the line's screen widths and then ends.
  if (!FContext.Canvas) return;
  // A label's painter leaves out selection, the paragraph square, bar tabs and spelling, which are
  // handled for the line it labels.
  FLabelPar = (FPar.Flags & pfListLabel) != 0;
  FInactive = !FContext.Printing && FContext.LineHost().IsParInactive(FPar);
  if (FPlaceLine.Par != nullptr) {
    const TParDecoration decoration = ParDecoration(FPlaceLine.Par->Format);
    // Taken from the place line's paragraph, so a label's automatic colour contrasts with the
    // shading it really stands on.
    if (decoration.Shaded) FParShading = decoration.Shading;
  }

  if (FLine.HasListLabel()) PaintListLabel();
  // Has to come before the text, which it would cover, before StartState, because it walks the
  // attributes with the same FCur, and before PaintSpelling, which reads the highlight colours it
  // leaves in FHighlight.
  PaintBackgrounds();
  PaintSelection();
  if (ShowsMarks() && !FLabelPar) PaintParagraphMarkSquare();
  StartState();
  Walk();
  // Draws the run still pending at the line's end. It must precede PaintUnderlines, since drawing
  // a run is what adds its underline record.
  Flush();
  if (!FLabelPar) PaintBarTabs();
  PaintUnderlines();
  if (!FLabelPar && !FContext.Printing) PaintSpelling();
}

void TLinePainter::PaintListLabel() {
  TPar& label = *FPar.ListLabel();
  if (label.LineCount() == 0) return;
  TLine& labelLine = *label.Lines[0];
  // The label ends where this line's text starts.
  const int32_t end = LineCharViewX(labelLine, labelLine.CharCount, FContext.Zoom);
  const int32_t start = LineCharViewX(FLine, 0, FContext.Zoom);
  TLinePlacement placement = FPlace;
  // Shifts the label so that its end meets the text: a label ending at 30 before text starting at
  // 48 moves 18 to the right.
  placement.BoxX += start - end;
  placement.BoxWidth = end;
  // The label stands on this line's baseline: it is painted where this line stands, with its
  // height and spacing; the label's own line and paragraph are left as they are.
  TLinePainter(labelLine, FLine, FContext, placement).Paint();
  if (FContext.LineHost().ListLabelHighlighted(FPar) && !FContext.Printing) {
    // The highlighted area runs from the label's first character to the start of the text over the
    // full line height.
    const int32_t left = placement.BoxX + placement.Inset + LineCharViewX(labelLine, 0, FContext.Zoom);
    FContext.HighlightRect({left, FY, FX + start, FY + FPlaceLine.ViewHeight()});
  }
}

// Field shading and highlight colours, behind everything else.
void TLinePainter::PaintBackgrounds() {
  const int32_t viewHeight = FPlaceLine.ViewHeight();
  const int32_t first = FLine.FirstChar, end = FLine.FirstChar + FLine.CharCount;
  // Setting 2 shades fields except in print preview, setting 1 just while special symbols are
  // shown. Printing needs the host's consent on top of either.
  const bool shade = (!FContext.Printing || FContext.LineHost().ShadeFieldsWhilePrinting()) &&
                     ((FContext.FieldShading == 2 && !FContext.PrintPreview) ||
                      (FContext.FieldShading == 1 && FContext.SpecialSymbols));
  if (shade) {
    std::vector<TCharSpan> spans;
    FContext.LineHost().FieldSpans(FPar, spans);
    TColor color = FInactive ? PaleColor(kSilver) : kSilver;
    color = AdjustToPage(color);
    for (const TCharSpan& span : spans) {
      // Spans count from the paragraph's start, CharViewX from the line's. For a line of 20
      // characters starting at 40, the span 35 to 50 is cut to 40 to 50 and fills characters 0 to
      // 10.
      const int32_t a = std::max(span.First, first), b = std::min(span.Last, end);
      if (a >= b) continue;
      FContext.Canvas->FillRect({CharViewX(a - first), FY, CharViewX(b - first), FY + viewHeight}, color);
    }
  }
  // Highlight: runs of equal colour up to the first break or cell end. The highlight under text of
  // automatic colour is adapted to the page, so each character also keeps whether its colour is
  // automatic.
  StartState();
  std::vector<TColor> highlight(static_cast<size_t>(FLine.CharCount), kAutoColor);
  std::vector<bool> autoText(static_cast<size_t>(FLine.CharCount), true);
  const auto isAuto = [this] { return !Defined(FCur[csColor]) || static_cast<uint32_t>(FCur[csColor]) == kAutoColor; };
  TStreamWalker walker(FPar.Stream.Data(), std::min(FLine.StreamStart + FLine.StreamLength, FPar.Stream.Size()),
                       FLine.StreamStart);
  TStreamItem item;
  int32_t index = 0;
  bool stop = false;
  while (!stop && walker.Next(item) && index < FLine.CharCount) {
    if (item.Kind == TStreamItemKind::Text) {
      for (int32_t i = 0; i < item.Length && index < FLine.CharCount; ++i) {
        autoText[static_cast<size_t>(index)] = isAuto();
        highlight[static_cast<size_t>(index++)] = static_cast<TColor>(FCur[csHighlight]);
      }
      continue;
    }
    if (IsAttrCode(item.Code)) {
      // This pass needs no more than the two colours; StartState resets FCur before the text is
      // walked.
      if (item.Code == csHighlight || item.Code == csColor) FCur[item.Code] = item.Value;
      continue;
    }
    if (IsMarkerCode(item.Code)) continue;
    const int code = CharCodeOfRecord(item.Code, item.Value);
    // The break or end mark itself keeps the automatic colour, so no highlight is painted under it
    // or after it.
    if ((code >= ccParMark && code <= ccPageBreak) || code == ccLineBreak) {
      stop = true;
    } else {
      autoText[static_cast<size_t>(index)] = isAuto();
      highlight[static_cast<size_t>(index)] = static_cast<TColor>(FCur[csHighlight]);
    }
    ++index;
  }
  const int32_t spaced = std::min(ApplyZoomPercent(FPlaceLine.Height, FContext.Zoom), viewHeight);
  // Under an exact line height taller than the text the fill starts at the text's top, not in the
  // room above it.
  int32_t top = FY;
  const TParFormat& spacingFormat = FPlaceLine.Par->Format;
  const int32_t spacing = spacingFormat[psLineSpacing];
  // An exact line height is stored as a negative spacing with no multiple. At 96 units per inch,
  // -480 twips is 32 units; over text with ascent 15 and descent 4 that is taller than 19, so the
  // fill starts one ascent above the baseline.
  if (spacingFormat[psLineMultiple] == 0 && spacing < 0 && spacing != kUndefined &&
      FHost.TwipsToDev(-spacing) > FPlaceLine.Ascent + FPlaceLine.Descent)
    top =
        std::max(FY, FY + LineBaselineOffset(FPlaceLine, FContext.Zoom, 0) - ApplyZoomPercent(FPlaceLine.Ascent, FContext.Zoom));
  for (int32_t i = 0; i < FLine.CharCount;) {
    const size_t at = static_cast<size_t>(i);
    const TColor h = highlight[at];
    int32_t j = i + 1;
    // Equal highlights are still split where automatic text colour begins or ends, because the
    // fill is adapted to the page for automatic text and left as it is for coloured text.
    while (j < FLine.CharCount && highlight[static_cast<size_t>(j)] == h &&
           autoText[static_cast<size_t>(j)] == autoText[at])
      ++j;
    if (h != kAutoColor && h != static_cast<TColor>(kUndefined)) {
      TColor color = h & 0xFFFFFF;
      if (autoText[at]) color = AdjustToPage(color);
      if (FInactive) color = PaleColor(color);
      FContext.Canvas->FillRect({CharViewX(i), top, CharViewX(j), FY + spaced}, color);
    }
    i = j;
  }
  // Kept with one entry per character of the line, counted from the line's start, which is how
  // PaintSpelling looks it up.
  FHighlight = std::move(highlight);
}

void TLinePainter::PaintSelection() {
  // A line that holds a selected object gets no rectangle here; DrawObject passes the selected
  // state on to the object's painting instead.
  if (FContext.Printing || FLabelPar || !FContext.SelectionRegion || FLine.HoldsSelectedObject()) return;
  std::vector<TCharSpan> spans;
  FContext.LineHost().SelectionSpans(FLine, spans);
  const int32_t first = FLine.FirstChar, end = FLine.FirstChar + FLine.CharCount;
  for (const TCharSpan& span : spans) {
    const int32_t a = std::max(span.First, first), b = std::min(span.Last, end);
    if (a >= b) continue;
    FContext.HighlightRect({CharViewX(a - first), FY, CharViewX(b - first), FY + FPlaceLine.ViewHeight()});
  }
}

void TLinePainter::PaintParagraphMarkSquare() {
  // The square marks paragraph settings, so it appears once, on the first line.
  if (FLine.Index != 0) return;
  if (FPar.Format[psKeepNext] != 1 && FPar.Format[psKeepTogether] != 1 && FPar.Format[psPageBreakBefore] != 1) return;
  // 60 twips are 3 points, which makes 4 pixels at 96 dots per inch and zoom 100.
  const int32_t d = std::max(1, ZoomTwips(60));
  int32_t start = LineCharViewX(FLine, 0, FContext.Zoom);
  // A list label ends where the text starts; hanging left it takes the square along.
  if (FLine.HasListLabel() && FPar.ListLabel()->LineCount() > 0) {
    TLine& labelLine = *FPar.ListLabel()->Lines[0];
    start -= LineCharViewX(labelLine, labelLine.CharCount, FContext.Zoom) - LineCharViewX(labelLine, 0, FContext.Zoom);
  }
  start = std::min(0, start);
  // The square stands two of its own widths left of the text but stays inside the box. With d = 4
  // and the text at 0, an inset of 20 gives x = BoxX + 12, while an inset of 8 gives 0 and is held
  // at BoxX + 2.
  const int32_t x = FPlace.BoxX + std::max(std::max(2, d / 3), start + FPlace.Inset - 2 * d);
  const int32_t before = ApplyZoomPercent(FPlaceLine.SpaceBefore(), FContext.Zoom);
  const int32_t height = FPlaceLine.ViewHeight() - before;
  // Centred on the line without its space before, so it sits beside the text and not beside the
  // gap above.
  const int32_t y = FY + before + (height - d) / 2;
  const TColor color = FInactive ? AdjustToPage(kSilver) : FContext.SpecialSymbol;
  FContext.Canvas->FillRect({x, y, x + d, y + d}, color);
}

// ---- runs -----------------------------------------------------------------------------------------

void TLinePainter::Walk() {
  const int32_t end = std::min(FLine.StreamStart + FLine.StreamLength, FPar.Stream.Size());
  TStreamWalker walker(FPar.Stream.Data(), end, std::max(FLine.StreamStart, 0));
  TStreamItem item;
  int32_t index = 0;
  const bool showSpaces = MarkBit(sstSpaces);
  const bool scheme = FContext.SchemeSpecialSymbol && !FInactive && !FContext.Printing;
  // The index may equal the character count, so that attribute and range records after the last
  // character are still handled, such as the end of a bookmark. The first record that needs a
  // character beyond the line ends the loop further down.
  while (walker.Next(item) && index <= FLine.CharCount) {
    if (item.Kind == TStreamItemKind::Text) {
      const uint8_t* bytes = FPar.Stream.Data() + item.Offset;
      for (int32_t i = 0; i < item.Length && index < FLine.CharCount; ++i, ++index) {
        const uint8_t b = bytes[i];
        bool alone = false;
        // A space leaves the run when marks have a colour of their own or when the current font is
        // a symbol font, where the space byte must not be drawn from that font. Other spaces stay
        // in the run, as a middle dot while spaces are shown.
        if (b == ' ') {
          alone = scheme;
          if (!alone) {
            const TRunFont font = MakeFont(100, false);
            alone = font.Symbol;
          }
        }
        if (!alone) {
          AddToRun(index, b == ' ' && showSpaces ? kMiddleDot : b);
        } else {
          Flush();
          DrawSingle(index, showSpaces ? kMiddleDot : b, scheme);
        }
        // A SYMBOL field's font is for its one character.
        if (FSymbolPending) {
          // A character drawn alone leaves no pending run, and Flush ends the override just after
          // drawing one, so the override is ended explicitly as well.
          Flush();
          EndSymbolOverride();
        }
      }
      continue;
    }
    const uint8_t code = item.Code;
    if (IsAttrCode(code)) {
      // The waiting characters belong to the old format, and drawing reads FCur, so they must go
      // out before it changes.
      Flush();
      ApplyAttr(code, item.Value);
      continue;
    }
    if (code == rcRangeStart || code == rcRangeEnd) {
      TField* field = FieldFromHandle(static_cast<uint32_t>(item.Value));
      // Range records take no character and leave the format alone, so text before and after them
      // can stay in one run. A handle that no longer resolves is passed over.
      if (!field) continue;
      if (code == rcRangeStart && field->Type == rtNoteRef) FLastReference = field;
      if (field->Type == rtBookmark && MarkBit(sstBookmarks))
        DrawBookmarkBracket(CharViewX(index), code == rcRangeStart);
      // A SYMBOL field without a character leaves its font behind it.
      if (code == rcRangeEnd && FSymbolPending && field == FSymbolField) {
        Flush();
        EndSymbolOverride();
      }
      if (code == rcRangeStart && field->Type == rtField && field->Kind == fkSymbol && FontManager) {
        // Reads the font name after the \f switch: from SYMBOL 183 \f "Symbol" \s 10 the opening
        // quote is removed and the rest is cut at the closing one, leaving Symbol.
        const size_t at = field->Text.find("\\f ");
        if (at != AnsiString::npos) {
          std::string name = field->Text.substr(at + 3);
          if (!name.empty() && name[0] == '"') name.erase(0, 1);
          const size_t quote = name.find('"');
          if (quote != std::string::npos) name.erase(quote);
          if (!name.empty()) {
            // The waiting text is drawn in its own font first, and an override still open from an
            // earlier field is ended, or that field's font would be saved as the one to restore.
            Flush();
            EndSymbolOverride();
            FSymbolRestoreFont = FCur[csFont];
            FSymbolPending = true;
            FSymbolField = field;
            FCur[csFont] = FontManager->GetFontIndex(name, 1, false);
          }
        }
      }
      continue;
    }
    if (index >= FLine.CharCount) break;
    if (code == rcWideChar) {
      const char16_t ch = static_cast<char16_t>(item.Value & 0xFFFF);
      AddWideToRun(index, showSpaces && ch == u' ' ? u'\u00B7' : ch);
      if (FSymbolPending) Flush();
      ++index;
      continue;
    }
    // The special character draws itself straight away, so the text before it has to go out first.
    Flush();
    if (code == rcPicture || code == rcObject) {
      DrawObject(index, code, static_cast<uint32_t>(item.Value));
    } else {
      // A record with a negative kind draws nothing but still takes up a character position.
      const int kind = CharCodeOfRecord(code, item.Value);
      if (kind == ccTab)
        DrawTab(index, FLine.TabCodeAt(index));
      else if (kind >= 0)
        DrawSpecial(index, static_cast<uint8_t>(kind), static_cast<uint32_t>(item.Value));
    }
    // An object or special character also uses up a SYMBOL field's font, as a letter would.
    EndSymbolOverride();
    ++index;
  }
}

void TLinePainter::AddToRun(int32_t index, uint8_t byte) {
  // A gap in the indexes or a change between bytes and wide characters ends the run, because a run
  // is drawn from one start position with consecutive widths and one kind of text.
  if (FRunFirst >= 0 && (FRunIsWide || FRunFirst + FRunCount != index)) Flush();
  if (FRunFirst < 0) {
    FRunFirst = index;
    FRunIsWide = false;
  }
  FRunBytes.push_back(static_cast<char>(byte));
  ++FRunCount;
}

void TLinePainter::AddWideToRun(int32_t index, char16_t ch) {
  if (FRunFirst >= 0 && (!FRunIsWide || FRunFirst + FRunCount != index)) Flush();
  if (FRunFirst < 0) {
    FRunFirst = index;
    FRunIsWide = true;
  }
  FRunWide.push_back(ch);
  ++FRunCount;
}

void TLinePainter::Flush() {
  if (FRunFirst >= 0 && FRunCount > 0) {
    // The run is copied and cleared before it is drawn, so the members are already free for the
    // next one. FRunIsWide keeps its value, since DrawRunWithEffects still reads it for this run.
    const int32_t first = FRunFirst, count = FRunCount;
    const std::string bytes = FRunBytes;
    const std::u16string wide = FRunWide;
    FRunFirst = -1;
    FRunCount = 0;
    FRunBytes.clear();
    FRunWide.clear();
    DrawRunWithEffects(first, count, bytes, wide);
    EndSymbolOverride();
  }
  FRunFirst = -1;
  FRunCount = 0;
  FRunBytes.clear();
  FRunWide.clear();
}

void TLinePainter::EndSymbolOverride() {
  if (!FSymbolPending) return;
  FCur[csFont] = FSymbolRestoreFont;
  FSymbolPending = false;
  FSymbolField = nullptr;
}

// A space as a run of its own: in the first style's font when its own font is a symbol font or
// cannot show the non-breaking space's mark, its glyph in "Special Symbol" when asked. Underline,
// strike and effects stay the text's, so they run on through the space.
void TLinePainter::DrawSingle(int32_t index, uint8_t byte, bool markColor) {
  const int32_t savedFont = FCur[csFont];
  const TRunFont font = MakeFont(100, false);
  if (font.Symbol || !Covers(font, 0xB0)) FCur[csFont] = FContext.LineHost().FirstStyleFont();
  // Valid for this one call. It is cleared right after, or the next run would take the mark colour
  // too.
  FGlyphColorSet = markColor;
  FGlyphColor = FContext.SpecialSymbol;
  DrawRunWithEffects(index, 1, std::string(1, static_cast<char>(byte)), {});
  FGlyphColorSet = false;
  FCur[csFont] = savedFont;
}

// A mark's display glyph in the current font, or in the first style's font when the current one
// has no glyph for it.
void TLinePainter::DrawSingleMark(int32_t index, uint8_t glyph, TColor color) {
  const int32_t savedFont = FCur[csFont];
  TRunFont font = MakeFont(100, false);
  if (!Covers(font, glyph)) {
    FCur[csFont] = FContext.LineHost().FirstStyleFont();
    font = MakeFont(100, false);
  }
  int32_t top = 0, baseline = 0;
  RunGeometry(font, top, baseline);
  // Glyphs go out directly and not through DrawRunWithEffects, so a mark gets no underline, strike
  // or text effect.
  DrawGlyphs(font, CharViewX(index), baseline, std::string(1, static_cast<char>(glyph)), {}, index, color);
  FCur[csFont] = savedFont;
}

void TLinePainter::DrawRunWithEffects(int32_t first, int32_t count, const std::string& bytes,
                                      const std::u16string& wide) {
  const int32_t underline = FCur[csUnderline];
  const TColor color = TextColor();
  const TRunFont font = MakeFont(100, FContext.Printing);
  int32_t textTop = 0, baseline = 0;
  // The run's own font decides the text top (the reduced font of small capitals and of
  // superscript and subscript).
  {
    // 52 is 80 percent of 65 percent, for small capitals in superscript or subscript. Wide
    // characters are not turned into capitals and so are not reduced for them. DrawRunAt and
    // DrawStrike pick their sizes by the same scheme.
    int32_t percent = 100;
    const bool smallCaps = FCur[csSmallCaps] == 1 && !FRunIsWide;
    const bool superSub = FCur[csVertPos] == 1 || FCur[csVertPos] == 2;
    if (smallCaps && superSub) percent = 52;
    else if (smallCaps) percent = 80;
    else if (superSub) percent = 65;
    const TRunFont runFont = percent == 100 ? font : MakeFont(percent, FContext.Printing);
    RunGeometry(runFont, textTop, baseline);
    if (Defined(underline) && underline > 0 && underline <= 255) {
      TUnderlineRecord record;
      record.First = first;
      record.Last = first + count - 1;
      record.TextTop = textTop;
      record.Ascent = runFont.Ascent;
      record.Descent = runFont.Descent;
      record.Format = FCur;
      record.TextColor = color;
      FUnderlines.push_back(record);
    }
  }
  if (!FDrawingObject) {
    const TColor glyphColor = FGlyphColorSet ? FGlyphColor : color;
    const int32_t ad = font.Ascent + font.Descent;
    // The shadow goes first so that the text covers it. With ascent and descent adding up to 50 it
    // lies 2 pixels right and down, and 3 when the text is outlined as well.
    if (FCur[csShadow] == 1) {
      const int32_t s = std::max(1, Pct(ad, 4)) + (FCur[csOutline] == 1 ? 1 : 0);
      DrawRunAt(first, count, bytes, wide, s, s, AdjustToPage(kSilver));
    }
    // Eight copies moved by one pixel form the contour, and a copy in the page colour then hollows
    // it out. The order matters, and outline takes precedence over emboss and engrave.
    if (FCur[csOutline] == 1) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (dx != 0 || dy != 0) DrawRunAt(first, count, bytes, wide, dx, dy, glyphColor);
      DrawRunAt(first, count, bytes, wide, 0, 0, FContext.PageBackground);
    } else if (FCur[csEmboss] == 1 || FCur[csEngrave] == 1) {
      const int32_t s = std::max(1, Pct(ad, 2));
      DrawRunAt(first, count, bytes, wide, 0, 0, kGrey);
      // The coloured copy is moved up and left for emboss, down and right for engrave, leaving a
      // grey edge on the other side. Emboss wins when both are set.
      const int32_t o = FCur[csEmboss] == 1 ? -s : s;
      DrawRunAt(first, count, bytes, wide, o, o, glyphColor);
    } else {
      DrawRunAt(first, count, bytes, wide, 0, 0, glyphColor);
    }
  }
  DrawStrike(first, count);
}

void TLinePainter::DrawRunAt(int32_t first, int32_t count, const std::string& bytes, const std::u16string& wide,
                             int32_t dx, int32_t dy, TColor color) {
  const bool smallCaps = FCur[csSmallCaps] == 1 && wide.empty();
  const bool allCaps = FCur[csAllCaps] == 1 && wide.empty();
  const bool superSub = FCur[csVertPos] == 1 || FCur[csVertPos] == 2;
  const int32_t fullPercent = superSub ? 65 : 100;
  const int32_t reducedPercent = smallCaps ? (superSub ? 52 : 80) : fullPercent;
  const TRunFont reduced = MakeFont(reducedPercent, FContext.Printing);
  int32_t textTop = 0, baseline = 0;
  // One baseline serves the whole run, so in small capitals the full-size and the reduced letters
  // stand on the same line.
  RunGeometry(reduced, textTop, baseline);
  baseline += dy;
  if (!wide.empty()) {
    DrawGlyphs(reduced, FX + LineCharViewX(FLine, first, FContext.Zoom) + dx, baseline, {}, wide, first, color);
  } else if (!smallCaps && !allCaps) {
    DrawGlyphs(reduced, FX + LineCharViewX(FLine, first, FContext.Zoom) + dx, baseline, bytes, {}, first, color);
  } else {
    // Upper-cased by the run's language; small capitals cut the run into pieces of equal case.
    const TRunFont full = smallCaps ? MakeFont(fullPercent, FContext.Printing) : reduced;
    const int codePage = reduced.Font ? reduced.Font->CodePage() : 1252;
    // Without a usable language, letters are capitalised by the rules of US English.
    const uint32_t language = Defined(FCur[csLanguage]) && FCur[csLanguage] > 0 ? FCur[csLanguage] : 0x0409;
    std::string upper(bytes.size(), ' ');
    std::vector<bool> lower(bytes.size(), false);
    for (size_t i = 0; i < bytes.size(); ++i) {
      upper[i] = bytes[i];
      const std::u16string w = CodePageToWide(codePage, std::string(1, bytes[i]));
      // A letter is capitalised just when both it and its capital are single characters in the
      // font's code page. Otherwise the byte stays as it is, so the byte count keeps matching the
      // line's character positions.
      if (w.size() != 1) continue;
      const char16_t up = LocaleUpperChar(language, w[0]);
      if (up == w[0]) continue;
      const std::string back = WideToCodePage(codePage, std::u16string(1, up));
      if (back.size() != 1) continue;
      upper[i] = back[0];
      lower[i] = true;
    }
    size_t i = 0;
    while (i < upper.size()) {
      // For small capitals "aB1c" becomes "AB1C" in three pieces: A reduced, B1 full size, C
      // reduced. With all capitals alone the piece runs to the end and one font serves it.
      size_t j = i + 1;
      while (j < upper.size() && (!smallCaps || lower[j] == lower[i])) ++j;
      const TRunFont& font = smallCaps && lower[i] ? reduced : full;
      const int32_t at = first + static_cast<int32_t>(i);
      DrawGlyphs(font, FX + LineCharViewX(FLine, at, FContext.Zoom) + dx, baseline, upper.substr(i, j - i), {}, at,
                 color);
      i = j;
    }
  }
  // A hyphenated line shows its hyphen so that it ends at the line's last position.
  if (FLine.Hyphenated && first + count == FLine.CharCount) {
    const int32_t right = FX + LineCharViewX(FLine, FLine.CharCount, FContext.Zoom) + dx;
    // The reduced font keeps the hyphen at the size of the small capitals or raised text it
    // follows.
    TRunFont font = reduced;
    const uint32_t glyph = font.Font ? font.Font->GlyphOfByte('-') : 0;
    const TPoint position{right - font.HyphenWidth, baseline};
    TGlyphRun run;
    run.Font = font.Font;
    run.Glyphs = &glyph;
    run.Positions = &position;
    run.Count = 1;
    run.Color = color;
    if (font.Font) FContext.Canvas->DrawGlyphRun(run);
  }
}

void TLinePainter::DrawGlyphs(const TRunFont& font, int32_t x, int32_t baseline, const std::string& bytes,
                              const std::u16string& wide, int32_t firstAdvance, TColor color) {
  if (!font.Font) return;
  const size_t count = wide.empty() ? bytes.size() : wide.size();
  if (count == 0) return;
  std::vector<uint32_t> glyphs(count);
  std::vector<TPoint> positions(count);
  // Glyphs advance by the line's computed screen widths, not by the font's own, so text stays in
  // step with selection, underlines and caret positions taken from the same line, even in a
  // substituted font. Characters beyond the list advance by 0.
  const std::vector<int32_t>& widths = ComputeScreenWidths(FLine).Widths;
  int32_t at = x;
  for (size_t i = 0; i < count; ++i) {
    glyphs[i] = wide.empty() ? font.Font->GlyphOfByte(static_cast<uint8_t>(bytes[i])) : font.Font->GlyphOfChar(wide[i]);
    positions[i] = {at, baseline};
    const size_t w = static_cast<size_t>(firstAdvance) + i;
    at += w < widths.size() ? widths[w] : 0;
  }
  TGlyphRun run;
  run.Font = font.Font;
  run.Glyphs = glyphs.data();
  run.Positions = positions.data();
  run.Count = static_cast<int32_t>(count);
  run.Color = color;
  FContext.Canvas->DrawGlyphRun(run);
}

void TLinePainter::DrawStrike(int32_t first, int32_t count) {
  const bool strike = FCur[csStrike] == 1, doubleStrike = FCur[csDoubleStrike] == 1;
  if (!strike && !doubleStrike) return;
  int32_t last = first + count;
  // The paragraph's end mark is not struck through, even though it belongs to the last run of the
  // last line.
  if (FLine.IsLastLine() && last == FLine.CharCount && IsParEndCharCode(FLine.CodeAt(last - 1))) --last;
  if (last <= first) return;
  TColor color = TextColor();
  // White embossed or engraved text gets its strike in the automatic text colour.
  if ((FCur[csEmboss] == 1 || FCur[csEngrave] == 1) && color == 0xFFFFFF) color = FContext.AutoText;
  int32_t percent = 100;
  if (FCur[csSmallCaps] == 1) percent = 80;
  if (FCur[csVertPos] == 1 || FCur[csVertPos] == 2) percent = FCur[csSmallCaps] == 1 ? 52 : 65;
  const TRunFont font = MakeFont(percent, FContext.Printing);
  int32_t top = 0, baseline = 0;
  RunGeometry(font, top, baseline);
  const int32_t a = font.Ascent;
  // With an ascent of 20 the bar is 1 pixel thick, 14 below the text's top for a single strike, 12
  // and 14 below it for a double one. When both are set, the single strike is drawn.
  const int32_t thickness = std::max(1, Pct(a, 7));
  const int32_t x1 = CharViewX(first), x2 = CharViewX(last);
  if (strike) {
    const int32_t y = top + Pct(a, 70);
    FContext.Canvas->FillRect({x1, y, x2, y + thickness}, color);
  } else {
    const int32_t y = top + Pct(a, 60);
    FContext.Canvas->FillRect({x1, y, x2, y + thickness}, color);
    FContext.Canvas->FillRect({x1, y + 2 * thickness, x2, y + 3 * thickness}, color);
  }
}

// ---- tabs, marks, objects -------------------------------------------------------------------------

void TLinePainter::DrawTab(int32_t index, int32_t tabCode) {
  const int32_t left = CharViewX(index), right = CharViewX(index + 1);
  const int32_t width = right - left;
  const TRunFont font = MakeFont(100, FContext.Printing);
  int32_t top = 0, baseline = 0;
  RunGeometry(font, top, baseline);
  if (MarkBit(sstTabs)) {
    const int32_t cellHeight = font.Ascent;
    // The arrow has a fixed pixel size and is centred in the tab's width; it does not grow with
    // the zoom.
    const int32_t x = left + (width - 10) / 2;
    const int32_t y = top + (cellHeight - 5) / 2;
    const TColor color = FInactive || !FContext.SchemeSpecialSymbol ? TextColor() : FContext.SpecialSymbol;
    const TRect arrow[] = {{x, y + 2, x + 6, y + 3}, {x + 6, y, x + 8, y + 5}, {x + 8, y + 1, x + 10, y + 4},
                           {x + 9, y + 2, x + 12, y + 3}};
    for (const TRect& r : arrow) FContext.Canvas->FillRect(r, color);
  }
  // The tab code packs two values: 0x21 means leader 2 and kind 1.
  const int leader = (tabCode >> 4) & 15;
  const int kind = tabCode & 15;
  if (leader < tlDots || leader > tlUnderline || width <= 0) return;
  const uint8_t ch = leader == tlDots ? '.' : leader == tlHyphens ? '-' : '_';
  // Small capitals are off while a leader is drawn.
  const int32_t savedCaps = FCur[csSmallCaps];
  FCur[csSmallCaps] = 0;
  const TRunFont leaderFont = MakeFont(FCur[csVertPos] == 1 || FCur[csVertPos] == 2 ? 65 : 100, FContext.Printing);
  FCur[csSmallCaps] = savedCaps;
  const int32_t cw = leaderFont.Widths[ch];
  // Also covers the case without a font, whose widths are zero, and keeps the division below from
  // failing.
  if (cw <= 0) return;
  int32_t n = width / cw;
  // The underline leader gets about a fifth more glyphs, at least one, so that it reaches the
  // right edge without a gap. For a width of 100 and glyphs of 6 there are 16 + 3 = 19, and the
  // clip below cuts the excess.
  if (leader == tlUnderline) n += std::max(1, Pct(n, 20));
  if (n == 0) return;
  const int32_t remainder = width - (width / cw) * cw;
  // The leftover space goes before the leader, so that it ends at the tab's right edge: 100 - 16 x
  // 6 = 4 pixels, or 2 for a centred tab. The underline leader starts right at the left edge.
  const int32_t offset = leader == tlUnderline ? 0 : kind == tkCenter ? remainder / 2 : remainder;
  std::vector<uint32_t> glyphs(static_cast<size_t>(n), leaderFont.Font ? leaderFont.Font->GlyphOfByte(ch) : 0);
  std::vector<TPoint> positions(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) positions[static_cast<size_t>(i)] = {left + offset + i * cw, baseline};
  TGlyphRun run;
  run.Font = leaderFont.Font;
  run.Glyphs = glyphs.data();
  run.Positions = positions.data();
  run.Count = n;
  run.Color = TextColor();
  if (!run.Font) return;
  if (leader == tlUnderline) {
    TCanvasClipSaver saver(*FContext.Canvas);
    TRegion clip({left, FY, right, FY + FPlaceLine.ViewHeight()});
    TRegion old;
    // The clip in force is kept as a limit, so the leader cannot paint outside the area being
    // updated. The saver puts the old clip back when the block ends.
    if (FContext.Canvas->GetClipRegion(old)) clip.Intersect(old);
    FContext.Canvas->SetClipRegion(&clip);
    FContext.Canvas->DrawGlyphRun(run);
  } else {
    FContext.Canvas->DrawGlyphRun(run);
  }
}

void TLinePainter::DrawSpecial(int32_t index, uint8_t kind, uint32_t value) {
  if (kind == ccNoteRef) {
    DrawNoteReference(index);
    return;
  }
  if (kind == ccOptionalHyphen) {
    const bool mark = MarkBit(sstOptionalHyphens);
    const int32_t width = CharViewX(index + 1) - CharViewX(index);
    if (mark) {
      const TRunFont font = MakeFont(100, false);
      int32_t top = 0, baseline = 0;
      RunGeometry(font, top, baseline);
      const TColor color = FInactive || !FContext.SchemeSpecialSymbol ? TextColor() : FContext.SpecialSymbol;
      const int32_t x = (CharViewX(index) + CharViewX(index + 1)) / 2;
      const int32_t y1 = top + 2, y2 = top + font.Ascent + font.Descent - 2;
      FContext.Canvas->FillRect({x, y1, x + 1, y2}, color);
      FContext.Canvas->FillRect({x + 1, y1 - 1, x + 4, y1}, color);
      FContext.Canvas->FillRect({x - 3, y2, x, y2 + 1}, color);
    } else if (width > 0 && !FLine.Hyphenated) {
      DrawRunWithEffects(index, 1, "-", {});
    }
    return;
  }
  if (!ShowsMarks()) {
    // Plain forms go through the normal run drawing, so a dash or fixed space keeps the underline,
    // strike and effects of its text. A form of 0, as for paragraph marks and breaks, draws
    // nothing.
    const uint8_t form = PlainFormOf(kind);
    if (form) DrawRunWithEffects(index, 1, std::string(1, static_cast<char>(form)), {});
    return;
  }
  // The special-symbols mode.
  const TColor color = FInactive || !FContext.SchemeSpecialSymbol ? TextColor() : FContext.SpecialSymbol;
  switch (kind) {
    case ccParMark:
    case ccCellEnd:
    case ccRowEnd:
      // These marks need their own option bit. The hyphens and dashes below appear whenever marks
      // are shown at all.
      if (MarkBit(sstParagraphMarks)) DrawSingleMark(index, kind == ccParMark ? kParMarkGlyph : kCellMarkGlyph, color);
      return;
    case ccNonBreakingSpace: DrawSingleMark(index, 0xB0, color); return;
    case ccEnSpace:
    case ccEmSpace:
    case ccQuarterEmSpace: DrawSingleMark(index, MarkBit(sstSpaces) ? kBullet : ' ', color); return;
    case ccNonBreakingHyphen: DrawSingleMark(index, 0x96, color); return;
    case ccEmDash: DrawSingleMark(index, 0x97, color); return;
    case ccEnDash: DrawSingleMark(index, 0x96, color); return;
    case ccLineBreak: {
      const TRunFont font = MakeFont(100, false);
      int32_t top = 0, baseline = 0;
      RunGeometry(font, top, baseline);
      // The arrow is 11 pixels wide at any zoom, and just its cell grows: at 200 percent the cell
      // is 22 wide and the arrow starts 5 pixels in.
      const int32_t cellWidth = ApplyZoomPercent(11, FContext.Zoom);
      const int32_t x = CharViewX(index) + (cellWidth - 11) / 2;
      const int32_t y = top + (font.Ascent - 7) / 2;
      const TRect arrow[] = {{x, y + 4, x + 9, y + 5}, {x + 1, y + 3, x + 3, y + 6}, {x + 2, y + 2, x + 4, y + 7},
                             {x + 9, y, x + 10, y + 4}};
      for (const TRect& r : arrow) FContext.Canvas->FillRect(r, color);
      return;
    }
    case ccPageBreak:
    case ccColumnBreak:
    case ccSectionBreak: DrawBreakLabel(index, kind, value); return;
    default: return;
  }
}

void TLinePainter::DrawBreakLabel(int32_t index, uint8_t kind, uint32_t value) {
  std::string text = kind == ccPageBreak ? "Page Break" : "Column Break";
  int style = kind == ccPageBreak ? 0 : 1;
  bool twoLines = false;
  if (kind == ccSectionBreak) {
    static const char* const kNames[] = {"Section Break (Continuous)", "Section Break (Next Page)",
                                         "Section Break (Even Page)", "Section Break (Odd Page)"};
    const TSection* section = SectionFromHandle(value);
    int32_t breakKind = section ? section->Format.BreakKind : 1;
    // A section that cannot be found or has a kind outside 0 to 3 is labelled as a next-page
    // break, which also keeps the index inside the table.
    if (breakKind < 0 || breakKind > 3) breakKind = 1;
    text = kNames[breakKind];
    style = 1;
    twoLines = true;
  }
  // The label in the mark format at 8 points.
  const TCharFormat saved = FCur;
  FCur[csSize] = 16;
  FCur[csBold] = FCur[csItalic] = FCur[csUnderline] = FCur[csStrike] = FCur[csDoubleStrike] = 0;
  FCur[csScale] = 100;
  FCur[csVertPos] = 0;
  const TRunFont font = MakeFont(100, false);
  FCur = saved;
  int32_t labelWidth = 0;
  for (const char c : text) labelWidth += font.Widths[static_cast<uint8_t>(c)];
  const int32_t left = CharViewX(index);
  // At least 15 pixels of dotted line remain on each side. A label of 60 in a cell of 200 starts
  // 70 in; in a cell of 40 the width becomes 90 and the label starts 15 in.
  const int32_t width = std::max(CharViewX(index + 1) - left, labelWidth + 30);
  const int32_t labelLeft = left + (width - labelWidth) / 2;
  const TRunFont lineFont = MakeFont(100, false);
  int32_t top = 0, baseline = 0;
  RunGeometry(lineFont, top, baseline);
  const TColor color = FInactive || !FContext.SchemeSpecialSymbol ? TextColor() : FContext.SpecialSymbol;
  std::vector<uint32_t> glyphs;
  std::vector<TPoint> positions;
  int32_t x = labelLeft;
  for (const char c : text) {
    glyphs.push_back(font.Font ? font.Font->GlyphOfByte(static_cast<uint8_t>(c)) : 0);
    positions.push_back({x, top + font.Ascent});
    x += font.Widths[static_cast<uint8_t>(c)];
  }
  if (font.Font) {
    TGlyphRun run;
    run.Font = font.Font;
    run.Glyphs = glyphs.data();
    run.Positions = positions.data();
    run.Count = static_cast<int32_t>(glyphs.size());
    run.Color = color;
    FContext.Canvas->DrawGlyphRun(run);
  }
  const int32_t middle = top + (font.Ascent + font.Descent) / 2;
  for (int line = 0; line < (twoLines ? 2 : 1); ++line) {
    const int32_t y = middle + 2 * line;
    // The pattern is tied to the scroll position, so dots painted in separate updates line up; on
    // paper there is no scrolling. By now x stands at the label's right end, where the second
    // stretch begins.
    DrawDottedHorz(*FContext.Canvas, left, labelLeft - 2, y, color, style, FContext.Printing ? 0 : FContext.ScrollX);
    DrawDottedHorz(*FContext.Canvas, x + 2, left + width - 1, y, color, style,
                   FContext.Printing ? 0 : FContext.ScrollX);
  }
}

void TLinePainter::DrawObject(int32_t index, uint8_t code, uint32_t handle) {
  TLayoutObject object;
  if (!FHost.GetLayoutObject(code, handle, object)) return;
  // A label's picture bullet is sized by the label's own scale.
  int32_t scaleX = object.FitToPage ? object.FitScale : object.ScaleX;
  int32_t scaleY = object.FitToPage ? object.FitScale : object.ScaleY;
  if (FLabelPar) {
    scaleX = FPar.PictureBulletScaleX();
    scaleY = FPar.PictureBulletScaleY();
  }
  const int32_t width = ZoomTwips(Pct(object.Width, scaleX));
  const int32_t height = ZoomTwips(Pct(object.Height, scaleY));
  const int32_t raise = Defined(FCur[csRaise]) ? FCur[csRaise] : 0;
  // The object stands on the baseline and grows upwards. The raise counts in points, so a raise of
  // 3 lifts it by 60 twips; it is applied here, which is why the baseline is asked for with a
  // raise of 0.
  const int32_t bottom = FY + LineBaselineOffset(FPlaceLine, FContext.Zoom, 0) - ZoomTwips(raise * 20);
  const int32_t left = CharViewX(index);
  // The bits given to the host are 1 for a selected object, 2 for an inactive story and 4 for
  // printing, and they can be combined.
  int flags = 0;
  if (FLine.HoldsSelectedObject()) flags |= 1;
  if (FInactive) flags |= 2;
  if (FContext.Printing) flags |= 4;
  FDrawingObject = true;
  FContext.LineHost().PaintObject(*FContext.Canvas, code, handle, {left, bottom - height, left + width, bottom}, flags);
  FDrawingObject = false;
}

void TLinePainter::DrawNoteReference(int32_t index) {
  // As measuring found it: the reference before the character, or in a note's own text the
  // reference of the note.
  TField* reference = FLastReference ? FLastReference : FHost.NoteReferenceOfPar(FPar);
  // A reference that is missing or has no mark yet shows a question mark, so the character does
  // not disappear.
  const std::string mark = reference && !reference->Mark.empty() ? reference->Mark : std::string("?");
  const TRunFont font = MakeFont(FCur[csVertPos] == 1 || FCur[csVertPos] == 2 ? 65 : 100, FContext.Printing);
  int32_t top = 0, baseline = 0;
  RunGeometry(font, top, baseline);
  const int32_t left = CharViewX(index), right = CharViewX(index + 1);
  const bool share = mark.size() > 1 && reference && FContext.LineHost().NoteUsesSymbols(reference->Handle);
  std::vector<int32_t> widths(mark.size());
  if (share) {
    // The cell's width is handed out one unit at a time.
    const int32_t n = static_cast<int32_t>(mark.size());
    // A cell of 11 pixels shared by 3 characters gives widths 4, 4 and 3, so the mark fills the
    // cell exactly. Other marks use the font's own widths.
    for (int32_t u = 0; u < right - left; ++u) ++widths[static_cast<size_t>(u % n)];
  } else {
    for (size_t i = 0; i < mark.size(); ++i) widths[i] = font.Widths[static_cast<uint8_t>(mark[i])];
  }
  if (font.Font) {
    int32_t x = left;
    for (size_t i = 0; i < mark.size(); ++i) {
      const uint32_t glyph = font.Font->GlyphOfByte(static_cast<uint8_t>(mark[i]));
      const TPoint position{x, baseline};
      TGlyphRun run;
      run.Font = font.Font;
      run.Glyphs = &glyph;
      run.Positions = &position;
      run.Count = 1;
      run.Color = TextColor();
      FContext.Canvas->DrawGlyphRun(run);
      x += widths[i];
    }
  }
  if (MarkBit(sstNoteReferences) && FContext.Canvas->SupportsRasterOps()) {
    const TRect r{left - 1, top - 1, right + 1, top + font.Ascent + font.Descent + 1};
    // Inverting a pixel twice restores it, so the four strips must not overlap: the side strips
    // leave out the corners that the top and bottom strips have already inverted.
    FContext.Canvas->FillRect({r.Left, r.Top, r.Right, r.Top + 1}, 0, TRasterOp::Not);
    FContext.Canvas->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, 0, TRasterOp::Not);
    FContext.Canvas->FillRect({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, 0, TRasterOp::Not);
    FContext.Canvas->FillRect({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, 0, TRasterOp::Not);
  }
}

void TLinePainter::DrawBookmarkBracket(int32_t x, bool opening) {
  const int32_t height = std::max(1, ApplyZoomPercent(FPlaceLine.Ascent + FPlaceLine.Descent, FContext.Zoom));
  const int32_t top = FY + LineBaselineOffset(FPlaceLine, FContext.Zoom, 0) - ApplyZoomPercent(FPlaceLine.Ascent, FContext.Zoom);
  // Both brackets put their 2-pixel upright over the character boundary, from x - 1 to x + 1. The
  // opening one extends its arms to the right, the closing one to the left.
  const int32_t left = opening ? x - 1 : x - 4;
  const TColor color = FInactive || !FContext.SchemeSpecialSymbol ? TextColor() : FContext.SpecialSymbol;
  FContext.Canvas->FillRect({left, top, left + 5, top + 2}, color);
  FContext.Canvas->FillRect({left, top + height - 2, left + 5, top + height}, color);
  const int32_t stroke = opening ? left : left + 3;
  FContext.Canvas->FillRect({stroke, top + 2, stroke + 2, top + height - 2}, color);
}

// ---- bar tabs, underlines, spelling ---------------------------------------------------------------

void TLinePainter::PaintBarTabs() {
  if (!TabManager) return;
  const TTabTable* table = TabManager->GetTable(FPar.Format[psTabs]);
  if (!table) return;
  // 20 twips are 1 point, with one pixel as the least width.
  const int32_t width = std::max(1, ZoomTwips(20));
  const int32_t height = FPlaceLine.ViewHeight();
  // Bars come from the paragraph's tab table, not from tab characters, so each of its lines paints
  // its own stretch over the full line height, and the stretches join up down the paragraph.
  for (const TTabStop stop : table->Stops) {
    if (TabKind(stop) != tkBar) continue;
    const int32_t x = FX + ZoomTwips(TabPosition(stop));
    const TRect bar{x, FY, x + width, FY + height};
    // XOR means nothing on paper: a printer gets a solid bar.
    if (FContext.Canvas->SupportsRasterOps() && !FContext.Printing)
      FContext.Canvas->FillRect(bar, 0, TRasterOp::Not);
    else
      FContext.Canvas->FillRect(bar, FContext.AutoText);
  }
}

void TLinePainter::PaintUnderlines() {
  // Records that continue one another with the same look are drawn as one.
  std::vector<TUnderlineRecord> merged;
  for (const TUnderlineRecord& r : FUnderlines) {
    if (!merged.empty()) {
      TUnderlineRecord& m = merged.back();
      const auto raiseSign = [](int32_t v) { return Defined(v) ? (v > 0) - (v < 0) : 0; };
      // The raise is compared by sign alone: raises of 2 and 5 join, 0 and 2 do not. Shadow,
      // emboss and similar effects are not compared, so a joined underline takes them from its
      // first record.
      if (m.Last + 1 == r.First && m.Format[csUnderline] == r.Format[csUnderline] &&
          m.Format[csUnderlineColor] == r.Format[csUnderlineColor] && m.TextColor == r.TextColor &&
          (m.Format[csVertPos] == 2) == (r.Format[csVertPos] == 2) &&
          raiseSign(m.Format[csRaise]) == raiseSign(r.Format[csRaise])) {
        m.Last = r.Last;
        // The run with the larger ascent sets the height for the whole underline, so it stays
        // straight under text of mixed sizes.
        if (r.Ascent > m.Ascent) {
          m.Ascent = r.Ascent;
          m.Descent = r.Descent;
          m.TextTop = r.TextTop;
        }
        // A joined underline is bold just when each of its runs is.
        if (r.Format[csBold] != 1) m.Format[csBold] = 0;
        continue;
      }
    }
    merged.push_back(r);
  }
  for (const TUnderlineRecord& r : merged) {
    const uint32_t underlineColor = static_cast<uint32_t>(r.Format[csUnderlineColor]);
    const TColor color = !Defined(r.Format[csUnderlineColor]) || underlineColor == kAutoColor
                             ? r.TextColor
                             : AdjustToPage(underlineColor & 0xFFFFFF);
    const int32_t ad = r.Ascent + r.Descent;
    std::vector<std::pair<int32_t, int32_t>> pieces;
    // Word underlining leaves gaps at spaces, the fixed-width spaces and codes below 13. The
    // underlined stretches between them become separate pieces.
    if (r.Format[csUnderline] == usWords) {
      for (int32_t i = r.First; i <= r.Last;) {
        const auto word = [&](int32_t k) {
          const uint8_t c = FLine.CodeAt(k);
          return c != ' ' && c >= 13 && c != ccEnSpace && c != ccEmSpace && c != ccQuarterEmSpace;
        };
        if (!word(i)) {
          ++i;
          continue;
        }
        int32_t j = i;
        while (j <= r.Last && word(j)) ++j;
        pieces.push_back({CharViewX(i), CharViewX(j)});
        i = j;
      }
    } else {
      pieces.push_back({CharViewX(r.First), CharViewX(r.Last + 1)});
    }
    for (const auto& [x1, x2] : pieces) {
      if (r.Format[csShadow] == 1) {
        // The offsets of the shadow and of the embossed copy follow the same percentages as in
        // DrawRunWithEffects, so the underline's copies move along with the glyphs' copies.
        const int32_t s = std::max(1, Pct(ad, 4));
        DrawUnderline(r, x1 + s, x2 + s, s, AdjustToPage(kSilver));
      }
      if (r.Format[csEmboss] == 1 || r.Format[csEngrave] == 1) {
        const int32_t s = std::max(1, Pct(ad, 2));
        DrawUnderline(r, x1, x2, 0, kGrey);
        const int32_t o = r.Format[csEmboss] == 1 ? -s : s;
        DrawUnderline(r, x1 + o, x2 + o, o, color);
      } else {
        DrawUnderline(r, x1, x2, 0, color);
      }
    }
  }
}

void TLinePainter::DrawUnderline(const TUnderlineRecord& r, int32_t x1, int32_t x2, int32_t dy, TColor color) {
  if (x2 <= x1) return;
  const int32_t a = r.Ascent;
  const bool bold = r.Format[csBold] == 1;
  int32_t effect = 0;
  if (r.Format[csOutline] == 1) effect = std::max(effect, 1);
  if (r.Format[csShadow] == 1) effect = std::max(effect, Pct(a, 4));
  if (r.Format[csEmboss] == 1 || r.Format[csEngrave] == 1) effect = std::max(effect, Pct(a, 2));
  // The line sits below the baseline by the largest reach of an effect, so that it clears the
  // displaced copies of the glyphs.
  const int32_t base = r.TextTop + a + effect + dy;
  TCanvas& canvas = *FContext.Canvas;
  const int32_t anchor = FContext.Printing ? 0 : FContext.ScrollX;
  const auto bar = [&](int32_t y, int32_t h) { canvas.FillRect({x1, y, x2, y + h}, color); };
  // A repeating pattern of (length, drawn) pieces anchored to the document and clipped to x1..x2.
  const auto pattern = [&](int32_t y, int32_t h, const std::vector<std::pair<int32_t, bool>>& pieces) {
    int32_t period = 0;
    for (const auto& p : pieces) period += p.first;
    if (period <= 0) return;
    // Starting at or before x1 keeps the pattern fixed to the document while pieces are clipped to
    // the line. With x1 = 10, anchor 0 and a period of 4 made of 2 drawn and 2 empty, drawing
    // starts at 8 and the first visible dot covers 12 to 14.
    int32_t x = x1 - PhaseOf(x1, anchor, period);
    while (x < x2) {
      for (const auto& [length, drawn] : pieces) {
        const int32_t from = std::max(x, x1), to = std::min(x + length, x2);
        if (drawn && from < to) canvas.FillRect({from, y, to, y + h}, color);
        x += length;
      }
    }
  };
  const int style = r.Format[csUnderline];
  const bool thick = style == usThickDotted || style == usThickDash || style == usThickDotDash ||
                     style == usThickDotDotDash || style == usThickLongDash;
  const int32_t patternOffset = thick ? std::max(1, Pct(a, 8)) : std::max(1, Pct(a, 12));
  const int32_t patternHeight = thick ? std::max(2, Pct(a, bold ? 13 : 11)) : std::max(1, Pct(a, bold ? 9 : 7));
  const int32_t t = std::max(2, Pct(a, 4));
  const int32_t t2 = std::max(2, Pct(a, 12));
  const bool longDash = style == usLongDash || style == usThickLongDash;
  // For an ascent of 20, the normal dash is 12 with a gap of 3 and the long dash 26 with a gap of
  // 7. The minimums keep the pattern readable in tiny text.
  const int32_t dash = longDash ? std::max(18, Pct(a, 130)) : std::max(7, Pct(a, 60));
  const int32_t gap = longDash ? std::max(5, Pct(a, 35)) : std::max(2, Pct(a, 15));
  switch (style) {
    case usSingle:
    case usWords:
      // With an ascent of 20 the line lies 2 pixels below the base and is 1 pixel thick, 2 when
      // bold.
      bar(base + std::max(1, Pct(a, 12)), std::max(1, Pct(a, bold ? 11 : 7)));
      break;
    case usDouble: {
      const int32_t y = base + std::max(1, Permille(a, 68));
      const int32_t h = std::max(1, Permille(a, bold ? 53 : 33));
      bar(y, h);
      bar(y + std::max(2, Permille(a, bold ? 163 : 155)), h);
      break;
    }
    case usThick:
      bar(base + std::max(1, Pct(a, 7)), std::max(2, Pct(a, 12)));
      break;
    case usDotted:
    case usThickDotted:
      pattern(base + patternOffset, patternHeight, {{t, true}, {t, false}});
      break;
    case usDash:
    case usThickDash:
    case usLongDash:
    case usThickLongDash:
      pattern(base + patternOffset, patternHeight, {{dash, true}, {gap, false}});
      break;
    case usDotDash:
    case usThickDotDash:
      pattern(base + patternOffset, patternHeight, {{dash, true}, {t2, false}, {t2, true}, {t2, false}});
      break;
    case usDotDotDash:
    case usThickDotDotDash:
      pattern(base + patternOffset, patternHeight,
              {{dash, true}, {t2, false}, {t2, true}, {t2, false}, {t2, true}, {t2, false}});
      break;
    case usWave:
    case usHeavyWave:
    case usDoubleWave: {
      const bool twice = style == usDoubleWave;
      int32_t period = std::max(4, Pct(a, twice ? 20 : 18));
      // An odd period is raised to the next even number, so that it halves into whole pixels: 18
      // percent of 30 is 5 and becomes 6.
      period += period & 1;
      int32_t amplitude = std::max(1, Pct(a, bold ? 4 : 3));
      if (style == usHeavyWave) amplitude = std::max(2, Pct(a, bold ? 6 : 5));
      const int32_t pen = std::max(1, Pct(a, twice ? 4 : 6));
      const int32_t y = base + Pct(a, twice ? 10 : 12);
      DrawWavyLine(canvas, x1, x2, y, anchor, period, amplitude, pen, color);
      // The second wave shares anchor, period and amplitude with the first, so the two run
      // parallel.
      if (twice) DrawWavyLine(canvas, x1, x2, y + std::max(2, Pct(a, 10)), anchor, period, amplitude, pen, color);
      break;
    }
    default:
      // A style that is not listed still shows, as a plain single underline.
      bar(base + std::max(1, Pct(a, 12)), std::max(1, Pct(a, bold ? 11 : 7)));
      break;
  }
}

void TLinePainter::PaintSpelling() {
  if (FContext.PrintPreview || FInactive) return;
  std::vector<TSpellMark> marks;
  FContext.LineHost().SpellingMarks(FLine, marks);
  const int32_t first = FLine.FirstChar, end = FLine.FirstChar + FLine.CharCount;
  static constexpr int32_t kWave[4] = {-1, 0, 1, 0};
  for (const TSpellMark& mark : marks) {
    const int32_t a = std::max(mark.First, first), b = std::min(mark.Last, end);
    if (a >= b) continue;
    int32_t raise = 0;
    // The attribute lookup is made just for paragraphs flagged as holding raised text. The raise
    // at the mark's first character on this line then serves for the whole mark.
    if (FPar.Flags & pfRaisedText) {
      TCharFormat attrs;
      FPar.CharAttrsAt(a, attrs);
      raise = Defined(attrs[csRaise]) ? attrs[csRaise] : 0;
    }
    const int32_t baseline = FY + LineBaselineOffset(FPlaceLine, FContext.Zoom, raise);
    // Each character's piece in the mark's colour adapted to the highlight behind it.
    for (int32_t i = a - first; i < b - first; ++i) {
      // The lookup is guarded by the list's size; a character without an entry counts as not
      // highlighted, and its mark is adapted to the page instead.
      const TColor h = static_cast<size_t>(i) < FHighlight.size() ? FHighlight[static_cast<size_t>(i)] : kAutoColor;
      const bool highlighted = h != kAutoColor && h != static_cast<TColor>(kUndefined);
      const TColor color = AdjustColorToBackgroundIn(FContext, mark.Color, highlighted ? h & 0xFFFFFF : kAutoColor);
      const int32_t x1 = CharViewX(i), x2 = CharViewX(i + 1);
      for (int32_t x = x1; x < x2; ++x)
        FContext.Canvas->SetPixel(x, baseline + 2 + kWave[PhaseOf(x, FContext.ScrollX, 4)], color);
    }
  }
}

}  // namespace

void PaintLine(TLine& line, TPaintContext& context, const TLinePlacement& placement) {
  // The painter's constructor dereferences the paragraph, so a line without one has to be turned
  // away here.
  if (!line.Par) return;
  TLinePainter(line, line, context, placement).Paint();
}
