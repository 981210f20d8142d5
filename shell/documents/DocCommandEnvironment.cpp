/*
 * Answers the command layer's questions about documents and carries out its zoom, font, style and
 * outline requests. Zoom and visibility go through the document's first view, with a fixed answer
 * when there is none; questions about the open documents go through the Documents and
 * WindowCommands pointers, which may stay null. Font and style requests have two targets, the
 * selection or the Format Brush's stored format while the brush is on. Once such a request has
 * changed something it invalidates the command states.
 */
#include "shell/documents/DocCommandEnvironment.h"

#include <algorithm>

#include "core/FontManager.h"
#include "core/Options.h"
#include "document/CompoundFragment.h"
#include "editing/AttributeQueries.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "shell/commands/FontCommandExecutor.h"
#include "shell/commands/FormatCommandRuns.h"
#include "shell/commands/StyleCommands.h"
#include "shell/commands/ToolCommands.h"
#include "shell/toolbars/ToolbarStates.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/view/DocView.h"
#include "editing/Selection.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/documents/DocProjects.h"
#include "shell/commands/WindowCommands.h"

bool TDocCommandEnvironment::InPrintPreview(TDoc& doc) { return doc.PrintPreview != 0; }

int32_t TDocCommandEnvironment::ViewMode(TDoc& doc) { return doc.ViewMode(); }

bool TDocCommandEnvironment::EditingHeaderFooter(TDoc& doc) { return doc.IsEditingHeaderFooter(); }

bool TDocCommandEnvironment::HasSelection(TDoc& doc) { return doc.Edit.HasSelection(); }

bool TDocCommandEnvironment::HasEmbeddedObjects(TDoc& doc) { return GetSelectedObjects(doc, nullptr); }

// Only the first and the last range are tested, so the answer is true as soon as either end is out
// of view, even if the other can be seen. A selection of one range is simply tested twice.
bool TDocCommandEnvironment::SelectionOutOfView(TDoc& doc) {
  TDocView* view = FirstView(doc);
  if (!view || !doc.Edit.HasSelection()) return false;
  const TCompoundFragment& selection = doc.Edit.Selection;
  return !view->IsRangeVisible(*selection.GetRange(0)) || !view->IsRangeVisible(*selection.GetRange(selection.Count() - 1));
}

bool TDocCommandEnvironment::SelectionWithinOneTable(TDoc& doc) { return ::SelectionWithinOneTable(doc); }

bool TDocCommandEnvironment::NeedsSaving(TDoc& doc) { return doc.NeedsSaving(); }

int32_t TDocCommandEnvironment::ZoomPercent(TDoc& doc) {
  const TDocView* view = FirstView(doc);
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
    // The mode is dropped before the new percentage is applied, so a mode set earlier no longer
    // stands beside a percentage chosen outright.
    view->ZoomMode = 0;
    view->ChangeZoom(percent);
  }
}

// Turns the text-area point into a page and a point on it. With ScrollY 900 and y 50 the view
// point is at 950; on a page whose top is 920 that is 30 below the page's top.
void TDocCommandEnvironment::SetZoomAround(TDoc& doc, int32_t percent, int32_t x, int32_t y) {
  TDocView* view = FirstView(doc);
  if (!view) return;
  // The page point under the text-area point keeps its place.
  TZoomAnchor anchor;
  anchor.TextAreaPoint = {x, y};
  const int32_t viewX = view->ScrollX + x, viewY = view->ScrollY + y;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  // Stands when the point lies between pages or beyond them. max turns a negative answer into page
  // 0.
  anchor.Page = std::max(0, view->MostVisiblePage());
  for (int32_t page = 0; page < doc.PageCount(); ++page) {
    view->GetPageRect(page, left, top, right, bottom);
    // Only the height counts, so a point beside a page still belongs to it. The bottom edge is
    // excluded, so where two pages touch the lower one is taken.
    if (viewY >= top && viewY < bottom) {
      anchor.Page = page;
      break;
    }
  }
  // Read again because, when no page matched, the loop leaves the last page's rectangle in these
  // variables and not that of anchor.Page.
  view->GetPageRect(anchor.Page, left, top, right, bottom);
  anchor.PagePoint = {viewX - left, viewY - top};
  view->SetZoom(percent, &anchor);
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

bool TDocCommandEnvironment::HasBookmarks(TDoc& doc) {
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i)->Type == rtBookmark) return true;
  return false;
}

int32_t TDocCommandEnvironment::BrowseObjectKind() { return Options().Internal.NavObjType; }

TDoc* TDocCommandEnvironment::SideBySidePartner(TDoc& doc) {
  return Documents ? Documents->SideBySidePartner(doc) : nullptr;
}

void TDocCommandEnvironment::ApplyFontSlot(TDoc& doc, int32_t slot, int32_t value, const AnsiString& fontName) {
  // The command number serves only to ask IsBrushCommand whether the brush takes this slot; slots
  // without a case, 0 among them, keep 212100.
  int32_t command = 212100;
  switch (slot) {
    case 1: command = 212200; break;
    case 15: command = 212300; break;
    case 6: command = 212400; break;
    case 7: command = 212500; break;
    default: break;
  }
  const bool brush = FormatBrushOn() && IsBrushCommand(command);
  TCharFormat record;
  ClearCharFormat(record);
  // Starting from the brush's format keeps its other slots; without the brush the record stays
  // cleared but for the one slot set below.
  if (brush) record = ::CopiedCharFormat().Attrs;
  if (slot == 0) {
    // The name is checked (blank and missing fonts are refused with their messages); a refused
    // name leaves the font as it was. An empty name takes the font out of the brush.
    int32_t font = kUndefined;
    if (!(brush && fontName.empty())) {
      int32_t index = doc.Edit.CurrentCharAttrs[csFont];
      // Without a FontManager no name counts as valid, so outside the brush the request ends here
      // with nothing changed.
      const bool valid = FontManager && FontManager->ValidateFontName(index, fontName);
      if (valid) font = index;
      else if (!brush) return;
    }
    record[csFont] = font;
  } else {
    record[slot] = value;
  }
  if (brush) {
    ::CopiedCharFormat().Attrs = record;
    ::CopiedCharFormat().Present = true;
    // The brush path stops after this block: its format is updated and the document's text is left
    // alone.
    if (Brush) Brush->CheckStyleName();
    InvalidateCommandStates();
    return;
  }
  // Refreshed before the change because CurrentCharAttrs is handed to ApplyCharChanges, and again
  // afterwards so that it describes the text as it has become.
  if (doc.Edit.HasSelection()) UpdateCurrentFormat(doc);
  ApplyCharChanges(doc, record, doc.Edit.CurrentCharAttrs, 3);
  if (doc.Edit.HasSelection()) UpdateCurrentFormat(doc);
  InvalidateCommandStates();
}

void TDocCommandEnvironment::ApplyStyleByName(TDoc& doc, const AnsiString& name) {
  if (FormatBrushOn() && Brush) {
    // Emptied before the name is stored, so that clearing cannot take the new name with it. With
    // no Brush set the style goes to the selection instead, even while the brush is on.
    Brush->Clear();
    Brush->StyleName = name;
    InvalidateCommandStates();
    return;
  }
  ::ApplyStyleByName(doc, name);
  InvalidateCommandStates();
}

void TDocCommandEnvironment::SetOutlineLevel(TDoc& doc, int32_t level) {
  SetOutlineLevelOfSelection(doc, level);
  InvalidateCommandStates();
}
