#pragma once
// The line formatter: breaks a paragraph's content stream into measured lines.
//
// It walks the stream from a line's start with the attribute state in force, measures every
// character with the font of that state through the font manager (the cached widths of the 256
// byte codes, the UTF-16 width query, the kerning pairs and the text metrics), and ends the line
// where the next character no longer fits, at the last break opportunity, or at a break
// character; it places tabs of every kind, tries automatic hyphenation of a word that does not
// fit, then aligns or justifies the line and computes its height. Fonts are made at eight times
// their screen size, so cached widths are already layout units and layout is the same at every
// zoom; painting measures a line a second time at its zoom (ComputeScreenWidths in ParLines.h).
//
// The formatter's state is process-wide: formatting and painting are never re-entered.
#include <cstdint>

#include "document/layout/ParLines.h"

struct TCharFormat;
struct TParFormat;
struct TEighthsMode;

// The one line formatter of the process. The program registers it at start-up
// (RegisterLineFormatter(&TextLineFormatter())).
TLineFormatter& TextLineFormatter();

// Plain text is measured a word at a time where nothing asks for the positions inside its words
// (the default), or every byte on its own: the lines are the same either way, and the second,
// plainer way is the reference that tests compare the first with.
void SetWordAtATimeMeasuring(bool on);

// Flags of SelectLayoutFont.
enum TLayoutFontFlags : int {
  lfZoomed = 1,     // the font height at the zoom
  lfKerning = 2,    // make the font's kerning pairs current when the format kerns
  lfSuperSub = 4,   // superscript and subscript take a reduced second font
  lfSmallCaps = 8,  // small capitals take the reduced size
  lfSelect = 16,    // select the font into the measuring context
};
// The flags measuring uses.
inline constexpr int kMeasureFontFlags = lfKerning | lfSuperSub | lfSmallCaps;

// The line height under a paragraph's line spacing (slots 2 and 3): natural height h (ascent +
// descent) and text height t (text ascent + descent) in device units; twipsToDev converts the
// "at least" and "exactly" values.
int32_t LineHeightForSpacing(int32_t h, int32_t t, const TParFormat& format, int32_t resolution);
