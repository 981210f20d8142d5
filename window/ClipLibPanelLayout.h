#pragma once
// The clip library page's geometry and the decisions its widget follows, without a toolkit:
// where the controls go for a page size, how high the clip list's items are and how many
// columns it has, how a long clip name is cut, which hint an item shows, when a press turns
// into a drag, and how a document clip's page picture is cropped and placed in the preview.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Geometry.h"

struct TDecodedPicture;

inline constexpr const char* kNoClipsInFolder = "(No clips in this folder)";
inline constexpr const char* kNoClipPreview = "(None)";
// The preview panel's height with the preview shown and with only its check box.
inline constexpr int32_t kPreviewPanelHeight = 117;
inline constexpr int32_t kPreviewPanelHeightOff = 21;
// The list room below which the preview panel is hidden.
inline constexpr int32_t kMinListForPreview = 190;

// What the layout depends on besides the page's size.
struct TClipLibLayoutInput {
  int32_t Width = 0, Height = 0;
  bool TreeEmpty = true;          // the folder tree has no nodes
  bool FolderHasClips = false;    // the selected folder holds clips
  bool SymbolsFolder = false;     // the selected folder lies in "Symbols"
  bool ThumbnailMode = false;     // the list shows thumbnails
  bool PreviewOn = true;          // the "Preview" option
  int32_t ThumbnailsBoxWidth = 0; // the "Thumbnails" check box's width
};

struct TClipLibLayout {
  TPoint FoldersLabel;
  TRect Tree;
  TPoint ClipsLabel;
  TPoint ThumbnailsBox;
  TRect List;
  int32_t Columns = 1;
  TRect PreviewPanel;
  bool PreviewVisible = false;
};

TClipLibLayout LayoutClipLibPanel(const TClipLibLayoutInput& input);

// The clip list's item height: 17 without thumbnails, 42 with them, 34 in the Symbols folder.
int32_t ClipItemHeight(bool thumbnailMode, bool symbolsFolder);

// The name without extension as the list shows it in width pixels: cut a character at a time
// from the end, followed by "...", until it fits (textWidth measures a text).
std::string FitClipName(const std::string& name, int32_t width, const std::function<int32_t(const std::string&)>& textWidth);
// The clip's file name without folder and extension.
std::string ClipDisplayName(const std::string& fileName);

// The hint of the item under the pointer. Thumbnails: a picture clip's size hint, another clip's
// name; a list: the name only when it does not fit (its width + 22 reaches the list's width - 4 -
// the vertical scroll bar's width when the items do not all fit).
struct TClipHintInput {
  bool ThumbnailMode = false;
  bool PictureClip = false;
  std::string SizeHint;   // the thumbnail cache's hint
  std::string Name;       // without extension
  int32_t NameWidth = 0;
  int32_t ListWidth = 0;
  int32_t ScrollBarWidth = 0;  // 0 when every item fits
};
std::string ClipItemHint(const TClipHintInput& input);

// A press in the clip list becomes a drag once the pointer has moved the platform's drag
// distance away from it, in either direction.
bool ClipDragStarts(TPoint press, TPoint now, int32_t dragDistance);

// A document clip's first page, cropped to its content: the page picture's edges move in while
// the row or column 5 pixels inside is blank (all pageColor, 0xRRGGBB). Rows count their pixels
// from x = 0 to width - 10; columns from y = 5 to the current bottom - 5.
TRect CropPagePicture(const TDecodedPicture& page, uint32_t pageColor);

// How the crop sits in the preview box: the image size (at least the box less its scroll bars
// and 4 pixels) and where the crop's left edge goes in it.
struct TPreviewPlacement {
  int32_t ImageWidth = 0, ImageHeight = 0;
  bool HorizontalBar = false, VerticalBar = false;
  int32_t CropLeft = 0;  // the crop's x in the image; its top is 0
};
// crop: the crop of a page picture pageWidth wide; box: the preview box's size; bar: the scroll
// bars' thickness. A crop narrower than the image is centred when the page's margins around it
// differ by 3 pixels or less, else placed at the side its content lies nearer to.
TPreviewPlacement PlacePreviewCrop(const TRect& crop, int32_t pageWidth, int32_t boxWidth, int32_t boxHeight, int32_t bar);
