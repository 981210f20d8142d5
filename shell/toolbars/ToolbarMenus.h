#pragma once
// Drop-down menus of toolbar buttons that are built from lists rather than menu resources.
#include <cstdint>
#include <vector>

#include "core/Types.h"

class TDoc;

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

// A language chosen from the recent-languages menu: 12445 makes it the document's default
// language and puts it first in the history; 12440 gives it to the selection (or the word at the
// caret) as one "change language" step.
void ApplyMenuLanguage(TDoc& doc, int32_t command, uint32_t language);

// A column layout of the columns drop-down: equal columns, or two unequal ones ("Left": the
// narrow column at the left, "Right" at the right, a third of the text width less the spacing).
struct TColumnPreset {
  AnsiString Caption;
  int32_t Count = 1;
  bool EqualWidth = true;
  int32_t Spacing = 720;    // twips
  int32_t Widths[2] = {};   // the two columns of an unequal preset, twips
  bool ColumnBreak = false; // the menu starts a new column with it
};
// The eight layouts in menu order ("1 column", "3 columns", "5 columns", "Left", "2 columns",
// "4 columns", "6 columns", "Right"), the unequal ones for a text area textWidth twips wide.
std::vector<TColumnPreset> ColumnPresets(int32_t textWidth);
// The section format with the layout's columns.
void ApplyColumnPreset(const TColumnPreset& preset, struct TSectFormat& format);
// The layout goes to the sections the document's default apply-to choice names (one step).
bool ApplyColumnPresetToDoc(TDoc& doc, const TColumnPreset& preset);
// The text width of the caret's page, twips.
int32_t CaretPageTextWidth(const TDoc& doc);
