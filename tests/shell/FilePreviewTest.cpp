/*
 * Checks the calculations and choices behind the file preview: the size a picture is drawn at, the
 * names that may be loaded, the format used for loading, the property rows, and the size and zoom
 * of the image preview window. They are free functions called with plain values, so the tests
 * share no state and do not depend on their order.
 */
#include "shell/documents/FilePreview.h"

#include <gtest/gtest.h>

#include "document/Doc.h"
#include "files/DocFormats.h"

namespace {

TEST(FilePreview, PicturesShrinkToTheAreaAndSmallOnesKeepTheirSize) {
  // Both sides are divided by the larger of the two ratios between picture and area, and never
  // enlarged. For 250 x 150 in 100 x 100 the ratios are 2.5 and 1.5, so 2.5 applies and gives 100
  // x 60.
  const struct {
    int32_t width, height, areaWidth, areaHeight;
    TPreviewSize expected;
  } rows[] = {
      {4000, 3000, 200, 150, {200, 150}},
      {100, 50, 200, 150, {100, 50}},      // fits: unscaled
      {400, 100, 200, 150, {200, 50}},     // by the width
      {100, 600, 200, 150, {25, 150}},     // by the height
      {5, 3, 2, 2, {2, 2}},                // 5 / 2.5 = 2 and 3 / 2.5 = 1.2 -> at least 2
      {3000, 5, 300, 150, {300, 2}},       // 0.5 -> 0 (halves to even), at least 2
      {250, 150, 100, 100, {100, 60}},
      {150, 150, 100, 100, {100, 100}},
  };
  for (const auto& row : rows)
    EXPECT_EQ(ScaledPreviewSize(row.width, row.height, row.areaWidth, row.areaHeight), row.expected)
        << row.width << "x" << row.height;
  // Halves go to the even side: 5 / 2 = 2.5 -> 2, 7 / 2 = 3.5 -> 4.
  EXPECT_EQ(ScaledPreviewSize(10, 5, 5, 5), (TPreviewSize{5, 2}));
  EXPECT_EQ(ScaledPreviewSize(14, 7, 7, 7), (TPreviewSize{7, 4}));
}

TEST(FilePreview, NamesWithWildcardsAreNotLoaded) {
  EXPECT_TRUE(IsPreviewableName("Letter.rtf"));
  EXPECT_FALSE(IsPreviewableName("*.rtf"));
  EXPECT_FALSE(IsPreviewableName("Letter?.rtf"));
}

TEST(FilePreview, TheLoadFormatFollowsTheDialogsFilter) {
  // The flag decides how the filter number is read: 4 means the encrypted format with it and
  // OpenDocument without it.
  EXPECT_EQ(PreviewLoadFormat(true, 4), kFormatEncrypted);
  EXPECT_EQ(PreviewLoadFormat(true, 5), kFormatPlainText);
  EXPECT_EQ(PreviewLoadFormat(false, 4), kFormatOdt);
  EXPECT_EQ(PreviewLoadFormat(false, 8), kFormatDetect);
  EXPECT_EQ(PreviewLoadFormat(false, 9), kFormatDetect);
}

TEST(FilePreview, PropertyRowsShowTheModificationOnlyWhenItCameLater) {
  TDocProperties properties;
  properties.Title = u"Report";
  properties.Created = 45000.5;
  std::vector<TPreviewPropertyRow> rows = PreviewPropertyRows(properties);
  // Six rows appear even when their values are empty, so the rows can be checked by fixed
  // positions. The later rows are appended behind them.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].Label, "Title:");
  EXPECT_EQ(rows[0].Value, u"Report");
  EXPECT_EQ(rows[1].Label, "Subject:");
  EXPECT_TRUE(rows[1].Value.empty()) << "shown as (None)";
  EXPECT_EQ(rows[4].Label, "Comment:");
  EXPECT_EQ(rows[5].Label, "Created on:");
  EXPECT_FALSE(rows[5].Value.empty());

  properties.Revised = 45000.25;  // earlier than the creation
  EXPECT_EQ(PreviewPropertyRows(properties).size(), 6u);
  properties.Revised = 45001;
  rows = PreviewPropertyRows(properties);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[6].Label, "Last modified on:");
  properties.LastSavedBy = u"Ann";
  rows = PreviewPropertyRows(properties);
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[7].Label, "Last modified by:");
  EXPECT_EQ(rows[7].Value, u"Ann");
}

}  // namespace

namespace {

TEST(ImagePreviewPlacement, ThePictureFitsTheRoomOrTheWindowOpensMaximised) {
  // Zoom is the shown width in percent of the picture's own. The 60 wide picture is widened to
  // 120, hence 200, while its height stays 40. For 4000 x 3000 the height allows a third, giving
  // 1333 x 1000 and 33.
  const struct {
    int32_t Width, Height, RoomWidth, RoomHeight;
    TImagePreviewPlacement Expected;
  } cases[] = {
      {400, 300, 1800, 1000, {400, 300, false, 100}},   // fits: shown at its size
      {60, 40, 1800, 1000, {120, 40, false, 200}},      // at least 120 wide
      {4000, 3000, 1800, 1000, {1333, 1000, true, 33}}, // the height decides
      {4000, 1000, 1800, 1000, {1800, 450, true, 45}},  // the width decides
  };
  for (const auto& c : cases) {
    const TImagePreviewPlacement placement = ImagePreviewPlacement(c.Width, c.Height, c.RoomWidth, c.RoomHeight);
    EXPECT_EQ(placement.Width, c.Expected.Width) << c.Width << "x" << c.Height;
    EXPECT_EQ(placement.Height, c.Expected.Height) << c.Width << "x" << c.Height;
    EXPECT_EQ(placement.Maximized, c.Expected.Maximized) << c.Width << "x" << c.Height;
    EXPECT_EQ(placement.Zoom, c.Expected.Zoom) << c.Width << "x" << c.Height;
  }
}

}  // namespace
