#pragma once
// A text laid out by the document engine as the one line of a paragraph in a character format,
// never wrapped, and painted as a print would paint it (no marks, no selection): the look of a
// format in the format palette and in the style box's preview.
#include <cstdint>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "platform/Geometry.h"

class TCanvas;
class TLine;
class TPar;

// Fills par with text (its characters below 32 left out) in chars (its undefined slots and those
// of the defaults left out) and lays it out as one line; that line, nullptr when none came.
TLine* LayOutSampleLine(TPar& par, const TCharFormat& chars, const AnsiString& text);
// The width of the line's text, its paragraph mark left out.
int32_t SampleLineWidth(TLine& line);
// Paints the line into rect, clipped to it: the text 10 pixels in, centred from top to bottom.
void PaintSampleLine(TLine& line, TCanvas& canvas, const TRect& rect);
