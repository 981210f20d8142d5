// The clip library page's geometry and decisions: where the controls go and when the preview
// hides, the list's item heights and columns, cut names and hints, the drag threshold, and the
// crop and placement of a document clip's page picture on synthetic pages.
#include <gtest/gtest.h>

#include <string>

#include "document/PictureServices.h"
#include "window/ClipLibPanelLayout.h"
#include "window/InlinePreviewCache.h"

namespace {

TClipLibLayoutInput Page(int32_t width, int32_t height) {
  TClipLibLayoutInput input;
  input.Width = width;
  input.Height = height;
  input.TreeEmpty = false;
  input.FolderHasClips = true;
  input.ThumbnailsBoxWidth = 80;
  return input;
}

TEST(ClipLibPanelLayout, ControlsStackFromTheTreeDownAndThePreviewTakesItsRoom) {
  const TClipLibLayout layout = LayoutClipLibPanel(Page(200, 600));
  EXPECT_EQ(layout.FoldersLabel, (TPoint{2, 0}));
  EXPECT_EQ(layout.Tree, (TRect{2, 17, 198, 17 + 156})) << "26 percent of the height";
  ASSERT_TRUE(layout.PreviewVisible);
  // 600 - 156 - 39 = 405 for the list, less the preview panel and its gap.
  EXPECT_EQ(layout.List, (TRect{2, 193, 198, 193 + 405 - 122}));
  EXPECT_EQ(layout.ClipsLabel, (TPoint{2, 176}));
  EXPECT_EQ(layout.ThumbnailsBox, (TPoint{200 - 80 - 2, 176}));
  EXPECT_EQ(layout.PreviewPanel, (TRect{2, layout.List.Bottom + 3, 198, layout.List.Bottom + 3 + 117}));
  TClipLibLayoutInput off = Page(200, 600);
  off.PreviewOn = false;
  const TClipLibLayout small = LayoutClipLibPanel(off);
  EXPECT_EQ(small.List.Height(), 405 - 26) << "only the check box's row";
  EXPECT_EQ(small.PreviewPanel.Height(), 21);
}

// The preview shows when the list keeps 190 pixels, the tree is empty or the folder has clips,
// and the folder is not Symbols shown as thumbnails; thumbnails take columns of 50 pixels (35 in
// Symbols).
TEST(ClipLibPanelLayout, PreviewVisibilityAndThumbnailColumns) {
  struct Case {
    const char* What;
    int32_t Width, Height;
    bool TreeEmpty, HasClips, Symbols, Thumbnails;
    bool Preview;
    int32_t Columns;
  };
  // Height 311: 311 - 80 - 39 = 192 for the list; 308: 189.
  const Case cases[] = {
      {"room for 190", 200, 311, false, true, false, false, true, 1},
      {"too short", 200, 308, false, true, false, false, false, 1},
      {"an empty folder", 200, 600, false, false, false, false, false, 1},
      {"an empty tree", 200, 600, true, false, false, true, true, 1},
      {"Images as thumbnails", 200, 600, false, true, false, true, true, 4},
      {"Symbols as thumbnails", 200, 600, false, true, true, true, false, 6},
      {"Symbols as a list", 200, 600, false, true, true, false, true, 1},
      {"a narrow page", 60, 600, false, true, false, true, true, 1},
      {"rounded to the nearest", 230, 600, false, true, false, true, true, 5},
  };
  for (const Case& c : cases) {
    TClipLibLayoutInput input = Page(c.Width, c.Height);
    input.TreeEmpty = c.TreeEmpty;
    input.FolderHasClips = c.HasClips;
    input.SymbolsFolder = c.Symbols;
    input.ThumbnailMode = c.Thumbnails;
    const TClipLibLayout layout = LayoutClipLibPanel(input);
    EXPECT_EQ(layout.PreviewVisible, c.Preview) << c.What;
    EXPECT_EQ(layout.Columns, c.Columns) << c.What;
  }
  EXPECT_EQ(ClipItemHeight(false, false), 17);
  EXPECT_EQ(ClipItemHeight(false, true), 17);
  EXPECT_EQ(ClipItemHeight(true, false), 42);
  EXPECT_EQ(ClipItemHeight(true, true), 34);
}

TEST(ClipLibPanelLayout, LongNamesAreCutWithDotsAndHintedWhole) {
  const auto width = [](const std::string& text) { return static_cast<int32_t>(text.size()) * 6; };
  EXPECT_EQ(FitClipName("Short", 100, width), "Short");
  EXPECT_EQ(FitClipName("A rather long clip name", 60, width), "A rathe...") << "ten characters of 6 pixels";
  EXPECT_EQ(FitClipName("Grüße an alle", 48, width), "Grü...") << "whole characters";
  EXPECT_EQ(FitClipName("Name", 5, width), "...");
  EXPECT_EQ(ClipDisplayName("/lib/Text/Letter.head.rtf"), "Letter.head");
  EXPECT_EQ(ClipDisplayName("/lib/Text/.profile"), ".profile");

  TClipHintInput list;
  list.Name = "A rather long clip name";
  list.NameWidth = 140;
  list.ListWidth = 170;
  EXPECT_EQ(ClipItemHint(list), "") << "fits with room to spare";
  list.ListWidth = 166;
  EXPECT_EQ(ClipItemHint(list), list.Name) << "140 + 22 reaches 166 - 4";
  list.ListWidth = 180;
  list.ScrollBarWidth = 15;
  EXPECT_EQ(ClipItemHint(list), list.Name) << "the scroll bar takes its room";
  TClipHintInput thumbnails;
  thumbnails.ThumbnailMode = true;
  thumbnails.Name = "Star";
  thumbnails.SizeHint = "Star.png\nSize: 80x40 pixels";
  EXPECT_EQ(ClipItemHint(thumbnails), "Star");
  thumbnails.PictureClip = true;
  EXPECT_EQ(ClipItemHint(thumbnails), thumbnails.SizeHint);
}

// Not within the distance but beyond it: a press that stays put is a click.
TEST(ClipLibPanelLayout, ADragStartsOnceThePointerLeavesTheDragDistance) {
  EXPECT_FALSE(ClipDragStarts({10, 10}, {10, 10}, 10));
  EXPECT_FALSE(ClipDragStarts({10, 10}, {19, 1}, 10));
  EXPECT_TRUE(ClipDragStarts({10, 10}, {20, 10}, 10));
  EXPECT_TRUE(ClipDragStarts({10, 10}, {10, 0}, 10));
}

// A white page of the size with black rectangles on it.
TDecodedPicture PageWith(int32_t width, int32_t height, std::initializer_list<TRect> ink) {
  TDecodedPicture page = FilledPicture(width, height, 0xFFFFFF);
  for (const TRect& r : ink) {
    const TDecodedPicture black = FilledPicture(r.Width(), r.Height(), 0x000000);
    BlitPicture(black, page, r.Left, r.Top);
  }
  return page;
}

TEST(ClipLibPanelLayout, APagePictureIsCroppedToItsContentAndPlacedByItsMargins) {
  // Content in the top left corner: the crop keeps 5 pixels around it and sits at the left.
  const TDecodedPicture topLeft = PageWith(400, 500, {{30, 20, 130, 60}});
  const TRect crop = CropPagePicture(topLeft, 0xFFFFFF);
  EXPECT_EQ(crop, (TRect{25, 15, 135, 65}));
  const TPreviewPlacement atLeft = PlacePreviewCrop(crop, 400, 200, 100, 16);
  EXPECT_EQ(atLeft.CropLeft, 0);
  EXPECT_EQ(atLeft.ImageWidth, 196) << "the box less 4 when no bar is needed";
  EXPECT_EQ(atLeft.ImageHeight, 96);
  EXPECT_FALSE(atLeft.HorizontalBar);

  // Centred margins: centred in the image.
  const TDecodedPicture centred = PageWith(400, 500, {{150, 100, 250, 140}});
  const TRect middle = CropPagePicture(centred, 0xFFFFFF);
  EXPECT_EQ(middle, (TRect{145, 95, 255, 145}));
  const TPreviewPlacement atCentre = PlacePreviewCrop(middle, 400, 200, 100, 16);
  EXPECT_EQ(atCentre.CropLeft, (196 - 110) / 2);

  // Content near the right edge: at the right.
  const TDecodedPicture right = PageWith(400, 500, {{300, 100, 380, 140}});
  const TRect nearRight = CropPagePicture(right, 0xFFFFFF);
  const TPreviewPlacement atRight = PlacePreviewCrop(nearRight, 400, 200, 100, 16);
  EXPECT_EQ(atRight.CropLeft, 196 - nearRight.Width());

  // A crop wider and taller than the box: both scroll bars, the image as large as the crop.
  const TPreviewPlacement large = PlacePreviewCrop(TRect{0, 0, 300, 200}, 300, 200, 100, 16);
  EXPECT_TRUE(large.HorizontalBar);
  EXPECT_TRUE(large.VerticalBar);
  EXPECT_EQ(large.ImageWidth, 300);
  EXPECT_EQ(large.ImageHeight, 200);
  // Just wider than the box: the horizontal bar takes room from the height, which then needs
  // its own bar.
  const TPreviewPlacement wide = PlacePreviewCrop(TRect{0, 0, 197, 90}, 197, 200, 100, 16);
  EXPECT_TRUE(wide.HorizontalBar);
  EXPECT_TRUE(wide.VerticalBar);
  EXPECT_EQ(wide.ImageHeight, 90);

  // A blank page keeps a few pixels, inside the page.
  const TRect blank = CropPagePicture(PageWith(100, 100, {}), 0xFFFFFF);
  EXPECT_FALSE(blank.IsEmpty());
  EXPECT_GE(blank.Left, 0);
  EXPECT_LE(blank.Right, 100);
  EXPECT_LE(blank.Bottom, 100);
}

}  // namespace
