/*
 * Makes a document's editing state on first request, then keeps answering the same object from its
 * extension slot.
 */
#include "editing/EditingState.h"

#include "document/Doc.h"
#include "editing/UndoHistory.h"

TEditingState::TEditingState() = default;
TEditingState::~TEditingState() = default;

TEditingState& EditingStateOf(TDoc& doc) {
  if (!doc.Edit.Extension) doc.Edit.Extension = std::make_unique<TEditingState>();
  return static_cast<TEditingState&>(*doc.Edit.Extension);
}
