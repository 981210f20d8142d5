#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/ServiceBitmap.h"

namespace {

constexpr TColor kRed = RgbColor(255, 0, 0);

class ServiceBitmapTest : public ::testing::Test {
protected:
  ServiceBitmapTest() : Bitmap(200, 100) { Bitmap.SetSize(Bitmap.MaxWidth(), Bitmap.MaxHeight()); }

  // The pixels that are not black.
  std::set<std::pair<int, int>> Painted() const {
    std::set<std::pair<int, int>> painted;
    for (int y = 0; y < Bitmap.Height(); ++y)
      for (int x = 0; x < Bitmap.Width(); ++x)
        if (Bitmap.PixelAt(x, y) & 0xFFFFFF) painted.insert({x, y});
    return painted;
  }
  std::set<int> PaintedColumns(int row) const {
    std::set<int> xs;
    for (const auto& [x, y] : Painted())
      if (y == row) xs.insert(x);
    return xs;
  }

  TServiceBitmap Bitmap;
};

}  // namespace

TEST_F(ServiceBitmapTest, SizeNeverShrinksAndStopsAtTheScreenPlus32) {
  EXPECT_EQ(Bitmap.Width(), 232);
  EXPECT_EQ(Bitmap.Height(), 132);
  Bitmap.SetSize(10000, 10000);
  EXPECT_EQ(Bitmap.Width(), 232);
  Bitmap.SetSize(10, 10);
  EXPECT_EQ(Bitmap.Width(), 232);
  EXPECT_EQ(Bitmap.Height(), 132);

  TServiceBitmap small(100, 100);
  small.SetSize(50, 20);
  EXPECT_EQ(small.Clip, (TRect{0, 0, 50, 20}));
  small.Clip = {5, 5, 10, 10};
  small.SetSize(60, 10);
  EXPECT_EQ(small.Width(), 60);
  EXPECT_EQ(small.Height(), 20);
  EXPECT_EQ(small.Clip, (TRect{0, 0, 60, 20}));
}

TEST_F(ServiceBitmapTest, FillAndFrameWriteDibPixelsInsideTheClip) {
  Bitmap.FillRect({2, 3, 5, 5}, RgbColor(0x11, 0x22, 0x33));
  EXPECT_EQ(Painted().size(), 6u);
  EXPECT_EQ(Bitmap.PixelAt(2, 3) & 0xFFFFFF, 0x112233u);  // red high, blue low: DIB order
  EXPECT_EQ(Bitmap.Pixels()[(3 * Bitmap.Width() + 2) * 4], 0x33);

  Bitmap.FillRect({0, 0, 232, 132}, 0);
  Bitmap.Clip = {10, 10, 20, 20};
  Bitmap.FillRect({30, 30, 40, 40}, kRed);  // wholly outside the clip
  EXPECT_TRUE(Painted().empty());
  Bitmap.FillRect({0, 0, 15, 12}, kRed);
  EXPECT_EQ(Painted().size(), 10u);  // 5 x 2 inside the clip

  Bitmap.FillRect({0, 0, 232, 132}, 0);
  Bitmap.Clip = {0, 0, 232, 132};
  Bitmap.FrameRect({10, 10, 14, 13}, kRed);
  const std::set<std::pair<int, int>> frame = {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {10, 11}, {13, 11},
                                               {10, 12}, {11, 12}, {12, 12}, {13, 12}};
  EXPECT_EQ(Painted(), frame);
}

TEST_F(ServiceBitmapTest, ClipBeyondTheBitmapNeverWritesOutside) {
  Bitmap.Clip = {-50, -50, 5000, 5000};
  Bitmap.FillRect({-10, -10, 300, 300}, kRed);
  Bitmap.DrawDottedHorzLine(-100, 1000, 131, kRed, 0);
  Bitmap.DrawDottedHorzLine(-100, 1000, 132, kRed, 0);
  Bitmap.DrawDottedVertLine(231, -100, 1000, kRed, 1);
  Bitmap.DrawDottedVertLine(-1, -100, 1000, kRed, 1);
  EXPECT_EQ(Painted().size(), 232u * 132u);
}

TEST_F(ServiceBitmapTest, DottedLinesKeepTheirGrid) {
  struct TCase {
    int Style, From, To, Phase;
    std::set<int> Dots;
  } cases[] = {
      {0, 10, 20, 0, {10, 12, 14, 16, 18, 20}},
      {1, 10, 20, 0, {12, 15, 18}},
      {1, 11, 20, 0, {12, 15, 18}},  // same grid when started one pixel later
      {1, 10, 20, 1, {11, 14, 17, 20}},
      {2, 0, 20, 0, {0, 5, 10, 15, 20}},
      {3, 0, 20, 0, {0, 3, 8, 11, 16, 19}},
      {3, 4, 20, 0, {8, 11, 16, 19}},
      {0, 10, 20, -3, {11, 13, 15, 17, 19}},  // a negative phase anchors the same way
      {7, 0, 20, 0, {}},
  };
  for (const auto& c : cases) {
    Bitmap.FillRect({0, 0, 232, 132}, 0);
    Bitmap.PhaseX = c.Phase;
    Bitmap.DrawDottedHorzLine(c.From, c.To, 7, kRed, c.Style);
    EXPECT_EQ(PaintedColumns(7), c.Dots) << "style " << c.Style << " from " << c.From;
  }
  // Cut at the clip on both ends, still on the grid.
  Bitmap.FillRect({0, 0, 232, 132}, 0);
  Bitmap.PhaseX = 0;
  Bitmap.Clip = {13, 0, 19, 132};
  Bitmap.DrawDottedHorzLine(0, 100, 7, kRed, 0);
  EXPECT_EQ(PaintedColumns(7), (std::set<int>{14, 16, 18}));
  // Vertical lines use PhaseY.
  Bitmap.Clip = {0, 0, 232, 132};
  Bitmap.FillRect({0, 0, 232, 132}, 0);
  Bitmap.PhaseY = 2;
  Bitmap.DrawDottedVertLine(5, 0, 12, kRed, 2);
  std::set<int> rows;
  for (const auto& [x, y] : Painted()) rows.insert(y);
  EXPECT_EQ(rows, (std::set<int>{3, 8}));
}

// At a device pixel ratio of 2 sizes and coordinates stay logical and every logical pixel is
// two by two pixels of the block, so that the screen's full resolution can be drawn into it.
TEST(ServiceBitmapScale, LogicalPixelsCoverScaleByScaleBlockPixels) {
  TServiceBitmap bitmap(100, 100);
  bitmap.SetSize(40, 30, 2);
  EXPECT_EQ(bitmap.Width(), 40);
  EXPECT_EQ(bitmap.Height(), 30);
  EXPECT_EQ(bitmap.Scale(), 2);
  EXPECT_EQ(bitmap.PixelWidth(), 80);
  EXPECT_EQ(bitmap.PixelHeight(), 60);
  EXPECT_EQ(bitmap.Stride(), 320);
  EXPECT_EQ(bitmap.Clip, (TRect{0, 0, 40, 30}));
  bitmap.FillRect({0, 0, 40, 30}, 0);
  bitmap.FillRect({3, 4, 5, 5}, kRed);
  auto block = [&](int x, int y) {
    uint32_t value;
    std::memcpy(&value, bitmap.Pixels() + (static_cast<size_t>(y) * bitmap.PixelWidth() + x) * 4, 4);
    return value & 0xFFFFFF;
  };
  int painted = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x)
      if (block(x, y)) ++painted;
  EXPECT_EQ(painted, 2 * 1 * 4);  // two logical pixels, four block pixels each
  EXPECT_EQ(block(6, 8), 0xFF0000u);
  EXPECT_EQ(block(9, 9), 0xFF0000u);
  EXPECT_EQ(block(10, 8), 0u);
  EXPECT_EQ(bitmap.PixelAt(4, 4) & 0xFFFFFF, 0xFF0000u);
  // A dot of a dotted line is a whole logical pixel too.
  bitmap.FillRect({0, 0, 40, 30}, 0);
  bitmap.DrawDottedHorzLine(0, 0, 7, kRed, 0);
  EXPECT_EQ(block(0, 14), 0xFF0000u);
  EXPECT_EQ(block(1, 15), 0xFF0000u);
  EXPECT_EQ(block(2, 14), 0u);
  // Back at ratio 1 the block is one pixel per logical pixel again.
  bitmap.SetSize(40, 30, 1);
  EXPECT_EQ(bitmap.PixelWidth(), 40);
}
