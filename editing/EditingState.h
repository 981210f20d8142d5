#pragma once
// TEditingState: what editing keeps of one document between commands beyond the document's
// edit state: where keyboard and mouse selection began, and the ranges the table commands
// remember. The document owns it (TEditState::Extension); EditingStateOf makes it on first use.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/Types.h"
#include "document/EditState.h"
#include "document/Positions.h"

class TDoc;
class TField;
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
  // The lines of a column block (Alt+drag) that hold no character: for each, the index of the
  // selection's range before it (-1 when none precedes it).
  std::vector<int32_t> EmptyBlockLines;

  // ---- fields and bookmarks (handles: a field deleted meanwhile resolves to nothing)

  // Paragraphs first..last whose streams changed since the field index was brought up to date
  // (first -1: none). A change that moves paragraphs sets dfFieldIndexStale instead, which asks
  // for a scan of the whole document.
  int32_t FieldIndexDirtyFirst = -1;
  int32_t FieldIndexDirtyLast = -1;
  // The document's range objects in order of start position, made by a scan of the whole
  // document and sorted before it is searched (dfFieldListUnsorted).
  std::vector<TField*> SortedFields;

  // The bookmark names of the field registry with their bookmarks, rebuilt by a scan of the
  // whole document.
  std::vector<std::pair<AnsiString, uint32_t>> BookmarkNames;
  // The last bookmark gone to.
  uint32_t LastVisitedBookmark = 0;
  // The fields jumps were made from (hyperlinks, bookmarks) and the current entry (-1: none).
  std::vector<uint32_t> JumpHistory;
  int32_t JumpIndex = -1;
  // Back or Forward runs: jumps are not recorded.
  bool MovingThroughHistory = false;
  // The page count and each section's page count that header and footer fields show, stored
  // once pagination is complete (-1: none stored yet).
  int32_t StoredPageCount = -1;
  std::vector<int32_t> StoredSectionPages;
  // The main text's word and character counts that header and footer fields show (-1: none
  // stored yet).
  int32_t StoredWordCount = -1;
  int32_t StoredCharCount = -1;

  // ---- lists: the definitions the last paste made (handles), until they are joined.

  std::vector<uint32_t> PastedLists;

  // ---- undo (UndoHistory.h)

  std::unique_ptr<TUndoHistory> History;

  // ---- word frequencies (WordFrequencies.h): absent before the first count and after a
  // cancelled one.

  std::unique_ptr<TWordFrequencies> WordFrequencies;
};

TEditingState& EditingStateOf(TDoc& doc);
