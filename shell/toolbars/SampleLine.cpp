/*
 * Turns a text and a character format into a single laid-out line, then measures or paints it.
 * LayOutSampleLine comes first; its line belongs to the paragraph and must not be used once that
 * paragraph is refilled or gone.
 */
#include "shell/toolbars/SampleLine.h"

#include <algorithm>
#include <string>

#include "document/ContentStream.h"
#include "document/FormatDefaults.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/layout/ParLines.h"
#include "document/paint/LinePainter.h"
#include "document/paint/SampleLine.h"

TLine* LayOutSampleLine(TPar& par, const TCharFormat& chars, const AnsiString& text) {
  par.DeleteStream(0, par.Stream.Size());
  // The format records go in ahead of the text so that they apply from its first character.
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (chars[slot] != kUndefined && chars[slot] != DefaultCharAttrs[slot]) par.AppendRecord(static_cast<uint8_t>(slot), chars[slot]);
  std::string plain;
  for (const char c : text)
    if (static_cast<uint8_t>(c) >= 32) plain += c;
  par.AppendText(plain);
  par.AppendRecord(rcSpecialChar, ccParMark);
  par.Format = DefaultParFormat;
  par.InvalidateLines();
  FormatLines(par, 32000);
  return par.LineCount() == 0 ? nullptr : &*par.Lines.front();
}

int32_t SampleLineWidth(TLine& line) {
  const int32_t count = std::max(line.CharCount - 1, 0);  // the paragraph mark left out
  return LineCharX(line, count) - LineCharX(line, 0);
}

void PaintSampleLine(TLine& line, TCanvas& canvas, const TRect& rect) {
  const int32_t top = rect.Top + (rect.Height() - line.ViewHeight()) / 2;
  // Taking off the first character's own x puts it exactly 10 pixels from the left edge.
  PaintLineAsPrinted(line, canvas, rect, {rect.Left + 10 - LineCharX(line, 0), 0, rect.Width(), top});
}
