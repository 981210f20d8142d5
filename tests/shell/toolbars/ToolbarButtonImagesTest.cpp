// The toolbar button pictures: every id of the list has a normal and a greyed picture at both
// pixel ratios, large buttons show the small cells pixel-doubled, and a contact sheet of all
// pictures with their ids is written to the build folder to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <set>

#include "shell/toolbars/ToolbarImageIndex.h"
#include "shell/toolbars/ToolbarSettings.h"
#include "shell/ui/ToolbarButtonImages.h"

namespace {

int OpaquePixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) ++count;
  return count;
}

TEST(ToolbarButtonImages, EveryIdHasItsPicturesAtBothRatios) {
  TToolbarButtonImages images;
  const std::vector<int32_t>& ids = images.Ids();
  ASSERT_EQ(ids.size(), 323u);
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  for (int32_t index = 0; index < images.Count(); ++index) {
    for (int ratio : {1, 2}) {
      const QImage normal = images.Picture(index, false, false, ratio).toImage();
      const QImage greyed = images.Picture(index, true, false, ratio).toImage();
      ASSERT_EQ(normal.width(), 16 * ratio) << ids[index];
      ASSERT_EQ(greyed.size(), normal.size()) << ids[index];
      const int opaque = OpaquePixels(normal);
      if (ids[index] == kBlankImageId) {
        EXPECT_EQ(opaque, 0);
        continue;
      }
      EXPECT_GT(opaque, 12 * ratio * ratio) << "picture " << ids[index] << " at ratio " << ratio;
      // The greyed picture is the same drawing: the same pixels are covered, in grey.
      EXPECT_EQ(OpaquePixels(greyed), opaque) << ids[index];
      bool grey = true;
      for (int y = 0; y < greyed.height(); ++y)
        for (int x = 0; x < greyed.width(); ++x) {
          const QRgb pixel = greyed.pixel(x, y);
          if (qAlpha(pixel) > 0 && (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel))) grey = false;
        }
      EXPECT_TRUE(grey) << ids[index];
    }
  }
}

// The list holds the pictures the toolbars need: every command of the built-in lists but the
// boxes, Back and Forward, the placeholders, the box picture and every picture another command
// shares.
TEST(ToolbarButtonImages, TheIdListCoversTheBuiltInToolbars) {
  const std::vector<int32_t> ids = LoadToolbarImageIds();
  const std::set<int32_t> boxes{206100, 209050, 209150, 212100, 212200, 212400};
  for (int toolbar = 0; toolbar < kToolbarCount; ++toolbar)
    for (const auto* list : {&DefaultToolbarCommands(toolbar), &DefaultToolbarAlternativeCommands(toolbar)})
      for (int32_t command : *list) {
        if (command == kToolbarSeparator || boxes.count(command)) continue;
        EXPECT_GE(ImageIndexOf(ids, command), 0) << command;
      }
  for (int32_t id : {4546, 4547, kBoxImageId, 150200, 150231, 150235, 1000010000, 1000010001})
    EXPECT_GE(ImageIndexOf(ids, id), 0) << id;
  for (int32_t i = 0; i < kPlaceholderImageCount; ++i)
    EXPECT_EQ(ImageIndexOf(ids, kFirstPlaceholderImageId + i), ImageIndexOf(ids, kFirstPlaceholderImageId) + i);
  EXPECT_EQ(ImageIndexOf(ids, 0), 0);
  EXPECT_EQ(ImageIndexOf(ids, 9001), ImageIndexOf(ids, 9000));
  EXPECT_EQ(ImageIndexOf(ids, 2000000000), -1);
}

TEST(ToolbarButtonImages, LargePicturesArePixelDoubledAndMadeOnlyWhenAskedFor) {
  TToolbarButtonImages images;
  TToolbarSettings settings;
  settings.SetDefaults();
  images.Load(settings);
  EXPECT_FALSE(images.HasLargeImages());
  settings.LargeButtons = true;
  images.Load(settings);
  ASSERT_TRUE(images.HasLargeImages());
  const int32_t bold = images.ImageIndexOf(12120);
  for (int ratio : {1, 2}) {
    const QImage small = images.Picture(bold, false, false, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage large = images.Picture(bold, false, true, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(large.width(), 2 * small.width());
    for (int y = 0; y < large.height(); ++y)
      for (int x = 0; x < large.width(); ++x) ASSERT_EQ(large.pixel(x, y), small.pixel(x / 2, y / 2));
  }
}

// A button's icon cuts its pictures from the strips when it is painted, at the pixel ratio
// asked for, greyed when disabled; it keeps working after the images' owner is gone.
TEST(ToolbarButtonImages, IconsGiveTheButtonsPicturesAndOutliveTheImages) {
  QIcon icon, large;
  QImage expected[2][2], expectedLarge;
  {
    TToolbarButtonImages images;
    TToolbarSettings settings;
    settings.SetDefaults();
    settings.LargeButtons = true;
    images.Load(settings);
    const int32_t bold = images.ImageIndexOf(12120);
    icon = images.Icon(bold, false);
    large = images.Icon(bold, true);
    for (int greyed : {0, 1})
      for (int ratio : {1, 2})
        expected[greyed][ratio - 1] =
            images.Picture(bold, greyed != 0, false, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
    expectedLarge = images.Picture(bold, false, true, 1).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(images.Icon(-1, false).isNull());
  }
  ASSERT_FALSE(icon.isNull());
  for (int greyed : {0, 1})
    for (int ratio : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "greyed " << greyed << ", ratio " << ratio);
      const QPixmap picture = icon.pixmap(QSize(16, 16), ratio, greyed ? QIcon::Disabled : QIcon::Normal);
      ASSERT_EQ(picture.width(), 16 * ratio);
      EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_ARGB32), expected[greyed][ratio - 1]);
    }
  EXPECT_NE(expected[0][0], expected[1][0]);
  EXPECT_EQ(icon.actualSize(QSize(32, 32)), QSize(16, 16));
  EXPECT_EQ(large.actualSize(QSize(64, 64)), QSize(32, 32));
  EXPECT_EQ(large.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32), expectedLarge);
  // A smaller size than the picture gets the picture scaled down to it.
  EXPECT_EQ(large.pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16));
}

// All pictures with their ids, normal and greyed, at 1x and 2x.
TEST(ToolbarButtonImages, ContactSheet) {
  TToolbarButtonImages images;
  constexpr int kColumns = 12, kCellWidth = 180, kCellHeight = 40;  // room for ten-digit ids
  const int rows = (images.Count() + kColumns - 1) / kColumns;
  QImage sheet(kColumns * kCellWidth, rows * kCellHeight, QImage::Format_ARGB32);
  sheet.fill(QColor(0xf4, 0xf4, 0xf0));
  QPainter painter(&sheet);
  QFont font = painter.font();
  font.setPixelSize(9);
  painter.setFont(font);
  for (int32_t index = 0; index < images.Count(); ++index) {
    const int x = (index % kColumns) * kCellWidth, y = (index / kColumns) * kCellHeight;
    painter.drawPixmap(x + 4, y + 12, images.Picture(index, false, false, 1));
    painter.drawPixmap(x + 24, y + 12, images.Picture(index, true, false, 1));
    QPixmap twice = images.Picture(index, false, false, 2);
    twice.setDevicePixelRatio(1);
    painter.drawPixmap(x + 44, y + 4, twice);
    QPixmap twiceGreyed = images.Picture(index, true, false, 2);
    twiceGreyed.setDevicePixelRatio(1);
    painter.drawPixmap(x + 78, y + 4, twiceGreyed);
    painter.setPen(Qt::black);
    painter.drawText(QRect(x + 112, y, kCellWidth - 112, kCellHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     QString::number(images.Ids()[index]));
  }
  painter.end();
  EXPECT_TRUE(sheet.save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/toolbar-images.png")));
}

}  // namespace
