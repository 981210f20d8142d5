/*
 * Keeps a per-document list of field handles and an index into it. JumpIndex names the entry Back
 * goes to next, the one after it is Forward's, and -1 means Back has nothing left. Back lowers the
 * index past the entry it visits and Forward raises it again, while a new jump cuts off what lies
 * beyond it.
 */
#include "editing/JumpHistory.h"

#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "editing/Bookmarks.h"
#include "editing/CaretMoves.h"
#include "editing/EditingState.h"
#include "editing/FieldRegistry.h"
#include "editing/Hyperlinks.h"
#include "editing/EditingHost.h"

// With entries A, B, C and the index at 0, a jump from D raises the index to 1, cuts the list to A
// and appends D, giving A, D.
void PushJumpHistory(TDoc& doc, TField& field) {
  TEditingState& state = EditingStateOf(doc);
  if (state.MovingThroughHistory) return;
  if (state.JumpIndex >= 0 && state.JumpHistory[static_cast<size_t>(state.JumpIndex)] == field.Handle) return;
  ++state.JumpIndex;
  state.JumpHistory.resize(static_cast<size_t>(state.JumpIndex));
  state.JumpHistory.push_back(field.Handle);
}

bool CanJumpBack(TDoc& doc) {
  const TEditingState& state = EditingStateOf(doc);
  for (int32_t i = state.JumpIndex; i >= 0; --i)
    if (FieldInText(doc, state.JumpHistory[static_cast<size_t>(i)])) return true;
  return false;
}

bool CanJumpForward(TDoc& doc) {
  const TEditingState& state = EditingStateOf(doc);
  for (size_t i = static_cast<size_t>(state.JumpIndex + 1); i < state.JumpHistory.size(); ++i)
    if (FieldInText(doc, state.JumpHistory[i])) return true;
  return false;
}

// The index moves below entries whose field is gone, even when the result is false.
bool JumpBack(TDoc& doc) {
  TEditingState& state = EditingStateOf(doc);
  while (state.JumpIndex >= 0 && !FieldInText(doc, state.JumpHistory[static_cast<size_t>(state.JumpIndex)]))
    --state.JumpIndex;
  if (state.JumpIndex < 0) return false;
  if (doc.IsEditingHeaderFooter()) EditingHost().RunModeCommand(doc, kModeHeaderFooter);
  // Looked up after the mode command, so the reference is not carried across that call.
  TField& field = *FieldInText(doc, state.JumpHistory[static_cast<size_t>(state.JumpIndex)]);
  const TDocRange range = GetFieldRange(doc, field);
  SetCaretPos(doc, range.Start, cmDeselect);
  doc.Edit.Selection.SetRange(range.Start.Par, range.Start.Char, range.Start.Par, range.Start.Char);
  --state.JumpIndex;
  ViewNotifications().InvalidateCommandStates();
  return true;
}

bool JumpForward(TDoc& doc, THyperlinkServices& services) {
  TEditingState& state = EditingStateOf(doc);
  size_t next = static_cast<size_t>(state.JumpIndex + 1);
  while (next < state.JumpHistory.size() && !FieldInText(doc, state.JumpHistory[next])) ++next;
  if (next >= state.JumpHistory.size()) return false;
  TField& field = *FieldInText(doc, state.JumpHistory[next]);
  // Following the link may itself report a jump; the flag makes PushJumpHistory ignore it, since
  // recording it would cut off the entries still ahead.
  state.MovingThroughHistory = true;
  if (field.HasHyperlinkSwitch()) {
    bool hyperlink = false, other = false;
    AnsiString bookmark;
    if (field.Kind == fkPageRef) {
      ParsePageRefInstruction(field.Text, hyperlink, other, bookmark);
      GoToBookmark(doc, bookmark, false);
    } else if (const TField* mark = field.FindRefTarget(doc); mark && mark->NoteText) {
      const TDocRange note = GetFieldRange(doc, *mark->NoteText);
      SetCaretPos(doc, note.Start, cmDeselect);
    }
  } else {
    FollowHyperlink(doc, field, services);
  }
  state.MovingThroughHistory = false;
  state.JumpIndex = static_cast<int32_t>(next);
  ViewNotifications().InvalidateCommandStates();
  return true;
}
