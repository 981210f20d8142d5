#pragma once
// The caret's shape and place: a bar whose height follows the text metrics of the typing
// attributes' font, slanted for italic fonts, standing on the line's baseline or raised and
// lowered with superscript, subscript and raised text.
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

// The text metrics of the caret's font as selected for it (zoomed, reduced for superscript,
// subscript and small capitals).
struct TCaretMetrics {
  int32_t Ascent = 0;       // tmAscent
  int32_t Descent = 0;      // tmDescent
  int32_t FullDescent = 0;  // the descent with its share of the external leading
  bool Italic = false;
};

struct TCaretShape {
  int32_t Width = 1;
  int32_t Height = 1;
  int32_t XOffset = 1;  // subtracted from the character's x
  bool Slanted = false;
  // Slanted: Width x Height, rows from the top; 1 inverts the screen, 0 leaves it.
  std::vector<uint8_t> Bits;
};

// The shape for the metrics; small capitals count the height at the full size (times 100 / 80).
TCaretShape MakeCaretShape(const TCaretMetrics& metrics, bool smallCaps);
// The caret's top from the baseline y: superscript raises it by the full font's ascent (the
// reduced ascent times 100 / 65), subscript lowers it so that the reduced font's bottom meets the
// full font's descent, and the raise (view units) lifts it further. With small capitals the
// metrics are first divided by 80 %.
int32_t CaretTopFromBaseline(int32_t baselineY, const TCaretMetrics& metrics, int32_t vertPos, bool smallCaps,
                             int32_t raiseView);
// The area kept in view around the caret: 14 pixels each side, 2 above and below.
TRect CaretAreaOf(int32_t x, int32_t y, int32_t width, int32_t height);
