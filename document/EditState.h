#pragma once
// TEditState: where the user is in a document and what editing keeps between commands: the
// caret position, the selection, the marks of find, the attributes typing takes, the undo
// indexes and the post-edit work. The model (TDoc) knows nothing of it; editing, the window and
// painting read and change it beside the document.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/CompoundFragment.h"
#include "document/ParFormat.h"
#include "document/Positions.h"
#include "document/PostActions.h"

// What the editing subsystem keeps of a document beyond this state (the selection anchor,
// the undo history, remembered table ranges ...). The model only owns it; editing creates it on
// first use and knows its type.
class TEditingExtension {
public:
  virtual ~TEditingExtension();
};

class TEditState {
public:
  TEditState();
  ~TEditState();
  TEditState(const TEditState&) = delete;
  TEditState& operator=(const TEditState&) = delete;

  // ---- caret and selection

  TDocPos Caret;
  int32_t CaretPage = 0;
  // The caret kept while a header or footer is edited.
  TDocPos HeaderFooterSavedCaret;
  TCompoundFragment Selection;
  TCompoundFragment SelectionBase;   // the kept base of a multi-range selection
  bool HasSelection() const { return !Selection.IsEmpty(); }

  // ---- find

  TCompoundFragment FindSelection;
  TCompoundFragment SearchStart;
  // What find searches: 0 the whole text, 1 the selection, 2 the text outside an old selection.
  uint8_t SearchScopeKind = 0;
  TCompoundFragment SearchScope;
  // The selection is the item the last find selected.
  bool SelectionIsFound = false;
  // The last whole match of find, its context included.
  TDocRange LastFindMatch{};
  // Forgets the remembered search start (and that the selection is a found item).
  void ResetSearchStart();
  // Remembers the caret as the search start when none is remembered.
  void MarkSearchStart();

  // ---- typing attributes

  TParFormat CurrentParFormat{};
  TCharFormat CurrentCharAttrs{};
  TCharFormat PositionAttrs{};
  TCharFormat TypingAttrs{};
  TCharFormat DeletionStartAttrs{};
  TCharFormat DeletionEndAttrs{};

  // ---- undo state (the history itself belongs to the editing operations)

  int32_t LastDoneIndex = -1;
  int32_t SaveIndex = -1;
  int32_t SafeCopyIndex = kUndefined;
  int32_t BackupIndex = kUndefined;
  TPostActions PostActions;
  TPostActions NestedPostActions;

  // ---- the editing subsystem's own state (editing/EditingState.h)

  std::unique_ptr<TEditingExtension> Extension;
};
