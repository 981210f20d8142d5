/*
 * Packs the dialog's checks into a bit set: items 0 and 2 give 5.
 */
#include "dialogs/StatusBarChoice.h"

int32_t StatusPanelSet(const std::array<bool, kStatusBarItems.size()>& checked) {
  int32_t set = 0;
  for (size_t item = 0; item < checked.size(); ++item)
    if (checked[item]) set |= 1 << item;
  return set;
}
