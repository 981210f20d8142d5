// The right mouse button and the context menu of a document window: the menu is composed from
// parts for what lies under the click (the clipboard, text formatting, objects, fields,
// hyperlinks, tables of contents, notes, lists and tables), and the Menu key and Shift+F10
// open it at the caret.
#include <algorithm>
#include <string>
#include <vector>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/layout/Boxes.h"
#include "document/view/DocView.h"
#include "editing/CaretMoves.h"
#include "editing/EditingState.h"
#include "editing/FieldRegistry.h"
#include "editing/Selection.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"
#include "window/DocFormSpellingMenu.h"

namespace {

// The parts of the context menu by mask bit.
const char* const kContextMenuParts[] = {"CLIPBRD", "TXTFMT", "OBJ", "FIELD", "HLINK", "TOC", "NOTEREF", "NOTE", "LIST", "TABLE"};
enum : uint32_t {
  cmClipboard = 1, cmTextFormat = 2, cmObject = 4, cmField = 8, cmHyperlink = 16, cmToc = 32, cmNoteRef = 64,
  cmNote = 128, cmList = 256, cmTable = 512,
};
// The first section-break kind command: enabled on a section break's mark, where the text menu
// (which offers the break's kinds) takes the right click.
constexpr int32_t kSectionBreakKindCommand = 15650;

}  // namespace

std::vector<std::string> ComposeContextMenu(uint32_t mask) {
  std::vector<std::string> parts;
  for (uint32_t bit = 0; bit < 10; ++bit) {
    if (!(mask & (1u << bit))) continue;
    // The field, hyperlink and table-of-contents parts run on without separators between them.
    const bool joined = (bit == 4 && (mask & cmField)) || (bit == 5 && (mask & (cmField | cmHyperlink)));
    if (!parts.empty() && !joined) parts.emplace_back("-");
    parts.emplace_back(kContextMenuParts[bit]);
  }
  return parts;
}

void TDocForm::RButtonDown(const TMouseMessage& message) {
  if (!IsLive()) return;
  TDoc& doc = *FDoc;
  TypingHelpers().ClosePopups(doc);
  doc.Edit.ResetSearchStart();
  const int32_t mode = WindowShell().MouseMode();
  if (mode == 3) {
    HandlePointModeClick(message.Point.X, message.Point.Y, false, message.KeyState);
    return;
  }
  if (mode == 6) {
    WindowShell().ExecuteCommand(700);
    return;
  }
  CancelMode();
  if (mode == 1) WindowShell().ExecuteCommand(700);
  // A press whose caret move lands where it asked is handled again once.
  for (int pass = 0; pass < 2; ++pass) {
    TDocHitInfo hit;
    HitTest(message.Point.X, message.Point.Y, hit);
    if (!hit.HasPosition() && pass == 0 && EnterHeaderFooterAt(hit)) continue;
    if (!hit.HasPosition() || doc.IsParInactive(hit.Position.Par)) return;
    uint32_t mask = cmClipboard;
    bool again = false;
    TDocPos at = FMouse.ContextMenuFromKeyboard ? doc.Edit.Caret : hit.Position;
    const TDocFormObjects& objects = FObjects;
    if (!objects.Fields.empty() && objects.Fields.front()->Kind != fkSymbol) {
      if (doc.Edit.HasSelection() && !IsInSelection(doc, hit.CharPosition)) {
        SetCaretPos(doc, hit.CharPosition, cmDeselect);
        again = true;
      } else {
        at = hit.CharPosition;
        mask |= cmField;
      }
    }
    if (again && pass == 0) continue;
    if (!objects.Hyperlinks.empty()) mask |= cmHyperlink;
    if (!objects.Tocs.empty()) mask |= cmToc;
    if (!objects.NoteRefs.empty()) mask |= cmNoteRef;
    if (!objects.Notes.empty()) mask |= cmNote;
    if (hit.OverSelection) {
      if (hit.OverObject && GetSelectedObjects(doc, nullptr)) {
        mask |= cmObject;
      } else if (CheckSpellingAtCaret()) {
        ShowSpellingMenu(at);
        return;
      } else {
        mask |= cmTextFormat;
      }
    } else if (hit.OverObject) {
      if (IsSingleObjectSelected(doc)) {
        mask |= cmObject;
      } else if (pass == 0) {
        SetSelection(doc, hit.CharPosition.Par, hit.CharPosition.Char, 0, hit.CharPosition.Char + 1,
                     hit.CharPosition.Par);
        continue;
      }
    } else {
      if (pass == 0 && (doc.Edit.HasSelection() || !SamePosition(doc.Edit.Caret, hit.Position))) {
        SetCaretPos(doc, hit.Position, cmDeselect);
        continue;
      }
      // With spelling as you type and its underlines on, a misspelt word gets the spelling menu
      // (but on a section break's mark).
      const int32_t spelling = Options().SpellFlags2 & (kSpellingAsYouType | kUnderlineMisspellings);
      if (spelling == (kSpellingAsYouType | kUnderlineMisspellings) && !WindowShell().CommandEnabled(kSectionBreakKindCommand) &&
          CheckSpellingAtCaret()) {
        ShowSpellingMenu(at);
        return;
      }
      mask |= cmTextFormat;
    }
    const TPar* caretPar = doc.ParAt(doc.Edit.Caret.Par);
    if (caretPar && caretPar->Format[psList] != 0) mask |= cmList;
    // (With nothing selected the caret must stand in the table itself.)
    if (SelectionWithinOneTable(doc) && (doc.Edit.HasSelection() || doc.IsTablePar(doc.Edit.Caret.Par)))
      mask |= cmTable;
    ViewNotifications().InvalidateCommandStates();
    ShowContextMenu(mask, message.Point);
    return;
  }
}

TField* TDocForm::HeaderFooterContainerAt(const TDocHitInfo& hit) const {
  if (!hit.LineBox || !hit.LineBox->IsHeaderFooterBox() || hit.Page < 0) return nullptr;
  TPage* page = FDoc->PageAt(hit.Page);
  if (!page) return nullptr;
  const bool header =
      page->HeaderBox && (hit.LineBox == page->HeaderBox || hit.LineBox->IsDescendantOf(page->HeaderBox));
  return header ? page->HeaderContainer : page->FooterContainer;
}

bool TDocForm::EnterHeaderFooterAt(const TDocHitInfo& hit) {
  TField* container = HeaderFooterContainerAt(hit);
  if (!container) return false;
  WindowEditing().EnterHeaderFooter(*FDoc, container, hit.Page);
  return true;
}

void TDocForm::ShowContextMenu(uint32_t mask, TPoint point) {
  if (FHost) FHost->ShowCommandPopup(ComposeContextMenu(mask), point, FMouse.ContextMenuExclusion);
}

void TDocForm::ContextMenuKey() {
  if (!IsLive()) return;
  TDoc& doc = *FDoc;
  // The menu opens at the last selected character when the caret stands outside the selection.
  if (doc.Edit.HasSelection() && !IsInSelection(doc, doc.Edit.Caret)) {
    const TDocRange last = *doc.Edit.Selection.LastRange();
    TDocPos pos = last.End;
    if (pos.Char > 0) --pos.Char;
    doc.LocatePosition(pos, false);
    doc.Edit.Caret = pos;
  }
  TDocView& view = *FView;
  view.UpdateCaretShape();
  view.CalcCaretPoint();
  const TPoint caret = DocToWindowPoint({view.CaretX, view.CaretY});
  FMouse.ContextMenuExclusion = {0, caret.Y, ClientWidth(), caret.Y + view.CaretShape.Height};
  FMouse.ContextMenuFromKeyboard = true;
  RButtonDown({{caret.X + view.CaretShape.XOffset + 1, caret.Y + std::max(1, view.CaretShape.Height / 2)},
               mkRButton, false, 0});
  FMouse.ContextMenuFromKeyboard = false;
  FMouse.ContextMenuExclusion = {};
}
