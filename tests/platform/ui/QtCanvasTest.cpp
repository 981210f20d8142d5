/*
 * Draws onto small in-memory images through TQtCanvas, and through the canvas a service bitmap
 * hands out, then checks the resulting pixels. The fixture brings up one Qt application for the
 * process and gives each test a fresh patterned image. Tests that draw on it directly keep the
 * canvas in an inner block, so the canvas is gone before the pixels are read. The last test
 * instead switches between the bitmap's own pixel writers and its canvas to show that both work on
 * one block of memory.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>

#include "platform/FontSystem.h"
#include "platform/Region.h"
#include "platform/ServiceBitmap.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/ServiceBitmapCanvas.h"
#include "support/TestSupport.h"

namespace {

class QtCanvasTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // Must be set before the application is constructed, since Qt picks its platform plugin then.
    // The final 0 keeps a platform already chosen in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("FONTCONFIG_FILE", (testsupport::SourceDir() / "fonts.conf").c_str(), 1);
    // QGuiApplication keeps references to argc and argv for its whole life, so they are static.
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so one that exists already is kept. It is
    // never deleted and lasts until the process ends.
    if (!qGuiApp) new QGuiApplication(argc, argv);
  }

  QtCanvasTest() : Image(64, 48, QImage::Format_RGB32) {
    // Something other than one flat colour, so XOR has to restore real content.
    for (int y = 0; y < Image.height(); ++y)
      for (int x = 0; x < Image.width(); ++x) Image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 0xFF));
  }

  QImage Image;
};

// Compares red, green and blue only, since the top byte of an RGB32 pixel carries no colour. The
// bounds come from a, so b must be at least as large.
int CountDifferent(const QImage& a, const QImage& b) {
  int different = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) different += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
  return different;
}

}  // namespace

TEST_F(QtCanvasTest, XorAndInversionDrawnTwiceLeaveTheImageAsItWas) {
  const QImage before = Image.copy();
  {
    TQtCanvas canvas(&Image);
    canvas.FillRect({3, 4, 40, 30}, RgbColor(0x55, 0xAA, 0x0F), TRasterOp::Xor);
    canvas.Line(0, 0, 63, 47, {RgbColor(255, 255, 255), 1, TRasterOp::Not});
    const TPoint zigzag[] = {{5, 40}, {15, 30}, {25, 40}, {35, 30}};
    canvas.Polyline(zigzag, 4, {RgbColor(0xFF, 0, 0xFF), 1, TRasterOp::Xor});
  }
  // The rectangle covers 40 - 3 = 37 by 30 - 4 = 26 pixels, and the diagonal also changes pixels
  // outside it, so the count must exceed 962.
  EXPECT_GT(CountDifferent(before, Image), 37 * 26);
  {
    TQtCanvas canvas(&Image);
    // The same shapes in the opposite order: XOR and inversion commute, so overlapping pixels
    // still return to their first value.
    const TPoint zigzag[] = {{5, 40}, {15, 30}, {25, 40}, {35, 30}};
    canvas.Polyline(zigzag, 4, {RgbColor(0xFF, 0, 0xFF), 1, TRasterOp::Xor});
    canvas.Line(0, 0, 63, 47, {RgbColor(255, 255, 255), 1, TRasterOp::Not});
    canvas.FillRect({3, 4, 40, 30}, RgbColor(0x55, 0xAA, 0x0F), TRasterOp::Xor);
  }
  EXPECT_EQ(CountDifferent(before, Image), 0);
}

TEST_F(QtCanvasTest, OnePixelLinesLeaveOutTheirEndPoint) {
  Image.fill(Qt::white);
  {
    TQtCanvas canvas(&Image);
    canvas.Line(2, 5, 7, 5, {RgbColor(0, 0, 0), 1});
    canvas.Line(10, 10, 13, 13, {RgbColor(0, 0, 0), 1});
  }
  // From 2 to 7 the line paints x = 2 to 6; the diagonal likewise stops at (12, 12).
  for (int x = 0; x < 10; ++x) EXPECT_EQ(Image.pixel(x, 5) == qRgb(0, 0, 0), x >= 2 && x < 7) << x;
  EXPECT_EQ(Image.pixel(12, 12), qRgb(0, 0, 0));
  EXPECT_EQ(Image.pixel(13, 13), qRgb(255, 255, 255));
}

TEST_F(QtCanvasTest, ClipRegionLimitsDrawing) {
  Image.fill(Qt::white);
  {
    TQtCanvas canvas(&Image);
    // Two separate squares: (15, 15) lies inside their bounding box but in neither, so clipping to
    // the box alone would paint it.
    TRegion clip({0, 0, 10, 10});
    clip.Unite({20, 20, 30, 30});
    canvas.SetClipRegion(&clip);
    TRegion read;
    ASSERT_TRUE(canvas.GetClipRegion(read));
    EXPECT_TRUE(read.SameAs(clip));
    canvas.FillRect({0, 0, 64, 48}, RgbColor(0, 0, 255));
    canvas.SetClipRegion(nullptr);
    EXPECT_FALSE(canvas.GetClipRegion(read));
  }
  EXPECT_EQ(Image.pixel(5, 5), qRgb(0, 0, 255));
  EXPECT_EQ(Image.pixel(25, 25), qRgb(0, 0, 255));
  EXPECT_EQ(Image.pixel(15, 15), qRgb(255, 255, 255));
}

TEST_F(QtCanvasTest, GlyphRunsDrawTheMeasuredGlyphsAtTheirPositions) {
  auto system = CreateFontconfigFontSystem();
  TFontRequest request;
  request.FaceName = "Arial";
  request.Height = -32;
  const auto font = system->CreateFont(request);
  Image = QImage(120, 48, QImage::Format_RGB32);
  Image.fill(Qt::white);
  const uint32_t glyphs[] = {font->GlyphOfByte('H'), font->GlyphOfByte('I')};
  const TPoint positions[] = {{10, 40}, {80, 40}};
  {
    TQtCanvas canvas(&Image);
    canvas.DrawGlyphRun({font.get(), glyphs, positions, 2, RgbColor(0, 0, 0)});
  }
  // Ink between each origin and its advance, above the baseline; none between the glyphs.
  auto inkIn = [&](int left, int right) {
    int ink = 0;
    // Rows run from the ascent down to the one above the baseline at y = 40. Only pixels darker
    // than mid grey count, which leaves out faint antialiased edges.
    for (int y = 40 - font->Metrics().Ascent; y < 40; ++y)
      for (int x = left; x < right; ++x) ink += qGray(Image.pixel(x, y)) < 128;
    return ink;
  };
  EXPECT_GT(inkIn(10, 10 + font->CharWidth(U'H')), 50);
  EXPECT_GT(inkIn(80, 80 + font->CharWidth(U'I')), 20);
  // Two pixels of slack on either side of the gap allow for glyph edges that spill slightly past
  // their advance or origin.
  EXPECT_EQ(inkIn(10 + font->CharWidth(U'H') + 2, 78), 0);
}

TEST_F(QtCanvasTest, ServiceBitmapCanvasPaintsIntoTheSharedPixels) {
  RegisterServiceBitmapCanvas();
  TServiceBitmap bitmap(100, 50);
  EXPECT_EQ(bitmap.Canvas(), nullptr);  // no pixels yet
  bitmap.SetSize(40, 30);
  TCanvas* canvas = bitmap.Canvas();
  ASSERT_NE(canvas, nullptr);
  canvas->FillRect({0, 0, 40, 30}, RgbColor(255, 255, 255));
  canvas->FillRect({1, 2, 3, 4}, RgbColor(0x12, 0x34, 0x56));
  EXPECT_EQ(bitmap.PixelAt(1, 2) & 0xFFFFFF, ColorToDibPixel(RgbColor(0x12, 0x34, 0x56)));
  // The pixel writers and the canvas see the same block.
  bitmap.FillRect({5, 5, 6, 6}, RgbColor(0xAB, 0, 0));
  EXPECT_EQ(ServiceBitmapImage(bitmap).pixel(5, 5), qRgb(0xAB, 0, 0));
  canvas->FillRect({5, 5, 6, 6}, RgbColor(0xFF, 0xFF, 0xFF), TRasterOp::Xor);
  // XOR with white inverts each channel: 0xAB becomes 0x54 and 0 becomes 0xFF.
  EXPECT_EQ(bitmap.PixelAt(5, 5) & 0xFFFFFF, ColorToDibPixel(RgbColor(0x54, 0xFF, 0xFF)));
  // Growing gives a new block and a new canvas over it.
  bitmap.SetSize(80, 30);
  TCanvas* grown = bitmap.Canvas();
  ASSERT_NE(grown, nullptr);
  grown->FillRect({70, 0, 80, 30}, RgbColor(0, 0, 0xFF));
  // x = 75 lies beyond the former width of 40, so only the grown block can hold this pixel.
  EXPECT_EQ(bitmap.PixelAt(75, 10) & 0xFFFFFF, ColorToDibPixel(RgbColor(0, 0, 0xFF)));
}
