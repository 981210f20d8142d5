/*
 * Keeps the highlighted style over a style sheet that it references and does not own, so deletions
 * and drops act on that sheet at once. The style to apply is held in the sheet's Info(), where the
 * constructor puts it, Items() reads it for marking and Accept() sets the result. The view kind
 * lives in the global options rather than in the model.
 */
#include "dialogs/EditStyleListModel.h"

#include <algorithm>
#include <functional>

#include "core/LangCompare.h"
#include "core/Options.h"
#include "dialogs/StyleSheetEdit.h"
#include "document/StyleList.h"

TEditStyleListModel::TEditStyleListModel(TStyleSheetEdit& sheet, int32_t pending) : FSheet(sheet) {
  // An invalid index counts as no pending style; the highlight then starts at style 0.
  sheet.Info().StyleToApply = sheet.Styles().IsValidIndex(pending) ? pending : -1;
  FHighlighted = std::max(sheet.Info().StyleToApply, 0);
}

void TEditStyleListModel::Highlight(int32_t style) {
  if (FSheet.Styles().IsValidIndex(style)) FHighlighted = style;
}

bool TEditStyleListModel::TreeView() { return Options().Internal.StyleListViewKind == 0; }

void TEditStyleListModel::SetTreeView(bool tree) { Options().Internal.StyleListViewKind = tree ? 0 : 1; }

std::vector<TStyleViewItem> TEditStyleListModel::Items() const {
  return StyleViewItems(FSheet.Styles(), TreeView(), FSheet.Info().StyleToApply);
}

std::vector<TStyleViewItem> StyleViewItems(const TStyleList& styles, bool tree, int32_t pending) {
  std::vector<int32_t> sorted(static_cast<size_t>(styles.Count()));
  for (int32_t i = 0; i < styles.Count(); ++i) sorted[static_cast<size_t>(i)] = i;
  // Styles whose names compare equal keep their sheet order, because the sort is stable.
  std::stable_sort(sorted.begin(), sorted.end(), [&styles](int32_t a, int32_t b) {
    return LangCompareText(styles[a]->DisplayName, styles[b]->DisplayName) < 0;
  });
  std::vector<TStyleViewItem> items;
  std::vector<bool> placed(static_cast<size_t>(styles.Count()), false);
  const auto add = [&](int32_t style, int32_t parent) {
    const AnsiString& name = styles[style]->DisplayName;
    // The list shows the name as it stands.
    AnsiString shown = name;
    if (style == pending) {
      shown = kPendingStyleText;
      shown.replace(shown.find("%s"), 2, name);
    }
    items.push_back({style, parent, shown});
    placed[static_cast<size_t>(style)] = true;
  };
  if (!tree) {
    for (const int32_t style : sorted) add(style, -1);
    return items;
  }
  // Styles are marked as placed before the recursion goes deeper, so it ends even with circular
  // bases. The parent passed down is the item just added: a root at item 0 gives its children
  // Parent 0.
  std::function<void(int32_t, int32_t)> children = [&](int32_t base, int32_t parentItem) {
    for (const int32_t style : sorted) {
      if (placed[static_cast<size_t>(style)] || styles[style]->BasedOn != base) continue;
      add(style, parentItem);
      children(style, static_cast<int32_t>(items.size()) - 1);
    }
  };
  // A base index that is not valid in the sheet makes a style a root, as -1 does.
  for (const int32_t style : sorted) {
    if (placed[static_cast<size_t>(style)] || styles.IsValidIndex(styles[style]->BasedOn)) continue;
    add(style, -1);
    children(style, static_cast<int32_t>(items.size()) - 1);
  }
  // A damaged sheet whose bases go round in a circle still shows every style.
  for (const int32_t style : sorted)
    if (!placed[static_cast<size_t>(style)]) add(style, -1);
  return items;
}

AnsiString TEditStyleListModel::Description() const {
  const TStyle* style = FSheet.Styles().At(FHighlighted);
  return style ? style->GetDescription(true) : AnsiString();
}

bool TEditStyleListModel::Delete() {
  // A local copy is passed, so a refused deletion leaves the highlight as it was.
  int32_t index = FHighlighted;
  if (!FSheet.DeleteStyle(index)) return false;
  FHighlighted = index;
  return true;
}

bool TEditStyleListModel::Drop(int32_t dragged, int32_t target) {
  if (!FSheet.Rebase(dragged, target)) return false;
  FHighlighted = dragged;
  return true;
}

bool TEditStyleListModel::Accept(bool apply, int32_t& rename) {
  if (!FSheet.Validate(rename)) {
    // The highlight moves to the style that has to be renamed; a negative rename leaves it alone.
    if (rename >= 0) FHighlighted = rename;
    return false;
  }
  // OK stores -1, which also clears the pending style set by the constructor.
  FSheet.Info().StyleToApply = apply ? FHighlighted : -1;
  return true;
}
