#pragma once
// Painting routines that the document view, the rulers, the side panels and the dialogs share:
// rectangle and region arithmetic, solid fills, the wavy line of the wave underlines, etched and
// three-dimensional frames, dotted guide lines, the samples of the underline styles, and the
// adaptation of a text colour to a coloured page background. Each leaves the canvas's clip as
// it found it.
#include <cstdint>
#include <string>

#include "platform/Canvas.h"
#include "platform/Geometry.h"

class TMemory;
class TPlatformFont;
class TRegion;

// ---- rectangles and regions

// Region becomes Region united with Rect, or Region less Rect.
void AddRectToRegion(const TRect& rect, TRegion& region);
void SubtractRectFromRegion(const TRect& rect, TRegion& region);
// Clips R to Bounds: false at once (Top and Bottom untouched) when nothing is left across;
// else Top and Bottom are clipped too and the result says whether anything is left.
bool ClipRectToBounds(TRect& r, const TRect& bounds);
inline bool PointsEqual(const TPoint& a, const TPoint& b) { return a.X == b.X && a.Y == b.Y; }
// Compares the top-left corners.
inline bool PointsEqual(const TRect& a, const TRect& b) { return a.Left == b.Left && a.Top == b.Top; }

// The window whose screen rectangle and placement rectangle tell how placement coordinates
// (which leave out panels on the top or left edge) map to the screen: the Find and Replace
// window, which always exists, registers itself.
class TPlacementReference {
public:
  virtual ~TPlacementReference() = default;
  virtual TRect ScreenRect() const = 0;
  virtual TRect NormalPlacementRect() const = 0;
};
// nullptr removes it; the object must outlive its registration.
void SetPlacementReference(const TPlacementReference* reference);
// A rectangle in placement coordinates moved to screen coordinates (unchanged without a
// registered reference).
void PlacementToScreenRect(const TRect& rect, TRect& result);

// ---- fills and lines

void FillSolidRect(TCanvas& canvas, const TRect& rect, TColor color);
// The points of a wavy line (pairs of 32-bit X and Y) into points; answers their count.
// X1 moves back and X2 forward to the wave grid of Phase, so pieces drawn with the same Phase
// join up.
int32_t WavyLinePoints(int32_t x1, int32_t x2, int32_t y, int32_t phase, int32_t period,
                       int32_t amplitude, int32_t penWidth, TMemory& points);
// Draws the wavy line clipped to the band from X1 to X2 around Y, through the shared point
// buffer WavePoints.
void DrawWavyLine(TCanvas& canvas, int32_t x1, int32_t x2, int32_t y, int32_t phase, int32_t period,
                  int32_t amplitude, int32_t penWidth, TColor color);
// A line in the button-shadow colour at Y and one in the button-highlight colour at Y + 1.
void DrawEtchedLine(TCanvas& canvas, int32_t x1, int32_t x2, int32_t y);
void DrawFrame3D(TCanvas& canvas, const TRect& rect, TColor topLeftColor, TColor bottomRightColor);
// One pixel every 5 from X1 (or Y1), while not beyond X2 (Y2).
void DrawDottedHLine(TCanvas& canvas, int32_t x1, int32_t x2, int32_t y, TColor color);
void DrawDottedVLine(TCanvas& canvas, int32_t x, int32_t y1, int32_t y2, TColor color);
// The sample of an underline style inside Rect, in color; styles 0 and 2 are the texts
// "(None)" and "Words only", drawn with font (nothing when font is nullptr).
void DrawUnderlineSample(TCanvas& canvas, const TRect& rect, int32_t style, bool centered, TColor color,
                         const TPlatformFont* font);

// Draws one line of text centred in Rect and clipped to it.
void DrawCenteredText(TCanvas& canvas, const TRect& rect, const TPlatformFont& font, const std::u32string& text,
                      TColor color);

// ---- colours

// The colour in which a text or mark of Color is painted on a page of colour Background.
TColor AdaptColorToBackground(TColor color, TColor background);
