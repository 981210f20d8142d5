/*
 * Appends to, empties and queries the Vavuro Ruze the clipboard manager holds; appending links
 * whatever operations it caused into one undo step.
 */
#include "window/VavuroRuzeCommands.h"

#include "core/Options.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Operation.h"
#include "editing/UndoHistory.h"
#include "window/ClipboardManager.h"
#include "window/VavuroRuze.h"

bool AppendToVavuroRuze(TDoc& doc) {
  TVavuroRuze& vavuroRuze = ClipboardManager().GetVavuroRuze();
  TDoc& held = vavuroRuze.Document();
  const TDocPos end = vavuroRuze.ContentRange().End;
  held.Edit.Caret = end;
  held.Edit.Selection.SetRange(end.Par, end.Char, end.Par, end.Char);
  // With LastDoneIndex at 4 this is 5; if it is still 4 after the paste, nothing was recorded and
  // the result is false.
  const int32_t firstIndex = held.Edit.LastDoneIndex + 1;
  if (end.Char > 0) {
    const bool asYouType = Options().Autocorrect.AsYouType;
    // The option is shared by the whole program, so it is put back on the exception path too.
    Options().Autocorrect.AsYouType = false;
    TTypeTextArgs newParagraph;
    newParagraph.Text = u"\r\n";
    SetKindOverride(held, okPaste);
    try {
      ExecuteCommand(held, newParagraph);
    } catch (...) {
      Options().Autocorrect.AsYouType = asYouType;
      throw;
    }
    Options().Autocorrect.AsYouType = asYouType;
  }
  vavuroRuze.AddSelection(doc);
  if (held.Edit.LastDoneIndex < firstIndex) return false;
  LinkOperationsFrom(held, firstIndex);
  return true;
}

bool EmptyVavuroRuze() {
  TClipboardManager& manager = ClipboardManager();
  // Asked first, because GetVavuroRuze would load one just to empty it.
  if (!manager.VavuroRuzeLoaded()) return false;
  manager.GetVavuroRuze().Clear();
  return true;
}

bool VavuroRuzeHasClips() {
  TClipboardManager& manager = ClipboardManager();
  return manager.VavuroRuzeLoaded() && manager.GetVavuroRuze().HasClips();
}
