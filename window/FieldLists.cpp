/*
 * Turns a list of fields into the document's selection, and runs the copy command over such a
 * selection before putting the old one back. CopyFields calls SelectFields while
 * dfNoSelectionRepaint is set, so the passing selection is not repainted.
 */
#include "window/FieldLists.h"

#include "document/CompoundFragment.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Field.h"
#include "editing/FieldRegistry.h"
#include "editing/Selection.h"
#include "window/ClipboardManager.h"
#include "window/DocFormServices.h"

void SelectFields(TDoc& doc, const std::vector<TField*>& fields) {
  TCompoundFragment ranges;
  for (const TField* field : fields)
    if (field) ranges.Insert(ranges.Count(), GetFieldRange(doc, *field));
  // Null entries were skipped above; with no range left the present selection stays untouched.
  if (ranges.Count() == 0) return;
  ranges.Normalize();
  TCompoundFragment old;
  old.Assign(doc.Edit.Selection);
  doc.Edit.Selection.Assign(ranges);
  doc.Edit.SelectionBase.Clear();
  if (const TDocRange* last = doc.Edit.Selection.LastRange()) doc.Edit.Caret = last->End;
  if (!doc.Flag(dfNoSelectionRepaint)) {
    RepaintFragment(doc, old);
    RepaintFragment(doc, doc.Edit.Selection);
  }
  UpdateCurrentFormat(doc);
  ViewNotifications().InvalidateCommandStates();
}

void CopyFields(TDoc& doc, const std::vector<TField*>& fields, bool hyperlinks) {
  constexpr int32_t kCopyCommand = 3340;
  TCompoundFragment selection;
  selection.Assign(doc.Edit.Selection);
  const TDocPos caret = doc.Edit.Caret;
  {
    TScopedFlag quiet(doc, dfNoSelectionRepaint);
    SelectFields(doc, fields);
    // The list has to be held while the command runs; the block's end lets go of it and of the
    // repaint flag before the selection returns.
    THyperlinksForCopy links(ClipboardManager(), hyperlinks ? &fields : nullptr);
    WindowShell().ExecuteCommand(kCopyCommand);
  }
  doc.Edit.Selection.Assign(selection);
  doc.Edit.Caret = caret;
  UpdateCurrentFormat(doc);
  ViewNotifications().InvalidateCommandStates();
}
