#include "editing/JumpHistory.h"

#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Field.h"
#include "editing/Bookmarks.h"
#include "editing/CaretMoves.h"
#include "editing/EditingState.h"
#include "editing/FieldRegistry.h"

void PushJumpHistory(TDoc& doc, TField& field) {
  TEditingState& state = EditingStateOf(doc);
  if (state.MovingThroughHistory) return;
  if (state.JumpIndex >= 0 && state.JumpHistory[static_cast<size_t>(state.JumpIndex)] == field.Handle) return;
  ++state.JumpIndex;
  state.JumpHistory.resize(static_cast<size_t>(state.JumpIndex));
  state.JumpHistory.push_back(field.Handle);
}

bool JumpBack(TDoc& doc) {
  TEditingState& state = EditingStateOf(doc);
  while (state.JumpIndex >= 0 && !FieldInText(doc, state.JumpHistory[static_cast<size_t>(state.JumpIndex)]))
    --state.JumpIndex;
  if (state.JumpIndex < 0) return false;
  LeaveHeaderFooterEditing(doc);
  TField& field = *FieldInText(doc, state.JumpHistory[static_cast<size_t>(state.JumpIndex)]);
  const TDocRange range = GetFieldRange(doc, field);
  SetCaretPos(doc, range.Start, cmDeselect);
  doc.Edit.Selection.SetRange(range.Start.Par, range.Start.Char, range.Start.Par, range.Start.Char);
  --state.JumpIndex;
  DocHost().InvalidateCommandStates();
  return true;
}
