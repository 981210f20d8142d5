/*
 * Builds the layout-conversion and columns menus as plain lists and turns a language or column
 * choice into a change of the document. The two list builders touch no document: ColumnPresets
 * works from a text width that CaretPageTextWidth can supply. A chosen preset is written into a
 * section format and then applied to sections, while a chosen language goes out through
 * ExecuteCommand.
 */
#include "shell/toolbars/ToolbarMenus.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/LangManager.h"
#include "document/CharFormat.h"
#include "document/CompoundFragment.h"
#include "document/Doc.h"
#include "document/Section.h"
#include "editing/SectionCommands.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"

namespace {

// The undo step's kind: "change language".
constexpr uint8_t kChangeLanguageKind = 39;

}  // namespace

std::vector<TDropDownItem> LayoutConversionItems(const std::vector<AnsiString>& layoutNames, int32_t activeLayout) {
  std::vector<TDropDownItem> items;
  const auto count = static_cast<int32_t>(layoutNames.size());
  if (count < 2) return items;
  // The target wraps round: with three layouts, active layout 0 converts to 2 by default and
  // active layout 2 to 1. A negative activeLayout equals no j below, so no item becomes the
  // default.
  const int32_t defaultTarget = activeLayout > 0 ? activeLayout - 1 : count - 1;
  size_t lastBreak = 0;
  bool breakNext = false;
  const auto add = [&](TDropDownItem item) {
    // A break requested after one item takes effect on the next item added, whose index then
    // starts the new count.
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
      add({layoutNames[j] + " >>> " + layoutNames[k], k + 256 * j, false, j == activeLayout && k == defaultTarget,
           false});
      if (k == 0 && items.size() - lastBreak > static_cast<size_t>(kMaxColumnItems)) breakNext = true;
    }
  }
  return items;
}

void ApplyMenuLanguage(TDoc& doc, int32_t command, uint32_t language) {
  if (command == 12445) {
    TSetDefaultLanguageArgs args;
    args.Language = static_cast<int32_t>(language);
    ExecuteCommand(doc, args);
    LangManager().AddToHistory(language);
    return;
  }
  TCharFormat changes;
  ClearCharFormat(changes);
  changes[csLanguage] = static_cast<int32_t>(language);
  ClearUnchangedCharAttrs(changes, doc.Edit.CurrentCharAttrs);
  // When the language equals the current one nothing is left to apply, so this returns before the
  // kind override is set and no command runs.
  if (changes[csLanguage] == kUndefined) return;
  TCompoundFragment fragment;
  if (doc.Edit.HasSelection())
    fragment.Assign(doc.Edit.Selection);
  else
    fragment.SetRange(doc.Edit.Caret.Par, doc.Edit.Caret.Char, doc.Edit.Caret.Par, doc.Edit.Caret.Char);
  // The override has to be in place before ExecuteCommand runs the formatting, which otherwise
  // would not be given this kind.
  SetKindOverride(doc, kChangeLanguageKind);
  TFormatFontArgs args;
  args.Fragment = &fragment;
  args.Attrs = changes;
  ExecuteCommand(doc, args);
}

std::vector<TColumnPreset> ColumnPresets(int32_t textWidth) {
  std::vector<TColumnPreset> presets;
  const auto equal = [&](int32_t count) {
    TColumnPreset preset;
    preset.Caption = count == 1 ? AnsiString("1 column") : std::to_string(count) + " columns";
    preset.Count = count;
    presets.push_back(preset);
  };
  const auto unequal = [&](const char* caption, bool narrowFirst) {
    TColumnPreset preset;
    preset.Caption = caption;
    preset.Count = 2;
    preset.EqualWidth = false;
    const int32_t room = std::max(2, textWidth - preset.Spacing);
    // The rounding remainder goes to the wide column. A text width of 9360 leaves 8640 after the
    // spacing, split into 2880 and 5760.
    const int32_t narrow = room / 3, wide = room - narrow;
    preset.Widths[0] = narrowFirst ? narrow : wide;
    preset.Widths[1] = narrowFirst ? wide : narrow;
    presets.push_back(preset);
  };
  equal(1);
  equal(3);
  equal(5);
  unequal("Left", true);
  equal(2);
  // Marks the preset just added, so "2 columns" must come directly before this line; the menu
  // becomes two columns of four.
  presets.back().ColumnBreak = true;
  equal(4);
  equal(6);
  unequal("Right", false);
  return presets;
}

void ApplyColumnPreset(const TColumnPreset& preset, TSectFormat& format) {
  format.ColumnCount = preset.Count;
  format.EqualWidths = preset.EqualWidth ? 1 : 0;
  format.Spacing = preset.Spacing;
  // Equal presets leave the Columns entries as they were.
  if (!preset.EqualWidth) {
    format.Columns[0].Width = preset.Widths[0];
    format.Columns[0].SpaceAfter = preset.Spacing;
    format.Columns[1].Width = preset.Widths[1];
    format.Columns[1].SpaceAfter = 0;
  }
}

int32_t CaretPageTextWidth(const TDoc& doc) {
  TPageParams page;
  doc.GetPageParamsOfPar(doc.Edit.Caret.Par, page);
  return std::max(1, page.Width - page.Left - page.Right);
}

bool ApplyColumnPresetToDoc(TDoc& doc, const TColumnPreset& preset) {
  TApplyToChoices choices;
  int32_t choice = 255;
  doc.GetApplyToChoices(1, choices, choice);
  // 255 stays in place when no default choice is offered; the whole document is used then.
  if (choice == 255) choice = atWholeDocument;
  TSectionChange change;
  change.Mode = scSectionFormat;
  doc.GetSelSectFormat(change.Format);
  // The caret's section, when there is one, supplies every attribute that the preset does not set.
  if (const TSection* section = doc.SectionOfPar(doc.Edit.Caret.Par)) change.Format = section->Format;
  ApplyColumnPreset(preset, change.Format);
  return ApplyToSections(doc, choice, nullptr, change);
}
