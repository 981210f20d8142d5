/*
 * Keeps a document's operations in one list, oldest first, and moves LastDoneIndex along it:
 * entries up to the index are done, those after it wait for redo. A recorded operation passes
 * through BeginOperation, AddSubOperation, EndOperation and CommitOperation in that order, and the
 * commit cuts off the redo tail before appending. Undo, Redo and their "all" forms replay entries
 * inside Sensitive and end in FinishReplay, which runs the post-edit work and works out the
 * modified state. The save, Safe Copy and backup marks are indexes into the same list, so code
 * that removes entries must also adjust them.
 */
#include "editing/UndoHistory.h"

#include <algorithm>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "editing/EditingHost.h"
#include "editing/EditingState.h"

namespace {

bool IsMark(int32_t mark) { return mark != kUndefined; }

int32_t HistoryCount(const TUndoHistory& history) { return static_cast<int32_t>(history.Operations.size()); }

// An index outside the list gives nullptr, so the replay loops can ask for a neighbour beyond
// either end.
TOperation* OperationAt(TUndoHistory& history, int32_t index) {
  return index >= 0 && index < HistoryCount(history) ? history.Operations[static_cast<size_t>(index)].get() : nullptr;
}

// The caret-after positions of two operations lie in one paragraph within one character.
bool Adjacent(const TOperation& a, const TOperation& b) {
  return a.CaretAfter.Par == b.CaretAfter.Par && std::abs(a.CaretAfter.Char - b.CaretAfter.Char) <= 1;
}

bool GroupUndo() { return Options().Edit.GroupUndo; }

// Frees the operations from index on (the redo tail).
void FreeFrom(TUndoHistory& history, int32_t index) {
  while (HistoryCount(history) > index) history.Operations.pop_back();
}

// Steps 3 to 7 of undo and redo: post-edit work, modified state, marks.
void FinishReplay(TDoc& doc, TUndoHistory& history, int32_t replayed, bool typedStep, bool scrollOnReplay,
                  bool postEdit) {
  // Set just for the post-edit work and cleared again below. A run of several operations does not
  // count as a keyboard step.
  if (replayed == 1 && typedStep) doc.SetFlag(dfKeyboardStep, true);
  if (postEdit) {
    const int32_t depth = doc.FlagStackDepth();
    // An operation committed while the view was held is replayed with the view held too.
    if (!scrollOnReplay) doc.PushFlagOn(dfHoldView);
    try {
      RunPostActions(doc);
    } catch (...) {
      doc.PopFlagsTo(depth);
      throw;
    }
    doc.PopFlagsTo(depth);
  }
  // Cleared after RunPostActions, so the post-edit work still sees that a replay is going on.
  history.Undoing = false;
  history.Replaying = false;
  doc.SetFlag(dfKeyboardStep, false);
  if (postEdit) {
    // With the save mark at 2, undoing to 1 makes the document modified, and redoing to 2 makes it
    // unmodified again.
    doc.SetModified(doc.Edit.LastDoneIndex != doc.Edit.SaveIndex ? 1 : 0);
    if (!history.ReplayingLinked) ViewNotifications().UpdateCommandStates();
  }
  history.SafeCopyNeeded = doc.Edit.LastDoneIndex != doc.Edit.SafeCopyIndex;
  doc.SetFlag(dfFieldIndexStale, true);
  doc.SetFlag(dfInputLanguageChanged, false);
  EditingHost().RestartSpellChecking(doc);
}

// Runs a replay inside a sensitive operation: an error goes to the emergency path.
template <class Body>
void Sensitive(TDoc& doc, TUndoHistory& history, Body body) {
  doc.BeginSensitiveOperation();
  try {
    body();
  } catch (const std::exception& error) {
    // The error may have come before FinishReplay, which normally clears these. It is reported and
    // not rethrown, so the caller of Undo or Redo returns normally.
    history.Undoing = false;
    history.Replaying = false;
    doc.EndSensitiveOperation();
    OpenDocList().SensitiveOperationFailed(doc, error.what());
    return;
  }
  doc.EndSensitiveOperation();
}

}  // namespace

TUndoHistory::~TUndoHistory() {
  // Each operation hears that the document is going before the first one is freed.
  for (auto& operation : Operations) operation->DocumentGoing();
  // These pointers are not owned here, so they are told but not deleted; nullptr entries mark
  // suspended recording.
  for (TOperation* open : OpenOperations)
    if (open) open->DocumentGoing();
  while (!Operations.empty()) Operations.pop_back();
}

TUndoHistory& UndoHistory(TDoc& doc) {
  TEditingState& state = EditingStateOf(doc);
  if (!state.History) state.History = std::make_unique<TUndoHistory>();
  return *state.History;
}

void BeginOperation(TDoc& doc, TOperation* operation) {
  TUndoHistory& history = UndoHistory(doc);
  history.OpenOperations.push_back(operation);
  history.Current = operation;
}

void AddSubOperation(TDoc& doc, std::unique_ptr<TSubOperation> sub) {
  TUndoHistory& history = UndoHistory(doc);
  if (history.Current && sub) history.Current->Add(std::move(sub));
}

void LinkOperationsFrom(TDoc& doc, int32_t index) {
  TUndoHistory& history = UndoHistory(doc);
  const int32_t last = std::min(doc.Edit.LastDoneIndex, static_cast<int32_t>(history.Operations.size()) - 1);
  // The link points backwards, so the first operation stays unlinked. With index 3 and last done
  // 5, operations 4 and 5 are marked, and undoing 5 carries on through 4 and 3.
  for (int32_t i = std::max(index, 0) + 1; i <= last; ++i) history.Operations[static_cast<size_t>(i)]->LinkedToPrevious = 1;
}

void EndOperation(TDoc& doc) {
  TUndoHistory& history = UndoHistory(doc);
  if (!history.OpenOperations.empty()) history.OpenOperations.pop_back();
  // Recording returns to the enclosing operation, or stays off if that entry is nullptr.
  history.Current = history.OpenOperations.empty() ? nullptr : history.OpenOperations.back();
}

void CommitOperation(TDoc& doc, std::unique_ptr<TOperation> operation) {
  // Leaving here keeps the redo tail and the marks intact when nothing was recorded.
  if (!operation || operation->IsEmpty()) return;
  TUndoHistory& history = UndoHistory(doc);
  TEditState& edit = doc.Edit;
  doc.SetModified(1);
  operation->SelectionAfter.Assign(edit.Selection);
  operation->CaretAfter = edit.Caret;
  operation->ScrollOnReplay = doc.Flag(dfHoldView) ? 0 : 1;
  // A mark in the redo tail names a state about to be lost. With a save at 5 and an undo to 3, two
  // new operations would reach index 5 again and pass for the saved state if the mark stayed.
  for (int32_t* mark : {&edit.SaveIndex, &edit.SafeCopyIndex, &edit.BackupIndex})
    if (IsMark(*mark) && *mark > edit.LastDoneIndex) *mark = kUndefined;
  FreeFrom(history, edit.LastDoneIndex + 1);
  history.Operations.push_back(std::move(operation));
  ++edit.LastDoneIndex;
  history.SafeCopyNeeded = true;
  doc.SetFlag(dfFieldIndexStale, true);
  doc.SetFlag(dfInputLanguageChanged, false);
  ViewNotifications().InvalidateCommandStates();
}

TPostActions& GetPostActions(TDoc& doc) {
  TUndoHistory& history = UndoHistory(doc);
  // Only the innermost entry decides: an operation opened within a suspended stretch uses the
  // outer post actions again.
  if (!history.OpenOperations.empty() && history.OpenOperations.back() == nullptr) return doc.Edit.NestedPostActions;
  return doc.Edit.PostActions;
}

void KeepCaretAndSelection(TDoc& doc) {
  TPostActions& post = GetPostActions(doc);
  post.Caret = doc.Edit.Caret;
  post.Selection.Assign(doc.Edit.Selection);
}

bool CanUndo(const TDoc& doc) { return doc.Edit.LastDoneIndex >= 0; }

bool CanRedo(const TDoc& doc) {
  // Reads the state directly because UndoHistory would create a history, which a const query must
  // not do.
  const auto* state = static_cast<const TEditingState*>(doc.Edit.Extension.get());
  return state && state->History &&
         doc.Edit.LastDoneIndex < static_cast<int32_t>(state->History->Operations.size()) - 1;
}

uint32_t GetLastOperationSerial(TDoc& doc) {
  TUndoHistory& history = UndoHistory(doc);
  // The end of the list, which after an undo is an operation waiting for redo.
  return history.Operations.empty() ? 0 : history.Operations.back()->Serial;
}

uint32_t GetNextRedoSerial(TDoc& doc) {
  TUndoHistory& history = UndoHistory(doc);
  const TOperation* next = OperationAt(history, doc.Edit.LastDoneIndex + 1);
  return next ? next->Serial : 0;
}

void Undo(TDoc& doc, bool postEdit) {
  TUndoHistory& history = UndoHistory(doc);
  Sensitive(doc, history, [&] {
    history.Undoing = true;
    history.Replaying = true;
    int32_t undone = 0, spaces = 0;
    bool scroll = true, typed = false;
    while (doc.Edit.LastDoneIndex >= 0) {
      TOperation& operation = *OperationAt(history, doc.Edit.LastDoneIndex);
      operation.Undo();
      scroll = operation.ScrollOnReplay == 1;
      typed = operation.TypedChar || operation.TypedSpace;
      --doc.Edit.LastDoneIndex;
      ++undone;
      if (operation.TypedSpace) ++spaces;
      TOperation* previous = OperationAt(history, doc.Edit.LastDoneIndex);
      if (!previous) break;
      // Typed "ab cd", one operation per character: the first undo takes d, c and the space, then
      // stops because that space was not the first one undone. For "ab " the space comes first, so
      // b and a go with it.
      if (GroupUndo() && Adjacent(*previous, operation) &&
          ((previous->TypedChar && operation.TypedChar) ||
           (previous->TypedChar && operation.TypedSpace && undone == 1 && spaces == 1) ||
           (previous->TypedSpace && operation.TypedChar && spaces == 0)))
        continue;
      if (operation.LinkedToPrevious) continue;
      break;
    }
    FinishReplay(doc, history, undone, typed, scroll, postEdit);
  });
}

void Redo(TDoc& doc) {
  TUndoHistory& history = UndoHistory(doc);
  Sensitive(doc, history, [&] {
    history.Replaying = true;
    int32_t redone = 0, spaces = 0;
    bool scroll = true, typed = false;
    while (doc.Edit.LastDoneIndex < HistoryCount(history) - 1) {
      TOperation& operation = *OperationAt(history, doc.Edit.LastDoneIndex + 1);
      operation.Redo();
      scroll = operation.ScrollOnReplay == 1;
      typed = operation.TypedChar || operation.TypedSpace;
      ++doc.Edit.LastDoneIndex;
      ++redone;
      if (operation.TypedSpace) ++spaces;
      TOperation* next = OperationAt(history, doc.Edit.LastDoneIndex + 1);
      if (!next) break;
      // Mirrors Undo with the space at the other end: redoing "ab cd" from nothing restores "ab "
      // first, then "cd".
      if (GroupUndo() && Adjacent(operation, *next) &&
          ((operation.TypedChar && next->TypedChar) ||
           (operation.TypedChar && next->TypedSpace && spaces == 0) ||
           (operation.TypedSpace && next->TypedChar && redone == 1 && spaces == 1)))
        continue;
      // The link is read from the following operation, since it is the later one that carries it.
      if (next->LinkedToPrevious) continue;
      break;
    }
    FinishReplay(doc, history, redone, typed, scroll, true);
  });
}

namespace {

// Undoes every done operation, or redoes every undone one, without the merge tests.
void ReplayAll(TDoc& doc, bool undo) {
  TUndoHistory& history = UndoHistory(doc);
  Sensitive(doc, history, [&] {
    history.Undoing = undo;
    history.Replaying = true;
    bool scroll = true;
    int32_t replayed = 0;
    while (undo ? doc.Edit.LastDoneIndex >= 0 : doc.Edit.LastDoneIndex < HistoryCount(history) - 1) {
      // Undo replays the entry at the index, redo the one after it.
      TOperation& operation = *OperationAt(history, doc.Edit.LastDoneIndex + (undo ? 0 : 1));
      if (undo)
        operation.Undo();
      else
        operation.Redo();
      scroll = operation.ScrollOnReplay == 1;
      doc.Edit.LastDoneIndex += undo ? -1 : 1;
      ++replayed;
    }
    FinishReplay(doc, history, replayed, false, scroll, true);
  });
}

}  // namespace

void UndoAll(TDoc& doc) { ReplayAll(doc, true); }

void RedoAll(TDoc& doc) { ReplayAll(doc, false); }

void DiscardUndoHistory(TDoc& doc) {
  TUndoHistory& history = UndoHistory(doc);
  TEditState& edit = doc.Edit;
  const int32_t current = edit.LastDoneIndex;
  // Only done operations go; the redo tail moves down to start at 0, matching the index of -1 set
  // below.
  if (current >= 0) history.Operations.erase(history.Operations.begin(), history.Operations.begin() + current + 1);
  // With current 2, three entries are erased, so a mark at 5 becomes 5 - 2 - 1 = 2.
  for (int32_t* mark : {&edit.SaveIndex, &edit.SafeCopyIndex, &edit.BackupIndex})
    if (IsMark(*mark)) *mark = *mark > current ? *mark - current - 1 : kUndefined;
  edit.LastDoneIndex = -1;
  ViewNotifications().InvalidateCommandStates();
}

void DiscardRedoHistory(TDoc& doc) {
  TUndoHistory& history = UndoHistory(doc);
  TEditState& edit = doc.Edit;
  FreeFrom(history, edit.LastDoneIndex + 1);
  for (int32_t* mark : {&edit.SaveIndex, &edit.SafeCopyIndex, &edit.BackupIndex})
    if (IsMark(*mark) && *mark > edit.LastDoneIndex) *mark = kUndefined;
  ViewNotifications().InvalidateCommandStates();
}

int64_t UndoMemoryUsed(TDoc& doc) {
  int64_t bytes = 0;
  // Counts the redo tail as well as the done operations.
  for (const auto& operation : UndoHistory(doc).Operations) bytes += operation->MemoryUsed();
  return bytes;
}

bool RunSelectionKeepingOperation(TDoc& doc, uint8_t kind, const std::function<void()>& change) {
  TCompoundFragment kept;
  kept.Assign(doc.Edit.Selection);
  const TDocPos caret = doc.Edit.Caret;
  doc.BeginSensitiveOperation();
  auto operation = std::make_unique<TOperation>(doc, kind);
  BeginOperation(doc, operation.get());
  try {
    change();
  } catch (...) {
    // The open stack holds a raw pointer to the operation, so it must be popped before unwinding
    // frees it.
    EndOperation(doc);
    doc.EndSensitiveOperation();
    throw;
  }
  EndOperation(doc);
  // Asked now because the operation may be freed below; a windowless document still reports its
  // change.
  const bool changed = !operation->IsEmpty();
  if (!changed || doc.IsWindowless()) {
    operation.reset();
    doc.Edit.PostActions.Reset();
  } else {
    // Must precede CommitOperation, which stores the current selection and caret as the
    // operation's state afterwards.
    doc.Edit.Selection.Assign(kept);
    doc.Edit.Caret = caret;
    RunPostActions(doc);
    CommitOperation(doc, std::move(operation));
  }
  doc.EndSensitiveOperation();
  return changed;
}
