/*
 * Filters the open documents into selectable lines and tracks the chosen one by index, from which
 * Chosen finds the document.
 */
#include "dialogs/WindowListModel.h"

#include <algorithm>

TWindowListModel::TWindowListModel(const std::vector<TWindowListLine>& docs, const TDoc* active, const TDoc* excluded) {
  int activeIndex = 0;
  for (size_t i = 0; i < docs.size(); ++i) {
    if (docs[i].Doc == active) activeIndex = static_cast<int>(i);
    if (docs[i].Doc != excluded) FLines.push_back(docs[i]);
  }
  // With A, B, C open and C both active and excluded, index 2 is cut to 1, which selects B.
  if (!FLines.empty()) FSelected = std::min(activeIndex, static_cast<int>(FLines.size()) - 1);
}

void TWindowListModel::Select(int line) { FSelected = line >= 0 && line < static_cast<int>(FLines.size()) ? line : -1; }

TDoc* TWindowListModel::Chosen() const { return FSelected >= 0 ? FLines[static_cast<size_t>(FSelected)].Doc : nullptr; }
