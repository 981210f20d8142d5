/*
 * Builds a one-paragraph document from formatted runs, lays it out and paints its first line. Set
 * rewrites the paragraph's stream and formats it at once, and the measuring methods and Paint then
 * read the line that this leaves behind. Before a line exists the measures return 0 and Paint does
 * nothing.
 */
#include "document/paint/SampleLine.h"

#include <algorithm>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/layout/ParLines.h"
#include "document/paint/LinePainter.h"
#include "document/paint/PaintContext.h"
#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/Region.h"

// InitNew has to run here, because Set uses paragraph 0 without checking for it.
TSampleLine::TSampleLine() : FDoc(std::make_unique<TDoc>(true)) { FDoc->InitNew(); }

TSampleLine::~TSampleLine() = default;

void TSampleLine::Set(const std::vector<TSampleRun>& runs, int32_t alignment, int32_t widthTwips) {
  TPar& par = *FDoc->ParAt(0);
  par.DeleteStream(0, par.Stream.Size());
  // Format records stay in force along the stream, so state follows what has been written and a
  // run adds records just for slots that change. A run returning to a default value therefore
  // needs a record again, while an undefined slot keeps the previous run's value.
  TCharFormat state = DefaultCharAttrs;
  for (const TSampleRun& run : runs) {
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (run.Format[slot] != state[slot] && run.Format[slot] != kUndefined) {
        par.AppendRecord(static_cast<uint8_t>(slot), run.Format[slot]);
        state[slot] = run.Format[slot];
      }
    std::string plain;
    const auto flush = [&] {
      if (!plain.empty()) par.AppendText(plain);
      plain.clear();
    };
    for (const char16_t c : run.Text) {
      if (c < 32) continue;
      // Bytes stand for themselves where the code page and Unicode agree; the rest go as
      // UTF-16 units.
      if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        plain += static_cast<char>(c);
      } else {
        // Pending bytes go out first to keep the order: "a", U+0416, "b" becomes text, record,
        // text.
        flush();
        par.AppendRecord(rcWideChar, c);
      }
    }
    // Must precede the next run's format records, or this text would take that run's format.
    flush();
  }
  par.AppendRecord(rcSpecialChar, ccParMark);
  par.Format = DefaultParFormat;
  par.Format.Set(psAlignment, alignment);
  par.InvalidateLines();
  FormatLines(par, widthTwips);
}

TLine* TSampleLine::Line() const {
  TPar* par = FDoc->ParAt(0);
  return par && par->LineCount() > 0 ? par->Lines.front() : nullptr;
}

int32_t TSampleLine::TextLeft() const {
  TLine* line = Line();
  return line ? LineCharX(*line, 0) : 0;
}

int32_t TSampleLine::TextRight() const {
  TLine* line = Line();
  if (!line) return 0;
  // The left edge of the mark is the right edge of the last character: "abc" has CharCount 4, so
  // index 3 is measured. With the mark alone, the result equals TextLeft.
  return LineCharX(*line, std::max(line->CharCount - 1, 0));  // the paragraph mark left out
}

int32_t TSampleLine::Height() const {
  TLine* line = Line();
  return line ? line->ViewHeight() : 0;
}

// The context gets no host and loads no palette, so the built-in answers and default colours apply
// whatever scheme is active. The canvas's previous clip comes back on return.
void PaintLineAsPrinted(TLine& line, TCanvas& canvas, const TRect& clip, const TLinePlacement& placement) {
  TCanvasClipSaver saved(canvas);
  TRegion region(clip);
  canvas.SetClipRegion(&region);
  TPaintContext context;
  context.Canvas = &canvas;
  context.Printing = true;  // no marks, no selection, nothing of a window
  context.Metrics.Prepare(100, 96);
  PaintLine(line, context, placement);
}

void TSampleLine::Paint(TCanvas& canvas, int32_t left, int32_t top, const TRect& clip) const {
  if (TLine* line = Line()) PaintLineAsPrinted(*line, canvas, clip, {left, 0, clip.Right - left, top});
}
