// The two-sided pictures: each piece over its base with its corner colour see-through.
#include <gtest/gtest.h>

#include <QImage>

#include "core/ui/ResourceImages.h"
#include "printing/ui/TwoSidedForms.h"

namespace {

TEST(TwoSidedFormsTest, PiecesShowOverTheBaseWithoutTheirBackground) {
  // The values reach both bases: 64 and 96 share a bit with 0x60 and so lie over DPLXMAIN2, while
  // the others, such as 20 (16 + 4), lie over DPLXMAIN1.
  for (uint8_t bits : {1, 2, 3, 16, 20, 24, 64, 96}) {
    const QImage picture = DrawDuplexIllustration(bits);
    const QImage base = PngResource(bits & 0x60 ? "DPLXMAIN2" : "DPLXMAIN1");
    // Equal sizes are asserted because the loop below reads both images at the same coordinates.
    ASSERT_EQ(picture.size(), base.size()) << int(bits);
    int changed = 0, magenta = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb p = picture.pixel(x, y);
        if (p != base.pixel(x, y)) ++changed;
        // Pure magenta left in the result would mean a piece's background was painted.
        if (qRed(p) == 255 && qGreen(p) == 0 && qBlue(p) == 255) ++magenta;
      }
    EXPECT_GT(changed, 20) << int(bits);
    EXPECT_EQ(magenta, 0) << int(bits);
  }
  EXPECT_TRUE(DrawDuplexIllustration(20).save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/print-duplex-picture-20.png")));
}

}  // namespace
