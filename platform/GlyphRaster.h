#pragma once
// Glyph coverage for drawing text straight into pixel buffers, without a toolkit canvas: the
// outline of a glyph of a created font, turned by an angle, rendered into 8-bit coverage.
#include <cstdint>
#include <vector>

struct TFontOutlineSource;

struct TGlyphCoverage {
  int32_t Left = 0;    // pixels from the pen position to the bitmap's left edge
  int32_t Top = 0;     // pixels from the bitmap's top edge up to the baseline
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Alpha;  // Width x Height, rows top-down, 0 to 255
  double AdvanceX = 0;  // the pen's move after the glyph (pixels, turned by the angle)
  double AdvanceY = 0;  // downwards positive
};

// Renders the glyph (an index of the font file) with its font's size and stretch, turned
// counter-clockwise by the angle (degrees). False when the font has no outlines or the glyph
// cannot be rendered.
bool RenderGlyphCoverage(const TFontOutlineSource& source, uint32_t glyph, double angleDegrees, TGlyphCoverage& out);
