#pragma once
// TEditingState: what editing keeps of one document between commands beyond the document's
// edit state: where keyboard and mouse selection began, and the ranges the table commands
// remember. The document owns it (TEditState::Extension); EditingStateOf makes it on first use.
#include <memory>

#include "document/EditState.h"
#include "document/Positions.h"

class TDoc;
class TUndoHistory;
class TWordFrequencies;

class TEditingState final : public TEditingExtension {
public:
  TEditingState();
  ~TEditingState() override;

  // ---- selection

  // Where the selection began; kept while the selection is extended.
  TDocPos Anchor;
  // The table range that keyboard table selection remembers (cleared by caret moves unless
  // scoped flag 131 is set); Start.Par -1 when none.
  TDocRange KeyboardTableRange{{-1, 0, 0, 0}, {-1, 0, 0, 0}};
  // A cell range remembered by the table commands; dropped when the caret leaves the cell.
  TDocRange RememberedCellRange{{-1, 0, 0, 0}, {-1, 0, 0, 0}};

  // ---- undo (UndoHistory.h)

  std::unique_ptr<TUndoHistory> History;

  // ---- word frequencies (WordFrequencies.h): absent before the first count and after a
  // cancelled one.

  std::unique_ptr<TWordFrequencies> WordFrequencies;
};

TEditingState& EditingStateOf(TDoc& doc);
