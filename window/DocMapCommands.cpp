/*
 * Carries out outline commands on a document, taking from the map which entries they act on. Level
 * changes go paragraph by paragraph inside one operation, while deleting and selecting first turn
 * the entries into a fragment of text ranges. The paragraph indices come straight from the map, so
 * it must match the document when these run.
 */
#include "window/DocMapCommands.h"

#include <memory>
#include <vector>

#include "document/CompoundFragment.h"
#include "document/Doc.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Operation.h"
#include "editing/Selection.h"
#include "editing/StyleImporting.h"
#include "editing/UndoHistory.h"
#include "window/DocMapItems.h"

namespace {

constexpr int32_t kBodyTextLevel = 9;
constexpr uint16_t kDeleteWholeParagraphs = 128;

}  // namespace

bool ApplyDocMapLevels(TDoc& doc, const TDocMapItems& map, bool toBodyText) {
  std::vector<int32_t> entries = map.DraggedEntries();
  if (entries.empty()) return false;
  // The lambda runs inside the operation, so however many headings change, they form one undo
  // step.
  return RunSelectionKeepingOperation(doc, okFormatParagraph, [&] {
    if (toBodyText) {
      for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const int32_t par = map.Items[static_cast<size_t>(*entry)].Par;
        SetHeadingLevel(doc, par, par, kBodyTextLevel);
      }
    } else {
      for (const int32_t entry : entries) {
        const TDocMapItem& item = map.Items[static_cast<size_t>(entry)];
        // Entries whose level stays put are skipped, so a shift of 0 formats nothing.
        if (item.NewLevel != item.Level) SetHeadingLevel(doc, item.Par, item.Par, item.NewLevel);
      }
    }
  });
}

void DeleteDocMapEntries(TDoc& doc, const TDocMapItems& map, bool withBody, int32_t levelFilter) {
  if (map.DraggedEntries().empty()) return;
  TCompoundFragment fragment;
  map.EntriesFragment(doc, withBody, levelFilter, fragment);
  TDeleteRangeArgs args;
  args.Fragment = &fragment;
  args.Flags = kDeleteWholeParagraphs;
  ExecuteCommand(doc, args);
}

void SelectDocMapEntries(TDoc& doc, const TDocMapItems& map, bool withBody, int32_t levelFilter) {
  // Without this check an empty fragment would replace the user's selection.
  if (map.DraggedEntries().empty()) return;
  TCompoundFragment fragment;
  map.EntriesFragment(doc, withBody, levelFilter, fragment);
  doc.Edit.Selection.Assign(fragment);
  UpdateCurrentFormat(doc);
  CollapseToSelectionStart(doc);
}
