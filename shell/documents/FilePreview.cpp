/*
 * Computes what a file dialog's preview shows: the load format, picture sizes, property rows and a
 * document layout fitted to a narrow column. Most functions only calculate from their arguments;
 * PrepareReadablePreview rewrites the document it is given, including picture scales and page
 * sizes, so it needs a copy loaded for preview.
 */
#include "shell/documents/FilePreview.h"

#include <algorithm>
#include <cmath>

#include "core/CodePages.h"
#include "core/DateTimeText.h"
#include "core/MeasureUnits.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/DocObject.h"
#include "document/Section.h"
#include "shell/documents/DocFileFilters.h"

bool IsPreviewableName(const std::string& name) { return name.find_first_of("*?") == std::string::npos; }

int32_t PreviewLoadFormat(bool saveDialog, int32_t filterIndex) {
  return saveDialog ? FormatOfSaveFilterIndex(filterIndex) : FormatOfOpenFilterIndex(filterIndex);
}

TPreviewSize ScaledPreviewSize(int32_t width, int32_t height, int32_t areaWidth, int32_t areaHeight) {
  if (width <= areaWidth && height <= areaHeight) return {width, height};
  // The tighter side sets one divisor for both, which keeps the proportions: 800 x 600 in an area
  // of 200 x 100 gives max(6, 4) = 6 and so 133 x 100. An area side of 0 counts as 1 to avoid
  // dividing by zero.
  const double divisor = std::max(static_cast<double>(height) / std::max(1, areaHeight),
                                  static_cast<double>(width) / std::max(1, areaWidth));
  const auto side = [divisor](int32_t length) {
    return std::max<int32_t>(2, static_cast<int32_t>(std::nearbyint(length / divisor)));
  };
  return {side(width), side(height)};
}

std::vector<TPreviewPropertyRow> PreviewPropertyRows(const TDocProperties& properties) {
  std::vector<TPreviewPropertyRow> rows = {
      {"Title:", properties.Title},       {"Subject:", properties.Subject},
      {"Author:", properties.Author},     {"Keywords:", properties.Keywords},
      {"Comment:", properties.Comments},
      {"Created on:", properties.Created != 0 ? UserAnsiToWide(ShortDateTimeText(properties.Created)) : WideString()},
  };
  // Equal dates, as NewDocument sets them, give neither of the two rows.
  if (properties.Revised != 0 && properties.Revised > properties.Created) {
    rows.push_back({"Last modified on:", UserAnsiToWide(ShortDateTimeText(properties.Revised))});
    if (!properties.LastSavedBy.empty()) rows.push_back({"Last modified by:", properties.LastSavedBy});
  }
  return rows;
}

void PrepareReadablePreview(TDoc& doc, int32_t widthPixels) {
  const int32_t width = std::max(1, widthPixels);
  for (int32_t i = 0; i < doc.ObjectCount(); ++i) {
    TDocObject& object = *doc.ObjectAt(i);
    const int32_t pixels = TwipsToPixels96(object.Width);
    if (pixels <= 0) continue;
    // The percentage that makes the picture as wide as the column, at most.
    const int32_t most = std::max(1, static_cast<int32_t>(static_cast<int64_t>(width) * 100 / pixels));
    int32_t horizontal = 0, vertical = 0;
    object.GetScale(horizontal, vertical);
    if (horizontal <= most) continue;
    object.FitToPage = 0;
    // Height shrinks by the same ratio as width. In a 300 pixel column a 600 pixel picture may
    // have at most 50 percent, so a scale of 100 x 80 becomes 50 x 40. The 64-bit product avoids
    // overflow.
    object.VScale = std::max(1, static_cast<int32_t>(static_cast<int64_t>(vertical) * most / std::max(1, horizontal)));
    object.HScale = most;
  }
  for (int32_t i = 0; i < doc.SectionCount(); ++i) {
    TPageParams& page = doc.SectionAt(i)->Page;
    // 15 twips make one pixel at 96 dpi. With the margins at 0 the text takes the full column.
    page.Width = width * 15;
    page.Height = kReadablePreviewPageHeight;
    page.Left = page.Right = page.Top = page.Bottom = 0;
  }
  doc.StoreViewMode(vmDraft1);
  // Comes after the page changes, since the text widths depend on them.
  doc.UpdatePageTextWidths();
}

TImagePreviewPlacement ImagePreviewPlacement(int32_t width, int32_t height, int32_t availableWidth,
                                             int32_t availableHeight) {
  TImagePreviewPlacement placement;
  if (width <= 0 || height <= 0) return placement;
  // Starting at 1 keeps small pictures from being enlarged to fill the area.
  double divisor = 1;
  divisor = std::max(divisor, static_cast<double>(height) / std::max(1, availableHeight));
  divisor = std::max(divisor, static_cast<double>(width) / std::max(1, availableWidth));
  placement.Width = std::max<int32_t>(120, static_cast<int32_t>(std::lround(width / divisor)));
  placement.Height = static_cast<int32_t>(std::lround(height / divisor));
  // True only when the reduction is visible after rounding to whole percents: a divisor of 1.004
  // gives 100 and stays false, while 1000 x 500 in 400 x 400 gives 2.5, a size of 400 x 200 and a
  // Zoom of 40.
  placement.Maximized = std::lround(divisor * 100) > 100;
  placement.Zoom = static_cast<int32_t>(static_cast<int64_t>(placement.Width) * 100 / width);
  return placement;
}
