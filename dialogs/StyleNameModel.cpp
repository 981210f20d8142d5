/*
 * Pairs each display name with its style index and sorts the pairs, so a row is not a style index
 * and has to be translated back, as Description does. The style list is held by reference: it must
 * outlive the model and keep its order.
 */
#include "dialogs/StyleNameModel.h"

#include <algorithm>

#include "core/LangCompare.h"
#include "dialogs/StyleSheetEdit.h"
#include "document/StyleList.h"

TStyleNameModel::TStyleNameModel(const TStyleList& styles) : FStyles(styles) {
  for (int32_t i = 0; i < styles.Count(); ++i) FNames.emplace_back(styles[i]->DisplayName, i);
  // Stable, so names that compare equal stay in style order.
  std::stable_sort(FNames.begin(), FNames.end(),
                   [](const auto& a, const auto& b) { return LangCompareText(a.first, b.first) < 0; });
}

int32_t TStyleNameModel::RowOf(const AnsiString& text) const {
  if (text.empty()) return -1;
  for (size_t row = 0; row < FNames.size(); ++row)
    if (LangSameText(FNames[row].first, text)) return static_cast<int32_t>(row);
  return -1;
}

AnsiString TStyleNameModel::Description(int32_t row) const {
  if (row < 0 || row >= static_cast<int32_t>(FNames.size())) return {};
  const TStyle* style = FStyles.At(FNames[static_cast<size_t>(row)].second);
  return style ? style->GetDescription(true) : AnsiString();
}

std::string TStyleNameModel::Refusal(const AnsiString& text) const {
  // Empty text is let through first, since RowOf returns -1 for it as well.
  if (text.empty() || RowOf(text) >= 0) return {};
  return FormatText(kStyleNotPresent, {text});
}
