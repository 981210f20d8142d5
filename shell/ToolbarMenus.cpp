/*
 * Turns a list of layout names into a flat menu, in which separators and column breaks are already
 * marked on the items.
 */
#include "shell/ToolbarMenus.h"

#include <utility>

std::vector<TDropDownItem> LayoutConversionItems(const std::vector<AnsiString>& layoutNames, int32_t activeLayout) {
  std::vector<TDropDownItem> items;
  const auto count = static_cast<int32_t>(layoutNames.size());
  if (count < 2) return items;
  // Steps back one layout and wraps: with three layouts, active 2 gives 1 and active 0 gives 2.
  const int32_t defaultTarget = activeLayout > 0 ? activeLayout - 1 : count - 1;
  size_t lastBreak = 0;
  bool breakNext = false;
  const auto add = [&](TDropDownItem item) {
    if (breakNext) {
      item.ColumnBreak = true;
      lastBreak = items.size();
      breakNext = false;
    }
    items.push_back(std::move(item));
  };
  for (int32_t j = 0; j < count; ++j) {
    if (j > 0 && count > 2) add({{}, 0, true, false, false});
    for (int32_t k = 0; k < count; ++k) {
      if (k == j) continue;
      // Source 2 to target 1 gives Tag 1 + 256 * 2 = 513.
      add({layoutNames[j] + " >>> " + layoutNames[k], k + 256 * j, false, j == activeLayout && k == defaultTarget,
           false});
      if (k == 0 && items.size() - lastBreak > static_cast<size_t>(kMaxColumnItems)) breakNext = true;
    }
  }
  return items;
}
