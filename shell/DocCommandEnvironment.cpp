/*
 * Answers what commands ask about documents and carries out their zoom changes, by passing each
 * call on to the document, its first view, the dispatcher, the window commands or the options. It
 * keeps no copies, so each answer reflects the state at the moment of the call. Documents and
 * WindowCommands may be null, and a document may have no view; such queries then give a neutral
 * answer and zoom changes do nothing.
 */
#include "shell/DocCommandEnvironment.h"

#include "core/Options.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/view/DocView.h"
#include "editing/Selection.h"
#include "shell/DocDispatcher.h"
#include "shell/DocProjects.h"
#include "shell/WindowCommands.h"

bool TDocCommandEnvironment::InPrintPreview(TDoc& doc) { return doc.PrintPreview != 0; }

int32_t TDocCommandEnvironment::ViewMode(TDoc& doc) { return doc.ViewMode(); }

bool TDocCommandEnvironment::EditingHeaderFooter(TDoc& doc) { return doc.IsEditingHeaderFooter(); }

bool TDocCommandEnvironment::HasSelection(TDoc& doc) { return doc.Edit.HasSelection(); }

// The leading :: picks the free function; without it the name would resolve to this member, which
// would call itself endlessly.
bool TDocCommandEnvironment::SelectionWithinOneTable(TDoc& doc) { return ::SelectionWithinOneTable(doc); }

bool TDocCommandEnvironment::NeedsSaving(TDoc& doc) { return doc.NeedsSaving(); }

int32_t TDocCommandEnvironment::ZoomPercent(TDoc& doc) {
  const TDocView* view = FirstView(doc);
  // A document without a view reports 100 percent here and mode 0 in ZoomMode.
  return view ? view->ZoomPercent : 100;
}

int32_t TDocCommandEnvironment::ZoomMode(TDoc& doc) {
  const TDocView* view = FirstView(doc);
  return view ? view->ZoomMode : 0;
}

void TDocCommandEnvironment::SetZoomMode(TDoc& doc, int32_t mode) {
  if (TDocView* view = FirstView(doc)) view->SetZoomMode(mode);
}

void TDocCommandEnvironment::ChangeZoom(TDoc& doc, int32_t percent) {
  if (TDocView* view = FirstView(doc)) {
    // An explicit percentage replaces whatever zoom mode was in force, so the mode goes back to 0
    // before the new value is applied.
    view->ZoomMode = 0;
    view->ChangeZoom(percent);
  }
}

// The last two arguments are ignored, and unlike ChangeZoom this does not itself reset ZoomMode.
void TDocCommandEnvironment::SetZoomAround(TDoc& doc, int32_t percent, int32_t, int32_t) {
  if (TDocView* view = FirstView(doc)) view->SetZoom(percent);
}

bool TDocCommandEnvironment::AnyDocNeedsSaving() {
  if (!Documents) return false;
  for (const auto& entry : Documents->Docs())
    if (entry->Doc->NeedsSaving()) return true;
  return false;
}

int32_t TDocCommandEnvironment::OpenDocCount() { return Documents ? Documents->DocCount() : 0; }

bool TDocCommandEnvironment::DocumentProjectOpen() { return Documents && Documents->Project != nullptr; }

bool TDocCommandEnvironment::WindowsMinimizedByCommand() {
  return WindowCommands && WindowCommands->CanUndoMinimizeAll();
}

bool TDocCommandEnvironment::SpellAsYouType() { return Options().SpellFlags2 & 0x80; }

// Stops at the first bookmark; a document without one costs a walk over all its fields.
bool TDocCommandEnvironment::HasBookmarks(TDoc& doc) {
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i)->Type == rtBookmark) return true;
  return false;
}

int32_t TDocCommandEnvironment::BrowseObjectKind() { return Options().Internal.NavObjType; }
