/*
 * Keeps the remembered search start: a paragraph of kUndefined means none, so marking again leaves
 * a start already kept where it is.
 */
#include "document/EditState.h"

TEditingExtension::~TEditingExtension() = default;

TEditState::TEditState() { ResetSearchStart(); }

TEditState::~TEditState() = default;

void TEditState::ResetSearchStart() {
  SelectionIsFound = false;
  SearchStart.Clear();
  SearchStart.FirstRange()->Start.Par = kUndefined;
}

void TEditState::MarkSearchStart() {
  if (SearchStart.FirstRange()->Start.Par != kUndefined) return;
  SearchStart.SetRange(Caret.Par, Caret.Char, Caret.Par, Caret.Char);
}
