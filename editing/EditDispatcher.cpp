#include "editing/EditDispatcher.h"

#include <array>
#include <cassert>
#include <exception>
#include <memory>
#include <string>

#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/view/DocView.h"
#include "editing/EditingHost.h"
#include "editing/Operation.h"
#include "editing/UndoHistory.h"

namespace {

// The action table: kind and hold view of each action.
TEditAction* Table() {
  static std::array<TEditAction, kEditActionCount> table = [] {
    static const uint8_t kinds[kEditActionCount] = {
        1,  5,  9,  9,  10, 4,  6,  5,  5,  7,  7,  27, 15, 15, 13, 13, 20, 15, 13, 24, 25, 26, 59, 36, 28,
        40, 41, 41, 42, 43, 43, 0,  44, 45, 44, 44, 46, 48, 47, 49, 48, 50, 52, 42, 16, 53, 54, 57, 49, 58,
        58, 58, 58, 58, 36, 58, 58, 60, 60, 62, 62, 62, 62, 62, 62, 62, 62, 62, 62, 62, 62, 62, 62, 62, 41};
    std::array<TEditAction, kEditActionCount> entries{};
    for (int a = 0; a < kEditActionCount; ++a) {
      entries[static_cast<size_t>(a)].Kind = kinds[a];
      entries[static_cast<size_t>(a)].HoldView = a == 0 || a == 5 || a == 11;
      entries[static_cast<size_t>(a)].PaintingDeferred = a != 24;
    }
    return entries;
  }();
  return table.data();
}

// Takes back what an action applied before it failed, last first, so that the text and the
// history agree again.
void UndoApplied(TOperation& operation) {
  for (auto it = operation.SubOperations.rbegin(); it != operation.SubOperations.rend(); ++it) (*it)->Undo();
  operation.SubOperations.clear();
}

}  // namespace

const TEditAction* EditAction(int action) {
  return action >= 0 && action < kEditActionCount ? &Table()[action] : nullptr;
}

void RegisterEditActionRoutines(uint8_t action, std::function<void(TDoc&, void*)> routine,
                                std::function<void(TDoc&, void*)> followUp,
                                std::function<void(TDoc&, void*)> afterAction) {
  if (action >= kEditActionCount) return;
  TEditAction& entry = Table()[action];
  entry.Routine = std::move(routine);
  entry.FollowUp = std::move(followUp);
  entry.AfterAction = std::move(afterAction);
}

void SetKindOverride(TDoc& doc, uint8_t kind) { UndoHistory(doc).KindOverride = kind; }

bool IsTrackingMouse(const TDoc& doc) { return doc.Window() && doc.Window()->IsTrackingMouse(); }

bool IsDraggingInWindow(const TDoc& doc) { return doc.Window() && doc.Window()->IsDraggingInWindow(); }

void ExecuteEditAction(TDoc& doc, uint8_t action, uint8_t kind, void* args) {
  const TEditAction* entry = EditAction(action);
  assert(entry && entry->Routine && "an edit action without a routine");
  if (!entry || !entry->Routine) return;
  TUndoHistory& history = UndoHistory(doc);

  // 1. A sensitive operation; painting waits for the post-edit work. The deferred-painting
  // flag is pushed, since the window pushes it too while it holds caret updates.
  doc.BeginSensitiveOperation();
  const int32_t depth = doc.FlagStackDepth();
  doc.PushFlagOn(dfDispatching);
  if (entry->PaintingDeferred)
    doc.PushFlagOn(dfPaintingDeferred);
  else
    doc.PushFlagOff(dfPaintingDeferred);
  doc.SetFlag(dfCommandCompleted, false);
  doc.SetFlag(dfCaretRebuildRequested, false);

  // 2, 3. The operation and the action.
  auto operation = std::make_unique<TOperation>(doc, okOperation);
  BeginOperation(doc, operation.get());
  try {
    operation->Kind = kind;
    entry->Routine(doc, args);
  } catch (const std::exception& error) {
    EndOperation(doc);
    std::string message = error.what();
    try {
      UndoApplied(*operation);
    } catch (...) {
      message += "; the change could not be taken back";
    }
    operation.reset();
    doc.PopFlagsTo(depth);
    doc.SetFlag(dfPaintRequested, false);
    doc.EndSensitiveOperation();
    OpenDocList().SensitiveOperationFailed(doc, message);
    return;
  }
  // 4. Recording ends.
  EndOperation(doc);

  // 5. A paint that came meanwhile: the rulers recompute and redraw.
  if (doc.Flag(dfPaintRequested) && doc.Window()) doc.Window()->RefreshRulers();

  // 6, 7, 8. An empty operation, or one of a windowless document, goes; else post-edit work,
  // commit and follow-up steps.
  if (operation->IsEmpty() || doc.IsWindowless()) {
    operation.reset();
    doc.Edit.PostActions.Reset();
  } else {
    operation->SaveFinalFieldResults();
    {
      const int32_t held = doc.FlagStackDepth();
      if (entry->HoldView) doc.PushFlagOn(dfHoldView);
      RunPostActions(doc);
      doc.PopFlagsTo(held);
    }
    if (history.KindOverride != kNoKindOverride) {
      operation->Kind = history.KindOverride;
      history.KindOverride = kNoKindOverride;
    }
    const bool holdView = entry->HoldView;
    {
      const int32_t held = doc.FlagStackDepth();
      if (holdView) doc.PushFlagOn(dfHoldView);
      CommitOperation(doc, std::move(operation));
      doc.PopFlagsTo(held);
    }
    doc.SetFlag(dfCommandCompleted, true);
    doc.SetFlag(dfInputLanguageChanged, false);
    doc.SetFlag(dfFieldIndexStale, true);
    if (action == 2 || action == 25) EditingHost().RestartSpellChecking(doc);
    if (entry->FollowUp) entry->FollowUp(doc, args);
  }

  // 9. The sensitive operation ends, whatever happened above.
  doc.EndSensitiveOperation();
  doc.PopFlagsTo(depth);
  doc.SetFlag(dfPaintRequested, false);

  // 10, 11. Interface steps. A character format given to the caret alone changed only what
  // the next typing takes: the caret takes its shape from it now.
  if ((action == 2 || action == 3 || action == 7) && doc.Flag(dfTypingAttrsPending))
    doc.SetFlag(dfCaretRebuildRequested, true);
  if (entry->AfterAction) entry->AfterAction(doc, args);
  TDocView* view = FirstView(doc);
  if (doc.Flag(dfCaretRebuildRequested) && view && view->Window()) {
    view->UpdateCaretShape();
    view->CreateCaret();
    doc.SetFlag(dfCaretRebuildRequested, false);
  }
  ViewNotifications().InvalidateCommandStates();
}

bool ExecuteLinkedEditAction(TDoc& doc, uint8_t action, uint8_t kind, void* args) {
  TUndoHistory& history = UndoHistory(doc);
  const uint32_t before = GetLastOperationSerial(doc);
  const int32_t index = doc.Edit.LastDoneIndex;
  history.KindOverride = kind;
  const TEditAction* entry = EditAction(action);
  ExecuteEditAction(doc, action, entry ? entry->Kind : kind, args);
  history.KindOverride = kNoKindOverride;
  const bool committed = GetLastOperationSerial(doc) != before && doc.Edit.LastDoneIndex == index + 1;
  if (committed) history.Operations[static_cast<size_t>(doc.Edit.LastDoneIndex)]->LinkedToPrevious = 1;
  return committed;
}
