/*
 * Applies one format per object and records each change for undo. FormatObjects builds a target
 * list, either from the given objects or from the selection, then compares each target's current
 * format with the one at its index. Where they differ, a record does the change and joins the
 * running operation. The paragraph kept with each target comes from the selection.
 */
#include "editing/ObjectFormatting.h"

#include <memory>

#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/PostActions.h"
#include "editing/EditDispatcher.h"
#include "editing/Selection.h"
#include "editing/UndoHistory.h"

namespace {

bool SameFormat(const TObjectFormat& a, const TObjectFormat& b) {
  return a.Width == b.Width && a.Height == b.Height && a.HScale == b.HScale && a.VScale == b.VScale &&
         a.FitToPage == b.FitToPage && a.FitScale == b.FitScale;
}

// The paragraph of the selection holding the object (-1 when the selection does not hold it).
int32_t ParOfObject(const TDocObject* object, const std::vector<TSelectedObject>& selected) {
  for (const TSelectedObject& entry : selected)
    if (entry.Object == object) return entry.Par;
  return -1;
}

}  // namespace

void FormatObjects(TDoc& doc, const TObjectFormatBlocks& blocks, const std::vector<TDocObject*>* objects) {
  std::vector<TSelectedObject> selected;
  GetSelectedObjects(doc, &selected);
  std::vector<TSelectedObject> targets;
  if (objects) {
    // An object in the list that the selection does not hold gets paragraph -1, and the loop below
    // passes over it.
    for (TDocObject* object : *objects) targets.push_back({object, ParOfObject(object, selected)});
  } else {
    targets = selected;
  }
  // Targets and formats pair by index, and the shorter list ends the loop: with three targets and
  // two formats the third keeps its format. A skipped target still uses up its format.
  for (size_t k = 0; k < targets.size() && k < blocks.Formats.size(); ++k) {
    TDocObject* object = targets[k].Object;
    if (!object || targets[k].Par < 0) continue;
    TObjectFormat current;
    GetObjectFormat(*object, current);
    if (SameFormat(current, blocks.Formats[k])) continue;
    // The record holds the new format; applying it swaps it with the object's.
    auto record = std::make_unique<TFormatObjOperation>(doc, *object, targets[k].Par, blocks.Formats[k]);
    record->Undo();
    AddSubOperation(doc, std::move(record));
  }
  TPostActions& post = GetPostActions(doc);
  post.Caret = doc.Edit.Caret;
  post.Selection.Assign(doc.Edit.Selection);
}

void RegisterObjectFormattingActions() {
  RegisterEditAction<TFormatObjectsArgs>([](TDoc& doc, TFormatObjectsArgs& a) {
    if (a.Blocks) FormatObjects(doc, *a.Blocks, a.Objects);
  });
}
