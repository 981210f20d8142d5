// The colour command's reducer as the program registers it: the picture comes back as a palette
// PNG with no more than the asked colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "document/PictureServices.h"
#include "services/DocumentServices.h"
#include "services/PictureColourReduction.h"

namespace {

TEST(PictureColourReduction, ManyColoursBecomeAPalettePngOfAtMostTheTarget) {
  TDocumentServices services;
  TDecodedPicture picture(32, 16);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 32; ++x) {
      uint8_t* pixel = picture.Pixels.data() + (static_cast<size_t>(y) * 32 + x) * 4;
      pixel[0] = static_cast<uint8_t>(x * 8), pixel[1] = static_cast<uint8_t>(y * 16), pixel[2] = 40, pixel[3] = 255;
    }
  ASSERT_GT(CountPictureColors(picture), 256);
  TPicturesColourReducer reducer;
  // The depth and the last row reported: the frequency path passes over the 16 rows twice
  // (counting, then mapping), the octree path once.
  const std::pair<int32_t, int32_t> cases[] = {{0, 32}, {2, 32}, {7, 16}};
  for (const auto& [depth, lastRow] : cases) {
    SCOPED_TRACE(depth);
    std::vector<uint8_t> png;
    std::vector<int32_t> rows;
    ASSERT_TRUE(reducer.ReduceToPng(picture, depth, png, [&rows](int32_t done) { rows.push_back(done); }));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), lastRow);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png[25], 3) << "an indexed PNG";
    auto decoded = PictureServices().Decode(pkPng, png.data(), png.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width, 32);
    EXPECT_EQ(decoded->Height, 16);
    EXPECT_LE(CountPictureColors(*decoded), 1 << (depth + 1));
    EXPECT_GE(CountPictureColors(*decoded), 2);
  }
}

}  // namespace
