#pragma once

#include <functional>
// The undo history of a document: the operations done on it as a linear list with a current
// index (TEditState::LastDoneIndex), the operation being recorded, and the three marks (last
// save, last Safe Copy, last timed backup) from which the modified state and the need for a
// Safe Copy or a backup follow.
//
// Undo and redo step over whole runs of typed characters ("GroupUndo") and over operations
// linked into one step. A windowless document keeps no history: the dispatcher frees its
// operations once they are carried out.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "editing/Operation.h"

class TDoc;
class TPostActions;

class TUndoHistory final {
public:
  TUndoHistory() = default;
  ~TUndoHistory();
  TUndoHistory(const TUndoHistory&) = delete;
  TUndoHistory& operator=(const TUndoHistory&) = delete;

  std::vector<std::unique_ptr<TOperation>> Operations;  // oldest first
  TOperation* Current = nullptr;              // receives sub-operations; nullptr: none
  std::vector<TOperation*> OpenOperations;    // nullptr entries suspend recording
  bool SafeCopyNeeded = false;
  uint8_t KindOverride = kNoKindOverride;     // the next dispatched command's kind
  bool Undoing = false;
  bool Replaying = false;
  bool ReplayingLinked = false;               // set on the other document of a linked pair
  bool KeepCaret = false;                     // the command placed the caret itself
  // The post-edit work scrolls so that the caret stands this far (view units) below the top of
  // the window again, as it did before the command (moved paragraphs stay where the eye is);
  // kUndefined: no such request.
  int32_t HeldCaretOffset = kUndefined;
  // What the operation being recorded touched.
  bool ChangeRecorded = false;
  bool HeaderFooterChanged = false;
  bool CaretRebuildRequested = false;
};

// The history of a document, made on first use.
TUndoHistory& UndoHistory(TDoc& doc);

// Pushes the operation (or nullptr, which suspends recording) and makes it current.
void BeginOperation(TDoc& doc, TOperation* operation);
// Hands a sub-operation that has been applied to the current operation; freed at once when no
// operation records.
void AddSubOperation(TDoc& doc, std::unique_ptr<TSubOperation> sub);
// The operations done from index on (to the last done) become one step to undo and redo.
void LinkOperationsFrom(TDoc& doc, int32_t index);
// Pops the stack of open operations.
void EndOperation(TDoc& doc);
// Appends a non-empty operation after the current index (freeing the redo tail) and marks the
// document modified; an empty one is freed.
void CommitOperation(TDoc& doc, std::unique_ptr<TOperation> operation);
// The outer post actions, or the nested ones while recording is suspended.
TPostActions& GetPostActions(TDoc& doc);
// The operation being recorded puts the caret and selection back where they are now when it is
// undone or redone.
void KeepCaretAndSelection(TDoc& doc);
// Notes the first page to repaginate for a changed paragraph (none: the document's start).
void MarkRepaginateFrom(TDoc& doc, int32_t par);
inline constexpr int32_t kDocumentStart = -1;

bool CanUndo(const TDoc& doc);
bool CanRedo(const TDoc& doc);
uint32_t GetLastOperationSerial(TDoc& doc);
uint32_t GetNextRedoSerial(TDoc& doc);
// Undoes one step; with postEdit the post-edit work and the modified state follow.
void Undo(TDoc& doc, bool postEdit = true);
void Redo(TDoc& doc);
void UndoAll(TDoc& doc);
void RedoAll(TDoc& doc);
// Frees the done operations (current index -1) and re-bases the marks.
void DiscardUndoHistory(TDoc& doc);
// Frees the operations after the current one.
void DiscardRedoHistory(TDoc& doc);
// The post-edit work: repagination, caret and selection, scrolling and painting.
void RunPostActions(TDoc& doc);
// Runs change as one sensitive operation of the kind that leaves the selection and caret as they
// were; a change that changes nothing (or a windowless document's) leaves no step. True when
// something changed.
bool RunSelectionKeepingOperation(TDoc& doc, uint8_t kind, const std::function<void()>& change);

// The bytes the history of the document holds in its records.
int64_t UndoMemoryUsed(TDoc& doc);
