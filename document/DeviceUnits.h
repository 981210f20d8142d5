#pragma once
// Conversions between twips and device units at a resolution and a zoom.
//
// Geometry is kept in twips (1440 an inch); screens and printers count device units. Every
// conversion forms its product in 64 bits and divides truncating toward zero, then raises the
// quotient by one when the remainder is at least half the divisor: positive values round half
// up, negative values truncate toward zero. Line breaks and page positions depend on these
// results, so they must be the same everywhere.
#include <cstdint>

// a x b / c rounded to the nearest integer, halves away from zero; -1 when c is 0 or the result
// does not fit in 32 bits (the Windows rule, which file formats and layout rely on).
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// a x b / divisor with the rounding rule above (divisor positive).
int32_t ScaleRoundHalfUp(int64_t product, int64_t divisor);

// What a document's conversions are computed from.
struct TDeviceMetrics {
  int32_t Zoom = 100;        // percent the zoomed resolutions were computed for
  int32_t Resolution = 96;   // dots per inch of the screen
  int32_t ZoomedResX = 96;   // Resolution x Zoom / 100 (MulDiv)
  int32_t ZoomedResY = 96;

  // Recomputes the zoomed resolutions.
  void Prepare(int32_t zoom, int32_t resolution);

  int32_t TwipsToDevX(int32_t twips) const;  // zoomed
  int32_t TwipsToDevY(int32_t twips) const;  // zoomed
  int32_t TwipsToDev(int32_t twips) const;   // unzoomed
  // twips x resolution x percent / 144000; the product resolution x twips keeps its low 32 bits.
  int32_t ScaledTwipsToDevX(int32_t twips, int32_t percent) const;
  int32_t ScaledTwipsToDevY(int32_t twips, int32_t percent) const;
  int32_t ScaledTwipsToDev(int32_t twips, int32_t percent) const;
  int32_t DevToTwips(int32_t units) const;    // unzoomed units, MulDiv
  int32_t DevXToTwips(int32_t units) const;   // zoomed units, MulDiv
  // value x Zoom / 100; the value itself at 100.
  int32_t ApplyDeviceZoom(int32_t value) const;
  // Font heights as negative character heights: -(size x resolution / 144).
  int32_t FontHeight(int32_t halfPoints) const;
  // The same at the zoomed resolution, at least 3 units high.
  int32_t ZoomedFontHeight(int32_t halfPoints) const;
  // Twips to layout units: eighths of an unzoomed device unit.
  int32_t TwipsToLayoutUnits(int32_t twips) const;
};

// value x zoom / 100 by the rounding rule; the value itself at 100.
int32_t ApplyZoomPercent(int32_t value, int32_t zoom);
