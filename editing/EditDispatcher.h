#pragma once
// The edit dispatcher: the one entry point through which commands, keys, the mouse and dialogs
// change a document's content. ExecuteCommand opens an undoable operation, runs one of the 75
// numbered edit actions, closes and commits the operation, runs the post-edit work and refreshes
// the interface.
//
// The actions are filled in by the subsystems that carry them out: each registers a routine for
// its actions (RegisterEditAction). An action without a routine changes and records nothing.
#include <cstdint>
#include <functional>

#include "editing/EditActionArgs.h"

class TDoc;

inline constexpr int kEditActionCount = 75;

// One entry of the action table.
struct TEditAction {
  uint8_t Kind = 0;                  // operation-name index (records may give another)
  bool HoldView = false;             // the post-edit work runs under the hold-view flag
  bool PaintingDeferred = true;      // painting waits for the post-edit work
  // The primitive: runs with the operation open and records into it.
  std::function<void(TDoc&, void* args)> Routine;
  // Run after the commit (follow-up steps, each its own linked command).
  std::function<void(TDoc&, void* args)> FollowUp;
  // Run after every call, whether or not something was committed (interface steps).
  std::function<void(TDoc&, void* args)> AfterAction;
};

// The table entry of an action; nullptr outside 0 to 74.
const TEditAction* EditAction(int action);

// Registers the routine of an action (and optionally its follow-up and interface steps); an
// empty function takes the routine away again.
template <class Args>
void RegisterEditAction(std::function<void(TDoc&, Args&)> routine,
                        std::function<void(TDoc&, Args&)> followUp = {},
                        std::function<void(TDoc&, Args&)> afterAction = {});

// Runs the untyped core of the dispatcher for action with the kind it takes.
void ExecuteEditAction(TDoc& doc, uint8_t action, uint8_t kind, void* args);

// Runs one action as one operation.
template <class Args>
void ExecuteCommand(TDoc& doc, Args& args) {
  uint8_t kind = EditAction(Args::Action)->Kind;
  if constexpr (requires { args.OperationKind(); }) kind = args.OperationKind();
  ExecuteEditAction(doc, Args::Action, kind, &args);
}

// A follow-up step: runs the action under a kind override and, when it committed something,
// links the new history entry to the operation before it. True when it committed.
template <class Args>
bool ExecuteLinkedCommand(TDoc& doc, uint8_t kind, Args& args);

// The kind override the next dispatched command takes (255: none).
void SetKindOverride(TDoc& doc, uint8_t kind);

// The document window is tracking the mouse (or dragging, for the second): window handlers,
// idle work, hot keys and toolbars refuse or postpone edits meanwhile. False without a window.
bool IsTrackingMouse(const TDoc& doc);
bool IsDraggingInWindow(const TDoc& doc);

// ---- implementation of the templates

void RegisterEditActionRoutines(uint8_t action, std::function<void(TDoc&, void*)> routine,
                                std::function<void(TDoc&, void*)> followUp,
                                std::function<void(TDoc&, void*)> afterAction);
bool ExecuteLinkedEditAction(TDoc& doc, uint8_t action, uint8_t kind, void* args);

template <class Args>
std::function<void(TDoc&, void*)> EraseEditArgs(std::function<void(TDoc&, Args&)> fn) {
  if (!fn) return {};
  return [fn = std::move(fn)](TDoc& doc, void* args) { fn(doc, *static_cast<Args*>(args)); };
}

template <class Args>
void RegisterEditAction(std::function<void(TDoc&, Args&)> routine, std::function<void(TDoc&, Args&)> followUp,
                        std::function<void(TDoc&, Args&)> afterAction) {
  RegisterEditActionRoutines(Args::Action, EraseEditArgs<Args>(std::move(routine)),
                             EraseEditArgs<Args>(std::move(followUp)), EraseEditArgs<Args>(std::move(afterAction)));
}

template <class Args>
bool ExecuteLinkedCommand(TDoc& doc, uint8_t kind, Args& args) {
  return ExecuteLinkedEditAction(doc, Args::Action, kind, &args);
}
