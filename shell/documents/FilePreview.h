#pragma once
// What the preview panel of the file dialogs decides without drawing: which names it loads, in
// which format, how a picture is scaled into the panel, and the rows of the document-properties
// view.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"

class TDoc;
struct TDocProperties;

// Modes of the panel ("OpenDlgPreview", "TemplateDlgPreview").
enum TPreviewMode : int32_t { pmNone = 0, pmReadable = 1, pmPageLayout = 2, pmProperties = 3 };

// A name typed with wildcards is a filter, not a file.
bool IsPreviewableName(const std::string& name);
// The format a selection is loaded in: the save dialog's filter's format, the open dialog's
// filter index - 1 (detection for the "All" entries).
int32_t PreviewLoadFormat(bool saveDialog, int32_t filterIndex);

struct TPreviewSize {
  int32_t Width = 0;
  int32_t Height = 0;
  friend bool operator==(const TPreviewSize&, const TPreviewSize&) = default;
};
// A picture that fits the area keeps its size; a larger one is shrunk by the larger of its two
// ratios to the area, each side rounded to the nearest pixel (halves to even) and at least 2.
TPreviewSize ScaledPreviewSize(int32_t width, int32_t height, int32_t areaWidth, int32_t areaHeight);

// One line of the properties view: a label and its value; an empty value shows "(None)".
struct TPreviewPropertyRow {
  AnsiString Label;
  WideString Value;
};
// Title, subject, author, keywords, comment and creation time; the modification time and who
// saved last only when the document was changed after it was made.
std::vector<TPreviewPropertyRow> PreviewPropertyRows(const TDocProperties& properties);

// The readable preview's layout: the draft view of a column widthPixels wide (at 96 dots per
// inch) in which no picture is wider than the column: every section gets pages of that width,
// 31680 twips high and without margins, and a picture's scale is lowered until it fits.
inline constexpr int32_t kReadablePreviewPageHeight = 31680;
void PrepareReadablePreview(TDoc& doc, int32_t widthPixels);

// The zoomed picture preview window: the client size that shows the picture whole in the
// available room (the screen less the frame), at least 120 wide; maximised when that shrinks the
// picture. Zoom is the shown width in percent of the picture's.
struct TImagePreviewPlacement {
  int32_t Width = 0;
  int32_t Height = 0;
  bool Maximized = false;
  int32_t Zoom = 100;
};
TImagePreviewPlacement ImagePreviewPlacement(int32_t width, int32_t height, int32_t availableWidth,
                                             int32_t availableHeight);
