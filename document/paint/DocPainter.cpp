/*
 * Answers the line painter's questions from a live document and does the pixel work around its
 * pages. The host class reads the document's selection, fields, spelling state and styles on each
 * call and keeps just a reference to the document, so a host must not outlive it. Character spans
 * it returns are paragraph positions, which the line painter cuts to its own line. The tint
 * rewrites bitmap pixels in place, the frame is built from filled strips, and the paper routine
 * computes a page's view rectangles, sets up a printing context and hands the page to PaintBox.
 */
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
#include "document/layout/ViewGeometry.h"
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
  TDocLinePaintHost(TDoc& doc, const TDeviceMetrics& metrics) : FDoc(doc), FMetrics(metrics) {}

  bool IsParInactive(const TPar& par) const override { return FDoc.IsParInactive(par.Index); }

  void SelectionSpans(const TLine& line, std::vector<TCharSpan>& spans) const override {
    if (!line.Par) return;
    const TPar& par = *line.Par;
    // Selection ranges are positions in the document's own paragraphs. A paragraph object whose
    // Index leads to a different paragraph there, or to none, would borrow a stranger's selection,
    // so it gets no spans.
    if (!FDoc.Edit.HasSelection() || !FDoc.ParAt(par.Index) || FDoc.ParAt(par.Index) != &par) return;
    if (!SelectionShowsIn(FDoc, line.Box, par.Index)) return;
    int32_t firstRange = 0, lastRange = -1;
    if (!line.GetSelectionRanges(firstRange, lastRange)) return;
    for (int32_t i = firstRange; i <= lastRange; ++i) {
      const TDocRange* range = FDoc.Edit.Selection.GetRange(i);
      if (!range || range->Start.Par > par.Index || range->End.Par < par.Index) continue;
      // A range is cut to this paragraph: one from paragraph 3, character 5 to paragraph 5,
      // character 2 gives {5, count} in paragraph 3, {0, count} in 4 and {0, 2} in 5. Empty
      // results are dropped.
      const int32_t first = range->Start.Par == par.Index ? range->Start.Char : 0;
      const int32_t last = range->End.Par == par.Index ? range->End.Char : par.CharCount();
      if (first < last) spans.push_back({first, last});
    }
  }

  void FieldSpans(const TPar& par, std::vector<TCharSpan>& spans) const override {
    std::vector<TField*> fields;
    // The query covers the whole paragraph, so a field that starts in an earlier paragraph or ends
    // in a later one is found too and is cut to this paragraph below.
    FieldIndex().FieldsMeeting(FDoc, {TDocPos{par.Index, 0, 0, 0}, TDocPos{par.Index, par.CharCount(), 0, 0}}, fields);
    for (const TField* field : fields) {
      if (field->Type != rtField || field->Kind == fkSymbol || field->Kind == fkHyperlink) continue;
      const TDocRange range = FieldIndex().GetFieldRange(FDoc, *field);
      const int32_t first = range.Start.Par == par.Index ? range.Start.Char : 0;
      const int32_t last = range.End.Par == par.Index ? range.End.Char : par.CharCount();
      if (first < last) spans.push_back({first, last});
    }
  }

  void SpellingMarks(const TLine& line, std::vector<TSpellMark>& marks) const override {
    // Nothing shows before the document's first background check has started.
    if (!line.Par || FDoc.BackgroundSpelling == 1) return;
    const int32_t flags = Options().SpellFlags2;
    const TLanguageTools& tools = LanguageTools();
    // Underlining must be switched on, and in addition either checking while typing or the
    // language tools' marking state has to hold.
    if (!(flags & kUnderlineMisspellings) || !((flags & kSpellAsYouType) || tools.MarkingState())) return;
    TPar& par = *line.Par;
    // Paragraphs outside the story being edited (the body while a header is edited) show none.
    if (FDoc.IsParInactive(par.Index)) return;
    // A window's first paint shows the text before the spellcheckers are loaded (loading them
    // took longer than the rest of the start): its marks come with the repaint that the
    // background check asks for at its first step.
    if (FDoc.Window() && !FDoc.Flag(dfPainted)) {
      FDoc.SpellMarksRepaintPending = true;
      return;
    }
    const int32_t first = line.FirstChar, last = line.FirstChar + line.CharCount;
    // Checking happens during painting, for this line's characters and just when they are still
    // unchecked. The marks handed back are the paragraph's, not the line's, so the caller must
    // clip them.
    if (!par.IsSpellChecked(first, last)) tools.CheckSpelling(FDoc, par, first, last);
    tools.Misspellings(par, marks);
  }

  bool NoteUsesSymbols(uint32_t referenceHandle) const override {
    const TField* reference = FieldFromHandle(referenceHandle);
    if (!reference || reference->Type != rtNoteRef) return false;
    const TSection* section = FDoc.SectionOfPar(FieldIndex().GetFieldRange(FDoc, *reference).Start.Par);
    if (!section) return false;
    // A reference without note text counts as a footnote here. The number format comes from the
    // section in which the reference starts.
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
    // An object that no longer resolves, or has no image, is left to the base class to paint.
    if (!object || !object->Image) {
      TLinePaintHost::PaintObject(canvas, code, handle, rect, flags);
      return;
    }
    object->Image->Paint({&canvas, rect, static_cast<uint32_t>(flags), FMetrics.ZoomedFontHeight(16)});
  }

private:
  TDoc& FDoc;
  // Held by value, unlike the document, so the caller's metrics may go away while the host is in
  // use.
  const TDeviceMetrics FMetrics;
};

}  // namespace

// Must run once over freshly painted pixels, because tinting is not repeatable: with a selection
// channel of 200, white becomes 200, and a second pass would make it 200 - 36 = 164.
void ApplySelectionTint(TServiceBitmap& bitmap, const TRegion& region, TColor selection) {
  const int32_t s[3] = {BlueOf(selection), GreenOf(selection), RedOf(selection)};  // DIB byte order
  const bool light = (s[0] + s[1] + s[2]) / 3 >= 128;
  const TRect whole{0, 0, bitmap.Width(), bitmap.Height()};
  const TRect clip = IntersectRects(bitmap.Clip, whole);
  const int32_t scale = bitmap.Scale();
  for (const TRect& r : region.Rects()) {
    TRect area = IntersectRects(r, clip);
    if (area.IsEmpty()) continue;
    // Region and clip are in unscaled units, the pixel buffer is not: at scale 2 a rectangle from
    // 10 to 20 covers pixel columns 20 to 39.
    area = {area.Left * scale, area.Top * scale, area.Right * scale, area.Bottom * scale};
    // Runs of equal pixels cost one comparison each.
    uint32_t lastSource = 0, lastResult = 0;
    // Needed because 0 is itself a possible pixel value and so cannot stand for "nothing
    // remembered yet".
    bool haveLast = false;
    for (int32_t y = area.Top; y < area.Bottom; ++y) {
      uint8_t* row = bitmap.Pixels() + static_cast<size_t>(y) * static_cast<size_t>(bitmap.Stride());
      for (int32_t x = area.Left; x < area.Right; ++x) {
        uint8_t* p = row + static_cast<size_t>(x) * 4;
        const uint32_t source = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        if (!haveLast || source != lastSource) {
          // The fourth byte is carried through unchanged; the loop below alters the three colour
          // channels.
          uint8_t out[4] = {p[0], p[1], p[2], p[3]};
          for (int c = 0; c < 3; ++c) {
            const int32_t inverse = 255 - p[c];
            // For a black channel the inverse is 255: a light selection of 200 gives 200 - 170 =
            // 30, a dark one of 50 gives min(255, 305) = 255.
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
  // For a page of 0, 0, 100, 200 the frame's outer edge is -1, -1, 101, 201. The side strips leave
  // out the corners, which the top and bottom strips cover, and the shadow strips {4, 201, 105,
  // 205} and {101, 4, 105, 201} meet without overlapping.
  const TRect outer{page.Left - 1, page.Top - 1, page.Right + 1, page.Bottom + 1};
  canvas.FillRect({outer.Left, outer.Top, outer.Right, outer.Top + 1}, color);
  canvas.FillRect({outer.Left, outer.Bottom - 1, outer.Right, outer.Bottom}, color);
  canvas.FillRect({outer.Left, outer.Top + 1, outer.Left + 1, outer.Bottom - 1}, color);
  canvas.FillRect({outer.Right - 1, outer.Top + 1, outer.Right, outer.Bottom - 1}, color);
  if (!shadow) return;
  canvas.FillRect({page.Left + 4, outer.Bottom, page.Right + 4 + 1, outer.Bottom + 4}, color);
  canvas.FillRect({outer.Right, page.Top + 4, outer.Right + 4, outer.Bottom}, color);
}

std::unique_ptr<TLinePaintHost> MakeDocLinePaintHost(TDoc& doc, const TDeviceMetrics& viewMetrics) {
  return std::make_unique<TDocLinePaintHost>(doc, viewMetrics);
}

std::unique_ptr<TLinePaintHost> MakeDocLinePaintHost(TDoc& doc) { return MakeDocLinePaintHost(doc, doc.Metrics); }

void PaintPageOnPaper(TDoc& doc, TPage& page, TCanvas& canvas, const TDeviceMetrics& metrics) {
  // The page's view rectangle is overwritten and not restored, so a page that is also shown on
  // screen needs its view rectangles computed again afterwards.
  page.ViewRect = {0, 0, 0, 0};
  CalcViewRects(page, metrics);
  TPaintContext context;
  context.LoadActiveColorsAndOptions();
  // These settings follow the load so that black on white and the printing flag win over whatever
  // it put into the context.
  context.AutoText = 0x000000;
  context.PageBackground = 0xFFFFFF;
  context.Printing = true;
  context.Zoom = metrics.Zoom;
  context.Metrics = metrics;
  // The context keeps a raw pointer to the host, so this owner has to stay alive until PaintBox
  // returns.
  const std::unique_ptr<TLinePaintHost> host = MakeDocLinePaintHost(doc, metrics);
  context.Host = host.get();
  context.Canvas = &canvas;
  PaintBox(page, context, 0, 0);
}
