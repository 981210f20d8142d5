/*
 * Works out the geometry of the clip library panel and its preview, and the names and hints shown
 * for clips. LayoutClipLibPanel stacks the folder tree, the clip list and the preview from top to
 * bottom, each placed from the one above. For a page picture, CropPagePicture finds the part with
 * content, and PlacePreviewCrop fits such a crop into a box, choosing scroll bars and alignment.
 */
#include "window/ClipLibPanelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/PictureServices.h"

namespace {

uint32_t RgbAt(const TDecodedPicture& picture, int32_t x, int32_t y) {
  const uint8_t* p = picture.Pixels.data() + (static_cast<size_t>(y) * picture.Width + x) * 4;
  return (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
}

}  // namespace

TClipLibLayout LayoutClipLibPanel(const TClipLibLayoutInput& in) {
  TClipLibLayout out;
  out.FoldersLabel = {2, 0};
  const int32_t treeHeight = in.Height * 26 / 100;
  out.Tree = {2, 17, in.Width - 2, 17 + treeHeight};
  // The 39 is 17 above the tree, 20 between tree and list and 2 below: at height 500 the tree
  // takes 130 and, without a preview, the list ends at 498.
  int32_t room = in.Height - treeHeight - 39;
  out.PreviewVisible = room >= kMinListForPreview &&
                       (in.TreeEmpty || (in.FolderHasClips && !(in.SymbolsFolder && in.ThumbnailMode)));
  const int32_t previewHeight = in.PreviewOn ? kPreviewPanelHeight : kPreviewPanelHeightOff;
  if (out.PreviewVisible) room -= previewHeight + 5;
  const int32_t listTop = out.Tree.Bottom + 20;
  out.List = {2, listTop, in.Width - 2, listTop + std::max(0, room)};
  if (!in.TreeEmpty && in.ThumbnailMode) {
    const double cell = in.SymbolsFolder ? 35.0 : 50.0;
    // Rounded to the nearest count, not down: a list 296 wide gives 6 columns at 50 each.
    out.Columns = std::max<int32_t>(1, static_cast<int32_t>(std::lround(out.List.Width() / cell)));
  }
  out.ClipsLabel = {2, listTop - 17};
  out.ThumbnailsBox = {in.Width - in.ThumbnailsBoxWidth - 2, listTop - 17};
  // Filled in even when PreviewVisible is false; the panel then lies past the bottom, so the flag
  // decides whether it counts.
  out.PreviewPanel = {2, out.List.Bottom + 3, in.Width - 2, out.List.Bottom + 3 + previewHeight};
  return out;
}

int32_t ClipItemHeight(bool thumbnailMode, bool symbolsFolder) {
  if (!thumbnailMode) return 17;
  return symbolsFolder ? 34 : 42;
}

std::string FitClipName(const std::string& name, int32_t width, const std::function<int32_t(const std::string&)>& textWidth) {
  if (textWidth(name) <= width) return name;
  std::string cut = name;
  while (!cut.empty()) {
    // A whole character at a time: continuation bytes go with their lead byte.
    do {
      cut.pop_back();
    } while (!cut.empty() && (static_cast<uint8_t>(cut.back()) & 0xC0) == 0x80);
    if (!cut.empty() && static_cast<uint8_t>(cut.back()) >= 0xC0) cut.pop_back();
    // The dots count towards the width; if nothing fits, they are returned alone, even when too
    // wide.
    if (textWidth(cut + "...") <= width) break;
  }
  return cut + "...";
}

std::string ClipDisplayName(const std::string& fileName) {
  std::string name = fileName.substr(fileName.rfind('/') + 1);
  const size_t dot = name.rfind('.');
  // A leading dot starts no extension: ".x" stays whole, while "a.tar.gz" becomes "a.tar".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

std::string ClipItemHint(const TClipHintInput& in) {
  if (in.ThumbnailMode) return in.PictureClip ? in.SizeHint : in.Name;
  return in.NameWidth + 22 >= in.ListWidth - 4 - in.ScrollBarWidth ? in.Name : std::string();
}

bool ClipDragStarts(TPoint press, TPoint now, int32_t dragDistance) {
  return std::abs(now.X - press.X) >= dragDistance || std::abs(now.Y - press.Y) >= dragDistance;
}

TRect CropPagePicture(const TDecodedPicture& page, uint32_t pageColor) {
  if (page.Width <= 0 || page.Height <= 0) return {};
  // The trimming below tests five pixels ahead, so a margin of five stays: content starting at row
  // 40 gives a top of 35.
  int32_t top = 0, bottom = page.Height - 1, left = 0, right = page.Width - 1;
  const int32_t rowEnd = std::min(page.Width - 1, page.Width - 10);
  const auto rowBlank = [&](int32_t y) {
    if (y < 0 || y >= page.Height) return false;
    for (int32_t x = 0; x <= rowEnd; ++x)
      if (RgbAt(page, x, y) != pageColor) return false;
    return true;
  };
  // Looks only at rows inside the current top and bottom, so these must be trimmed before the
  // sides.
  const auto columnBlank = [&](int32_t x) {
    if (x < 0 || x >= page.Width) return false;
    for (int32_t y = std::max(0, top + 5); y <= std::min(page.Height - 1, bottom - 5); ++y)
      if (RgbAt(page, x, y) != pageColor) return false;
    return true;
  };
  while (top < bottom - 5 && rowBlank(top + 5)) ++top;
  while (bottom - top > 10 && rowBlank(bottom - 5)) --bottom;
  while (left < right - 5 && columnBlank(left + 5)) ++left;
  while (right - left > 10 && columnBlank(right - 5)) --right;
  return {left, top, right + 1, bottom + 1};
}

TPreviewPlacement PlacePreviewCrop(const TRect& crop, int32_t pageWidth, int32_t boxWidth, int32_t boxHeight, int32_t bar) {
  TPreviewPlacement out;
  const int32_t width = crop.Width(), height = crop.Height();
  // Each bar takes room from the other direction: in a 100 by 100 box with bars of 17, a 90 by 120
  // crop needs the vertical bar, which leaves 79 across and so brings in the horizontal one.
  out.HorizontalBar = width > boxWidth - 4 || (height > boxHeight - 4 && width > boxWidth - 4 - bar);
  out.VerticalBar = height > boxHeight - 4 || (width > boxWidth - 4 && height > boxHeight - 4 - bar);
  out.ImageWidth = std::max(boxWidth - (out.VerticalBar ? bar : 0) - 4, width);
  out.ImageHeight = std::max(boxHeight - (out.HorizontalBar ? bar : 0) - 4, height);
  if (width < out.ImageWidth) {
    const int32_t leftMargin = crop.Left, rightMargin = pageWidth - crop.Right;
    // Follows the page's own margins: 40 and 42 centre the crop, 60 and 20 push it to the right,
    // and a clearly smaller left margin leaves CropLeft at its default.
    if (std::abs(leftMargin - rightMargin) <= 3)
      out.CropLeft = (out.ImageWidth - width) / 2;
    else if (leftMargin > rightMargin)
      out.CropLeft = out.ImageWidth - width;
  }
  return out;
}
