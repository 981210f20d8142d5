/*
 * Checks when a caret picture is remade and how its rows are sized.
 */
#include "core/CaretBitmap.h"

#include <gtest/gtest.h>

namespace {

TEST(CaretBitmap, ANewShapeMakesANewPictureTheSameShapeKeepsIt) {
  TCaretBitmap caret;
  EXPECT_TRUE(caret.Bits().empty());
  caret.SetShape(2, 18);
  const uint32_t made = caret.Generation();
  // Rows are padded to 4 bytes: at one bit a pixel, 2 pixels need 1 byte and take 4, 40 need 5 and
  // take 8.
  EXPECT_EQ(caret.BytesPerRow(), 4);
  ASSERT_EQ(caret.Bits().size(), 4u * 18);
  caret.Bits()[0] = 0xC0;
  caret.SetShape(2, 18);
  EXPECT_EQ(caret.Generation(), made);
  EXPECT_EQ(caret.Bits()[0], 0xC0);  // kept
  caret.SetShape(40, 20);
  EXPECT_NE(caret.Generation(), made);
  EXPECT_EQ(caret.BytesPerRow(), 8);
  EXPECT_EQ(caret.Bits().size(), 8u * 20);
  caret.SetShape(-3, 5);
  EXPECT_EQ(caret.Width(), 0);
  EXPECT_TRUE(caret.Bits().empty());
}

}  // namespace
