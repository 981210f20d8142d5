#pragma once
// Drop-down menus of toolbar buttons that are built from lists rather than menu resources.
#include <cstdint>
#include <vector>

#include "core/Types.h"

struct TDropDownItem {
  AnsiString Caption;
  int32_t Tag = 0;
  bool Separator = false;
  bool Default = false;      // shown bold
  bool ColumnBreak = false;  // starts a new column
};

// A menu column holds at most this many items before a long list starts another one.
inline constexpr int32_t kMaxColumnItems = 25;

// The keyboard-layout conversions: every source layout j to every other layout k as
// "j >>> k" with Tag k + 256 j, one group per source (separated when there are more than two
// layouts). The default item converts from the active layout to the one before it. Fewer than
// two layouts give no items.
std::vector<TDropDownItem> LayoutConversionItems(const std::vector<AnsiString>& layoutNames, int32_t activeLayout);
