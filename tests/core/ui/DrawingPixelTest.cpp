/*
 * Draws on a small white image through TQtCanvas and then compares pixels. The fixture's Image is
 * the shared target, and Inked turns whatever is no longer white into a set of coordinates, so a
 * missing pixel shows up as well as a stray one. The Xor test fills the image with its own pattern
 * and compares against a copy instead.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "core/Drawing.h"
#include "platform/ui/QtCanvas.h"

namespace {

class DrawingPixelTest : public ::testing::Test {
protected:
  DrawingPixelTest() : Image(64, 32, QImage::Format_RGB32) { Image.fill(Qt::white); }

  std::set<std::pair<int, int>> Inked() const {
    std::set<std::pair<int, int>> inked;
    // The mask drops the alpha byte, which is 0xFF in this format, so plain white counts as
    // untouched.
    for (int y = 0; y < Image.height(); ++y)
      for (int x = 0; x < Image.width(); ++x)
        if ((Image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) inked.insert({x, y});
    return inked;
  }

  QImage Image;
};

}  // namespace

TEST_F(DrawingPixelTest, WavyUnderlinePutsItsPeaksOnTheGrid) {
  {
    TQtCanvas canvas(&Image);
    // The wave repeats every 6 pixels counted from x = 0, not from the left end 13: 18 = 3 * 6
    // lies at y 11, and 15 = 2 * 6 + 3 at y 9.
    DrawWavyLine(canvas, 13, 40, 10, 0, 6, 1, 1, RgbColor(255, 0, 0));
  }
  const auto inked = Inked();
  std::set<int> columns;
  for (const auto& [x, y] : inked) {
    EXPECT_GE(x, 13);
    EXPECT_LT(x, 40);
    EXPECT_GE(y, 9);
    EXPECT_LE(y, 11);
    EXPECT_EQ(Image.pixel(x, y), qRgb(255, 0, 0));
    columns.insert(x);
  }
  EXPECT_EQ(columns.size(), 27u);  // one unbroken line across the band
  for (int x : {18, 24, 30, 36}) EXPECT_TRUE(inked.count({x, 11})) << x;
  for (int x : {15, 21, 27, 33, 39}) EXPECT_TRUE(inked.count({x, 9})) << x;
  for (int x : {18, 24, 30, 36}) EXPECT_FALSE(inked.count({x, 9})) << x;
}

TEST_F(DrawingPixelTest, DottedLinesAndSamplesPutPixelsWhereTheyBelong) {
  {
    TQtCanvas canvas(&Image);
    DrawDottedHLine(canvas, 3, 20, 2, RgbColor(0, 0, 0));
    DrawDottedVLine(canvas, 60, 1, 12, RgbColor(0, 0, 0));
    DrawUnderlineSample(canvas, {0, 20, 29, 30}, 4, false, RgbColor(0, 0, 0), nullptr);
  }
  // Dots stand 5 apart, counted from the start of each line.
  std::set<std::pair<int, int>> expected = {{3, 2}, {8, 2}, {13, 2}, {18, 2}, {60, 1}, {60, 6}, {60, 11}};
  // Dashes are 2 pixels wide and start every 4; the last starts at 28 and is cut to one pixel,
  // since 29 is already outside.
  for (int x = 0; x < 29; x += 4) {
    expected.insert({x, 24});
    if (x + 1 < 29) expected.insert({x + 1, 24});
  }
  EXPECT_EQ(Inked(), expected);
}

TEST_F(DrawingPixelTest, XorFrameDrawnTwiceErasesItself) {
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) Image.setPixel(x, y, qRgb(x * 3, y * 7, 90));
  const QImage before = Image.copy();
  for (int pass = 0; pass < 2; ++pass) {
    TQtCanvas canvas(&Image);
    const TPoint frame[] = {{2, 2}, {40, 2}, {40, 20}, {2, 20}, {2, 2}};
    // Xor with white inverts each channel: (30, 14, 90) at (10, 2) becomes (225, 241, 165), and
    // the second pass turns it back.
    canvas.Polyline(frame, 5, {RgbColor(255, 255, 255), 1, TRasterOp::Xor});
    if (pass == 0) {
      EXPECT_NE(Image.pixel(10, 2), before.pixel(10, 2));
    }
  }
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) ASSERT_EQ(Image.pixel(x, y), before.pixel(x, y)) << x << "," << y;
}
