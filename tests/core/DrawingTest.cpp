/*
 * Checks the drawing helpers by what they send to a canvas that records each operation instead of
 * painting it. A test draws, then inspects the kind, colour, points and clip of the recorded
 * operations, so their order and number matter as much as their coordinates. The canvas gathers
 * operations until ClearOps, and helpers that narrow the clip must put the caller's clip back.
 * Text cases use a fake font with fixed glyph widths, which makes centring exact.
 */
#include <gtest/gtest.h>

#include "core/Drawing.h"
#include "core/Memory.h"
#include "platform/FakeFontSystem.h"
#include "platform/RecordingCanvas.h"
#include "platform/Region.h"
#include "platform/SystemColors.h"
#include "support/FixedPlacementReference.h"

namespace {

using TOp = TRecordingCanvas::TOp;
using TKind = TRecordingCanvas::TKind;

// Each point is stored as two 32-bit integers, X then Y, so point i starts at byte i * 8. The
// buffer does not carry its own count; the caller passes the one returned when it was filled.
std::vector<TPoint> ReadPoints(const TMemory& points, int32_t count) {
  std::vector<TPoint> result;
  for (int32_t i = 0; i < count; ++i) {
    int32_t xy[2];
    points.Read(xy, i * 8, 8);
    result.push_back({xy[0], xy[1]});
  }
  return result;
}

// Keeps only the filled rectangles, in drawing order. Callers that must rule out other drawing
// compare the total number of operations as well.
std::vector<TRect> FilledRects(const TRecordingCanvas& canvas) {
  std::vector<TRect> rects;
  for (const TOp& op : canvas.Ops())
    if (op.Kind == TKind::FillRect) rects.push_back(op.Rect);
  return rects;
}

}  // namespace

// The horizontal sides are clipped first. When they do not overlap, the vertical sides are not
// touched.
TEST(DrawingTest, ClipRectToBounds) {
  TRect r{0, 5, 10, 15};
  EXPECT_FALSE(ClipRectToBounds(r, {20, 0, 30, 10}));
  EXPECT_EQ(r.Top, 5);  // left as it was
  EXPECT_EQ(r.Bottom, 15);
  r = {0, 5, 10, 15};
  EXPECT_TRUE(ClipRectToBounds(r, {2, 0, 30, 10}));
  EXPECT_EQ(r, (TRect{2, 5, 10, 10}));
  r = {0, 5, 10, 15};
  EXPECT_FALSE(ClipRectToBounds(r, {2, 20, 30, 30}));
  // A vertical miss is found after the horizontal clip, so Left has already moved from 0 to 2.
  // After a false result the rectangle must not be taken for the original.
  EXPECT_EQ(r.Left, 2);
  // For rectangles only the top left corner is compared; right and bottom differ here.
  EXPECT_TRUE(PointsEqual(TRect{1, 2, 3, 4}, TRect{1, 2, 9, 9}));
  EXPECT_FALSE(PointsEqual(TPoint{1, 2}, TPoint{2, 1}));

  TRegion region;
  AddRectToRegion({0, 0, 10, 10}, region);
  SubtractRectFromRegion({0, 0, 5, 10}, region);
  EXPECT_EQ(region.Area(), 50);
}

// The shift is Screen minus Placement, here 0 across and 130 - 100 = 30 down. With no reference
// set, the rectangle passes through unchanged.
TEST(DrawingTest, PlacementRectsMoveByTheReferenceWindowsOffset) {
  testsupport::TFixedPlacementReference reference;
  reference.Screen = {100, 130, 300, 330};
  reference.Placement = {100, 100, 300, 300};
  TRect result;
  PlacementToScreenRect({10, 20, 50, 60}, result);
  EXPECT_EQ(result, (TRect{10, 20, 50, 60}));
  SetPlacementReference(&reference);
  PlacementToScreenRect({10, 20, 50, 60}, result);
  // The reference is a local object reached through a global pointer, so it is detached before it
  // goes out of scope.
  SetPlacementReference(nullptr);
  EXPECT_EQ(result, (TRect{10, 50, 50, 90}));
}

TEST(DrawingTest, WavyLinePointsSitOnTheWaveGrid) {
  TMemory points;
  // The wave has a period of 6, so a point falls on every third pixel. The start 13 is rounded
  // down to the wave start at 12 and the end goes past 40 to 42: (42 - 12) / 3 + 1 = 11 points.
  const int32_t count = WavyLinePoints(13, 40, 10, 0, 6, 1, 1, points);
  const auto p = ReadPoints(points, count);
  ASSERT_EQ(count, 11);
  EXPECT_EQ(p.front().X, 12);
  EXPECT_EQ(p.back().X, 42);
  for (const TPoint& pt : p) EXPECT_EQ(pt.Y, pt.X % 6 == 0 ? 11 : 9) << pt.X;
  // Pieces drawn with the same phase join: a later piece starts on a point of the earlier one.
  const int32_t more = WavyLinePoints(40, 50, 10, 0, 6, 1, 1, points);
  // 40 is rounded down to the multiple of 6 at 36, which the first piece also passes through.
  // Starting at 40 itself would break the wave at the join.
  EXPECT_EQ(ReadPoints(points, more).front().X, 36);
  // A phase moves the grid; negative coordinates keep it.
  const auto shifted = ReadPoints(points, WavyLinePoints(-7, 5, 10, 2, 6, 1, 1, points));
  // A phase of 2 shifts the grid to the left, so wave starts are at -8, -2, 4. Rounding goes
  // towards minus infinity; towards zero it would give -2 and miss the beginning of the span.
  EXPECT_EQ(shifted.front().X, -8);
  EXPECT_EQ(shifted.front().Y, 11);
  // A thick pen turns each peak into a flat step.
  const auto thick = ReadPoints(points, WavyLinePoints(0, 5, 20, 0, 8, 3, 4, points));
  // The peaks at 0, 4 and 8 give two points each. A step runs from one pixel before its peak to
  // two after it: -1 to 2, then 3 to 6.
  ASSERT_EQ(thick.size(), 6u);
  EXPECT_EQ(thick[0], (TPoint{-1, 21}));
  EXPECT_EQ(thick[1], (TPoint{2, 21}));
  EXPECT_EQ(thick[2], (TPoint{3, 19}));
  EXPECT_EQ(thick[3], (TPoint{6, 19}));
}

TEST(DrawingTest, WavyLineIsClippedToItsBandAndRestoresTheClip) {
  TRecordingCanvas canvas;
  const TRegion outer({0, 0, 100, 100});
  canvas.SetClipRegion(&outer);
  // The points run from 12 to 42, beyond the requested 13 to 40. The clip trims both ends, so a
  // neighbouring piece is not overdrawn.
  DrawWavyLine(canvas, 13, 40, 10, 0, 6, 1, 1, RgbColor(255, 0, 0));
  ASSERT_EQ(canvas.Ops().size(), 1u);
  const TOp& op = canvas.Ops()[0];
  EXPECT_EQ(op.Kind, TKind::Polyline);
  EXPECT_EQ(op.Color, RgbColor(255, 0, 0));
  ASSERT_TRUE(op.Clip.has_value());
  // The recorded clip is the one in force while the line was drawn; the clip after the call is
  // checked separately below.
  EXPECT_TRUE(op.Clip->SameAs(TRegion({13, 6, 40, 15})));
  TRegion after;
  ASSERT_TRUE(canvas.GetClipRegion(after));
  EXPECT_TRUE(after.SameAs(outer));
}

TEST(DrawingTest, UnderlineSamples) {
  const TColor ink = RgbColor(0, 0, 128);
  // Style 4 in 29 pixels: 8 dots of 2, the last cut to 1 at the right edge.
  {
    TRecordingCanvas canvas;
    DrawUnderlineSample(canvas, {0, 0, 29, 10}, 4, false, ink, nullptr);
    const auto rects = FilledRects(canvas);
    ASSERT_EQ(rects.size(), 8u);
    // Dots start every 4 pixels from the left edge. The eighth would cover 28 to 30 and is cut at
    // 29.
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(rects[i], (TRect{int32_t(4 * i), 4, int32_t(4 * i + 2), 5}));
    EXPECT_EQ(rects[7], (TRect{28, 4, 29, 5}));
  }
  struct TCase {
    int32_t Style;
    std::vector<TRect> Rects;
  } cases[] = {
      {5, {}},
      {8, {}},
      {1, {{10, 24, 50, 25}}},
      {6, {{10, 24, 50, 26}}},
      {3, {{10, 23, 50, 24}, {10, 25, 50, 26}}},
      {25, {{10, 24, 18, 26}, {20, 24, 22, 26}, {24, 24, 32, 26}, {34, 24, 36, 26}, {38, 24, 46, 26}, {48, 24, 50, 26}}},
      {39, {{10, 24, 22, 25}, {30, 24, 42, 25}, {50, 24, 50, 25}}},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    DrawUnderlineSample(canvas, {10, 20, 50, 30}, c.Style, false, ink, nullptr);
    std::vector<TRect> rects = FilledRects(canvas);
    // A dash that starts exactly on the right edge has no width, such as 50 to 50 for style 39.
    // Empty rectangles are removed from both lists, so the test does not depend on whether they
    // are sent.
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const TRect& r) { return r.IsEmpty(); }), rects.end());
    std::vector<TRect> expected = c.Rects;
    expected.erase(std::remove_if(expected.begin(), expected.end(), [](const TRect& r) { return r.IsEmpty(); }), expected.end());
    EXPECT_EQ(rects, expected) << c.Style;
    // Styles 5 and 8 must record nothing whatever, and the others nothing but fills.
    EXPECT_EQ(canvas.Ops().size(), FilledRects(canvas).size()) << c.Style;
  }
  // Waves: one for 11 and 27 (the heavy one with a wider pen), two for 43.
  for (const auto& [style, lines, width] : {std::tuple{11, 1, 1}, std::tuple{27, 1, 2}, std::tuple{43, 2, 1}}) {
    TRecordingCanvas canvas;
    DrawUnderlineSample(canvas, {10, 20, 50, 30}, style, false, ink, nullptr);
    ASSERT_EQ(canvas.Ops().size(), static_cast<size_t>(lines)) << style;
    EXPECT_EQ(canvas.Ops()[0].PenWidth, width);
    EXPECT_EQ(canvas.Ops()[0].Color, ink);
  }
  // The texts, centred or at the left.
  TFakeFontSystem system;
  system.AddFace("Fake Sans", kAnsiCharset, 500);
  TFontRequest request;
  request.Height = -10;
  const auto font = system.CreateFont(request);
  for (bool centered : {false, true}) {
    TRecordingCanvas canvas;
    DrawUnderlineSample(canvas, {10, 20, 100, 40}, 0, centered, ink, font.get());
    ASSERT_EQ(canvas.Ops().size(), 1u);
    const TOp& text = canvas.Ops()[0];
    EXPECT_EQ(text.Kind, TKind::GlyphRun);
    ASSERT_EQ(text.Glyphs.size(), 6u);  // "(None)"
    EXPECT_EQ(text.Glyphs[1], static_cast<uint32_t>('N'));
    // Glyphs are 5 pixels wide, so the six of them take 30 of the 90 available: 10 + 30 = 40 when
    // centred.
    EXPECT_EQ(text.Points[0].X, centered ? 10 + (90 - 30) / 2 : 10);
    EXPECT_EQ(text.Points[1].X, text.Points[0].X + 5);
    EXPECT_EQ(text.Points[0].Y, 25 + 8);  // top 20 + (20 - 10) / 2, plus the ascent
  }
}

TEST(DrawingTest, DottedLinesFramesAndEtchedLines) {
  TRecordingCanvas canvas;
  DrawDottedHLine(canvas, 3, 20, 7, 0);
  // Dots are 5 pixels apart, counted from the start of the line; the next one, at 23, lies beyond
  // 20.
  EXPECT_EQ(canvas.PixelsSet(), (std::vector<TPoint>{{3, 7}, {8, 7}, {13, 7}, {18, 7}}));
  canvas.ClearOps();
  DrawDottedVLine(canvas, 4, 0, 10, 0);
  // The end coordinate is included: a dot falls on 10 itself.
  EXPECT_EQ(canvas.PixelsSet(), (std::vector<TPoint>{{4, 0}, {4, 5}, {4, 10}}));

  canvas.ClearOps();
  DrawFrame3D(canvas, {0, 0, 10, 8}, 1, 2);
  ASSERT_EQ(canvas.Ops().size(), 2u);
  // Right and bottom of the rectangle are exclusive, so the lines run along 9 and 7. The first
  // colour takes the left and top sides, the second the right and bottom, and they meet in two
  // corners.
  EXPECT_EQ(canvas.Ops()[0].Points, (std::vector<TPoint>{{0, 7}, {0, 0}, {9, 0}}));
  EXPECT_EQ(canvas.Ops()[0].Color, 1u);
  EXPECT_EQ(canvas.Ops()[1].Points, (std::vector<TPoint>{{9, 0}, {9, 7}, {0, 7}}));
  EXPECT_EQ(canvas.Ops()[1].Color, 2u);

  canvas.ClearOps();
  DrawEtchedLine(canvas, 0, 50, 4);
  ASSERT_EQ(canvas.Ops().size(), 2u);
  // The shadow row lies directly above the highlight row, which gives the sunken look; swapping
  // them would make the line appear raised.
  EXPECT_EQ(canvas.Ops()[0].Color, GetSysColor(SysColor::BtnShadow));
  EXPECT_EQ(canvas.Ops()[0].Points[0].Y, 4);
  EXPECT_EQ(canvas.Ops()[1].Color, GetSysColor(SysColor::BtnHighlight));
  EXPECT_EQ(canvas.Ops()[1].Points[0].Y, 5);
}

// A colour far enough from its background is returned unchanged; one too close to it is replaced.
// The low byte is red and the high byte blue, so 0x000080 is a dark red and 0xFF0000 a pure blue.
TEST(DrawingTest, AdaptColorToBackground) {
  struct TCase {
    TColor Color, Background, Expected;
  } cases[] = {
      {0x000000, 0xFFFFFF, 0x000000},
      {0x123456, 0xFFFFFF, 0x123456},
      {0xFF00FF, 0xFFFFFF, 0xFF00FF},
      {0x000000, 0x000000, 0xFFFFFF},  // black on black becomes white
      {0x000000, 0x800000, 0xFFFFFF},
      {0x000080, 0x80FFFF, 0xFF0000},  // the second pass takes the red away
      {0xFFFFFF, 0x000000, 0x000000},  // white stays the background
      {0xF0F0F0, 0x101010, 0x363636},  // dark and dim: D stretched by 250 %, rounded as MulDiv
      {0x808080, 0x404040, 0xBFBFBF},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AdaptColorToBackground(c.Color, c.Background), c.Expected)
        << std::hex << c.Color << " on " << c.Background;
}

TEST(DrawingTest, CenteredTextIsClippedToItsRectangleAndRestoresTheClip) {
  TFakeFontSystem system;
  system.AddFace("Fake Sans", kAnsiCharset, 500);
  TFontRequest request;
  request.Height = -10;
  const auto font = system.CreateFont(request);
  TRecordingCanvas canvas;
  const TRegion outer({0, 0, 60, 100});
  canvas.SetClipRegion(&outer);
  DrawCenteredText(canvas, {10, 20, 100, 40}, *font, U"Picture", RgbColor(0, 0, 0));
  ASSERT_EQ(canvas.Ops().size(), 1u);
  const TOp& text = canvas.Ops()[0];
  ASSERT_EQ(text.Glyphs.size(), 7u);
  // Seven glyphs of 5 pixels are 35 wide, and (90 - 35) / 2 drops the half to 27, so the text
  // starts at 37. Centring uses the whole rectangle, not the part left visible by the clip.
  EXPECT_EQ(text.Points[0].X, 10 + (90 - 35) / 2);
  EXPECT_EQ(text.Points[0].Y, 25 + 8);
  ASSERT_TRUE(text.Clip.has_value());
  // The caller's clip ends at 60, so it limits the right side while the rectangle sets the other
  // three. Replacing the clip instead of intersecting it would let text spill outside.
  EXPECT_TRUE(text.Clip->SameAs(TRegion({10, 20, 60, 40})));  // the rectangle within the clip
  TRegion after;
  ASSERT_TRUE(canvas.GetClipRegion(after));
  EXPECT_TRUE(after.SameAs(outer));
  // An empty rectangle draws nothing.
  TRecordingCanvas empty;
  // Left and right are both 10, so there is no width to draw in, and not even an empty glyph run
  // may be recorded.
  DrawCenteredText(empty, {10, 20, 10, 40}, *font, U"Picture", 0);
  EXPECT_TRUE(empty.Ops().empty());
}
