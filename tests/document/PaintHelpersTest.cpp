// The shared painting helpers: the selection tint, snapping to the ruler grid, the adaptation of
// colours to the page background, dotted lines anchored to the document and the miniature page.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/Colors.h"
#include "core/Drawing.h"
#include "core/Options.h"
#include "core/Types.h"
#include "document/Section.h"
#include "document/paint/DocPainter.h"
#include "document/paint/PaintContext.h"
#include "document/paint/PaintGeometry.h"
#include "document/paint/Thumbnails.h"
#include "platform/RecordingCanvas.h"
#include "platform/Region.h"
#include "platform/ServiceBitmap.h"

namespace {

// Repacks a stored pixel as a TColor, so that the tests can compare it directly with RgbColor
// values. Shifting by 16 and by 8 brings red and green down to the low byte, and each cast drops
// what lies above: 0xA8CDF1 becomes RgbColor(168, 205, 241), and a fourth byte at the top would
// not affect the result.
TColor PixelColor(const TServiceBitmap& bitmap, int32_t x, int32_t y) {
  const uint32_t p = bitmap.PixelAt(x, y);  // blue in the low byte
  return RgbColor(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
}

// Rectangles exclude their right and bottom edges, so the bitmap starts with rows 0 and 1 black,
// row 2 red and rows 3 to 15 white. The tests choose y by this layout: 0 for black, 2 for red, 3
// or more for white.
class SelectionTintTest : public testing::Test {
protected:
  void SetUp() override {
    // This size is static, not part of the bitmap, so it outlives the test; TearDown sets 1920 x
    // 1080 for whatever runs next.
    TServiceBitmap::SetLargestScreenSize(16, 16);
    Bitmap = std::make_unique<TServiceBitmap>(16, 16);
    Bitmap->SetSize(16, 16);
    Bitmap->FillRect({0, 0, 16, 16}, RgbColor(255, 255, 255));
    Bitmap->FillRect({0, 0, 16, 2}, RgbColor(0, 0, 0));  // a dark text row
    Bitmap->FillRect({0, 2, 16, 3}, RgbColor(255, 0, 0));
  }
  void TearDown() override { TServiceBitmap::SetLargestScreenSize(1920, 1080); }
  std::unique_ptr<TServiceBitmap> Bitmap;
};

// With a light selection colour a full channel takes the selection's value and an empty one loses
// 170 from it, stopping at 0. Black gives 168 - 170 = 0, 205 - 170 = 35 and 241 - 170 = 71; red
// keeps 168 in its full channel and gets 35 and 71 in the two empty ones.
TEST_F(SelectionTintTest, EachPixelIsTintedByItsOwnChannels) {
  const TColor selection = RgbColor(168, 205, 241);  // light: mean at least 128
  ApplySelectionTint(*Bitmap, TRegion({0, 0, 8, 8}), selection);
  struct Case {
    const char* name;
    int32_t x, y;
    TColor expected;
  };
  const Case cases[] = {
      {"white takes the selection colour", 4, 5, selection},
      {"black stays dark", 4, 0, RgbColor(0, 35, 71)},  // S - 255 x 2 / 3
      {"red", 4, 2, RgbColor(168, 35, 71)},
      {"outside the region untouched", 12, 5, RgbColor(255, 255, 255)},
      {"outside the region, black", 12, 0, RgbColor(0, 0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(PixelColor(*Bitmap, c.x, c.y), c.expected) << c.name;
}

// The mean here is 128 / 3, about 42, so the tint adds 255 minus the channel to the selection and
// stops at 255. White adds nothing and shows the selection itself, black reaches 255 in all three
// channels, and red gives 0 + 0, 0 + 255 and 128 + 255 held at 255.
TEST_F(SelectionTintTest, ADarkSelectionColourAddsTheInverse) {
  const TColor selection = RgbColor(0, 0, 128);  // mean below 128
  ApplySelectionTint(*Bitmap, TRegion({0, 0, 16, 16}), selection);
  EXPECT_EQ(PixelColor(*Bitmap, 3, 8), selection);
  EXPECT_EQ(PixelColor(*Bitmap, 3, 0), RgbColor(255, 255, 255));
  EXPECT_EQ(PixelColor(*Bitmap, 3, 2), RgbColor(0, 255, 255));
}

TEST_F(SelectionTintTest, AtRatioTwoTheRegionTintsWholeLogicalPixels) {
  Bitmap->SetSize(16, 16, 2);
  Bitmap->FillRect({0, 0, 16, 16}, RgbColor(255, 255, 255));
  const TColor selection = RgbColor(168, 205, 241);
  // One logical pixel, (2, 2), covers the device pixels 4 and 5 in both directions at ratio 2. The
  // checks below read that block of four, then one neighbour to its right and one to its left,
  // which must stay white.
  ApplySelectionTint(*Bitmap, TRegion({2, 2, 3, 3}), selection);
  auto block = [&](int32_t x, int32_t y) {
    // Reads the device pixel straight from memory: four bytes to a pixel, PixelWidth() pixels to a
    // row, with blue first and red third.
    const uint8_t* p = Bitmap->Pixels() + (static_cast<size_t>(y) * Bitmap->PixelWidth() + x) * 4;
    return RgbColor(p[2], p[1], p[0]);
  };
  for (int32_t y = 4; y < 6; ++y)
    for (int32_t x = 4; x < 6; ++x) EXPECT_EQ(block(x, y), selection) << x << "," << y;
  EXPECT_EQ(block(6, 4), RgbColor(255, 255, 255));
  EXPECT_EQ(block(3, 5), RgbColor(255, 255, 255));
}

TEST_F(SelectionTintTest, TheBitmapsClipLimitsTheTint) {
  Bitmap->Clip = {0, 0, 4, 16};
  // The region reaches past both sides of the bitmap, but the clip leaves only columns 0 to 3: x =
  // 3 is the last one tinted and x = 4 the first one left white.
  ApplySelectionTint(*Bitmap, TRegion({-10, 4, 100, 6}), RgbColor(168, 205, 241));
  EXPECT_EQ(PixelColor(*Bitmap, 3, 4), RgbColor(168, 205, 241));
  EXPECT_EQ(PixelColor(*Bitmap, 4, 4), RgbColor(255, 255, 255));
}

// A boundary in reach wins even when the grid is nearer: from 1000, the boundary 1080 is 80 away
// and the grid position 994 only 6, yet 1080 is expected. The grid result is rounded in the unit
// shown: 11 sixteenths are 990 twips, 69 hundredths of an inch are 993.6, hence 994; 11 mm are
// 623.6 twips, hence 624.
TEST(SnapToRulerGrid, Table) {
  struct Case {
    const char* name;
    int32_t position, candidate;
    std::vector<int32_t> positions;
    bool altAllowed, altDown;
    int32_t unit;
    int32_t expected;
  };
  // Marks an absent value, both as the candidate and as an entry of the positions, where it must
  // be passed over instead of being taken for a boundary.
  const int32_t none = static_cast<int32_t>(0x80000000u);
  const Case cases[] = {
      // A sixteenth of an inch is 90 twips; 990 twips is 68.75 hundredths and comes back as 69.
      {"inches: the nearest sixteenth", 1000, none, {}, false, false, 1, 994},
      {"an existing boundary within 96 twips wins", 1000, none, {1080}, false, false, 1, 1080},
      {"one 100 twips away does not", 1000, none, {1100}, false, false, 1, 994},
      {"the nearest of several", 1000, none, {1060, 1030, 1090}, false, false, 1, 1030},
      {"the candidate counts too", 1000, 1050, {1070}, false, false, 1, 1050},
      {"skipped entries", 1000, none, {none}, false, false, 1, 994},
      {"Alt down with Alt allowed keeps the position", 1003, none, {1080}, true, true, 1, 1003},
      {"Alt down without Alt allowed snaps", 1003, none, {}, false, true, 1, 994},
      {"points: 3 points", 65, none, {}, false, false, 2, 60},
      {"millimetres: 1 mm (600 twips is 10.58 mm)", 600, none, {}, false, false, 4, 624},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SnapToRulerGrid(c.position, c.candidate, &c.positions, c.altAllowed, c.altDown, c.unit), c.expected)
        << c.name;
}

TEST(AdjustColorToBackground, AutomaticBackgroundFollowsSmartColours) {
  TPaintContext context;
  context.PageBackground = RgbColor(0, 0, 0);
  context.SmartColors = false;
  EXPECT_EQ(AdjustColorToBackgroundIn(context, RgbColor(10, 20, 30), kAutoColor), RgbColor(10, 20, 30));
  context.SmartColors = true;
  // On a black page, dark text becomes light.
  const TColor adapted = AdjustColorToBackgroundIn(context, RgbColor(0, 0, 0), kAutoColor);
  // The sum is compared with three times 128, so only a mean brightness above the middle is
  // required, not a particular shade.
  EXPECT_GT(RedOf(adapted) + GreenOf(adapted) + BlueOf(adapted), 3 * 128);
  // A white background leaves a colour as it is.
  EXPECT_EQ(AdjustColorToBackgroundIn(context, RgbColor(10, 20, 30), RgbColor(255, 255, 255)), RgbColor(10, 20, 30));
}

// The public form reads the smart-colours option and the active palette's page background (a
// black one in the scheme, white in the built-in palette).
TEST(AdjustColorToBackground, ReadsSmartColoursAndTheActivePalettesPageBackground) {
  constexpr TColor kBlack = RgbColor(0, 0, 0), kNavy = RgbColor(0, 0, 128), kWhite = RgbColor(255, 255, 255);
  constexpr TColor kDark = RgbColor(10, 20, 30);
  TColorScheme scheme;
  // Black here against the built-in palette's white makes the two palettes give different results
  // for kDark, which shows which one was read.
  scheme.Colors[cePageBackground] = static_cast<int32_t>(kBlack);
  TColorManager manager(scheme);
  TColorManager* const savedManager = ColorManager;
  const bool savedSmart = Options().Colors.SmrtClrs;
  ColorManager = &manager;
  // If black left kDark unchanged, the first case would expect the same colour as the cases
  // without adaptation and would prove nothing.
  ASSERT_NE(AdaptColorToBackground(kDark, kBlack), kDark);
  struct Case {
    const char* name;
    bool smart;
    bool schemePalette;
    TColor background;
    TColor expected;
  };
  // The smart-colours option matters only for an automatic background: navy given explicitly
  // adapts the colour even with the option off.
  const Case cases[] = {
      {"automatic, smart colours: the scheme's page", true, true, kAutoColor, AdaptColorToBackground(kDark, kBlack)},
      {"automatic, smart colours off", false, true, kAutoColor, kDark},
      {"automatic, the built-in palette's white page", true, false, kAutoColor, kDark},
      {"explicit, smart colours off", false, true, kNavy, AdaptColorToBackground(kDark, kNavy)},
      {"explicit white", true, true, kWhite, kDark},
  };
  for (const Case& c : cases) {
    Options().Colors.SmrtClrs = c.smart;
    if (c.schemePalette)
      manager.UseSchemePalette();
    else
      manager.UseDefaultPalette();
    EXPECT_EQ(AdjustColorToBackground(kDark, c.background), c.expected) << c.name;
  }
  Options().Colors.SmrtClrs = savedSmart;
  // The pointer goes back before manager, a local of this test, is destroyed.
  ColorManager = savedManager;
}

TEST(DottedLines, DotsStayOnTheDocumentWhenThePhaseFollowsTheScroll) {
  TRecordingCanvas a, b;
  DrawDottedHorz(a, 0, 40, 5, 0, 3, 0);
  DrawDottedHorz(b, -1, 39, 5, 0, 3, 1);  // scrolled one pixel right
  std::set<int32_t> da, db;
  for (const TPoint& p : a.PixelsSet()) da.insert(p.X);
  // Adding 1 brings the dots of the shifted line back to the first line's coordinates: dots at 0,
  // 3, 8 and 11 there are drawn at -1, 2, 7 and 10 here. The sets match only if the phase moves
  // the pattern along with the line's start.
  for (const TPoint& p : b.PixelsSet()) db.insert(p.X + 1);
  EXPECT_EQ(da, db);
  // Style 3: two dots in every 8 pixels.
  EXPECT_EQ(std::vector<int32_t>(da.begin(), std::next(da.begin(), 4)), (std::vector<int32_t>{0, 3, 8, 11}));
}

// The text lines (one pixel high, in "Auto Text") of a miniature, by page.
struct LineExtent {
  int32_t Left, Right;
};
// Recognises text lines by how they are drawn, as black fills exactly one pixel high, and returns
// them in drawing order; fills of other heights or colours are left out.
std::vector<TRect> TextLines(const TRecordingCanvas& canvas) {
  std::vector<TRect> lines;
  for (const auto& op : canvas.Ops())
    if (op.Kind == TRecordingCanvas::TKind::FillRect && op.Rect.Height() == 1 && op.Color == 0) lines.push_back(op.Rect);
  return lines;
}

TEST(PagePreview, MirrorMarginsShowTwoFacingPages) {
  TPageParams page;
  page.Width = 12240;
  page.Height = 15840;
  page.Left = 1800;  // the inside margin
  page.Right = 720;
  page.MirrorMargins = 1;
  TRecordingCanvas canvas;
  DrawPagePreview(canvas, {0, 0, 200, 150}, page, nullptr, nullptr, 0, 0);
  // Scale 148 twips a pixel: pages 82 pixels wide at x = 10 and x = 102.
  std::set<std::pair<int32_t, int32_t>> extents;
  for (const TRect& line : TextLines(canvas)) extents.insert({line.Left, line.Right});
  ASSERT_FALSE(extents.empty());
  std::set<int32_t> lefts;
  for (const auto& [left, right] : extents) lefts.insert(left);
  // Whole-number division gives margins of 720 / 148 = 4 and 1800 / 148 = 12 pixels, so lines may
  // start only at x = 14 or x = 114. The left page has its narrow outside margin on the left, the
  // right page its wide inside one.
  EXPECT_EQ(lefts, (std::set<int32_t>{10 + 720 / 148, 102 + 1800 / 148}));
  // The inside margins face each other: the left page's text ends 12 pixels before its right
  // edge, the right page's starts 12 pixels after its left edge.
  int32_t leftPageRight = 0;
  // The limit of 100 falls between the two starts, 14 and 114, and so picks the left page's lines.
  // The largest right edge counts, since shorter lines do not reach the margin; it must be 92 - 12
  // = 80.
  for (const auto& [left, right] : extents)
    if (left < 100) leftPageRight = std::max(leftPageRight, right);
  EXPECT_EQ(leftPageRight, 10 + 82 - 1800 / 148);
}

TEST(PagePreview, ApplyToThisPointForwardShowsAnInactiveFirstFifth) {
  TPageParams page;
  TRecordingCanvas canvas;
  DrawPagePreview(canvas, {0, 0, 200, 200}, page, nullptr, nullptr, 1, ppFrame);
  int32_t active = 0, inactive = 0;
  for (const auto& op : canvas.Ops()) {
    // Only fills one pixel high count as text lines; those in neither black nor the grey 0xC0C0C0
    // are counted on neither side.
    if (op.Kind != TRecordingCanvas::TKind::FillRect || op.Rect.Height() != 1) continue;
    if (op.Color == 0) ++active;
    else if (op.Color == 0xC0C0C0) ++inactive;
  }
  EXPECT_GT(active, 0);
  EXPECT_GT(inactive, 0);
  // An inactive fifth leaves about four active lines for each inactive one, so asking for more
  // than two leaves room for rounding to whole lines.
  EXPECT_GT(active, 2 * inactive);
}

}  // namespace
