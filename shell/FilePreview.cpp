/*
 * Supplies the decisions behind a file dialog's preview: whether a typed name can be previewed,
 * which format to load it as, how large to draw it and which property rows to list. The functions
 * are independent of each other and keep no state.
 */
#include "shell/FilePreview.h"

#include <algorithm>
#include <cmath>

#include "core/DateTimeText.h"
#include "document/Doc.h"
#include "shell/DocFileFilters.h"

// "*.rtf" is a filter pattern and is refused; an empty name contains no wildcard and passes.
bool IsPreviewableName(const std::string& name) { return name.find_first_of("*?") == std::string::npos; }

int32_t PreviewLoadFormat(bool saveDialog, int32_t filterIndex) {
  return saveDialog ? FormatOfSaveFilterIndex(filterIndex) : FormatOfOpenFilterIndex(filterIndex);
}

TPreviewSize ScaledPreviewSize(int32_t width, int32_t height, int32_t areaWidth, int32_t areaHeight) {
  if (width <= areaWidth && height <= areaHeight) return {width, height};
  // The larger ratio wins, so both sides fit and keep their proportions: 800 x 1000 in 200 x 200
  // gives max(5, 4) = 5, hence 160 x 200.
  const double divisor = std::max(static_cast<double>(height) / std::max(1, areaHeight),
                                  static_cast<double>(width) / std::max(1, areaWidth));
  const auto side = [divisor](int32_t length) {
    // At least 2, so a very thin picture does not round away to nothing.
    return std::max<int32_t>(2, static_cast<int32_t>(std::nearbyint(length / divisor)));
  };
  return {side(width), side(height)};
}

std::vector<TPreviewPropertyRow> PreviewPropertyRows(const TDocProperties& properties) {
  std::vector<TPreviewPropertyRow> rows = {
      {"Title:", properties.Title},       {"Subject:", properties.Subject},
      {"Author:", properties.Author},     {"Keywords:", properties.Keywords},
      {"Comment:", properties.Comments},
      {"Created on:", properties.Created != 0 ? ShortDateTimeText(properties.Created) : AnsiString()},
  };
  // Equal times add no row, and the name of the last editor appears only beneath a modification
  // time.
  if (properties.Revised != 0 && properties.Revised > properties.Created) {
    rows.push_back({"Last modified on:", ShortDateTimeText(properties.Revised)});
    if (!properties.LastSavedBy.empty()) rows.push_back({"Last modified by:", properties.LastSavedBy});
  }
  return rows;
}
