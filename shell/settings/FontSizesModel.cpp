/*
 * Keeps an ascending list of half-point sizes without adding duplicates, together with the
 * selected row. Changes to the list also set the selection, so that it stays on a valid row.
 */
#include "shell/settings/FontSizesModel.h"

#include <algorithm>
#include <cmath>

#include "core/Messages.h"
#include "core/OptionBlocks.h"
#include "shell/toolbars/ToolbarBoxes.h"

TFontSizesModel::TFontSizesModel(const std::vector<int32_t>& sizes) : FSizes(sizes.empty() ? kBuiltinFontSizes : sizes) {}

AnsiString TFontSizesModel::Text(int32_t halfPoints) { return HalfPointsText(halfPoints); }

void TFontSizesModel::Select(int index) {
  if (index >= 0 && index < static_cast<int>(FSizes.size())) FSelected = index;
}

int TFontSizesModel::Add(int32_t tenths) {
  // Tenths of a point times 0.2 are half-points; 10.3 points become 21 (10.5).
  const auto halfPoints = static_cast<int32_t>(std::lround(tenths * 0.2));
  // The binary search relies on ascending order. Adding 21 to 20, 22 finds row 1 and inserts
  // there; adding 22 finds it listed and only selects it.
  const auto at = std::lower_bound(FSizes.begin(), FSizes.end(), halfPoints);
  // The row is taken before the insertion, which may invalidate the iterator.
  const int index = static_cast<int>(at - FSizes.begin());
  if (at == FSizes.end() || *at != halfPoints) FSizes.insert(at, halfPoints);
  FSelected = index;
  return index;
}

bool TFontSizesModel::Remove() {
  if (FSizes.size() <= 1) {
    ShowInfoMsg("Font sizes must include at least one item.");
    return false;
  }
  if (FSelected < 0 || FSelected >= static_cast<int>(FSizes.size())) return false;
  FSizes.erase(FSizes.begin() + FSelected);
  // The next size moves into the gap and becomes selected; after removing row 4 of five, the
  // selection falls back to row 3.
  FSelected = std::min(FSelected, static_cast<int>(FSizes.size()) - 1);
  return true;
}

void TFontSizesModel::RestoreDefault() {
  FSizes = kBuiltinFontSizes;
  FSelected = 0;
}

bool TFontSizesModel::RestoreEnabled() const { return FSizes != kBuiltinFontSizes; }
