/*
 * Supplies the facts from which the states of commands are worked out, such as whether a toolbar
 * button is pressed or which formats it shows. Questions about a document read the TDoc they are
 * given; the others read the clipboard or the parts provided by pointer. Those pointers may be
 * null at any time, so they are tested at each use and a missing part reads as false, 0 or
 * nullptr. Attributes are handed out by copying whole slot arrays into the caller's buffers.
 */
#include "shell/ui/hosts/CommandStateSource.h"

#include <algorithm>
#include <iterator>

#include "core/DataLocations.h"
#include "core/FormatSlots.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/Par.h"
#include "document/view/DocView.h"
#include "editing/EditDispatcher.h"
#include "editing/SectionCommands.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/commands/FontCommandExecutor.h"
#include "shell/commands/FullScreen.h"
#include "shell/commands/ToolCommands.h"
#include "shell/toolbars/ToolbarStates.h"
#include "shell/ui/ToolbarManager.h"
#include "window/ClipboardManager.h"

TDoc* TShellCommandStateSource::ActiveDoc() { return FDocuments ? FDocuments->ActiveDoc() : nullptr; }

bool TShellCommandStateSource::HasSelection(TDoc& doc) { return doc.Edit.HasSelection(); }

bool TShellCommandStateSource::InPrintPreview(TDoc& doc) { return doc.PrintPreview != 0; }

bool TShellCommandStateSource::AutoHyphenation(TDoc& doc) { return doc.AutoHyphenation != 0; }

int32_t TShellCommandStateSource::ZoomMode(TDoc& doc) {
  const TDocView* view = FirstView(doc);
  // The zoom is kept by the view, and only the first one is asked; a document without a view gives
  // mode 0 here and 100 percent in ZoomPercent().
  return view ? view->ZoomMode : 0;
}

bool TShellCommandStateSource::EditingHeaderFooter(TDoc& doc) { return doc.IsEditingHeaderFooter(); }

bool TShellCommandStateSource::EditingInheritedHeaderFooter(TDoc& doc) {
  // The comparison with the previous section is made only while a header or footer is being
  // edited.
  return doc.IsEditingHeaderFooter() && IsSameAsPrevious(doc);
}

bool TShellCommandStateSource::CaretOnRowEndAlone(TDoc& doc) {
  return !doc.Edit.HasSelection() && doc.IsRowEndPar(doc.Edit.Caret.Par);
}

namespace {

const TAutoList* ListOfSlot(TDoc& doc, int32_t list) {
  // Callers pass raw slot values, so 0 (no list) and kUndefined are stopped here, before the cast
  // to an unsigned handle.
  return list == kUndefined || list == 0 ? nullptr : doc.ListOfHandle(static_cast<uint32_t>(list));
}

}  // namespace

bool TShellCommandStateSource::IsBulletLevel(TDoc& doc, int32_t list, int32_t level) {
  const TAutoList* autoList = ListOfSlot(doc, list);
  // The level is tested apart from the list, since its slot can be undefined while the list's is
  // not.
  return autoList && level != kUndefined && autoList->IsBulletLevel(level);
}

bool TShellCommandStateSource::IsMultiLevelList(TDoc& doc, int32_t list) {
  const TAutoList* autoList = ListOfSlot(doc, list);
  return autoList && autoList->ListKind() == 2;
}

bool TShellCommandStateSource::PortableMode() { return ProgramLocation().PortableMode; }

int32_t TShellCommandStateSource::ZoomPercent(TDoc& doc) {
  const TDocView* view = FirstView(doc);
  return view ? view->ZoomPercent : 100;
}

int32_t TShellCommandStateSource::ViewMode(TDoc& doc) { return doc.ViewMode(); }

bool TShellCommandStateSource::ToolbarVisible(int32_t toolbar) {
  return FToolbars && FToolbars->Settings.Toolbars[toolbar].Visible;
}

bool TShellCommandStateSource::ToolbarOption(const char* name) { return FToolbars && FToolbars->Option(name); }

void TShellCommandStateSource::ReadAttributes(TDoc& doc, int32_t* charSlots, int32_t* parSlots) {
  // The whole array is copied without a length check, so both buffers must have room for all slots
  // of their format.
  std::copy(std::begin(doc.Edit.CurrentCharAttrs.Slots), std::end(doc.Edit.CurrentCharAttrs.Slots), charSlots);
  // par stays nullptr with a selection, and also when the caret's paragraph isn't found; both
  // cases fall back to the current paragraph format.
  const TPar* par = doc.Edit.HasSelection() ? nullptr : doc.ParAt(doc.Edit.Caret.Par);
  const TParFormat& format = par ? par->Format.Get() : doc.Edit.CurrentParFormat;
  std::copy(std::begin(format.Slots), std::end(format.Slots), parSlots);
}

int32_t TShellCommandStateSource::MouseMode() { return FTools ? FTools->MouseTool() : 0; }

bool TShellCommandStateSource::ReadFormatBrush(int32_t command, int32_t* charSlots, int32_t* parSlots) {
  // On false neither buffer has been written, so the caller must take the formats from elsewhere,
  // as ReadAttributes() gives them.
  if (MouseMode() != mtFormatBrush || !IsBrushCommand(command)) return false;
  const TCharFormat& brush = CopiedCharFormat().Attrs;
  std::copy(std::begin(brush.Slots), std::end(brush.Slots), charSlots);
  std::copy(std::begin(CopiedParaFormat.Slots), std::end(CopiedParaFormat.Slots), parSlots);
  return true;
}

bool TShellCommandStateSource::FullScreen() { return FScreen && FScreen->Active(); }

bool TShellCommandStateSource::HidesDocumentText(TDoc& doc) { return doc.Flag(dfHeaderFooterBoxesOnly); }

bool TShellCommandStateSource::VavuroRuzeCollects() { return FClipboard.VavuroRuzeCollecting; }

bool TShellCommandStateSource::VavuroRuzeShown() { return FDocuments && FDocuments->ShownVavuroRuze(); }
